// The high-score tables through the program: a finished game's score offered
// to the file, the name entry, the table screen, and the demonstration's
// entry that is never kept.
#include "score_bytes.h"
#include "session.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using pc::testkit::findText;
using pc::testkit::pagePicture;
using testing::block;
using testing::Bytes;
using testing::cut;
using testing::E;
using testing::falling;
using testing::load;
using testing::save;
using testing::Session;
using testing::operator+;

// After start-up the player types "Ann" and Enter.
constexpr const char* kTypesAnn = "wait 9000\ntype Ann\nkey Enter\nwait 100000\n";

// The new entry of these tests: start level 1, level 3 reached, 4 runs, on
// the session's date.
E ann(std::uint32_t score) {
    // The values run name, score, start level, level reached, runs, year, day, month, so ann(50)
    // is shown in the table as "1->3     4      50  05.03.24".
    return {"Ann", score, 1, 3, 4, 2024, 5, 3};
}

struct Offered {
    bool shown;           // the table screen came up
    std::uint64_t waited; // milliseconds the offer took
};

// Plays the end of a game: start-up, the wanted pair of width and set, 4 runs, then a score
// offered with level 3 reached. The settings and runs must be in place before offerScore, since
// the new entry records the runs and goes into that pair's table. The session's key script types
// the name meanwhile.
Offered offer(Session& s, std::uint32_t score, int width = 7, int set = 8) {
    s.program.startUp();
    s.program.game().applySettings({width, set, 1, true});
    s.program.game().runs = 4;
    const std::uint64_t start = pc::elapsedMs();
    bool shown = false;
    // The page is back at 0 when offerScore returns, so the table screen can be seen only from
    // inside the call. The hook looks at each tick and remembers whether page 1 was ever visible.
    pc::setTickHook([&] { shown = shown || pc::visiblePage() == 1; });
    s.program.scores().offerScore(score, 3);
    // The hook holds a reference to the local shown, so it must be taken out before this function
    // returns.
    pc::setTickHook({});
    return {shown, pc::elapsedMs() - start};
}

// Blocks of two other pairs, 5/4 and 3/3. The tests put them around the 7/8 block to see that a
// save leaves its neighbours' bytes as they were.
const Bytes kKim = block(5, 4, 2, {{"Kim", 900}, {"Lee", 80}});
const Bytes kIda = block(3, 3, 1, {{"Ida", 7}});

// Over a megabyte of other pairs' blocks.
const Bytes& manyBlocks() {
    // Built at the first call and kept, since several cases use the same bytes.
    static const Bytes many = [] {
        Bytes b;
        for (int i = 0; i < 3000; ++i) {
            // Widths run from 3 to 6 and sets from 3 to 7, so no block belongs to the pair 7/8 and
            // a search for it has to pass all 3000. For i = 7 the block is width 6, set 5, score
            // 17.
            const Bytes one =
                block(3 + i % 4, 3 + i % 5, 1, {{"Oth", 10 + static_cast<std::uint32_t>(i)}});
            b.insert(b.end(), one.begin(), one.end());
        }
        return b;
    }();
    return many;
}
// Compares the whole file before and after an offer, so a block that moves, grows or loses a byte
// fails the case even when the table itself reads correctly.
TEST(OfferScore, TheFileAfterAGameAsBytes) {
    // Twelve entries fill a table, and the last of these has 89. An offer of 90 therefore pushes
    // it out, while an equal 89 would have to go behind it and finds no place.
    const Bytes full = block(7, 8, 12, falling(100, 12));
    struct Case {
        const char* what;
        bool hasFile;
        Bytes before;
        std::uint32_t score;
        Bytes after;
        bool shown;
    };
    // A pair that has a block is rewritten where it stands, with Kim before it and Ida after it
    // unchanged; a pair without one goes to the end. In the damaged case Ida's block is cut to 100
    // bytes, and the new block starts where the incomplete one did.
    const Case cases[] = {
        {"no file: created", false, {}, 50, block(7, 8, 1, {ann(50)}, 0), true},
        {"an equal score goes behind", true, block(7, 8, 2, {{"Max", 90}, {"Pat", 50}}), 50,
         block(7, 8, 3, {{"Max", 90}, {"Pat", 50}, ann(50)}, 0), true},
        {"a new pair is appended", true, kKim + kIda, 50,
         kKim + kIda + block(7, 8, 1, {ann(50)}, 0), true},
        {"a new best in a full table, in place", true, kKim + full + kIda, 500,
         kKim + block(7, 8, 12, std::vector<E>{ann(500)} + falling(100, 11), 0) + kIda, true},
        {"a full table's last place", true, full, 90,
         block(7, 8, 12, falling(100, 11) + std::vector<E>{ann(90)}, 0), true},
        {"below a full table: shown, not kept", true, kKim + full, 89, kKim + full, true},
        {"score 0: nothing at all", true, kKim, 0, kKim, false},
        {"a damaged tail gives way", true, kKim + cut(kIda, 100), 50,
         kKim + block(7, 8, 1, {ann(50)}, 0), true},
        {"over a megabyte: in place", true, manyBlocks() + full + kIda, 500,
         manyBlocks() + block(7, 8, 12, std::vector<E>{ann(500)} + falling(100, 11), 0) + kIda,
         true},
        {"over a megabyte: appended", true, manyBlocks(), 50,
         manyBlocks() + block(7, 8, 1, {ann(50)}, 0), true},
    };
    for (const Case& c : cases) {
        // Each case gets a new session, so neither its files nor its clock carry over from the
        // case before.
        Session s(kTypesAnn);
        if (c.hasFile) save(s.file("GLOBRAIN.RES"), c.before);
        const Offered o = offer(s, c.score);
        EXPECT_TRUE(load(s.file("GLOBRAIN.RES")) == c.after) << c.what;
        EXPECT_EQ(o.shown, c.shown) << c.what;
        // Both the page shown and the page drawn to must be 0 again, or later drawing would land
        // on the hidden table.
        EXPECT_EQ(pc::visiblePage(), 0) << c.what;
        EXPECT_EQ(s.program.graphics().activePage(), 0) << c.what;
        if (!c.shown) {
            // A score of 0 must return at once: the name entry alone would wait 20 seconds for a
            // key, and the table stays up for 15.
            EXPECT_LT(o.waited, 100u) << c.what;
        }
    }
}

// Looks at the screen twice: in a snapshot the script takes between the typing and Enter, and in
// page 1 after the offer has ended, when the prompt has been replaced by the finished line.
TEST(OfferScore, ShowsTheTableWithTheNewLineAndThePromptWhileTheNameIsTyped) {
    const testing::TempDir shots;
    const fs::path entering = shots.path / "entering.png";
    Session s("wait 9000\ntype Ann\nsnap " + entering.string() + "\nkey Enter\nwait 1000\n" +
              "wait 100000\n");
    // 50 falls between 90 and 20, so the new entry is the second line and Pat moves down to the
    // third.
    save(s.file("GLOBRAIN.RES"), block(7, 8, 2, {{"Max", 90}, {"Pat", 20}}));
    offer(s, 50);
    const auto snap = pc::testkit::loadPng(entering.string());
    ASSERT_TRUE(snap);
    // While typing: "Ann_" in the second line, highlighted; the others yellow.
    const auto typing = findText(*snap, "Ann_", 8);
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->x, 55);
    // Lines of the table are 16 pixels apart and the first has its bottom at 120. findText gives
    // the top of an 8-pixel character, hence the 7 less: 120 + 16 - 7 = 129.
    EXPECT_EQ(typing->y, 120 + 16 * 1 - 7);
    EXPECT_EQ(typing->ink, pc::colourRgb(7));
    // Colour 7 of our pictures reads as lit next to the yellow lines, not as
    // a disabled grey.
    const std::uint32_t lit = typing->ink;
    EXPECT_FALSE((lit >> 16 & 0xFF) == (lit >> 8 & 0xFF) && (lit >> 8 & 0xFF) == (lit & 0xFF));
    // 0x1FE is twice 0xFF, so green and blue must both be full. Together with the check above, red
    // must then be less than full.
    EXPECT_GE((lit >> 8 & 0xFF) + (lit & 0xFF), 0x1FEu);
    const auto max = findText(*snap, "Max", 8);
    ASSERT_TRUE(max);
    EXPECT_EQ(max->ink, pc::colourRgb(14));
    // Page 1 keeps the finished table: the texts, their places and colours.
    const auto p = pagePicture(1);
    // The places are given by the bottom line of the text. Inks found in a page are colour
    // numbers, while those in the snapshot above are RGB values.
    struct Text {
        const char* text;
        int x, bottom, colour;
    };
    const Text texts[] = {
        {"H I  -  S C O R E", 60, 60, 4},
        {"Width 7  Set      8", 200, 76, 12},
        {"Name", 55, 90, 4},
        {"Level  Drops  Score Date", 166, 90, 4},
        {"Max", 55, 120, 14},
        {"1->2     3      90  15.06.92", 166, 120, 14},
        {"Ann", 55, 136, 7},
        {"1->3     4      50  05.03.24", 166, 136, 7},
        {"Pat", 55, 152, 14},
    };
    for (const Text& t : texts) {
        const auto found = findText(p, t.text, 8);
        ASSERT_TRUE(found) << t.text;
        EXPECT_EQ(found->x, t.x) << t.text;
        EXPECT_EQ(found->y, t.bottom - 7) << t.text;
        EXPECT_EQ(found->ink, static_cast<std::uint32_t>(t.colour)) << t.text;
    }
    EXPECT_FALSE(findText(p, "Ann_", 8)); // the prompt is gone
    // The tile frame around it, over a copy of the playing screen.
    const Sprites& sp = s.program.sprites();
    // The frame's tiles are placed in steps of 26 across and 20 down, from the corner at (10, 8)
    // to the one at (400, 328).
    EXPECT_TRUE(testing::pageShows(1, sp.cornerTopLeft, 10, 8));
    EXPECT_TRUE(testing::pageShows(1, sp.cornerBottomRight, 10 + 26 * 15, 8 + 20 * 16));
    EXPECT_TRUE(testing::pageShows(1, sp.edgeTop, 10 + 26 * 7, 8));
    EXPECT_TRUE(testing::pageShows(1, sp.edgeLeft, 10, 8 + 20 * 9));
    // This digit stands at x = 566, to the right of the frame, so it is on page 1 only because the
    // playing screen was copied there first.
    EXPECT_TRUE(testing::pageShows(1, sp.scoreDigit[0], 462 + 26 * 4, 122));
}

// Each case starts without a score file, so the saved table must hold exactly one entry, whose
// name is what the editing left.
TEST(OfferScore, EditingTheName) {
    struct Case {
        const char* what;
        const char* keys; // script lines after start-up
        const char* name;
        std::uint64_t timeoutFrom; // ms; 0 when the entry ends with a key
    };
    // In the F10 case "zz" comes after the entry has closed and must not reach the name. In the
    // long one, sixteen letters are typed and the first eleven stay.
    const Case cases[] = {
        {"backspace", "type Abc\nkey Backspace\nkey Backspace\ntype de\nkey Enter\n", "Ade", 0},
        {"backspace on nothing", "key Backspace\ntype x\nkey Enter\n", "x", 0},
        {"eleven characters at most", "type abcdefghijklmnop\nkey Enter\n", "abcdefghijk", 0},
        {"F10 is Enter", "type Bo\nkey F10\ntype zz\nkey Enter\n", "Bo", 0},
        {"other keys are ignored", "type C\nkey Up\nkey Tab\nkey F1\ntype d\nkey Enter\n", "Cd", 0},
        {"20 seconds without a key accept it", "type Jo\n", "Jo", 9000},
        {"also with nothing typed", "", "", 7900},
    };
    for (const Case& c : cases) {
        Session s(std::string("wait 9000\n") + c.keys + "wait 100000\n");
        offer(s, 50);
        const ScoreTable t = readTable(load(s.file("GLOBRAIN.RES")), 7, 8);
        ASSERT_EQ(t.count, 1) << c.what;
        EXPECT_EQ(t.entries[0].name, c.name) << c.what;
        // 20 seconds from the last key (or from the start of the entry at
        // 7.9 s), then the table's 15 seconds.
        if (c.timeoutFrom > 0) {
            // For "Jo" the clock must end between 43,700 and 44,200 ms. The lower bound leaves 300
            // ms for the ticks in which keys and timeouts are noticed, the upper one 200 ms.
            EXPECT_GE(pc::elapsedMs(), c.timeoutFrom + 19700 + 15000) << c.what;
            EXPECT_LT(pc::elapsedMs(), c.timeoutFrom + 20000 + 15000 + 200) << c.what;
        }
    }
}

// The demonstration's entry is drawn on the table screen, but afterwards both the file and the
// table in memory must be as they were, with Max alone.
TEST(OfferScore, TheDemonstrationTypesItsNameAndKeepsNothing) {
    for (bool interrupted : {false, true}) {
        // A real key during the typing ends the name entry and the demo.
        Session s(interrupted ? "wait 9000\nkey x\nwait 100000\n" : "wait 100000\n");
        const Bytes before = kKim + block(7, 8, 1, {{"Max", 90}});
        save(s.file("GLOBRAIN.RES"), before);
        s.program.startUp();
        // Start-up leaves the real keyboard in charge. The demonstration's keys are therefore
        // connected and started by hand, and the state set to NameEntry, before the score is
        // offered.
        s.program.keyboard().startDemo(&s.program.demoKeys());
        s.program.demoKeys().start();
        s.program.keyboard().setState(InputState::NameEntry);
        s.program.scores().offerScore(50, 3);
        EXPECT_EQ(load(s.file("GLOBRAIN.RES")), before) << interrupted;
        ASSERT_EQ(s.program.scores().table().count, 1) << interrupted;
        EXPECT_EQ(s.program.scores().table().entries[0].name, "Max");
        // Page 1 shows what was typed.
        const auto p = pagePicture(1);
        if (interrupted) {
            // The real key must switch the demonstration off, not merely end the name entry.
            EXPECT_FALSE(s.program.keyboard().demo());
            EXPECT_FALSE(findText(p, "Demo player", 8));
            EXPECT_TRUE(findText(p, "Dem", 8)); // typed before the key came
        } else {
            const auto typed = findText(p, "Demo player", 8);
            ASSERT_TRUE(typed);
            EXPECT_EQ(typed->x, 55);
            EXPECT_EQ(typed->y, 136 - 7);
            EXPECT_FALSE(findText(p, "Demo player.", 8)); // eleven characters kept
        }
    }
}

// The second table is drawn after a full one, so any line that was not cleared, on the page or in
// memory, would show up in it.
TEST(ShowTable, APairWithoutABlockShowsAnEmptyTableRightAfterAFullOne) {
    Session s("wait 100000\n");
    save(s.file("GLOBRAIN.RES"), kKim + block(7, 8, 12, falling(100, 12)));
    s.program.startUp();
    s.program.scores().showTable();
    auto p = pagePicture(1);
    EXPECT_TRUE(findText(p, "Width 7  Set      8", 8));
    // The twelfth name, so the full table was drawn down to its last line.
    EXPECT_TRUE(findText(p, "e11", 8));
    EXPECT_EQ(pc::visiblePage(), 0);
    // The file has blocks for 5/4 and 7/8 but none for 6/8, so loading must end with a count of 0.
    s.program.game().settings.width = 6;
    s.program.scores().showTable();
    p = pagePicture(1);
    EXPECT_TRUE(findText(p, "Width 6  Set      8", 8));
    EXPECT_FALSE(findText(p, "e0", 8));
    EXPECT_FALSE(findText(p, "1->2", 8));
    EXPECT_EQ(s.program.scores().table().count, 0);
    // Shown for 15 seconds each.
    EXPECT_GE(pc::elapsedMs(), 7900u + 2 * 14900u);
}

// The year is printed modulo 100 with a leading zero: 2000 gives 00 and 2107 gives 07. The runs
// value 65535 is the largest that fits 16 bits, and its five digits must not push the score and
// date out of their columns.
TEST(ShowTable, YearsPrintWithTwoDigits) {
    Session s("wait 100000\n");
    save(s.file("GLOBRAIN.RES"), block(7, 8, 3,
                                       {{"a", 30, 1, 2, 3, 1992, 1, 2},
                                        {"b", 20, 1, 2, 3, 2000, 3, 4},
                                        {"c", 10, 9, 9, 65535, 2107, 31, 12}}));
    s.program.startUp();
    s.program.scores().showTable();
    const auto p = pagePicture(1);
    EXPECT_TRUE(findText(p, "1->2     3      30  01.02.92", 8));
    EXPECT_TRUE(findText(p, "1->2     3      20  03.04.00", 8));
    EXPECT_TRUE(findText(p, "9->9 65535      10  31.12.07", 8));
}

TEST(ScoreFileOnDisk, AFileThatCannotBeWrittenLosesTheEntryButTheRunKeepsIt) {
    Session s(kTypesAnn);
    // Neither "missing" nor "dir" exists, so no file can be created there. The second Program
    // reads this path through its own lookup function, which returns a pointer into s.velkValue;
    // the string must stay unchanged while it is in use.
    s.velkValue = (s.velk.path / "missing" / "dir").string();
    Program program(testing::bin(), [&](const char* name) -> const char* {
        return std::string(name) == "VELK" ? s.velkValue.c_str() : nullptr;
    });
    program.startUp();
    program.scores().offerScore(70, 2);
    // The failed save must not create the directory either.
    EXPECT_FALSE(fs::exists(s.velkValue));
    EXPECT_EQ(program.scores().table().count, 1);
    EXPECT_EQ(program.scores().readBest(), 70u);
    // Another pair's table is not this one's.
    program.game().settings.set = 5;
    // The table in memory still holds 70, but for the earlier set. readBest must notice that the
    // pair differs and not give that score out as this pair's best.
    EXPECT_EQ(program.scores().readBest(), 0u);
    program.scores().loadTable();
    EXPECT_EQ(program.scores().table().count, 0);
}

// Saving must keep what kind of file stands at the name, its read-only mode and its content when
// it cannot be written, and must leave no working file behind.
TEST(ScoreFileOnDisk, TheUsersFileIsRespected) {
    const Bytes before = kKim + block(7, 8, 1, {{"Max", 90}});
    const Bytes after = kKim + block(7, 8, 2, {{"Max", 90}, ann(50)}, 0);
    struct Case {
        const char* what;
        // Runs after the session has made its directory and before start-up, so the program meets
        // the file from its first read.
        std::function<void(const fs::path& velk)> setUp;
        const char* written; // the file that gets the new entry, or null when none does
        // Max's 90 stays ahead of Ann's 50 where the old table can be read, so the place is 1. A
        // FIFO gives no table, and Ann is then first, at 0.
        int place;           // of the new entry in the table
    };
    const Case cases[] = {
        {"a link to a file elsewhere: written through",
         [&](const fs::path& v) {
             fs::create_directory(v / "elsewhere");
             save(v / "elsewhere/scores", before);
             fs::create_symlink("elsewhere/scores", v / "GLOBRAIN.RES");
         },
         "elsewhere/scores", 1},
        {"read-only: not replaced",
         [&](const fs::path& v) {
             save(v / "GLOBRAIN.RES", before);
             fs::permissions(v / "GLOBRAIN.RES", fs::perms::owner_read);
         },
         nullptr, 1},
        {"a FIFO: unreadable, never waited on, left alone",
         [](const fs::path& v) { ::mkfifo((v / "GLOBRAIN.RES").c_str(), 0644); }, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(kTypesAnn);
        c.setUp(s.velk.path);
        // symlink_status looks at the name itself and does not follow a link, so a link replaced
        // by a regular file would show as a change of type.
        const auto type = fs::symlink_status(s.file("GLOBRAIN.RES")).type();
        offer(s, 50);
        EXPECT_EQ(fs::symlink_status(s.file("GLOBRAIN.RES")).type(), type);
        if (c.written) {
            EXPECT_EQ(load(s.velk.path / c.written), after);
        } else if (type == fs::file_type::regular) {
            EXPECT_EQ(load(s.file("GLOBRAIN.RES")), before);
        }
        // What could not be saved stays in the table for the run.
        EXPECT_EQ(s.program.scores().table().entries[c.place].name, "Ann");
        // The search goes into subdirectories because a save through the link works on the file in
        // "elsewhere".
        for (const auto& e : fs::recursive_directory_iterator(s.velk.path))
            EXPECT_EQ(e.path().string().find(kSavingMark), std::string::npos) << e.path();
    }
}

TEST(ScoreFileOnDisk, TheBestScoreIsThatOfThePairsFirstEntry) {
    Session s("wait 100000\n");
    // The middle block carries an entry of 77 but a count of 0. The best score must follow the
    // count, and the search must still pass over this block to reach Ida's.
    save(s.file("GLOBRAIN.RES"), kKim + block(7, 8, 0, {{"old", 77}}) + kIda);
    s.program.startUp();
    EXPECT_EQ(s.program.best(), 0u); // a count of 0
    // The last digit of the best score on the playing screen, at x = 51 + 26 * 4 = 155, shows the
    // 0 as well.
    EXPECT_TRUE(testing::pageShows(0, s.program.sprites().scoreDigit[0], 51 + 26 * 4, 53));
    s.program.game().applySettings({5, 4, 1, true});
    EXPECT_EQ(s.program.scores().readBest(), 900u);
    s.program.game().applySettings({3, 3, 1, true});
    EXPECT_EQ(s.program.scores().readBest(), 7u);
    // A file that is there but cannot be read is left alone.
    ::chmod(s.file("GLOBRAIN.RES").c_str(), 0);
    // Root can read the file whatever its mode, so the check makes sense only when access is
    // really refused.
    if (::access(s.file("GLOBRAIN.RES").c_str(), R_OK) != 0) { // not as root
        // An unreadable file must not be taken for a missing one: starting a new file here would
        // wipe out the other pairs' tables. The mode is then put back so that the test can compare
        // the bytes.
        EXPECT_FALSE(s.program.scores().saveTable());
        ::chmod(s.file("GLOBRAIN.RES").c_str(), 0644);
        EXPECT_EQ(load(s.file("GLOBRAIN.RES")), kKim + block(7, 8, 0, {{"old", 77}}) + kIda);
    }
}

} // namespace
} // namespace game
