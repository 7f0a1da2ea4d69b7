// What a player who listens hears: the announcement log of the title menu,
// the high-score table and the name entry, and the demonstration.
#include "score_bytes.h"
#include "session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::announcements;
using testing::block;
using testing::save;
using testing::Session;
using Lines = std::vector<std::string>;

// The first word of a log line is its urgency, the rest the text spoken. Each log checked below
// begins with this line.
constexpr const char* kMenuHelp = "assertive globrain menu: Up and Down choose, Enter starts, "
                                  "Left and Right change a value, Esc ends the game.";

TEST(Narration, TheTitleMenuReadsItsItemsAndValues) {
    testing::TempDir dir;
    const fs::path log = dir.path / "said.log";
    // The first wait lets the start-up pass, so that the keys reach the menu. A number after a key
    // repeats it: Right 2 and Left 3 from level 1 give 2, 3, 2, 1 and 1 again, as a key at a limit
    // still reads the value out.
    Session s("wait 9000\n"
              "key Down\nkey Down\nkey Right 2\nkey Left 3\n" // Level: 2, 3, 2, 1, 1
              "key Down\nkey Left\n"                          // Set 7
              "key Down\nkey Right\n"                         // Width at its limit
              "key Down\nkey Enter\nkey s\n"                  // Sound off, on
              "key Down\nkey Enter\n"                         // Save settings
              "key Down\nkey Left\nkey Up\n"                  // Play, then Save settings
              "key F11\nkey F12\n",                           // again; the whole menu
              "2024-03-05T10:00:00", log.string());
    // Scores for width 7 and set 7 only, written before the program runs. The menu starts at set
    // 8, so a best score is first heard when Left changes the set to 7.
    save(s.file("GLOBRAIN.RES"), block(7, 7, 1, {{"Max", 90}}));
    ASSERT_TRUE(s.runUntilScriptEnds());
    // The whole list is compared, so an extra, missing or reordered announcement fails too. Left
    // on Play adds no line, F11 repeats the last one, and F12 reads the title with the best score
    // and then the seven items.
    const Lines want = {
        kMenuHelp,
        "polite Play",
        "assertive High scores",
        "assertive Level 1",
        "assertive Level 2",
        "assertive Level 3",
        "assertive Level 2",
        "assertive Level 1",
        "assertive Level 1",
        "assertive Set 8",
        "assertive Set 7, best score 90",
        "assertive Width 7",
        "assertive Width 7, best score 90",
        "assertive Sound on",
        "assertive Sound off",
        "assertive Sound on",
        "assertive Save settings",
        "assertive Settings saved",
        "assertive Play",
        "assertive Save settings",
        "assertive Save settings",
        "assertive globrain menu, best score 90",
        "polite Play",
        "polite High scores",
        "polite Level 1",
        "polite Set 7",
        "polite Width 7",
        "polite Sound on",
        "polite Save settings, selected",
    };
    EXPECT_EQ(announcements(log), want);
}

TEST(Narration, TheTableAndTheNameEntryAreRead) {
    testing::TempDir dir;
    const fs::path log = dir.path / "said.log";
    // Three characters are typed and four deleted, so the last Backspace finds the name empty.
    Session s("wait 9000\ntype A n\nkey Backspace 4\ntype Jo\nkey Enter\n"
              "wait 100000\n",
              "2024-03-05T10:00:00", log.string());
    // After name and score come start level, level reached, drops, year, day and month: Max went
    // from level 1 to 2 in 3 drops on 15 June 1992. An empty name is read as "no name".
    save(s.file("GLOBRAIN.RES"),
         block(7, 8, 2, {{"Max", 90, 1, 2, 3, 1992, 15, 6}, {"", 20, 2, 4, 1, 2001, 1, 12}}));
    s.program.startUp();
    s.program.game().runs = 4;
    // No game is played: the score is offered directly, with the 4 runs set above and 3 as the
    // level reached. 50 falls between 90 and 20, so it takes place 2.
    s.program.scores().offerScore(50, 3);
    const Lines want = {
        kMenuHelp,
        "polite Play",
        "polite High scores, width 7, set 8",
        "polite 1: Max, 90 points, 3 drops, level 1 to 2, 15 June 1992",
        "polite 2: your score, 50 points",
        "polite 3: no name, 20 points, 1 drops, level 2 to 4, 1 December 2001",
        "polite Type your name, Enter when done",
        "assertive A",
        "assertive space",
        "assertive n",
        "assertive n deleted",
        "assertive space deleted",
        "assertive A deleted",
        "assertive Nothing to delete",
        "assertive J",
        "assertive o",
        "polite Name Jo. Any key returns to the menu",
    };
    EXPECT_EQ(announcements(log), want);

    // The menu's High scores item reads the table as it now is.
    testing::TempDir dir2;
    const fs::path log2 = dir2.path / "said.log";
    Session again("wait 9000\nkey Down\nkey Enter\nwait 1000\n", "2024-03-05T10:00:00",
                  log2.string());
    // The new session has a directory of its own, so it gets the file the first one wrote, before
    // it runs. What it reads out therefore also shows that the entry was saved.
    fs::copy_file(s.file("GLOBRAIN.RES"), again.file("GLOBRAIN.RES"));
    ASSERT_TRUE(again.runUntilScriptEnds());
    // Place 2 now has its name, drops, levels and the date of the session's clock, where the name
    // entry read only "your score" and the points.
    const Lines table = {
        kMenuHelp,
        "polite Play",
        "assertive High scores",
        "polite High scores, width 7, set 8",
        "polite 1: Max, 90 points, 3 drops, level 1 to 2, 15 June 1992",
        "polite 2: Jo, 50 points, 4 drops, level 1 to 3, 5 March 2024",
        "polite 3: no name, 20 points, 1 drops, level 2 to 4, 1 December 2001",
        "polite Any key returns to the menu",
    };
    EXPECT_EQ(announcements(log2), table);
}

TEST(Narration, ADemonstrationSaysOnlyThatItRunsAndTheMenuComesBack) {
    testing::TempDir dir;
    const fs::path log = dir.path / "said.log";
    // 25 seconds without a key exceed the 20 idle seconds after which the demonstration starts; x
    // then ends it.
    Session s("wait 9000\nkey Down\nwait 25000\nkey x\nwait 1000\n", "2024-03-05T10:00:00",
              log.string());
    ASSERT_TRUE(s.runUntilScriptEnds());
    // The demonstration has been playing for some seconds by then, yet no start, score or level is
    // announced. The menu comes back on High scores, the item chosen before, and its help is not
    // read again.
    const Lines want = {
        kMenuHelp,
        "polite Play",
        "assertive High scores",
        "assertive Demonstration game; any key ends it",
        "assertive Menu: High scores",
    };
    EXPECT_EQ(announcements(log), want);
}

} // namespace
} // namespace game
