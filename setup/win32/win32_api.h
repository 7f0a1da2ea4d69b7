/*
 * Declares the stateless win::Api implementation that talks to the real system. Its signatures use
 * only the layer's own integer handles and structures, so code that creates the object needs no
 * native Windows types. Every function is marked override, so a signature that drifts from the
 * interface stops the build.
 */
#pragma once
// The Windows layer on Windows: each function calls the real one.
#include "setup/winapi.h"

namespace setup::win32 {

class Win32Api final : public win::Api {
  public:
    win::HWND FindWindow(const char* className, const char* windowName) override;
    win::HWND GetLastActivePopup(win::HWND window) override;
    win::BOOL BringWindowToTop(win::HWND window) override;
    win::BOOL IsIconic(win::HWND window) override;
    win::BOOL ShowWindow(win::HWND window, int cmdShow) override;
    int MessageBox(win::HWND owner, const char* text, const char* caption, win::UINT type) override;
    win::HWND GetFocus() override;

    win::HGLOBAL GlobalAlloc(win::UINT flags, std::size_t bytes) override;
    // The pointer is good only until the matching GlobalUnlock, since a moveable block may then be
    // moved.
    void* GlobalLock(win::HGLOBAL memory) override;
    win::BOOL GlobalUnlock(win::HGLOBAL memory) override;
    win::HGLOBAL GlobalFree(win::HGLOBAL memory) override;

    int GetModuleFileName(win::HINSTANCE instance, char* path, int size) override;
    win::UINT GetWindowsDirectory(char* path, win::UINT size) override;

    // The handle answered here is what _llseek, _lread and _lwrite take, until _lclose ends it.
    win::HFILE OpenFile(const char* path, win::OFSTRUCT& info, win::UINT style) override;
    win::LONG _llseek(win::HFILE file, win::LONG offset, int origin) override;
    win::UINT _lread(win::HFILE file, void* buffer, win::UINT count) override;
    win::UINT _lwrite(win::HFILE file, const void* buffer, win::UINT count) override;
    win::HFILE _lclose(win::HFILE file) override;

    win::HCURSOR LoadCursor(win::HINSTANCE instance, std::uintptr_t cursorId) override;
    win::HCURSOR SetCursor(win::HCURSOR cursor) override;

    win::UINT WinExec(const char* commandLine, win::UINT cmdShow) override;
};

} // namespace setup::win32
