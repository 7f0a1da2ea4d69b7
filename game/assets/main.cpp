// Build-time tool: draws the game's pictures and writes the picture library
// and the level parameter file.
//
//   makeassets OUT_DIR [PNG_DIR [SCALE]]
//
// With PNG_DIR it also writes each picture as a PNG to look at, SCALE times
// as large.
#include "game/assets/art.h"
#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"
#include "game/level_table.h"
#include "pc/png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace game;

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the result so that the file is closed even after a short write. Its
    // own result counts too, because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

bool writeParameters(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "globrain level parameters. The first four lines are not read.\n");
    std::fprintf(f, "Line 5: clock ticks per level (18.2 a second). Then one row per level:\n");
    std::fprintf(f, "base points of a run, bonus points per drop beyond five, and the ticks\n");
    std::fprintf(f, "between drops with sets of 3, 4, 5, 6, 7 and 8 kinds.\n");
    std::fprintf(f, "%d      ticks per level: two minutes\n", kBuiltInLevels.ticksPerLevel);
    for (int i = 0; i < kLevels; ++i) {
        const LevelRow& r = kBuiltInLevels.rows[i];
        std::fprintf(f, "%2d %2d  ", r.base, r.bonus);
        for (int v : r.interval)
            std::fprintf(f, " %2d", v);
        std::fprintf(f, "   level %d\n", i + 1);
    }
    return std::fclose(f) == 0;
}

bool writePng(const assets::Canvas& c, const std::array<gfx::Rgb, 16>& pal, int scale,
              const std::string& path) {
    const int width = c.width() * scale;
    const int height = c.height() * scale;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division repeats each canvas pixel: at scale 3, output columns 0 to 2 all
            // read canvas column 0. The palette entry goes to its EGA value and back, so the PNG
            // shows the colour that value gives.
            const gfx::Rgb rgb = gfx::egaColour(gfx::egaValue(pal[c.get(x / scale, y / scale)]));
            // Packed as 0xRRGGBB: red 1, green 2 and blue 3 give 0x010203.
            pixels.push_back(static_cast<std::uint32_t>(rgb.r) << 16 | rgb.g << 8 | rgb.b);
        }
    return pc::writePng(path, pixels.data(), width, height);
}

} // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so 2 to 4 means one to three arguments. Wrong usage ends with
    // status 2, a failed write with 1.
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: makeassets OUT_DIR [PNG_DIR [SCALE]]\n");
        return 2;
    }
    const std::string out = argv[1];
    const auto pal = assets::palette();
    // atoi gives 0 for text that is no number, which the lower bound raises to 1; 20 becomes 8.
    const int scale = argc == 4 ? std::max(1, std::min(8, std::atoi(argv[3]))) : 1;
    struct Picture {
        const char* name;
        assets::Canvas canvas;
    };
    const Picture pictures[] = {{"titr.pcx", assets::drawTitle()},
                                {"label.pcx", assets::drawLabel()},
                                {"game_lib.pcx", assets::drawSpriteSheet()},
                                {"field.pcx", assets::drawField()}};
    std::vector<gfx::LibraryEntry> entries;
    for (const Picture& p : pictures) {
        entries.push_back(
            {p.name, gfx::encodePcx(p.canvas.width(), p.canvas.height(), p.canvas.pixels(), pal)});
        // The argc test must come first, as there is no PNG directory in argv[2] without it. A
        // failed PNG ends the run before the library or the parameter file is written.
        if (argc >= 3 &&
            !writePng(p.canvas, pal, scale, std::string(argv[2]) + "/" + p.name + ".png")) {
            std::fprintf(stderr, "makeassets: cannot write the PNG of %s\n", p.name);
            return 1;
        }
    }
    if (!writeFile(out + "/globrain.dat", gfx::buildLibrary(entries))) {
        std::fprintf(stderr, "makeassets: cannot write %s/globrain.dat\n", out.c_str());
        return 1;
    }
    if (!writeParameters(out + "/GLOBRAIN.prm")) {
        std::fprintf(stderr, "makeassets: cannot write %s/GLOBRAIN.prm\n", out.c_str());
        return 1;
    }
    return 0;
}
