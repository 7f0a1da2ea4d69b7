#pragma once
// The small Windows layer the launcher is written against: the KERNEL and USER
// functions it calls, under their Windows names and with their Windows
// meanings. win32/ forwards them to the real functions, posix/ emulates them
// on a Unix host, and the tests use a fake that serves files from memory.
//
// Include this header before <windows.h>: that header defines macros for many
// of these names.
#include <cstddef>
#include <cstdint>

namespace win {

using BOOL = int;
using UINT = unsigned int;
using LONG = std::int32_t;
using HWND = std::uintptr_t;
using HINSTANCE = std::uintptr_t;
using HGLOBAL = std::uintptr_t;
using HCURSOR = std::uintptr_t;
using HFILE = int;

constexpr HFILE HFILE_ERROR = -1;

// MessageBox styles and its answer.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr int IDOK = 1;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_RESTORE = 9;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// OpenFile styles: the access mode in the low bits, actions above.
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

// _llseek origins.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Predefined cursors for LoadCursor with a null instance.
constexpr std::uintptr_t IDC_ARROW = 32512;
constexpr std::uintptr_t IDC_WAIT = 32514;

// WinExec answers above 31 mean the program started.
constexpr UINT WINEXEC_STARTED_MIN = 32;

constexpr std::size_t OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
    std::uint8_t cBytes = sizeof(OFSTRUCT);
    std::uint8_t fFixedDisk = 0;
    std::uint16_t nErrCode = 0;
    std::uint16_t Reserved1 = 0;
    std::uint16_t Reserved2 = 0;
    char szPathName[OFS_MAXPATHNAME] = {};
};

// The functions that reach the system. Handles are plain numbers here; each
// implementation decides what they stand for.
class Api {
  public:
    virtual ~Api() = default;

    virtual HWND FindWindow(const char* className, const char* windowName) = 0;
    virtual HWND GetLastActivePopup(HWND window) = 0;
    virtual BOOL BringWindowToTop(HWND window) = 0;
    virtual BOOL IsIconic(HWND window) = 0;
    virtual BOOL ShowWindow(HWND window, int cmdShow) = 0;
    virtual int MessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
    virtual HWND GetFocus() = 0;

    virtual HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) = 0;
    virtual void* GlobalLock(HGLOBAL memory) = 0;
    virtual BOOL GlobalUnlock(HGLOBAL memory) = 0;
    // Answers 0 when the block was freed, else the handle.
    virtual HGLOBAL GlobalFree(HGLOBAL memory) = 0;

    virtual int GetModuleFileName(HINSTANCE instance, char* path, int size) = 0;
    // Answers the length written, or the size needed (with the terminating
    // null) when the buffer is too small, or 0 on failure.
    virtual UINT GetWindowsDirectory(char* path, UINT size) = 0;

    virtual HFILE OpenFile(const char* path, OFSTRUCT& info, UINT style) = 0;
    virtual LONG _llseek(HFILE file, LONG offset, int origin) = 0;
    // Both answer the bytes moved, or HFILE_ERROR as an unsigned number.
    virtual UINT _lread(HFILE file, void* buffer, UINT count) = 0;
    virtual UINT _lwrite(HFILE file, const void* buffer, UINT count) = 0;
    virtual HFILE _lclose(HFILE file) = 0;

    virtual HCURSOR LoadCursor(HINSTANCE instance, std::uintptr_t cursorId) = 0;
    virtual HCURSOR SetCursor(HCURSOR cursor) = 0;

    virtual UINT WinExec(const char* commandLine, UINT cmdShow) = 0;
};

// The string functions touch no system state and are free functions, linked
// from the layer in use. wsprintf takes the size of its buffer and never
// writes past it; it answers the characters written, or -1 when the text did
// not fit.
int lstrlen(const char* text);
int wsprintf(char* out, std::size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

} // namespace win
