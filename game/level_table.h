// The level table: per level, base points for a removed run, bonus points
// for each drop beyond five, and the arrival interval in ticks for each set
// size 3..8; and the ticks a level lasts.
#pragma once

#include <array>
#include <cstdint>

namespace game {

constexpr int kLevels = 9;
constexpr int kSetSizes = 6; // sets of 3 to 8 kinds
constexpr int kMinSet = 3;

struct LevelRow {
    std::int16_t base;
    std::int16_t bonus;
    std::array<std::int16_t, kSetSizes> interval;
};

struct LevelTable {
    std::int16_t ticksPerLevel;
    std::array<LevelRow, kLevels> rows;

    // The arrival interval at a level index (0..8) for a set size (3..8).
    int interval(int levelIndex, int set) const { return rows[levelIndex].interval[set - kMinSet]; }
};

constexpr std::int16_t kBuiltInTicksPerLevel = 2184; // two minutes

constexpr LevelTable kBuiltInLevels = {kBuiltInTicksPerLevel,
                                       {{{1, 1, {50, 52, 54, 56, 58, 60}},
                                         {2, 2, {45, 47, 49, 51, 53, 55}},
                                         {3, 3, {40, 42, 44, 46, 48, 50}},
                                         {5, 4, {35, 37, 39, 41, 43, 45}},
                                         {7, 5, {30, 32, 34, 36, 38, 40}},
                                         {9, 6, {23, 25, 27, 29, 30, 32}},
                                         {12, 7, {14, 18, 19, 21, 22, 23}},
                                         {15, 8, {9, 10, 12, 13, 14, 15}},
                                         {18, 9, {5, 6, 8, 9, 10, 10}}}}};

} // namespace game
