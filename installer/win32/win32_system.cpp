/*
 * Carries out the installer's file, shortcut and registry operations with Windows calls, turning
 * UTF-8 arguments into UTF-16 on the way in and registry text back on the way out. An operation
 * that changes something returns an empty Failure on success and the system's message otherwise,
 * by way of the small helpers at the top. Creating, copying and moving refuse an existing target
 * instead of replacing it. The uninstall entry is a single registry key, read as a list of values
 * and written by deleting the old key and building a new one.
 */
#include "installer/win32/win32_system.h"

#include "installer/win32/text.h"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace installer::win32 {
namespace {

// Anything larger is not one of the installer's own files.
constexpr DWORD kMaxReadBytes = 4 * 1024 * 1024;

// Reads the thread's last error, so it has to run before another system call can overwrite that
// value.
Failure lastError() {
    return errorText(GetLastError());
}

// Registry functions return their status directly instead of setting the last error, so the code
// comes from the argument.
Failure fromStatus(LSTATUS status) {
    return status == ERROR_SUCCESS ? Failure() : errorText(static_cast<unsigned long>(status));
}

HKEY rootOf(Scope scope) {
    return scope == Scope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::wstring keyPath(const std::string& key) {
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + wide(key);
}

Failure fromResult(HRESULT result) {
    return SUCCEEDED(result) ? Failure() : errorText(static_cast<unsigned long>(result));
}

} // namespace

bool Win32System::exists(const std::string& path) {
    // Answers false for a path whose attributes cannot be read, whatever the reason, and true for
    // folders as well as files.
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32System::isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> Win32System::readFile(const std::string& path) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    std::optional<std::string> bytes;
    // A file of exactly 4194304 bytes is still read; one byte more gives nullopt, the same answer
    // as a file that cannot be opened.
    if (GetFileSizeEx(file, &size) && size.QuadPart <= kMaxReadBytes) {
        std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        // An empty file skips the read and yields an empty string, which differs from nullopt.
        // Otherwise a short read counts as a failure, so a caller never gets part of a file.
        if (data.empty() ||
            (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) &&
             read == data.size())) {
            bytes = std::move(data);
        }
    }
    CloseHandle(file);
    return bytes;
}

Failure Win32System::makeDirectory(const std::string& path) {
    // Creates the last folder of the path only; the call fails when the parent is missing or the
    // folder already exists.
    return CreateDirectoryW(wide(path).c_str(), nullptr) ? Failure() : lastError();
}

Failure Win32System::copyFile(const std::string& from, const std::string& to) {
    // TRUE makes the copy fail when the target exists.
    return CopyFileW(wide(from).c_str(), wide(to).c_str(), TRUE) ? Failure() : lastError();
}

Failure Win32System::moveFile(const std::string& from, const std::string& to) {
    // With no flags the move neither replaces an existing target nor falls back to copying a file
    // to another volume.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), 0) ? Failure() : lastError();
}

Failure Win32System::writeFile(const std::string& path, const std::string& bytes) {
    // CREATE_NEW fails on an existing file, and that failure returns before the deletion below, so
    // the deletion only ever meets a file this call created.
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    Failure why = ok ? Failure() : lastError();
    // A failed close also counts as a failed write, but an earlier reason is kept. The close must
    // come before the deletion, because the handle was opened without sharing.
    if (!CloseHandle(file) && why.empty()) why = lastError();
    // Nothing half-written stays behind.
    if (!why.empty()) DeleteFileW(wide(path).c_str());
    return why;
}

// Needs COM initialised on the calling thread, which this method does not do itself. Each step
// runs only if the ones before it succeeded, so the result returned is that of the first failure.
Failure Win32System::makeShortcut(const ShortcutFile& shortcut) {
    IShellLinkW* link = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link));
    if (FAILED(result)) return fromResult(result);
    result = link->SetPath(wide(shortcut.target).c_str());
    if (SUCCEEDED(result)) result = link->SetWorkingDirectory(wide(shortcut.workingDir).c_str());
    if (SUCCEEDED(result)) result = link->SetDescription(wide(shortcut.description).c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(result)) {
        result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    }
    // The file interface is held only when the query succeeded, so it is released inside this
    // branch, whether or not the save worked. The link is released on both paths.
    if (SUCCEEDED(result)) {
        result = file->Save(wide(shortcut.link).c_str(), TRUE);
        file->Release();
    }
    link->Release();
    return fromResult(result);
}

Failure Win32System::removeFile(const std::string& path) {
    return DeleteFileW(wide(path).c_str()) ? Failure() : lastError();
}

// Windows removes only an empty folder, so the contents have to go first.
Failure Win32System::removeDirectory(const std::string& path) {
    return RemoveDirectoryW(wide(path).c_str()) ? Failure() : lastError();
}

std::optional<std::vector<RegistryValue>> Win32System::readUninstallEntry(Scope scope,
                                                                          const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(rootOf(scope), keyPath(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<RegistryValue> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Both lengths are overwritten by each call with the size found, so they are set afresh
        // for every value. A name may have up to 255 characters besides its terminator.
        DWORD nameLength = 256;
        BYTE data[4096];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        LSTATUS status =
            RegEnumValueW(handle, index, name, &nameLength, nullptr, &type, data, &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // Values of other kinds, or too long, are not the installer's.
        if (status != ERROR_SUCCESS) continue;
        RegistryValue value;
        value.name = utf8(std::wstring(name, nameLength));
        if (type == REG_DWORD && dataSize == sizeof(DWORD)) {
            value.isNumber = true;
            value.number = *reinterpret_cast<DWORD*>(data);
        } else if (type == REG_SZ) {
            std::wstring text(reinterpret_cast<wchar_t*>(data), dataSize / sizeof(wchar_t));
            // Stored text usually counts its terminator: "ab" comes as 6 bytes, thus 3 characters,
            // of which the last is dropped here. Text stored without one passes unchanged.
            while (!text.empty() && text.back() == L'\0')
                text.pop_back();
            value.text = utf8(text);
        } else {
            continue;
        }
        values.push_back(value);
    }
    RegCloseKey(handle);
    return values;
}

Failure Win32System::writeUninstallEntry(Scope scope, const std::string& key,
                                         const std::vector<RegistryValue>& values) {
    std::wstring path = keyPath(key);
    // The old key goes first, so that values absent from the new list do not survive. A key that
    // was not there is no error. From here on a failure leaves the old entry gone.
    LSTATUS gone = RegDeleteTreeW(rootOf(scope), path.c_str());
    if (gone != ERROR_SUCCESS && gone != ERROR_FILE_NOT_FOUND) return fromStatus(gone);
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExW(rootOf(scope), path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                     &handle, nullptr);
    if (status != ERROR_SUCCESS) return fromStatus(status);
    for (const RegistryValue& value : values) {
        std::wstring name = wide(value.name);
        if (value.isNumber) {
            DWORD number = value.number;
            status = RegSetValueExW(handle, name.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&number), sizeof number);
        } else {
            std::wstring text = wide(value.text);
            // The size is in bytes and includes the terminator: "ab" is stored as (2 + 1) * 2 = 6
            // bytes.
            status = RegSetValueExW(handle, name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        // The first failure stops the loop and is what the caller gets; values already set stay in
        // the key. With an empty list the status is still the success of creating the key.
        if (status != ERROR_SUCCESS) break;
    }
    RegCloseKey(handle);
    return fromStatus(status);
}

Failure Win32System::removeUninstallEntry(Scope scope, const std::string& key) {
    // A missing key is reported as a failure here, unlike in writeUninstallEntry.
    return fromStatus(RegDeleteTreeW(rootOf(scope), keyPath(key).c_str()));
}

} // namespace installer::win32
