// Ending the program from anywhere: thrown up to main, which turns the
// speaker off, closes graphics, prints the message and ends with the status.
#pragma once

#include <string>

namespace game {

struct ExitProgram {
    int status = 0;
    std::string message; // printed on its own line after graphics are closed
};

} // namespace game
