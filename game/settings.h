// The player's settings and the files that keep them: the 8-byte
// configuration file and the level parameter text.
#pragma once

#include "game/byte_stream.h"
#include "game/level_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

constexpr int kMinWidth = 3, kMaxWidth = 7;
constexpr int kMaxSet = 8;
constexpr int kMinLevel = 1, kMaxLevel = 9;

struct Settings {
    int width = kMaxWidth;
    int set = kMaxSet;
    int startLevel = kMinLevel;
    bool sound = true;
    bool operator==(const Settings&) const = default;
};

constexpr std::size_t kConfigSize = 8;

// Four 16-bit little-endian words: width, set, start level, sound. Words
// the file does not hold, and values outside their ranges (width 3..7, set
// 3..8, start level 1..9, sound 0..1), keep the defaults.
Settings parseConfig(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kConfigSize> encodeConfig(const Settings& s);

// The parameter text: lines 1 to 4 ignored; line 5 starts with the ticks per
// level; then nine rows of base, bonus and six intervals, separated by any
// white space including line ends, each row's rest of line skipped. Lines
// are read in pieces of up to 127 characters. A number that cannot be read
// keeps the value of `base`, and so do ticks per level of 0 or less and
// intervals of 0 or less (they are a divisor and timer lengths). The text is
// read only as far as the table goes, so its size does not matter.
LevelTable readParameters(ByteSource& text, const LevelTable& base = kBuiltInLevels);
LevelTable readParameters(std::string_view text, const LevelTable& base = kBuiltInLevels);

} // namespace game
