// Build-time tool: draws the desktop icons of the survey and the game in the
// programs' 16-colour palette and writes them as PNGs.
//
//   makeicons OUT_DIR SIZE...      writes OUT_DIR/SIZE/org.quintavera.APP.png
//
// Shapes are computed per pixel from the icon's unit square, 4 x 4 samples a
// pixel, so every size is drawn rather than scaled.
#include "pc/png.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The standard 16-colour palette, as the programs set it.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr double kPi = 3.14159265358979323846;

// A colour index for a point of the unit square (0..1 right and down).
using Shader = std::function<int(double x, double y)>;

bool inDisc(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Quintavera: the World-of-Work wheel, twelve sectors of which the top
// regions of a profile are lit, on the survey's desktop blue.
int quintavPixel(double x, double y) {
    const double dx = x - 0.5, dy = y - 0.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.46) return 1;
    if (r > 0.43) return 0;
    double angle = std::atan2(-dy, dx) * 180.0 / kPi;
    if (angle < 0) angle += 360.0;
    // The six diameters, as thin black lines on the sectors' edges.
    const double offEdge = std::fmod(angle, 30.0);
    const double toEdge = std::min(offEdge, 30.0 - offEdge) * kPi / 180.0;
    if (r * std::sin(toEdge) < 0.012) return 0;
    const int sector = static_cast<int>(angle / 30.0) % 12;
    constexpr std::array<bool, 12> lit = {true,  true,  false, false, false, false,
                                          false, false, false, true,  false, false};
    return lit[static_cast<std::size_t>(sector)] ? 3 : 13;
}

// globrain: columns of round drops of four kinds on the black field, the
// lowest run of three alike about to vanish.
int globrainPixel(double x, double y) {
    struct Drop {
        double cx, cy;
        int colour;
    };
    static const std::array<Drop, 8> drops = {{{0.22, 0.80, 14},
                                               {0.22, 0.56, 12},
                                               {0.50, 0.80, 10},
                                               {0.50, 0.56, 10},
                                               {0.50, 0.32, 10},
                                               {0.78, 0.80, 9},
                                               {0.78, 0.56, 14},
                                               {0.78, 0.32, 12}}};
    constexpr double radius = 0.115;
    for (const Drop& d : drops) {
        if (!inDisc(x, y, d.cx, d.cy, radius)) continue;
        // A highlight up and left gives each drop its roundness.
        if (inDisc(x, y, d.cx - 0.04, d.cy - 0.04, 0.03)) return 15;
        return d.colour;
    }
    if (y > 0.94) return 7; // the floor under the board
    return 0;
}

std::vector<std::uint32_t> render(const Shader& shader, int size) {
    constexpr int kSamples = 4;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            unsigned r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) / size;
                    const double y = (py + (sy + 0.5) / kSamples) / size;
                    const std::uint32_t c = kPalette[static_cast<std::size_t>(shader(x, y) & 15)];
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                }
            constexpr unsigned n = kSamples * kSamples;
            pixels[static_cast<std::size_t>(py) * size + px] = (r / n) << 16 | (g / n) << 8 | b / n;
        }
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicons OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::array<std::pair<const char*, Shader>, 2> icons = {
        {{"quintav", quintavPixel}, {"globrain", globrainPixel}}};
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "makeicons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::filesystem::path dir = out / std::to_string(size);
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        for (const auto& [name, shader] : icons) {
            const std::string path =
                (dir / ("org.quintavera." + std::string(name) + ".png")).string();
            const std::vector<std::uint32_t> pixels = render(shader, size);
            if (!pc::writePng(path, pixels.data(), size, size)) {
                std::fprintf(stderr, "makeicons: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
