// globrain: the falling-drops puzzle game.
#include "game/entry.h"
#include "game/icon.h"
#include "game/program.h"
#include "pc/pc.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    // Before the platform starts, so that these answer without a window, a
    // display or a test of either.
    if (const std::string text = game::optionAnswer(argc, argv); !text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::perror("globrain");
        return 1;
    }
    pc::Settings settings = pc::Settings::fromEnvironment("globrain", {}, game::kWindowClass);
    settings.windowIconSize = 64;
    settings.windowIcon = game::programIcon;
    pc::Machine machine(std::move(settings));
    game::Program program(game::programDirectory(argv[0]),
                          [](const char* name) -> const char* { return std::getenv(name); });
    return program.run();
}
