#include "setup/launcher.h"

#include <string>
#include <vector>

namespace setup {
namespace {

constexpr const char* kCaption = "Setup";
constexpr const char* kInstallerClass = "BINCODE";
constexpr const char* kScriptName = "SETUP.INF";
constexpr const char* kInstallerName = "BINXZ.EXE";

constexpr win::UINT kBlockSize = 16384;
constexpr int kModulePathSize = 255;
constexpr win::UINT kWindowsDirSize = 250;
// The base name and the numbered names 0 to 997.
constexpr int kNameLimit = 999;

bool equalsIgnoringCase(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

// Room for a formatted line: the format's own length bounds what its %s
// directives take, so this is never short.
std::size_t roomFor(const char* format, std::initializer_list<const char*> parts) {
    std::size_t room = static_cast<std::size_t>(win::lstrlen(format)) + 1;
    for (const char* part : parts)
        room += static_cast<std::size_t>(win::lstrlen(part));
    return room;
}

// The 16 KB copy buffer, a moveable global block locked while the launcher
// runs.
class CopyBuffer {
  public:
    explicit CopyBuffer(win::Api& api)
        : api_(api), handle_(api.GlobalAlloc(win::GMEM_MOVEABLE, kBlockSize)),
          data_(handle_ != 0 ? api.GlobalLock(handle_) : nullptr) {}
    ~CopyBuffer() {
        if (data_ != nullptr) api_.GlobalUnlock(handle_);
        if (handle_ != 0) api_.GlobalFree(handle_);
    }
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;

    void* data() const { return data_; }

  private:
    win::Api& api_;
    win::HGLOBAL handle_;
    void* data_;
};

class Launcher {
  public:
    Launcher(win::Api& api, win::HINSTANCE instance, int cmdShow)
        : api_(api), instance_(instance), cmdShow_(cmdShow) {}

    void run(const char* firstArg) {
        if (win::HWND installer = api_.FindWindow(kInstallerClass, nullptr)) {
            win::HWND popup = api_.GetLastActivePopup(installer);
            api_.BringWindowToTop(popup);
            if (api_.IsIconic(popup)) api_.ShowWindow(popup, win::SW_RESTORE);
            return;
        }
        if (firstArg != nullptr && equalsIgnoringCase(firstArg, "/ver")) {
            message("Version 1.01\nrev. 3", win::MB_ICONINFORMATION);
            return;
        }

        CopyBuffer buffer(api_);
        buffer_ = buffer.data();
        std::string modulePath;
        if (!moduleFileName(modulePath)) {
            // A cut path would name another folder, or another drive.
            message("Unable to install.", win::MB_ICONSTOP);
            buffer_ = nullptr;
            return;
        }
        // Needed by both command lines, so it is known before either is built.
        std::string launcherDir = modulePath.substr(0, modulePath.rfind('\\') + 1);
        if (modulePath.empty() || (modulePath[0] != 'A' && modulePath[0] != 'B')) {
            std::string dirArg = quoteArgument(launcherDir);
            std::vector<char> line(roomFor("BIN\\%s AEKDB %s", {kInstallerName, dirArg.c_str()}));
            if (win::wsprintf(line.data(), line.size(), "BIN\\%s AEKDB %s", kInstallerName,
                              dirArg.c_str()) >= 0) {
                api_.WinExec(line.data(), static_cast<win::UINT>(cmdShow_));
            }
        } else {
            installFromFloppy(launcherDir);
        }
        buffer_ = nullptr;
    }

  private:
    void message(const char* text, win::UINT icon) {
        api_.MessageBox(api_.GetFocus(), text, kCaption, win::MB_OK | icon);
    }

    // False when the path does not fit the buffer: the answer is then the
    // buffer's size, or more.
    bool moduleFileName(std::string& modulePath) {
        char path[kModulePathSize + 1] = {};
        int length = api_.GetModuleFileName(instance_, path, kModulePathSize);
        if (length >= kModulePathSize) return false;
        if (length > 0) modulePath.assign(path, static_cast<std::size_t>(length));
        return true;
    }

    // Empty when the directory cannot be had whole.
    std::string windowsDirectory() {
        char path[kWindowsDirSize + 1] = {};
        win::UINT length = api_.GetWindowsDirectory(path, kWindowsDirSize);
        if (length == 0 || length >= kWindowsDirSize) return {};
        return std::string(path, length);
    }

    void installFromFloppy(const std::string& launcherDir) {
        std::string windowsDir = windowsDirectory();
        if (windowsDir.empty()) {
            message("Unable to install.", win::MB_ICONSTOP);
            return;
        }
        std::string scriptName;
        if (!chooseCopyName(windowsDir, kScriptName, scriptName)) return;

        api_.SetCursor(api_.LoadCursor(0, win::IDC_WAIT));
        // Only files this run made are removed again: a name found free may
        // have been taken by someone else before the copy was created.
        std::string scriptCopy = windowsDir + "\\" + scriptName;
        bool scriptMade = false;
        bool copied = copyFile(launcherDir + kScriptName, scriptCopy, scriptMade);
        if (!copied && scriptMade) deleteFile(scriptCopy);

        std::string installerName;
        if (!chooseCopyName(windowsDir, kInstallerName, installerName)) {
            // The script alone is of no use to anyone.
            if (scriptMade) deleteFile(scriptCopy);
            api_.SetCursor(api_.LoadCursor(0, win::IDC_ARROW));
            return;
        }
        std::string installerCopy = windowsDir + "\\" + installerName;
        bool installerMade = false;
        if (copied) {
            copied = copyFile(launcherDir + "BIN\\" + kInstallerName, installerCopy, installerMade);
        }
        if (!copied) {
            if (installerMade) deleteFile(installerCopy);
            if (scriptMade) deleteFile(scriptCopy);
        }
        api_.SetCursor(api_.LoadCursor(0, win::IDC_ARROW));

        const char* dir = windowsDir.c_str();
        if (copied) {
            // Each path is one argument, also when it holds a blank.
            std::string program = quoteArgument(installerCopy);
            std::string from = quoteArgument(launcherDir);
            std::string script = quoteArgument(scriptCopy);
            std::vector<char> line(roomFor("%s AEKDB %s %s %s", {program.c_str(), from.c_str(),
                                                                 script.c_str(), program.c_str()}));
            if (win::wsprintf(line.data(), line.size(), "%s AEKDB %s %s %s", program.c_str(),
                              from.c_str(), script.c_str(), program.c_str()) >= 0) {
                api_.WinExec(line.data(), static_cast<win::UINT>(cmdShow_));
            }
        } else {
            std::vector<char> text(roomFor("There was an error copying files to your %s "
                                           "subdirectory. Please correct the problem and run "
                                           "Setup again.",
                                           {dir}));
            win::wsprintf(text.data(), text.size(),
                          "There was an error copying files to your %s subdirectory. Please "
                          "correct the problem and run Setup again.",
                          dir);
            message(text.data(), win::MB_ICONSTOP);
        }
    }

    // The first of baseName, 0baseName, 1baseName, ... that names no file in
    // the Windows directory; false (after saying so) when all are taken.
    bool chooseCopyName(const std::string& windowsDir, const char* baseName, std::string& name) {
        name = baseName;
        for (int taken = 0;; ++taken) {
            if (taken == kNameLimit) {
                message("Unable to install.", win::MB_ICONSTOP);
                return false;
            }
            win::OFSTRUCT info;
            std::string path = windowsDir + "\\" + name;
            if (api_.OpenFile(path.c_str(), info, win::OF_EXIST) == win::HFILE_ERROR) return true;
            name = std::to_string(taken) + baseName;
        }
    }

    // made tells whether the destination was created, failed copy or not.
    bool copyFile(const std::string& source, const std::string& destination, bool& made) {
        made = false;
        if (buffer_ == nullptr) return false;
        win::OFSTRUCT info;
        win::HFILE in = api_.OpenFile(source.c_str(), info, win::OF_READ);
        if (in == win::HFILE_ERROR) return false;
        win::HFILE out = api_.OpenFile(destination.c_str(), info, win::OF_CREATE | win::OF_WRITE);
        if (out == win::HFILE_ERROR) {
            api_._lclose(in);
            return false;
        }
        made = true;
        bool ok = false;
        win::LONG size = api_._llseek(in, 0, win::FILE_END);
        if (size >= 0 && api_._llseek(in, 0, win::FILE_BEGIN) == 0) {
            ok = true;
            for (win::LONG block = size / kBlockSize; ok && block > 0; --block) {
                ok = transfer(in, out, kBlockSize);
            }
            win::UINT rest = static_cast<win::UINT>(size) % kBlockSize;
            if (ok && rest != 0) ok = transfer(in, out, rest);
        }
        bool closedIn = api_._lclose(in) != win::HFILE_ERROR;
        bool closedOut = api_._lclose(out) != win::HFILE_ERROR;
        return ok && closedIn && closedOut;
    }

    // One read into the buffer and one write from it. A short count, like
    // none at all, would leave the copy incomplete.
    bool transfer(win::HFILE in, win::HFILE out, win::UINT count) {
        if (api_._lread(in, buffer_, count) != count) return false;
        return api_._lwrite(out, buffer_, count) == count;
    }

    void deleteFile(const std::string& path) {
        win::OFSTRUCT info;
        api_.OpenFile(path.c_str(), info, win::OF_DELETE);
    }

    win::Api& api_;
    win::HINSTANCE instance_;
    int cmdShow_;
    void* buffer_ = nullptr;
};

} // namespace

int runSetup(win::Api& api, win::HINSTANCE instance, const char* firstArg, int cmdShow) {
    Launcher(api, instance, cmdShow).run(firstArg);
    return 0;
}

std::string quoteArgument(const std::string& argument) {
    if (argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::string firstArgument(const char* commandLine) {
    if (commandLine == nullptr) return {};
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '"') {
        const char* end = ++p;
        while (*end != '\0' && *end != '"')
            ++end;
        return std::string(p, end);
    }
    const char* end = p;
    while (*end != '\0' && *end != ' ' && *end != '\t')
        ++end;
    return std::string(p, end);
}

} // namespace setup
