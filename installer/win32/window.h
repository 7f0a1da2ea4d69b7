#pragma once
// The installer's one window, of the class "BINCODE" (a second setup.exe
// finds it by that class and brings it to the front): the install folder,
// a progress bar with the step under way, Install and Cancel.
#include "installer/installation.h"
#include "installer/script.h"
#include "installer/system.h"

#include <string>

namespace installer::win32 {

inline constexpr const wchar_t* kWindowClass = L"BINCODE";
// The controls' numbers, which the tests under Wine press too.
inline constexpr int kInstallButton = 1; // IDOK
inline constexpr int kCancelButton = 2;  // IDCANCEL
inline constexpr int kFolderEdit = 100;

struct WindowResult {
    bool installed = false;
    std::string installDir;
};

// Shows the window until the user installed or gave up.
WindowResult runWindow(System& system, const Script& script, const Placement& placement,
                       int cmdShow);

} // namespace installer::win32
