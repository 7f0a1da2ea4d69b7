#pragma once
// A Windows layer in memory: files live in a map keyed by the upper-case
// Windows path, every call is written to a log, and faults can be planted per
// file.
#include "setup/winapi.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace setup::testing {

using Bytes = std::vector<unsigned char>;

struct MessageBoxCall {
    std::string text;
    std::string caption;
    win::UINT type;
    bool operator==(const MessageBoxCall&) const = default;
};

struct ExecCall {
    std::string commandLine;
    win::UINT cmdShow;
    bool operator==(const ExecCall&) const = default;
};

class FakeApi final : public win::Api {
  public:
    // What the machine looks like.
    std::string modulePath = "A:\\SETUP.EXE";
    std::string windowsDir = "C:\\WINDOWS";
    win::HWND installerWindow = 0;
    win::HWND installerPopup = 0;
    bool popupIconic = false;
    bool allocFails = false;
    std::map<std::string, Bytes> files;
    std::set<std::string> createFails, readFails, writeFails, seekFails, closeFails;
    // Names another program takes between the launcher's test and its
    // create, which then fails as a create that replaces nothing does.
    std::set<std::string> takenBeforeCreate;

    // What the launcher did.
    std::vector<std::string> calls;
    std::vector<MessageBoxCall> boxes;
    std::vector<ExecCall> execs;
    std::map<std::string, std::vector<win::UINT>> reads;
    std::vector<std::uintptr_t> cursors;
    int blocksAllocated = 0;

    static std::string key(const std::string& path);
    void addFile(const std::string& path, Bytes data) { files[key(path)] = std::move(data); }
    bool hasFile(const std::string& path) const { return files.count(key(path)) != 0; }
    const Bytes& file(const std::string& path) const { return files.at(key(path)); }
    // Files whose path begins with the prefix, upper case.
    std::set<std::string> filesUnder(const std::string& prefix) const;
    int openFiles() const { return static_cast<int>(handles_.size()); }
    int liveBlocks() const { return static_cast<int>(blocks_.size()); }
    int lockedBlocks() const;
    // The paths deleted, in order.
    std::vector<std::string> deletions() const;

    win::HWND FindWindow(const char* className, const char* windowName) override;
    win::HWND GetLastActivePopup(win::HWND window) override;
    win::BOOL BringWindowToTop(win::HWND window) override;
    win::BOOL IsIconic(win::HWND window) override;
    win::BOOL ShowWindow(win::HWND window, int cmdShow) override;
    int MessageBox(win::HWND owner, const char* text, const char* caption, win::UINT type) override;
    win::HWND GetFocus() override;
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
    win::HCURSOR LoadCursor(win::HINSTANCE instance, std::uintptr_t cursorId) override;
    win::HCURSOR SetCursor(win::HCURSOR cursor) override;
    win::UINT WinExec(const char* commandLine, win::UINT cmdShow) override;

  private:
    struct Handle {
        std::string path;
        std::size_t position = 0;
    };
    struct Block {
        Bytes data;
        int locks = 0;
    };
    std::map<win::HFILE, Handle> handles_;
    win::HFILE nextHandle_ = 10;
    std::map<win::HGLOBAL, Block> blocks_;
    win::HGLOBAL nextBlock_ = 100;
};

// Bytes that differ from position to position and from seed to seed.
Bytes pattern(std::size_t size, unsigned seed);

} // namespace setup::testing
