// Helper of the tests that run BINXZ.EXE under Wine, itself a Windows
// program that reports to a file (written whole under another name first,
// so that a reader never sees half):
//   probe front REPORT     waits for the installer's window, reports how
//                          many there are and its title, and minimises it
//   probe restored REPORT  waits a little for it to be restored, and
//                          reports how many there are and whether it is
//   probe install REPORT [FOLDER]
//                          types the folder if given, presses Install,
//                          reports the message box that ends it and
//                          presses its OK, and waits for the window to go
//   probe box REPORT ID    waits for a message box, reports its text and
//                          presses the button ID (6 Yes, 1 OK)
//   probe print REPORT     a printer's command: reports what comes on its
//                          standard input, to the end
//   probe stall REPORT     a printer's command that reads nothing and ends
//                          only after a minute, unless it is stopped
//   probe about REPORT FILE
//                          reports a program's description and version from
//                          its version resource, and how many icons it has
//   probe ctrl REPORT PROGRAM GO
//                          starts PROGRAM on a console of its own, presses
//                          Ctrl+C there once the file GO exists, and reports
//                          the program's exit code and whether it ended at
//                          once
// Started as anything else, it ends.
#include "installer/win32/text.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

using installer::win32::utf8;

constexpr int kWaitMs = 60000;
constexpr int kPollMs = 50;

bool publish(const std::wstring& path, const std::string& text) {
    std::wstring part = path + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size() &&
           MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string windowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    std::string out;
    for (char c : utf8(text)) {
        if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

BOOL CALLBACK collectInstaller(HWND window, LPARAM list) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"BINCODE")
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> installerWindows() {
    std::vector<HWND> found;
    EnumWindows(collectInstaller, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND waitForInstaller() {
    for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
        HWND window = FindWindowW(L"BINCODE", nullptr);
        if (window != nullptr && IsWindowVisible(window)) return window;
        Sleep(kPollMs);
    }
    return nullptr;
}

// A visible message box, of the given owner when there is one.
HWND waitForBox(HWND owner) {
    for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
            if (IsWindowVisible(box) && (owner == nullptr || GetWindow(box, GW_OWNER) == owner)) {
                return box;
            }
        }
        Sleep(kPollMs);
    }
    return nullptr;
}

std::string boxText(HWND box) {
    return windowText(box) + "\n" + windowText(GetDlgItem(box, 0xFFFF)) + "\n";
}

bool waitGone(HWND window) {
    for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
        if (!IsWindow(window)) return true;
        Sleep(kPollMs);
    }
    return false;
}

int front(const std::wstring& report) {
    HWND window = waitForInstaller();
    if (window == nullptr) return publish(report, "no window\n") ? 1 : 2;
    std::string text = "windows " + std::to_string(installerWindows().size()) + "\ntitle " +
                       windowText(window) + "\n";
    ShowWindow(window, SW_MINIMIZE);
    text += std::string("iconic ") + (IsIconic(window) ? "1" : "0") + "\n";
    return publish(report, text) ? 0 : 2;
}

int restored(const std::wstring& report) {
    HWND window = FindWindowW(L"BINCODE", nullptr);
    if (window == nullptr) return publish(report, "no window\n") ? 1 : 2;
    for (int waited = 0; waited < 10000 && IsIconic(window); waited += kPollMs)
        Sleep(kPollMs);
    std::string text = "windows " + std::to_string(installerWindows().size()) + "\n" + "iconic " +
                       (IsIconic(window) ? "1" : "0") + "\n";
    return publish(report, text) ? 0 : 2;
}

int install(const std::wstring& report, const wchar_t* folder) {
    HWND window = waitForInstaller();
    if (window == nullptr) return publish(report, "no window\n") ? 1 : 2;
    if (folder != nullptr) SetDlgItemTextW(window, 100, folder);
    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    HWND box = waitForBox(window);
    if (box == nullptr) return publish(report, "no box\n") ? 1 : 2;
    std::string text = boxText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    text += waitGone(window) ? "closed\n" : "still open\n";
    return publish(report, text) ? 0 : 2;
}

int box(const std::wstring& report, int button) {
    HWND found = waitForBox(nullptr);
    if (found == nullptr) return publish(report, "no box\n") ? 1 : 2;
    std::string text = boxText(found);
    PostMessageW(found, WM_COMMAND, static_cast<WPARAM>(button), 0);
    text += waitGone(found) ? "answered\n" : "still open\n";
    return publish(report, text) ? 0 : 2;
}

int print(const std::wstring& report) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return publish(report, text) ? 0 : 2;
}

int about(const std::wstring& report, const std::wstring& file) {
    std::string text;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size > 0 && GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
        for (const wchar_t* name : {L"FileDescription", L"FileVersion"}) {
            wchar_t* value = nullptr;
            UINT length = 0;
            const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            if (VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
                text += utf8(name) + " " + utf8(value) + "\n";
        }
    }
    text += "icons " + std::to_string(ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0)) + "\n";
    return publish(report, text) ? 0 : 2;
}

int ctrl(const std::wstring& report, const std::wstring& program, const std::wstring& go) {
    FreeConsole();
    if (!AllocConsole()) return publish(report, "no console\n") ? 3 : 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring line = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return publish(report, "not started\n") ? 3 : 2;
    // Set after the start: the program gets Ctrl+C, the probe ignores it.
    SetConsoleCtrlHandler(nullptr, TRUE);
    for (int waited = 0;
         waited < kWaitMs && GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES;
         waited += kPollMs)
        Sleep(kPollMs);
    const ULONGLONG pressed = GetTickCount64();
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const bool ended = WaitForSingleObject(started.hProcess, 10000) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    if (!ended) TerminateProcess(started.hProcess, 1);
    // At once, against the minute or more the program would wait: Wine
    // without a window manager takes two seconds to take a window down.
    const ULONGLONG took = GetTickCount64() - pressed;
    return publish(report, ended ? "exit " + std::to_string(code) + "\n" +
                                       (took < 5000 ? "at once\n" : "late\n")
                                 : std::string("still running\n"))
               ? 0
               : 2;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3) return 0;
    std::wstring command = argv[1];
    std::wstring report = argv[2];
    if (command == L"front") return front(report);
    if (command == L"restored") return restored(report);
    if (command == L"install") return install(report, argc >= 4 ? argv[3] : nullptr);
    if (command == L"box" && argc >= 4) return box(report, _wtoi(argv[3]));
    if (command == L"print") return print(report);
    if (command == L"stall") Sleep(kWaitMs);
    if (command == L"about" && argc >= 4) return about(report, argv[3]);
    if (command == L"ctrl" && argc >= 5) return ctrl(report, argv[3], argv[4]);
    return 0;
}
