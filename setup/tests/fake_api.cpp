/*
 * Plays the Windows layer in memory and logs calls as text, so a test can set up a world, run code
 * against it and then check what was asked. Files are byte arrays under upper-case paths, and
 * OpenFile upper-cases a path before it looks anything up, so tests must fill the file map and the
 * sets of failing paths in upper case. An open handle holds just the path and a position; seeks,
 * reads and writes find the bytes through that path each time.
 */
#include "setup/tests/fake_api.h"

#include <algorithm>
#include <cstring>

namespace setup::testing {

// Folds only ASCII letters and leaves slashes and relative parts alone, so two spellings of one
// folder stay different keys.
std::string FakeApi::key(const std::string& path) {
    std::string upper = path;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Matches plain text, not whole folders: "c:\app" finds "C:\APP\A.TXT" and also "C:\APPLE.TXT". An
// empty prefix finds every file.
std::set<std::string> FakeApi::filesUnder(const std::string& prefix) const {
    std::set<std::string> found;
    std::string upper = key(prefix);
    for (const auto& [path, data] : files) {
        if (path.compare(0, upper.size(), upper) == 0) found.insert(path);
    }
    return found;
}

int FakeApi::lockedBlocks() const {
    return static_cast<int>(std::count_if(
        blocks_.begin(), blocks_.end(), [](const auto& entry) { return entry.second.locks > 0; }));
}

// Lists attempts in call order, in upper case, including those that found no file, because
// OpenFile logs before it erases.
std::vector<std::string> FakeApi::deletions() const {
    std::vector<std::string> paths;
    const std::string mark = "OpenFile delete ";
    for (const std::string& call : calls) {
        if (call.compare(0, mark.size(), mark) == 0) paths.push_back(call.substr(mark.size()));
    }
    return paths;
}

win::HWND FakeApi::FindWindow(const char* className, const char* windowName) {
    calls.push_back(std::string("FindWindow ") + (className ? className : "-") + " " +
                    (windowName ? windowName : "-"));
    // The class name must match exactly, case included; the window name is only logged.
    return std::string(className ? className : "") == "BINCODE" ? installerWindow : 0;
}

win::HWND FakeApi::GetLastActivePopup(win::HWND window) {
    calls.push_back("GetLastActivePopup " + std::to_string(window));
    return window == installerWindow && installerPopup != 0 ? installerPopup : window;
}

win::BOOL FakeApi::BringWindowToTop(win::HWND window) {
    calls.push_back("BringWindowToTop " + std::to_string(window));
    return 1;
}

win::BOOL FakeApi::IsIconic(win::HWND window) {
    calls.push_back("IsIconic " + std::to_string(window));
    return popupIconic;
}

win::BOOL FakeApi::ShowWindow(win::HWND window, int cmdShow) {
    calls.push_back("ShowWindow " + std::to_string(window) + " " + std::to_string(cmdShow));
    return 1;
}

int FakeApi::MessageBox(win::HWND, const char* text, const char* caption, win::UINT type) {
    calls.push_back("MessageBox");
    boxes.push_back({text, caption, type});
    return win::IDOK;
}

win::HWND FakeApi::GetFocus() {
    calls.push_back("GetFocus");
    return 0;
}

win::HGLOBAL FakeApi::GlobalAlloc(win::UINT flags, std::size_t bytes) {
    calls.push_back("GlobalAlloc " + std::to_string(flags) + " " + std::to_string(bytes));
    // A refused request is logged but not counted in blocksAllocated.
    if (allocFails) return 0;
    ++blocksAllocated;
    // Filled with a nonzero byte whatever the flags, so code that relies on zeroed memory shows up
    // in a test.
    blocks_[nextBlock_].data.assign(bytes, 0xCC);
    return nextBlock_++;
}

void* FakeApi::GlobalLock(win::HGLOBAL memory) {
    calls.push_back("GlobalLock");
    auto found = blocks_.find(memory);
    if (found == blocks_.end()) return nullptr;
    ++found->second.locks;
    return found->second.data.data();
}

win::BOOL FakeApi::GlobalUnlock(win::HGLOBAL memory) {
    calls.push_back("GlobalUnlock");
    auto found = blocks_.find(memory);
    if (found == blocks_.end() || found->second.locks == 0) return 0;
    // Nonzero means still locked: after two locks the first unlock gives 1 and the second 0. An
    // unknown or unlocked block also gives 0.
    return --found->second.locks > 0;
}

win::HGLOBAL FakeApi::GlobalFree(win::HGLOBAL memory) {
    calls.push_back("GlobalFree");
    // Zero is success, and a block goes even while locked, after which lockedBlocks no longer
    // counts it.
    return blocks_.erase(memory) == 1 ? 0 : memory;
}

int FakeApi::GetModuleFileName(win::HINSTANCE, char* path, int size) {
    calls.push_back("GetModuleFileName");
    if (modulePath.empty() || size <= 0) return 0;
    // One byte is kept for the terminator: with size 10, a path of 12 characters is cut to 9 and
    // answers 10, while one of 9 fits and answers 9.
    std::size_t length = std::min(modulePath.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(path, modulePath.data(), length);
    path[length] = '\0';
    // A cut path answers the buffer's size, as on Windows.
    return modulePath.size() < static_cast<std::size_t>(size) ? static_cast<int>(length) : size;
}

win::UINT FakeApi::GetWindowsDirectory(char* path, win::UINT size) {
    calls.push_back("GetWindowsDirectory");
    // The size asked for includes the terminator, the size returned on success does not: for 10
    // characters a buffer of 10 gets 11 and stays untouched, a buffer of 11 gets 10.
    if (windowsDir.size() + 1 > size) return static_cast<win::UINT>(windowsDir.size() + 1);
    std::memcpy(path, windowsDir.c_str(), windowsDir.size() + 1);
    return static_cast<win::UINT>(windowsDir.size());
}

win::HFILE FakeApi::OpenFile(const char* path, win::OFSTRUCT& info, win::UINT style) {
    std::string name = key(path);
    info = win::OFSTRUCT{};
    // Delete is tested first, then exist, then create. The first two answer 1 for success without
    // registering a handle, so there is nothing to close.
    if ((style & win::OF_DELETE) != 0) {
        calls.push_back("OpenFile delete " + name);
        return files.erase(name) == 1 ? 1 : win::HFILE_ERROR;
    }
    if ((style & win::OF_EXIST) != 0) {
        calls.push_back("OpenFile exist " + name);
        return files.count(name) != 0 ? 1 : win::HFILE_ERROR;
    }
    if ((style & win::OF_CREATE) != 0) {
        calls.push_back("OpenFile create " + name);
        if (createFails.count(name) != 0) return win::HFILE_ERROR;
        // Acts out another program making the file just before the create: the call fails and the
        // foreign content stays, so a test can see whether it survives.
        if (takenBeforeCreate.count(name) != 0) {
            files[name] = Bytes{'t', 'h', 'e', 'i', 'r', 's'};
            return win::HFILE_ERROR;
        }
        files[name].clear();
    } else {
        calls.push_back("OpenFile read " + name);
        if (files.count(name) == 0) {
            info.nErrCode = 2;
            return win::HFILE_ERROR;
        }
    }
    handles_[nextHandle_] = Handle{name, 0};
    return nextHandle_++;
}

win::LONG FakeApi::_llseek(win::HFILE file, win::LONG offset, int origin) {
    calls.push_back("_llseek " + std::to_string(offset) + " " + std::to_string(origin));
    auto found = handles_.find(file);
    if (found == handles_.end() || seekFails.count(found->second.path) != 0) {
        return win::HFILE_ERROR;
    }
    std::size_t size = files[found->second.path].size();
    long base = origin == win::FILE_END       ? static_cast<long>(size)
                : origin == win::FILE_CURRENT ? static_cast<long>(found->second.position)
                                              : 0;
    // A refused seek leaves the position alone. Going past the end is allowed: a read there gives
    // 0 bytes, and a write first fills the gap with zeros.
    if (base + offset < 0) return win::HFILE_ERROR;
    found->second.position = static_cast<std::size_t>(base + offset);
    return static_cast<win::LONG>(found->second.position);
}

win::UINT FakeApi::_lread(win::HFILE file, void* buffer, win::UINT count) {
    calls.push_back("_lread " + std::to_string(count));
    auto found = handles_.find(file);
    if (found == handles_.end()) return static_cast<win::UINT>(win::HFILE_ERROR);
    Handle& handle = found->second;
    // Records the size asked for, not delivered, and does so before the failure check, so failing
    // reads count too.
    reads[handle.path].push_back(count);
    if (readFails.count(handle.path) != 0) return 0;
    const Bytes& data = files[handle.path];
    // The test keeps the unsigned subtraction from wrapping when the position is past the end.
    // With 10 bytes and position 8, a read of 4 gets 2.
    std::size_t available = handle.position < data.size() ? data.size() - handle.position : 0;
    std::size_t n = std::min<std::size_t>(count, available);
    if (n > 0) std::memcpy(buffer, data.data() + handle.position, n);
    handle.position += n;
    return static_cast<win::UINT>(n);
}

win::UINT FakeApi::_lwrite(win::HFILE file, const void* buffer, win::UINT count) {
    calls.push_back("_lwrite " + std::to_string(count));
    auto found = handles_.find(file);
    if (found == handles_.end()) return static_cast<win::UINT>(win::HFILE_ERROR);
    Handle& handle = found->second;
    // A failing write reports 0 bytes and changes neither file nor position.
    if (writeFails.count(handle.path) != 0) return 0;
    Bytes& data = files[handle.path];
    // Only ever grows the file, so overwriting the middle keeps the tail: 3 bytes at position 4
    // turn 5 bytes into 7.
    if (data.size() < handle.position + count) data.resize(handle.position + count);
    std::memcpy(data.data() + handle.position, buffer, count);
    handle.position += count;
    return count;
}

win::HFILE FakeApi::_lclose(win::HFILE file) {
    calls.push_back("_lclose");
    auto found = handles_.find(file);
    if (found == handles_.end()) return win::HFILE_ERROR;
    // Looked up before the erase, which invalidates the iterator. The handle is gone even when the
    // close reports failure.
    bool fails = closeFails.count(found->second.path) != 0;
    handles_.erase(found);
    return fails ? win::HFILE_ERROR : 0;
}

win::HCURSOR FakeApi::LoadCursor(win::HINSTANCE, std::uintptr_t cursorId) {
    calls.push_back("LoadCursor " + std::to_string(cursorId));
    // The id doubles as the handle, so the cursors list can be compared with cursor ids directly.
    return cursorId;
}

win::HCURSOR FakeApi::SetCursor(win::HCURSOR cursor) {
    calls.push_back("SetCursor " + std::to_string(cursor));
    cursors.push_back(cursor);
    return 0;
}

win::UINT FakeApi::WinExec(const char* commandLine, win::UINT cmdShow) {
    calls.push_back("WinExec");
    execs.push_back({commandLine, cmdShow});
    // WinExec reports success with values above 31, so every launch appears to work.
    return 33;
}

// Repeatable test data: the same seed gives the same bytes, and a shorter run is the start of a
// longer one. Unsigned overflow wraps by definition, and the byte comes from bits 16 to 23 because
// the lowest bits of such a generator repeat quickly. Seed 0 starts at state 1, and its first byte
// is 198.
Bytes pattern(std::size_t size, unsigned seed) {
    Bytes data(size);
    unsigned state = seed * 2654435761u + 1;
    for (unsigned char& byte : data) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    return data;
}

} // namespace setup::testing
