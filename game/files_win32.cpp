// The game's files on Windows: the data folder in %APPDATA%, the program
// found through its module, files opened with the wide calls (paths are
// UTF-8, the programs' code page), and a save whose temporary nobody else
// may open until it has been renamed over the file.
#include "game/files.h"

#include "game/files_host.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <memory>
#include <vector>

namespace game {
namespace {

bool isSet(const char* v) {
    return v && *v;
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string narrow(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr,
                            nullptr);
    return out;
}

// A drive's root ("C:\") or a share ("\\server\..."): a path that does not
// depend on the current folder.
bool isAbsolute(const std::string& path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
    return path.size() >= 3 && path[1] == ':' && separator(path[2]) &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

DataDirectory dataDirectory(const Getenv& getenv) {
    if (const char* velk = getenv("VELK"); isSet(velk)) return {velk, false};
    // The user's roaming application data, as Windows names it for every
    // program; a relative value is not one.
    if (const char* appData = getenv("APPDATA"); isSet(appData) && isAbsolute(appData))
        return {std::string(appData) + "\\globrain", true};
    return {".", false};
}

bool prepareDataDirectory(const DataDirectory& dir) {
    if (!dir.created) return true;
    // Each level in turn; a level that cannot be made (a drive's root, a
    // share) may exist all the same: the last one decides.
    const std::wstring path = widen(dir.path);
    for (std::size_t at = path.find_first_of(L"\\/", 3); at != std::wstring::npos;
         at = path.find_first_of(L"\\/", at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string programDirectory(const char* argv0) {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n > 0 && n < path.size()) return parentOf(narrow(path.data(), n));
    if (argv0 && std::strpbrk(argv0, kPathSeparators)) return parentOf(argv0);
    return "";
}

FileSource::~FileSource() {
    ::_close(fd_);
}

std::unique_ptr<FileSource> FileSource::open(const std::string& path) {
    // Looked at before it is opened, and again after, in case it changed.
    if (!isFile(path)) return nullptr;
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return nullptr;
    }
    // The C library's descriptor owns the handle from here.
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(fd));
}

std::size_t FileSource::read(std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(n - done, 1u << 30));
        const int got = ::_read(fd_, out + done, chunk);
        if (got <= 0) break; // the end, or an error, which ends the reading too
        done += static_cast<std::size_t>(got);
    }
    return done;
}

namespace {

class HandleSink : public ByteSink {
  public:
    explicit HandleSink(HANDLE h) : h_(h) {}
    bool write(const std::uint8_t* bytes, std::size_t n) override {
        while (n > 0) {
            DWORD done = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
            if (!WriteFile(h_, bytes, chunk, &done, nullptr) || done == 0) return false;
            bytes += done;
            n -= done;
        }
        return true;
    }

  private:
    HANDLE h_;
};

// Temporaries of earlier saves of a file that were cut short. A save in
// progress holds its temporary open for nobody else, so it cannot be
// deleted and is left alone.
void removeLeftovers(const std::string& dir, const std::string& name) {
    const std::string prefix = name + kSavingMark;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widen(dir + "\\" + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = narrow(found.cFileName, std::wcslen(found.cFileName));
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0 ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        DeleteFileW(widen(dir + "\\" + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A new temporary beside target, open for writing and for renaming, and for
// nobody else; its name in temp.
HANDLE createTemporary(const std::string& target, std::string& temp) {
    static unsigned serial = 0;
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long seed = (GetTickCount64() * 2654435761ull) ^
                                  (static_cast<unsigned long long>(GetCurrentProcessId()) << 8) ^
                                  (++serial * 40503ull);
        std::string tail;
        for (int i = 0; i < 6; ++i, seed /= 36)
            tail += digits[seed % 36];
        temp = target + kSavingMark + tail;
        HANDLE h = CreateFileW(widen(temp).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// Gives the open temporary the target's name, replacing the file there,
// while it is still held.
bool renameHeld(HANDLE h, const std::string& target) {
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(widen(target).c_str(), static_cast<DWORD>(full.size()),
                                     full.data(), nullptr);
    if (n == 0 || n >= full.size()) return false;
    full.resize(n);
    // A path of the kernel's: the drive's or the share's.
    const std::wstring name =
        full.rfind(L"\\\\", 0) == 0 ? L"\\??\\UNC\\" + full.substr(2) : L"\\??\\" + full;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, name.data(), name.size() * sizeof(wchar_t));
    return SetFileInformationByHandle(h, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

} // namespace

bool replaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A read-only file is the user's wish; a folder or device is not ours.
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
        if (!isFile(path)) return false;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    removeLeftovers(parentOf(path), nameOf(path));
    std::string temp;
    HANDLE h = createTemporary(path, temp);
    if (h == INVALID_HANDLE_VALUE) return false;
    HandleSink sink(h);
    bool ok = write(sink) && FlushFileBuffers(h);
    bool renamed = ok && renameHeld(h, path);
    if (!ok) {
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
    }
    CloseHandle(h);
    // Where the file system renames no open file, it is renamed just after.
    if (ok && !renamed)
        renamed = MoveFileExW(widen(temp).c_str(), widen(path).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (ok && !renamed) DeleteFileW(widen(temp).c_str());
    return ok && renamed;
}

} // namespace game
