#include "game/score_file.h"

#include "game/settings.h"

#include <algorithm>

namespace game {
namespace {

// The low byte comes first: bytes 6E 01 give 0x016E, or 366. Nothing is checked here, so the
// caller must make sure that at + 1 lies inside the data.
std::uint16_t word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint16_t word(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Keeps only the low 16 bits of the value, which is why encodeEntry splits the score into two
// words.
void putWord(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

// The game saves only pairs of its own ranges, so a block of any other
// pair is damage: the search ends there, as at a block cut short. Without
// this a file of zeros would be searched to its end, block by block.
bool gamePair(std::uint16_t width, std::uint16_t set) {
    return width >= kMinWidth && width <= kMaxWidth && set >= kMinSet && set <= kMaxSet;
}

// Entries a block's count word asks for, at most the twelve slots.
std::size_t entriesOf(std::uint16_t count) {
    // The limit also protects readTable's fixed entry buffer: a count word of 500 becomes 12, so
    // at most 360 bytes are read into it.
    return std::min<std::size_t>(count, kTableSlots);
}

} // namespace

ScoreEntry decodeEntry(std::span<const std::uint8_t, kEntryBytes> b) {
    ScoreEntry e;
    for (std::size_t i = 0; i < kNameBytes && b[i] != 0 && e.name.size() < kNameLength; ++i)
        e.name += static_cast<char>(b[i]);
    e.startLevel = word(b, 16);
    e.levelReached = word(b, 18);
    e.runs = word(b, 20);
    // The high word is widened before the shift so that values from 0x8000 up do not run into the
    // sign bit of an int. A score of 100000 is stored as 0x86A0 and then 1.
    e.score = static_cast<std::uint32_t>(word(b, 22)) | static_cast<std::uint32_t>(word(b, 24))
                                                            << 16;
    e.year = word(b, 26);
    e.day = b[28];
    e.month = b[29];
    return e;
}

std::array<std::uint8_t, kEntryBytes> encodeEntry(const ScoreEntry& e) {
    // Starting from zeros supplies the name's terminator and padding, since at most 11 of its 16
    // bytes are copied.
    std::array<std::uint8_t, kEntryBytes> out{};
    const std::size_t n = std::min<std::size_t>(e.name.size(), kNameLength);
    std::copy_n(e.name.begin(), n, out.begin());
    putWord(&out[16], e.startLevel);
    putWord(&out[18], e.levelReached);
    putWord(&out[20], e.runs);
    putWord(&out[22], e.score & 0xFFFF);
    putWord(&out[24], e.score >> 16);
    putWord(&out[26], e.year);
    out[28] = e.day;
    out[29] = e.month;
    return out;
}

BlockSearch findBlock(std::span<const std::uint8_t> file, int width, int set) {
    BlockSearch s;
    std::size_t at = 0;
    while (at + kBlockHeadBytes <= file.size()) {
        if (word(file, at) == width && word(file, at + 2) == set) {
            s.found = true;
            s.at = at;
            const std::size_t countAt = at + kBlockHeadBytes;
            s.complete = countAt + 2 <= file.size() &&
                         countAt + 2 + entriesOf(word(file, countAt)) * kEntryBytes <= file.size();
            s.intact = at;
            return s;
        }
        // Another pair's block is skipped; one cut short ends the search.
        if (!gamePair(word(file, at), word(file, at + 2)) || at + kBlockBytes > file.size()) break;
        at += kBlockBytes;
    }
    s.intact = at;
    return s;
}

ScoreTable readTable(ByteSource& file, int width, int set) {
    ScoreTable t;
    std::uint8_t head[kBlockHeadBytes + 2];
    for (;;) {
        if (file.read(head, kBlockHeadBytes) != kBlockHeadBytes) return t;
        if (word(head, 0) == width && word(head, 2) == set) break;
        // Another pair's block is skipped; one cut short ends the search.
        if (!gamePair(word(head, 0), word(head, 2)) || !file.skip(kBlockBytes - kBlockHeadBytes))
            return t;
    }
    if (file.read(head + kBlockHeadBytes, 2) != 2) return t;
    const std::size_t count = entriesOf(word(head, kBlockHeadBytes));
    std::uint8_t entries[kTableSlots * kEntryBytes];
    // A block is read only when it holds all the entries its count asks for.
    if (file.read(entries, count * kEntryBytes) != count * kEntryBytes) return t;
    t.count = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i)
        t.entries[i] = decodeEntry(
            std::span<const std::uint8_t, kEntryBytes>(entries + i * kEntryBytes, kEntryBytes));
    return t;
}

ScoreTable readTable(std::span<const std::uint8_t> file, int width, int set) {
    MemorySource in(file);
    return readTable(in, width, set);
}

bool writeTable(ByteSource& file, ByteSink& out, int width, int set, const ScoreTable& table) {
    std::uint8_t block[kBlockBytes] = {};
    putWord(block, static_cast<std::uint32_t>(width));
    putWord(block + 2, static_cast<std::uint32_t>(set));
    putWord(block + 4, static_cast<std::uint32_t>(std::clamp(table.count, 0, kTableSlots)));
    for (int i = 0; i < kTableSlots; ++i) {
        // Unused slots are stored as zeros.
        if (i >= table.count) continue;
        const auto e = encodeEntry(table.entries[i]);
        std::copy(e.begin(), e.end(), block + 6 + i * kEntryBytes);
    }
    std::uint8_t old[kBlockBytes];
    for (;;) {
        const std::size_t n = file.read(old, kBlockHeadBytes);
        const bool ours = n == kBlockHeadBytes && word(old, 0) == width && word(old, 2) == set;
        if (ours) break;
        // At the end, or at a block cut short or of no pair of the game, the
        // new block goes behind the readable ones.
        if (n != kBlockHeadBytes || !gamePair(word(old, 0), word(old, 2)) ||
            file.read(old + kBlockHeadBytes, kBlockBytes - kBlockHeadBytes) !=
                kBlockBytes - kBlockHeadBytes)
            return out.write(block, kBlockBytes);
        if (!out.write(old, kBlockBytes)) return false;
    }
    if (!out.write(block, kBlockBytes)) return false;
    // Behind a block rewritten in place the rest of the file stays; behind
    // one cut short there is nothing.
    if (!file.skip(kBlockBytes - kBlockHeadBytes)) return true;
    std::uint8_t buffer[4096];
    while (const std::size_t n = file.read(buffer, sizeof buffer))
        if (!out.write(buffer, n)) return false;
    return true;
}

std::vector<std::uint8_t> writeTable(std::span<const std::uint8_t> file, int width, int set,
                                     const ScoreTable& table) {
    MemorySource in(file);
    MemorySink out;
    writeTable(in, out, width, set, table);
    return std::move(out.bytes());
}

// Relies on the entries being sorted from high to low. With 900, 500, 500, 100 a new 500 gets
// place 3, behind its equals.
int placeOf(const ScoreTable& table, std::uint32_t score) {
    int i = 0;
    while (i < table.count && table.entries[i].score >= score)
        ++i;
    if (i == table.count && table.count == kTableSlots) return -1;
    return i;
}

// The place must not exceed the count, or the entry lands outside the counted slots. The -1 that
// placeOf gives for a full table is ignored.
void insertEntry(ScoreTable& table, int place, const ScoreEntry& entry) {
    if (place < 0 || place >= kTableSlots) return;
    // This is the first free slot, or slot 11 in a full table, whose entry is then overwritten.
    // The shift runs from the back so that each entry is copied before its slot is reused.
    const int last = std::min(table.count, kTableSlots - 1);
    for (int j = last; j > place; --j)
        table.entries[j] = table.entries[j - 1];
    table.entries[place] = entry;
    if (table.count < kTableSlots) ++table.count;
}

} // namespace game
