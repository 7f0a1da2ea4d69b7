/*
 * Computes the program icon as a function from a point to a colour. programIcon hands boardAt to
 * pc::drawIcon, and boardAt looks the point up in a fixed table of round drops. Coordinates are
 * fractions of the board with y growing downwards, so the picture does not depend on the pixel
 * size.
 */
#include "game/icon.h"

#include "pc/icon.h"

#include <array>

namespace game {
namespace {

struct Drop {
    double cx, cy;
    std::uint32_t colour;
};

constexpr std::uint32_t kYellow = 0xFFFF55, kRed = 0xFF5555, kGreen = 0x55FF55, kBlue = 0x5555FF;
constexpr std::array<Drop, 8> kDrops = {{{0.22, 0.80, kYellow},
                                         {0.22, 0.56, kRed},
                                         {0.50, 0.80, kGreen},
                                         {0.50, 0.56, kGreen},
                                         {0.50, 0.32, kGreen},
                                         {0.78, 0.80, kBlue},
                                         {0.78, 0.56, kYellow},
                                         {0.78, 0.32, kRed}}};

bool inDisc(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::uint32_t boardAt(double x, double y) {
    constexpr double radius = 0.115;
    // The centres lie at least 0.24 apart and a drop is 0.23 across, so no two overlap and the
    // table's order does not matter.
    for (const Drop& d : kDrops) {
        if (!inDisc(x, y, d.cx, d.cy, radius)) continue;
        // A highlight up and left gives each drop its roundness.
        if (inDisc(x, y, d.cx - 0.04, d.cy - 0.04, 0.03)) return 0xFFFFFF;
        return d.colour;
    }
    // The lowest drops reach down to 0.80 + 0.115 = 0.915, so the floor never cuts into them.
    if (y > 0.94) return 0xAAAAAA; // the floor under the board
    return 0x000000;
}

} // namespace

std::vector<std::uint32_t> programIcon(int size) {
    return pc::drawIcon(size, boardAt);
}

} // namespace game
