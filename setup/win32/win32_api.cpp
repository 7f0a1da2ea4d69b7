/*
 * Implements the win::Api interface by handing each call to the matching Windows function,
 * choosing the ANSI variant where text is passed. The class keeps no state of its own, so handles,
 * errors and open files live in the system. Handles cross the border as plain integers and are
 * cast back to the native pointer types on the way in. OpenFile, GetModuleFileName and wsprintf do
 * more than forward: they translate a structure, a size or a result.
 */
#include "setup/win32/win32_api.h"

// <windows.h> comes after the layer, and its macros for the layer's names go.
#include <shlwapi.h>
#include <windows.h>

#undef FindWindow
#undef MessageBox
#undef GetModuleFileName
#undef GetWindowsDirectory
#undef LoadCursor
#undef lstrlen
#undef wsprintf

#include <climits>
#include <cstdarg>
#include <cstring>

namespace setup::win32 {
namespace {

::HWND nativeWindow(win::HWND window) {
    // win::HWND is an unsigned integer as wide as a pointer, so the casts lose nothing in either
    // direction.
    return reinterpret_cast<::HWND>(window);
}
win::HWND layer(::HWND window) {
    return reinterpret_cast<win::HWND>(window);
}
::HGLOBAL nativeMemory(win::HGLOBAL memory) {
    return reinterpret_cast<::HGLOBAL>(memory);
}

} // namespace

win::HWND Win32Api::FindWindow(const char* className, const char* windowName) {
    return layer(::FindWindowA(className, windowName));
}

win::HWND Win32Api::GetLastActivePopup(win::HWND window) {
    return layer(::GetLastActivePopup(nativeWindow(window)));
}

win::BOOL Win32Api::BringWindowToTop(win::HWND window) {
    return ::BringWindowToTop(nativeWindow(window));
}

win::BOOL Win32Api::IsIconic(win::HWND window) {
    return ::IsIconic(nativeWindow(window));
}

win::BOOL Win32Api::ShowWindow(win::HWND window, int cmdShow) {
    return ::ShowWindow(nativeWindow(window), cmdShow);
}

int Win32Api::MessageBox(win::HWND owner, const char* text, const char* caption, win::UINT type) {
    return ::MessageBoxA(nativeWindow(owner), text, caption, type);
}

win::HWND Win32Api::GetFocus() {
    return layer(::GetFocus());
}

win::HGLOBAL Win32Api::GlobalAlloc(win::UINT flags, std::size_t bytes) {
    return reinterpret_cast<win::HGLOBAL>(::GlobalAlloc(flags, bytes));
}

void* Win32Api::GlobalLock(win::HGLOBAL memory) {
    return ::GlobalLock(nativeMemory(memory));
}

win::BOOL Win32Api::GlobalUnlock(win::HGLOBAL memory) {
    // The real function answers 0 when the last lock is gone as well as on failure, so 0 alone is
    // not an error.
    return ::GlobalUnlock(nativeMemory(memory));
}

win::HGLOBAL Win32Api::GlobalFree(win::HGLOBAL memory) {
    return reinterpret_cast<win::HGLOBAL>(::GlobalFree(nativeMemory(memory)));
}

int Win32Api::GetModuleFileName(win::HINSTANCE instance, char* path, int size) {
    // A negative size would turn into a huge DWORD, -1 into 4294967295, and the system would write
    // past the buffer.
    if (size <= 0) return 0;
    return static_cast<int>(
        ::GetModuleFileNameA(reinterpret_cast<HMODULE>(instance), path, static_cast<DWORD>(size)));
}

win::UINT Win32Api::GetWindowsDirectory(char* path, win::UINT size) {
    return ::GetWindowsDirectoryA(path, size);
}

win::HFILE Win32Api::OpenFile(const char* path, win::OFSTRUCT& info, win::UINT style) {
    ::OFSTRUCT result{};
    // The native structure is 136 bytes long, which fits the one-byte cBytes field.
    result.cBytes = sizeof result;
    ::HFILE file = ::OpenFile(path, &result, style);
    // The fields are copied back whether or not the open succeeded, so that nErrCode reaches the
    // caller along with HFILE_ERROR. Nothing that info held before the call is passed to the
    // system.
    info.cBytes = result.cBytes;
    info.fFixedDisk = result.fFixedDisk;
    info.nErrCode = result.nErrCode;
    static_assert(sizeof info.szPathName == sizeof result.szPathName);
    std::memcpy(info.szPathName, result.szPathName, sizeof info.szPathName);
    return file;
}

win::LONG Win32Api::_llseek(win::HFILE file, win::LONG offset, int origin) {
    return ::_llseek(file, offset, origin);
}

win::UINT Win32Api::_lread(win::HFILE file, void* buffer, win::UINT count) {
    return ::_lread(file, buffer, count);
}

win::UINT Win32Api::_lwrite(win::HFILE file, const void* buffer, win::UINT count) {
    return ::_lwrite(file, static_cast<LPCCH>(buffer), count);
}

win::HFILE Win32Api::_lclose(win::HFILE file) {
    return ::_lclose(file);
}

win::HCURSOR Win32Api::LoadCursor(win::HINSTANCE instance, std::uintptr_t cursorId) {
    // MAKEINTRESOURCEA keeps only the low 16 bits of the id and passes them in place of a name
    // pointer.
    return reinterpret_cast<win::HCURSOR>(
        ::LoadCursorA(reinterpret_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(cursorId)));
}

win::HCURSOR Win32Api::SetCursor(win::HCURSOR cursor) {
    return reinterpret_cast<win::HCURSOR>(::SetCursor(reinterpret_cast<HCURSOR>(cursor)));
}

win::UINT Win32Api::WinExec(const char* commandLine, win::UINT cmdShow) {
    return ::WinExec(commandLine, cmdShow);
}

} // namespace setup::win32

namespace win {

int lstrlen(const char* text) {
    return ::lstrlenA(text);
}

// The size is limited to INT_MAX because the formatting function takes an int. With a size of 10,
// a text of 8 characters answers 8, while one of 9 fills the buffer with its null and answers -1.
int wsprintf(char* out, std::size_t size, const char* format, ...) {
    if (out == nullptr || size == 0 || size > INT_MAX) return -1;
    va_list args;
    va_start(args, format);
    int length = ::wvnsprintfA(out, static_cast<int>(size), format, args);
    va_end(args);
    // The function does not tell a text that filled the buffer exactly from
    // one it cut, so a full buffer counts as cut.
    return length >= 0 && static_cast<std::size_t>(length) + 1 < size ? length : -1;
}

} // namespace win
