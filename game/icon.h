// globrain's icon: columns of round drops of four kinds on the black field,
// the lowest run of three alike about to vanish.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

std::vector<std::uint32_t> programIcon(int size); // 0xRRGGBB, size x size

} // namespace game
