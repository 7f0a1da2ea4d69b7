// globrain: the falling-drops puzzle game.
#include "game/program.h"
#include "pc/pc.h"

#include <cstdlib>

int main(int, char** argv) {
    pc::Machine machine(pc::Settings::fromEnvironment("globrain"));
    game::Program program(game::programDirectory(argv[0]),
                          [](const char* name) -> const char* { return std::getenv(name); });
    return program.run();
}
