// What the program answers on its command line, and the name its window
// goes by.
#pragma once

#include <string>
#include <string_view>

namespace game {

// The class of the window (X11) and its application id (Wayland): the
// desktop id of the menu entry, whose StartupWMClass says the same, so that
// docks match the window to the entry.
extern const char* const kWindowClass; // "org.quintavera.globrain"

// The game takes no arguments but the system's two conventional ones:
// "--help" and "--version", answered before the platform starts. The text
// to print for the first of them among the arguments, or empty when neither
// is given (every other argument is ignored).
std::string optionAnswer(int argc, const char* const* argv);
// What "--help" prints for a program started as `programName` (argv[0]).
std::string optionsHelpText(std::string_view programName);
// What "--version" prints.
std::string versionText();

} // namespace game
