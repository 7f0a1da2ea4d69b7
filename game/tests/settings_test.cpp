/*
 * Checks the reading of two settings files: a binary one of four words with the player's choices,
 * and a text one with the level table. Both readers start from defaults and replace only what they
 * can use, so the tests mix good, missing and unusable values. For the text file, rows writes the
 * built-in table with 100 added to every number and expectShifted looks for just those sums, which
 * tells a value that was read from a default that was kept.
 */
#include "game/settings.h"
#include "pc/testkit/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

// The words are width, set, level and sound, signed and with the low byte first, and each is
// judged alone. In the sixth case 0x0104 is 260 and 0x8005 is -32763, so width and level fall back
// while set 5 and the sound are kept. Half a word counts as missing, and bytes after the fourth
// word are ignored.
TEST(Config, ReadsFourWordsAndKeepsTheDefaultForWhatIsMissingOrOutOfRange) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        Settings expected;
    };
    const Case cases[] = {
        {{0x05, 0, 0x04, 0, 0x03, 0, 0x00, 0}, {5, 4, 3, false}},
        {{}, {7, 8, 1, true}},
        {{0x03, 0, 0x03, 0, 0x09, 0, 0x01, 0}, {3, 3, 9, true}},
        {{0x08, 0, 0x02, 0, 0x0A, 0, 0x02, 0}, {7, 8, 1, true}}, // every value out of range
        {{0x02, 0, 0x09, 0, 0x00, 0, 0xFF, 0xFF}, {7, 8, 1, true}},
        {{0x04, 0x01, 0x05, 0, 0x05, 0x80, 0x01, 0}, {7, 5, 1, true}},        // 260, -32763
        {{0x04, 0, 0x06}, {4, 8, 1, true}},                                   // cut short
        {{0x06, 0, 0x06, 0, 0x06, 0, 0x00, 0, 0x99, 0x99}, {6, 6, 6, false}}, // longer
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseConfig(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

TEST(Config, WritesWhatItReads) {
    const Settings s{5, 4, 3, false};
    const auto bytes = encodeConfig(s);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<std::uint8_t>{5, 0, 4, 0, 3, 0, 0, 0}));
    EXPECT_EQ(parseConfig(bytes), s);
}

// Each row holds base, bonus and one interval for every set size, and the tail lets a test put a
// comment behind the numbers.
std::string rows(const char* tail) {
    std::ostringstream out;
    const LevelTable& t = kBuiltInLevels;
    for (int i = 0; i < kLevels; ++i) {
        out << t.rows[i].base + 100 << ' ' << t.rows[i].bonus + 100;
        for (int v : t.rows[i].interval)
            out << ' ' << v + 100;
        out << tail << "\n";
    }
    return out.str();
}

void expectShifted(const LevelTable& t) {
    for (int i = 0; i < kLevels; ++i) {
        EXPECT_EQ(t.rows[i].base, kBuiltInLevels.rows[i].base + 100) << "level " << i + 1;
        EXPECT_EQ(t.rows[i].bonus, kBuiltInLevels.rows[i].bonus + 100);
        for (int k = 0; k < kSetSizes; ++k)
            EXPECT_EQ(t.rows[i].interval[k], kBuiltInLevels.rows[i].interval[k] + 100);
    }
}

// The first four lines are skipped and the ticks stand on the fifth. The numbers in the row
// comments must not be taken for the next row, so the rest of a line is dropped once its row is
// complete.
TEST(Parameters, ReadsTicksAndRowsAndSkipsTrailingComments) {
    const std::string text = "one\ntwo\nthree\nfour\n1000 ticks a level, a comment\n" +
                             rows("   a comment 12 34 with numbers");
    const LevelTable t = readParameters(text);
    EXPECT_EQ(t.ticksPerLevel, 1000);
    expectShifted(t);
}

TEST(Parameters, NumbersMaySpreadOverLinesAndCrLfIsWhiteSpace) {
    std::string text = "\r\n\r\n\r\n\r\n500\r\n";
    for (int i = 0; i < kLevels; ++i) {
        const LevelRow& r = kBuiltInLevels.rows[i];
        // Base, bonus and intervals stand on separate lines, so a line break must not end a row
        // before its eight numbers are read.
        text += std::to_string(r.base + 100) + "\r\n  " + std::to_string(r.bonus + 100) + "\r\n";
        for (int v : r.interval)
            text += " " + std::to_string(v + 100);
        text += " # row\r\n";
    }
    const LevelTable t = readParameters(text);
    EXPECT_EQ(t.ticksPerLevel, 500);
    expectShifted(t);
}

TEST(Parameters, ALineLongerThanTheBufferCountsAsSeveral) {
    // 200 characters are two of the first four lines: 777 is line 5.
    const LevelTable longer = readParameters(std::string(200, 'x') + "\n2\n3\n777\n" + rows(""));
    EXPECT_EQ(longer.ticksPerLevel, 777);
    expectShifted(longer);
    // 100 characters are one line: 777 is ignored, and the first level row
    // is read as line 5, so every row comes one level early.
    const LevelTable shorter = readParameters(std::string(100, 'x') + "\n2\n3\n777\n" + rows(""));
    // The rest of the line is dropped after the ticks, so the first row gives only its base, 1 +
    // 100 = 101.
    EXPECT_EQ(shorter.ticksPerLevel, kBuiltInLevels.rows[0].base + 100);
    for (int i = 1; i < kLevels; ++i)
        EXPECT_EQ(shorter.rows[i - 1].base, kBuiltInLevels.rows[i].base + 100);
    EXPECT_EQ(shorter.rows[8].base, kBuiltInLevels.rows[8].base); // nothing left to read
}

// A number out of range keeps its own default and reading goes on, as with the intervals 0 and -1.
// A word that is no number ends its row: after "4 x" the base is 4 and both intervals stay, yet
// the next line is read as level 2. A negative base is accepted.
TEST(Parameters, UnreadableAndUnusableNumbersKeepTheBuiltInValues) {
    struct Case {
        const char* text;
        int ticks;
        int base1, interval1set3, interval1set8, base2;
    };
    const Case cases[] = {
        {"", 2184, 1, 50, 60, 2},
        {"\n\n\n\nabc\n", 2184, 1, 50, 60, 2},
        {"\n\n\n\n0\n", 2184, 1, 50, 60, 2}, // no level can last 0 ticks
        {"\n\n\n\n-5\n", 2184, 1, 50, 60, 2},
        {"\n\n\n\n99999\n", 32767, 1, 50, 60, 2},              // held at the 16-bit limit
        {"\n\n\n\n10\n-4 7 0 -1 3 4 5 6\n", 10, -4, 50, 6, 2}, // intervals 0, -1 kept
        {"\n\n\n\n10\n4 x 1 2 3 4 5 6\n9 9 9 9 9 9 9 9\n", 10, 4, 50, 60, 9},
        {"\n\n\n\n10\n4 5 6", 10, 4, 6, 60, 2}, // the file ends inside a row
    };
    for (const Case& c : cases) {
        const LevelTable t = readParameters(c.text);
        EXPECT_EQ(t.ticksPerLevel, c.ticks) << c.text;
        EXPECT_EQ(t.rows[0].base, c.base1) << c.text;
        EXPECT_EQ(t.rows[0].interval[0], c.interval1set3) << c.text;
        // Intervals are indexed by set size minus 3, so index 5 belongs to set 8.
        EXPECT_EQ(t.rows[0].interval[5], c.interval1set8) << c.text;
        EXPECT_EQ(t.rows[1].base, c.base2) << c.text;
    }
}

// Counts what a reader takes.
struct CountingSource : ByteSource {
    MemorySource in;
    std::size_t taken = 0;
    explicit CountingSource(std::span<const std::uint8_t> bytes) : in(bytes) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override {
        const std::size_t got = in.read(out, n);
        // Counts the bytes delivered, not those asked for, so a short read at the end is not
        // overstated.
        taken += got;
        return got;
    }
};

TEST(Parameters, AFileOfAnySizeIsReadOnlyAsFarAsTheTableGoes) {
    // The table, then three megabytes of notes.
    std::string text = "1\n2\n3\n4\n999\n" + rows(" # row");
    const std::size_t table = text.size();
    text += std::string(3u << 20, 'n');
    // The source only views the text, which therefore has to stay unchanged until reading is done.
    CountingSource in(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const LevelTable t = readParameters(in);
    EXPECT_EQ(t.ticksPerLevel, 999);
    expectShifted(t);
    // The 1024 bytes leave room for reading ahead in pieces, yet are tiny beside the three
    // megabytes that follow.
    EXPECT_LT(in.taken, table + 1024);
}

TEST(Parameters, TheShippedFileHoldsTheBuiltInTable) {
    std::ifstream in(pc::testkit::builtFile("GLOBRAIN.prm"));
    // Stops here if the file cannot be opened, as an empty text would only show up as wrong values
    // further down.
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    LevelTable zero{};
    for (auto& row : zero.rows)
        row.interval.fill(1);
    zero.ticksPerLevel = 1;
    // Read over a table of other values, so that every value must come from
    // the file.
    const LevelTable t = readParameters(text.str(), zero);
    EXPECT_EQ(t.ticksPerLevel, kBuiltInLevels.ticksPerLevel);
    for (int i = 0; i < kLevels; ++i) {
        EXPECT_EQ(t.rows[i].base, kBuiltInLevels.rows[i].base);
        EXPECT_EQ(t.rows[i].bonus, kBuiltInLevels.rows[i].bonus);
        EXPECT_EQ(t.rows[i].interval, kBuiltInLevels.rows[i].interval);
    }
}

} // namespace
} // namespace game
