// The high-score tables and their file, GLOBRAIN.RES: one block of 366
// bytes per width-and-set pair, in the order the pairs were first saved.
// A block is width, set and count (16-bit little-endian words) and twelve
// entries of 30 bytes, the slots at and behind the count unused.
#pragma once

#include "game/byte_stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

constexpr int kTableSlots = 12;
constexpr int kNameLength = 11; // characters a name keeps
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kEntryBytes = 30;
constexpr std::size_t kBlockHeadBytes = 4; // width and set
constexpr std::size_t kBlockBytes = kBlockHeadBytes + 2 + kTableSlots * kEntryBytes; // 366

struct ScoreEntry {
    std::string name; // at most kNameLength characters
    std::uint16_t startLevel = 0;
    std::uint16_t levelReached = 0;
    std::uint16_t runs = 0; // the "Drops" column
    std::uint32_t score = 0;
    std::uint16_t year = 0; // in full, e.g. 1992
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    bool operator==(const ScoreEntry&) const = default;
};

struct ScoreTable {
    int count = 0; // 0..12
    std::array<ScoreEntry, kTableSlots> entries{};
    bool operator==(const ScoreTable&) const = default;
};

// One entry as stored: the name up to its terminator, and never more than
// 11 characters of it even when the file gives no terminator.
ScoreEntry decodeEntry(std::span<const std::uint8_t, kEntryBytes> bytes);
// The name is written with its terminator and zeros behind it.
std::array<std::uint8_t, kEntryBytes> encodeEntry(const ScoreEntry& entry);

// Where the block of a pair lies in the file's content. The search reads
// block after block from the start and stops at the end of the file, at a
// block cut short, or at a block of another pair whose width or set lies
// outside the game's ranges (width 3..7, set 3..8): both count as the end.
struct BlockSearch {
    bool found = false;
    std::size_t at = 0;     // where the pair's block begins, when found
    std::size_t intact = 0; // the length of the readable blocks in front of the
                            // end of the search (the whole file when undamaged)
    bool complete = false;  // a found block holds its count and entries
};
BlockSearch findBlock(std::span<const std::uint8_t> file, int width, int set);

// The table of a pair; empty when the file has no readable block of it. A
// count above 12 reads as 12. The file is read block by block up to the
// pair's block, so its size does not matter.
ScoreTable readTable(ByteSource& file, int width, int set);
ScoreTable readTable(std::span<const std::uint8_t> file, int width, int set);

// Copies the file with the pair's table written into it: the pair's block
// rewritten in place when the file has one, else a new block behind the
// readable ones (a damaged tail gives way to it). The other blocks stay byte
// for byte. Streams block by block; false when `out` fails.
bool writeTable(ByteSource& file, ByteSink& out, int width, int set, const ScoreTable& table);
std::vector<std::uint8_t> writeTable(std::span<const std::uint8_t> file, int width, int set,
                                     const ScoreTable& table);

// Where a new score goes: behind every entry with an equal or higher score;
// -1 when the table is full and every entry is at least as high.
int placeOf(const ScoreTable& table, std::uint32_t score);
// Puts an entry at that place; a full table loses its last entry.
void insertEntry(ScoreTable& table, int place, const ScoreEntry& entry);

} // namespace game
