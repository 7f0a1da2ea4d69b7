// Fuzz target: GLOBRAIN.prm. Whatever the text says, the ticks per level
// and every interval stay above 0: they divide and time.
#include "game/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::LevelTable table =
        game::readParameters(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table.ticksPerLevel <= 0) std::abort();
    for (const game::LevelRow& row : table.rows) {
        for (std::int16_t interval : row.interval) {
            if (interval <= 0) std::abort();
        }
    }
    return 0;
}
