// Helper of the test that runs setup.exe under Wine, itself a Windows program.
// Started with AEKDB first, as setup starts the installer, it stands in for
// the installer: it writes its command line and its module path to
// record.txt beside itself. Started as "probe box REPORT PROGRAM [ARG]", it
// runs the program, waits for its message box, writes the box's caption and
// text and the program's exit code to REPORT and presses OK. (The box's icon
// cannot be told from here: Wine's icon handles are private to a process.)
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// Written under another name first, so that a reader never sees half.
bool publish(const std::string& path, const std::string& text) {
    std::string part = path + ".part";
    return writeText(part, text) &&
           MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

int record() {
    char module[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string path(module, length);
    std::string dir = path.substr(0, path.rfind('\\') + 1);
    return publish(dir + "record.txt", std::string(GetCommandLineA()) + "\n" + path + "\n") ? 0 : 1;
}

std::string escaped(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            out += "\\n";
        } else if (*p != '\r') {
            out += *p;
        }
    }
    return out;
}

int readBox(const std::string& report, const std::string& program, const char* arg) {
    std::string command = "\"" + program + "\"";
    if (arg != nullptr) command += std::string(" ") + arg;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        publish(report, "cannot start " + command + "\n");
        return 1;
    }
    std::string result;
    HWND box = nullptr;
    for (int waited = 0; waited < 60000; waited += 50) {
        // Shown only once it holds its text.
        box = FindWindowA("#32770", nullptr);
        if (box != nullptr && IsWindowVisible(box)) break;
        box = nullptr;
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    if (box != nullptr) {
        char caption[256] = {};
        char text[1024] = {};
        GetWindowTextA(box, caption, sizeof caption);
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        result = std::string(caption) + "\n" + escaped(text) + "\n";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    } else {
        result = "no box\n";
    }
    DWORD code = 259;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result += "exit " + std::to_string(code) + "\n";
    return publish(report, result) ? 0 : 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = __argc;
    char** argv = __argv;
    if (argc >= 2 && std::strcmp(argv[1], "AEKDB") == 0) return record();
    if (argc >= 4 && std::strcmp(argv[1], "box") == 0) {
        return readBox(argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);
    }
    return 2;
}
