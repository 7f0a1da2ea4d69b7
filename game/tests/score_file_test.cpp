// The high-score file as bytes: blocks found, read, rewritten in place or
// appended, and damaged files.
#include "game/score_file.h"
#include "score_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace game {
namespace {

using testing::block;
using testing::Bytes;
using testing::cut;
using testing::operator+;

TEST(ScoreEntry, ThirtyBytesLittleEndian) {
    // The name fills bytes 0 to 15. Start level, level reached and runs follow as words at 16, 18
    // and 20, the score as four bytes at 22, the year as a word at 26, then day and month as one
    // byte each.
    const Bytes bytes = {'A', 'n',  'n',  0,    'x',  'y',  0,    0,    0,  0,
                         0,   0,    0,    0,    0,    0,    3,    0,    7,  0,
                         42,  0x01, 0x40, 0xE2, 0x01, 0x00, 0xC8, 0x07, 31, 12};
    const ScoreEntry e = decodeEntry(std::span<const std::uint8_t, 30>(bytes.data(), 30));
    EXPECT_EQ(e.name, "Ann"); // what lies behind the terminator means nothing
    EXPECT_EQ(e.startLevel, 3);
    EXPECT_EQ(e.levelReached, 7);
    // Low byte first: 42 + 1 * 256 = 298. The score bytes 40 E2 01 00 read as 0x0001E240 = 123456
    // in the same way.
    EXPECT_EQ(e.runs, 298);
    EXPECT_EQ(e.score, 123456u);
    EXPECT_EQ(e.year, 1992);
    EXPECT_EQ(e.day, 31);
    EXPECT_EQ(e.month, 12);
    Bytes clean = bytes;
    // Encoding fills the name field with zeros behind the text, so the stray "xy" is the only
    // thing that does not survive the round trip.
    clean[4] = clean[5] = 0;
    const auto out = encodeEntry(e);
    EXPECT_EQ(Bytes(out.begin(), out.end()), clean);
}

TEST(ScoreEntry, NamesKeepElevenCharacters) {
    struct Case {
        const char* stored; // 16 bytes, no terminator when 16 long
        const char* name;
    };
    // The stored field has 16 bytes but a name is cut at 11 characters, so "Twelve chars" loses
    // its last letter. The 16-character name shows that reading stops without a terminator.
    const Case cases[] = {
        {"", ""},
        {"Eleven char", "Eleven char"},
        {"Twelve chars", "Twelve char"},
        {"Sixteen bytes!!!", "Sixteen byt"}, // no terminator at all
    };
    for (const Case& c : cases) {
        const Bytes b = block(7, 8, 1, {{c.stored, 9}});
        const ScoreTable t = readTable(b, 7, 8);
        EXPECT_EQ(t.entries[0].name, c.name) << c.stored;
    }
}

TEST(ScoreFile, ReadsTheBlockOfThePairOrNothing) {
    // A block is 366 bytes: a header of 6 and twelve entries of 30. The pair 7, 8 therefore starts
    // at offset 366 of the 732 bytes.
    const Bytes two = block(5, 4, 2, {{"Kim", 900}, {"Lee", 80}}) + block(7, 8, 1, {{"Max", 50}});
    struct Case {
        const char* what;
        Bytes file;
        int width, set;
        int count;
        std::uint32_t first;
    };
    // The search moves in whole blocks, so after a cut at 368 a good block starting there is not
    // found. Of a block cut short, the entries that its count names must be complete: with a count
    // of 1, 29 entry bytes give nothing and 30 give the entry.
    const Case cases[] = {
        {"first block", two, 5, 4, 2, 900},
        {"second block", two, 7, 8, 1, 50},
        {"no block of the pair", two, 6, 4, 0, 0},
        {"width and set the other way", two, 4, 5, 0, 0},
        {"empty file", {}, 7, 8, 0, 0},
        {"count above 12 reads 12", block(7, 8, 40, {{"A", 9}, {"B", 8}}), 7, 8, 12, 9},
        {"count 0xFFFF reads 12", block(7, 8, 0xFFFF, {{"A", 9}}), 7, 8, 12, 9},
        {"cut inside the other block: the search ends", cut(two, 366 + 2) + block(7, 8, 1, {}), 7,
         8, 0, 0},
        {"cut in the first block", cut(two, 300), 7, 8, 0, 0},
        {"the pair's entries cut short", cut(two, 366 + 6 + 29), 7, 8, 0, 0},
        {"the pair's count entries are there", cut(two, 366 + 6 + 30), 7, 8, 1, 50},
        // The game saves no pair outside width 3..7 and set 3..8: such a
        // block is damage, and what lies behind it is not searched.
        {"a block of zeros ends the search", Bytes(366, 0) + two, 7, 8, 0, 0},
        {"width 8 ends the search", block(8, 8, 1, {{"W", 5}}) + two, 7, 8, 0, 0},
        {"set 2 ends the search", block(7, 2, 1, {{"S", 5}}) + two, 7, 8, 0, 0},
        {"the smallest pair is skipped", block(3, 3, 1, {{"S", 5}}) + two, 7, 8, 1, 50},
    };
    for (const Case& c : cases) {
        const ScoreTable t = readTable(c.file, c.width, c.set);
        EXPECT_EQ(t.count, c.count) << c.what;
        EXPECT_EQ(t.entries[0].score, c.first) << c.what;
        // Slots behind the count are empty whatever the file holds there.
        for (int i = t.count; i < kTableSlots; ++i)
            EXPECT_EQ(t.entries[i], ScoreEntry{}) << c.what;
    }
    // Two entries are given but the count says 40, so all twelve slots are read, including the ten
    // that hold only filler.
    const ScoreTable full = readTable(block(7, 8, 40, {{"A", 9}, {"B", 8}}), 7, 8);
    EXPECT_EQ(full.entries[1].name, "B");
    EXPECT_EQ(full.entries[11].name, "UUUUUUUUUUU"); // the 0x55 bytes, cut at 11
}

TEST(ScoreFile, WritesThePairsBlockInPlaceOrAppendsIt) {
    const Bytes a = block(5, 4, 2, {{"Kim", 900}, {"Lee", 80}});
    const Bytes b = block(7, 8, 1, {{"Max", 50}});
    const Bytes c = block(3, 3, 1, {{"Ida", 7}});
    ScoreTable t;
    t.count = 2;
    // ScoreEntry has the score after the two levels and the runs, whereas the rows given to
    // block() have it right after the name. The same entry is therefore written in a different
    // order below.
    t.entries[0] = {"New", 4, 5, 6, 1000, 2024, 29, 2};
    // These values have to equal what block() fills in when a row gives only name and score, as
    // {"Max", 50} does in the expected block.
    t.entries[1] = {"Max", 1, 2, 3, 50, 1992, 15, 6};
    // The new table as its own block; unused slots are zeros.
    const Bytes mine = block(7, 8, 2, {{"New", 1000, 4, 5, 6, 2024, 29, 2}, {"Max", 50}}, 0);
    struct Case {
        const char* what;
        Bytes before, after;
    };
    // What lies before the first damage is kept and the new block goes there, replacing the rest.
    // In the last case 1098 bytes shrink to 732: the zeros go, and the old block of the pair
    // behind them goes too.
    const Case cases[] = {
        {"no file yet", {}, mine},
        {"in place, the block in the middle", a + b + c, a + mine + c},
        {"in place, the last block", a + b, a + mine},
        {"appended behind the other pairs", a + c, a + c + mine},
        {"a cut-off tail gives way to the block", a + cut(c, 100), a + mine},
        {"the pair's own block cut short is completed", a + cut(b, 40), a + mine},
        {"a block of no pair of the game gives way to it", a + Bytes(366, 0) + b, a + mine},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(writeTable(k.before, 7, 8, t), k.after) << k.what;
        // Reading the expected file back must give the same table, which ties reader and writer to
        // one layout.
        EXPECT_EQ(readTable(k.after, 7, 8), t) << k.what;
    }
}

// A file of zeros as large as wanted, counting what is read of it.
class Zeros : public ByteSource {
  public:
    explicit Zeros(std::size_t size) : left_(size) {}
    // Hands out at most what is left, so a read at the end is short and the ones after it return
    // 0.
    std::size_t read(std::uint8_t* out, std::size_t n) override {
        n = std::min(n, left_);
        std::fill_n(out, n, 0);
        left_ -= n;
        taken += n;
        return n;
    }
    std::size_t taken = 0;

  private:
    std::size_t left_;
};

TEST(ScoreFile, AHugeFileOfZerosIsReadNoFurtherThanItsFirstBlock) {
    // 64 MiB, big enough that reading to the end would show clearly in the count.
    constexpr std::size_t kSize = std::size_t{64} << 20;
    Zeros reading(kSize);
    EXPECT_EQ(readTable(reading, 7, 8), ScoreTable{});
    // An upper bound, since the reader may already stop after the header.
    EXPECT_LE(reading.taken, kBlockBytes);

    // A new source, because the first has been partly consumed and its count would carry over.
    Zeros writing(kSize);
    MemorySink out;
    ScoreTable t;
    t.count = 1;
    t.entries[0] = {"Zed", 1, 2, 3, 40, 2024, 1, 1};
    ASSERT_TRUE(writeTable(writing, out, 7, 8, t));
    EXPECT_LE(writing.taken, kBlockBytes);
    EXPECT_EQ(out.bytes().size(), kBlockBytes); // the zeros give way
    EXPECT_EQ(readTable(out.bytes(), 7, 8), t);

    const Bytes zeros(kSize, 0);
    const BlockSearch s = findBlock(zeros, 7, 8);
    EXPECT_FALSE(s.found);
    // The damage starts at the first byte, so there is nothing in front of it to keep.
    EXPECT_EQ(s.intact, 0u);
}

TEST(ScoreTable, ANewScoreGoesBehindEqualScoresAndAFullTableDropsItsLast) {
    // Fills the slots in the order given and counts them, so the scores must come highest first
    // and number at most twelve. Names stay empty, which lets "new" stand out later.
    auto table = [](std::initializer_list<std::uint32_t> scores) {
        ScoreTable t;
        for (std::uint32_t s : scores)
            t.entries[t.count++].score = s;
        return t;
    };
    const ScoreTable twelve = table({120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    struct Case {
        ScoreTable before;
        std::uint32_t score;
        int place;
    };
    // The place is the number of entries with a score at least as high: 40 against 50 and 40 gives
    // 2. In the full table a 10 would come to slot 12, which does not exist, so the answer is -1,
    // while 11 still takes slot 11.
    const Case cases[] = {
        {table({}), 5, 0},        {table({50, 40}), 40, 2}, // behind the equal score
        {table({50, 40}), 45, 1}, {table({50, 40}), 60, 0}, {twelve, 121, 0},
        {twelve, 10, -1}, // equal to the last of a full table: does not place
        {twelve, 9, -1},          {twelve, 11, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeOf(c.before, c.score), c.place) << c.score;
        if (c.place < 0) continue;
        // Inserting changes the table, and the case's own copy is needed unchanged for the
        // comparison below.
        ScoreTable t = c.before;
        insertEntry(t, c.place, {"new", 1, 1, 1, c.score, 2000, 1, 1});
        EXPECT_EQ(t.count, std::min(c.before.count + 1, 12));
        EXPECT_EQ(t.entries[c.place].name, "new");
        for (int i = 0; i < t.count; ++i) {
            if (i == c.place) continue;
            // Entries above the new one keep their slot and those below move down by one. With 121
            // put first in the full table, slot 11 holds the former slot 10, a 20, and the 10 is
            // gone.
            EXPECT_EQ(t.entries[i].score, c.before.entries[i < c.place ? i : i - 1].score);
        }
    }
}

} // namespace
} // namespace game
