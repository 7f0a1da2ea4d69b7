#pragma once
// The Windows layer on a Unix host. Drive letters stand for host folders, the
// Windows directory is a setting, files are host files, WinExec starts host
// programs without a shell, and the message box is a few lines on standard
// error.
#include "setup/winapi.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace setup::posix {

struct Settings {
    // Host folder of each drive A: to Z:, empty where a drive has none.
    std::array<std::string, 26> drives;
    std::string windowsDir = "C:\\WINDOWS";
    // Runs files the host cannot execute itself (for example wine); empty for
    // none.
    std::string execWith;
    // Where running programs register their window classes: a file per
    // class, holding the owner's process id.
    std::string classDir;
    // Host path of the running executable, as modulePathFrom gives it.
    std::string modulePath;
};

// Reads WIN_DRIVE_A ... WIN_DRIVE_Z, WIN_WINDIR and WIN_EXEC_WITH; the class
// registry lives in $XDG_RUNTIME_DIR, else in the temporary directory (a
// folder per user, believed only when it is the user's own and nobody else
// may write to it). The module path is left to the caller.
Settings settingsFromEnvironment();

// The host path setup was started by (its first argument: made absolute,
// searched in PATH when it has no slash), the folder with links resolved and
// the name as given; the executable itself when that cannot be had.
std::string modulePathFrom(const char* startedAs);

// The words of a Windows command line, split as the C run-time's parser
// does: blanks and tabs separate, double quotes group, a backslash escapes a
// quote and 2n backslashes before a quote stand for n.
std::vector<std::string> splitCommandLine(const char* commandLine);

// Translates between Windows paths and host paths through the drive map.
class PathMap {
  public:
    explicit PathMap(const std::array<std::string, 26>& drives);

    // The host path of a Windows path: "X:\..." on a mapped drive, "\..." for
    // a host path, anything else relative to the current directory. Each
    // component matches an existing entry regardless of case, as on a DOS
    // disk. Empty when the drive has no folder.
    std::optional<std::string> toHost(const std::string& windowsPath) const;
    // The Windows path of a host path: on the drive whose folder holds it
    // (the deepest such folder), else the host path with backslashes.
    std::string toWindows(const std::string& hostPath) const;
    // True for "X:" paths on a mapped drive and for "\..." paths.
    bool isWindowsPath(const std::string& text) const;

  private:
    std::array<std::string, 26> roots_;
};

class PosixApi final : public win::Api {
  public:
    explicit PosixApi(Settings settings);
    ~PosixApi() override;

    win::HWND FindWindow(const char* className, const char* windowName) override;
    win::HWND GetLastActivePopup(win::HWND window) override { return window; }
    win::BOOL BringWindowToTop(win::HWND) override { return 1; }
    win::BOOL IsIconic(win::HWND) override { return 0; }
    win::BOOL ShowWindow(win::HWND, int) override { return 0; }
    int MessageBox(win::HWND owner, const char* text, const char* caption, win::UINT type) override;
    win::HWND GetFocus() override { return 0; }

    win::HGLOBAL GlobalAlloc(win::UINT flags, std::size_t bytes) override;
    void* GlobalLock(win::HGLOBAL memory) override;
    win::BOOL GlobalUnlock(win::HGLOBAL memory) override;
    win::HGLOBAL GlobalFree(win::HGLOBAL memory) override;

    int GetModuleFileName(win::HINSTANCE instance, char* path, int size) override;
    win::UINT GetWindowsDirectory(char* path, win::UINT size) override;

    win::HFILE OpenFile(const char* path, win::OFSTRUCT& info, win::UINT style) override;
    win::LONG _llseek(win::HFILE file, win::LONG offset, int origin) override;
    win::UINT _lread(win::HFILE file, void* buffer, win::UINT count) override;
    win::UINT _lwrite(win::HFILE file, const void* buffer, win::UINT count) override;
    win::HFILE _lclose(win::HFILE file) override;

    // There is no pointer to shape.
    win::HCURSOR LoadCursor(win::HINSTANCE, std::uintptr_t cursorId) override { return cursorId; }
    win::HCURSOR SetCursor(win::HCURSOR) override { return 0; }

    win::UINT WinExec(const char* commandLine, win::UINT cmdShow) override;

  private:
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        int locks = 0;
    };

    Settings settings_;
    PathMap paths_;
    std::map<win::HGLOBAL, Block> blocks_;
    win::HGLOBAL nextBlock_ = 1;
};

} // namespace setup::posix
