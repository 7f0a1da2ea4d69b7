// setup as a Windows program.
#include "setup/launcher.h"
#include "setup/win32/win32_api.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int cmdShow) {
    // The layer object lives in this frame, so it outlasts runSetup, whose result becomes the exit
    // code.
    setup::win32::Win32Api api;
    std::string first = setup::firstArgument(commandLine);
    return setup::runSetup(api, reinterpret_cast<win::HINSTANCE>(instance), first.c_str(), cmdShow);
}
