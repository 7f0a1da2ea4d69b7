// Build-time tool: writes the desktop icons of the survey and the game, the
// same pictures the programs give their windows, as PNGs.
//
//   makeicons OUT_DIR SIZE...      writes OUT_DIR/SIZE/org.quintavera.APP.png
#include "game/icon.h"
#include "pc/png.h"
#include "survey/icon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Draws each program's icon afresh at every size asked for and writes it into a folder named after
// that size. Sizes are handled in argument order, so a bad one ends the run with status 2 after
// earlier icons were written; a failed write ends it with 1.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicons OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    using Draw = std::vector<std::uint32_t> (*)(int);
    const std::pair<const char*, Draw> icons[] = {{"quintav", survey::programIcon},
                                                  {"globrain", game::programIcon}};
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is no number comes out of atoi as 0 and is refused here too.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "makeicons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::filesystem::path dir = out / std::to_string(size);
        std::error_code error;
        // The error code keeps this from throwing; it is not looked at, since a folder that is
        // missing makes writePng fail below.
        std::filesystem::create_directories(dir, error);
        for (const auto& [name, draw] : icons) {
            const std::string path =
                (dir / ("org.quintavera." + std::string(name) + ".png")).string();
            if (!pc::writePng(path, draw(size).data(), size, size)) {
                std::fprintf(stderr, "makeicons: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
