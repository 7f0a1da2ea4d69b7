// Fuzz target: globrain.cfg. Whatever the file holds, the settings are in
// their ranges, and writing them reads back the same.
#include "game/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::Settings s = game::parseConfig(std::span<const std::uint8_t>(data, size));
    if (s.width < 3 || s.width > 7 || s.set < 3 || s.set > 8 || s.startLevel < 1 ||
        s.startLevel > 9) {
        std::abort();
    }
    const auto bytes = game::encodeConfig(s);
    if (!(game::parseConfig(bytes) == s)) std::abort();
    return 0;
}
