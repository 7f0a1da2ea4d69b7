// globrain: the falling-drops puzzle game.
#include "game/icon.h"
#include "game/program.h"
#include "pc/pc.h"

#include <cstdlib>
#include <utility>

int main(int, char** argv) {
    pc::Settings settings = pc::Settings::fromEnvironment("globrain");
    settings.windowIconSize = 64;
    settings.windowIcon = game::programIcon;
    // Declared before the program, so the machine is there first and is destroyed last.
    pc::Machine machine(std::move(settings));
    game::Program program(game::programDirectory(argv[0]),
                          [](const char* name) -> const char* { return std::getenv(name); });
    // Esc ends up here as an exit status, since run catches ExitProgram.
    return program.run();
}
