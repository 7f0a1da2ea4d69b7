// QUINTAV's icon: the World-of-Work wheel, twelve sectors of which a
// profile's top regions are lit, on the survey's desktop blue.
#pragma once

#include <cstdint>
#include <vector>

namespace survey {

std::vector<std::uint32_t> programIcon(int size); // 0xRRGGBB, size x size

} // namespace survey
