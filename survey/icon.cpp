/*
 * Draws the icon from a formula instead of a stored picture: programIcon passes wheelAt to
 * pc::drawIcon, and wheelAt gives the colour at one point, testing background, rim, spokes and
 * sector in that order.
 */
#include "survey/icon.h"

#include "pc/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace survey {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kBlue = 0x0000AA, kBlack = 0x000000, kCyan = 0x00AAAA, kMagenta = 0xFF55FF;

std::uint32_t wheelAt(double x, double y) {
    const double dx = x - 0.5, dy = y - 0.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.46) return kBlue;
    if (r > 0.43) return kBlack;
    double angle = std::atan2(-dy, dx) * 180.0 / kPi;
    if (angle < 0) angle += 360.0;
    // The six diameters, as thin black lines on the sectors' edges.
    const double offEdge = std::fmod(angle, 30.0);
    // Angle to the nearer edge: 50 degrees is 20 past one edge and 10 before the next, giving 10.
    const double toEdge = std::min(offEdge, 30.0 - offEdge) * kPi / 180.0;
    if (r * std::sin(toEdge) < 0.012) return kBlack;
    constexpr std::array<bool, 12> lit = {true,  true,  false, false, false, false,
                                          false, false, false, true,  false, false};
    // Adding 360 to a tiny negative angle can round to 360 exactly; the remainder turns index 12
    // into 0.
    return lit[static_cast<std::size_t>(angle / 30.0) % 12] ? kCyan : kMagenta;
}

} // namespace

std::vector<std::uint32_t> programIcon(int size) {
    return pc::drawIcon(size, wheelAt);
}

} // namespace survey
