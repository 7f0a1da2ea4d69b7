// Fuzz target: globrain's high-score file. Whatever the file holds, every
// pair's table reads within its twelve slots, and writing a table back
// gives a file that reads that table again and keeps the readable blocks
// in front of it byte for byte.
#include "game/score_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // The pair comes from the first two bytes when there are any, so that
    // the search also meets the blocks of the input itself.
    const int width = size > 0 ? data[0] % 8 : 7;
    const int set = size > 1 ? data[1] % 9 : 8;
    for (auto [w, s] : {std::pair{width, set}, std::pair{7, 8}}) {
        game::ScoreTable t = game::readTable(file, w, s);
        if (t.count < 0 || t.count > game::kTableSlots) std::abort();
        for (int i = 0; i < t.count; ++i)
            if (t.entries[i].name.size() > game::kNameLength) std::abort();
        const game::BlockSearch before = game::findBlock(file, w, s);
        game::insertEntry(t, game::placeOf(t, 1000), {"fuzz", 1, 2, 3, 1000, 1999, 1, 2});
        const std::vector<std::uint8_t> out = game::writeTable(file, w, s, t);
        if (!(game::readTable(out, w, s) == t)) std::abort();
        for (std::size_t i = 0; i < before.intact; ++i)
            if (out[i] != data[i]) std::abort();
    }
    return 0;
}
