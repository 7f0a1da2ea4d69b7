// Icons drawn rather than scaled: a shape given per point of the unit
// square becomes size x size pixels, each the mean of 4 x 4 samples.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

// colourAt gives 0xRRGGBB for a point (x right, y down, both 0..1).
std::vector<std::uint32_t>
drawIcon(int size, const std::function<std::uint32_t(double x, double y)>& colourAt);

} // namespace pc
