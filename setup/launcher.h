#pragma once
// The setup launcher: finds a running installer, answers /ver, and starts the
// outside installer BINXZ.EXE, from the Windows directory after copying it
// there when started from a floppy disk.
#include "setup/winapi.h"

#include <string>

namespace setup {

// Runs the launcher once with the program's instance handle, its first
// command-line argument (null or empty when there is none) and the show state
// it was started with. Answers the program's exit value, always 0.
int runSetup(win::Api& api, win::HINSTANCE instance, const char* firstArg, int cmdShow);

// One argument of a Windows command line as the C run-time's parser reads
// it back: unchanged when it holds no blank, tab or quote, else in double
// quotes, with a backslash before each quote and the backslashes before a
// quote doubled.
std::string quoteArgument(const std::string& argument);

// The first argument of a Windows command line: leading blanks skipped, then
// up to the next blank, or the text inside double quotes.
std::string firstArgument(const char* commandLine);

} // namespace setup
