// QUINTAV as a process under input scripts: what its snapshots show and
// what its speaker plays.
#include "pc/testkit/script_run.h"
#include "survey/about_texts.h"
#include "survey/warranty_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using pc::testkit::ScriptRun;

// Runs the real program once per script and looks at it only afterwards, through its exit status,
// saved snapshots, recorded tones and the printer file. A snapshot is checked under the name the
// script gave it, so script and expectations must change together. Each script ends with Alt+x and
// y, answering the confirmation so that the process can exit with status 0.
TEST(QuintavRun, StartsWithTheAboutBoxThenSurveyOptionsAndRunsASurvey) {
    ScriptRun run("QUINTAV", "survey", R"(wait 100
snap about.png
key c
wait 100
snap options.png
key Alt+s
key Enter
wait 100
snap window.png
key 1 55
wait 100
snap last.png
key 1
wait 100
snap end.png
key Alt+x
wait 100
snap abandon.png
key y
)");
    EXPECT_EQ(run.status, 0);
    for (const char* text : {"About Quintavera", "The Quintavera", "ontinue"})
        EXPECT_TRUE(run.shows("about.png", text)) << text;
    EXPECT_TRUE(run.shows("about.png", "Presenting", {}, 14));
    EXPECT_TRUE(run.shows("about.png", "Version 1.00", {}, 8));
    // The options dialog must wait until c has closed the about box.
    EXPECT_FALSE(run.shows("about.png", "Survey Options"));
    for (const char* text : {"Survey Options", "Survey Length", "hort", "edium", "ong", "ancel"})
        EXPECT_TRUE(run.shows("options.png", text)) << text;
    for (const char* text : {"Quintavera", "Like Strongly", "Unsure, or No Opinion",
                             "Dislike Strongly", "eginning", "Previous", "Next"})
        EXPECT_TRUE(run.shows("window.png", text)) << text;
    EXPECT_TRUE(run.shows("window.png", "Select this if you're unsure or have no opinion"));
    EXPECT_TRUE(run.shows("end.png", "End of Survey"));
    EXPECT_TRUE(run.shows("end.png", "eturn To Questions"));
    EXPECT_TRUE(run.shows("abandon.png", "Abandon this survey?"));
    EXPECT_TRUE(run.shows("abandon.png", "Confirmation"));
}

TEST(QuintavRun, ClicksUnlessNoSound) {
    // After the two dialogs come two answers, a step back with Backspace, and the exit.
    const std::string script = "key c\nkey Enter\nkey 2\nkey 3\nkey Backspace\nkey Alt+x\nkey y\n";
    ScriptRun loud("QUINTAV", "loud", script);
    ScriptRun quiet("QUINTAV", "quiet", script, "/nosound");
    EXPECT_EQ(loud.status, 0);
    // Checked as well because a run that failed early would also have played nothing.
    EXPECT_EQ(quiet.status, 0);
    const std::vector<std::pair<int, int>> clicks{{60, 60}, {60, 60}, {40, 60}};
    EXPECT_EQ(loud.tones(), clicks);
    EXPECT_TRUE(quiet.tones().empty());
}

TEST(QuintavRun, TheAboutBoxPrintsItsWarrantyAndMakerPages) {
    ScriptRun run("QUINTAV", "aboutprint",
                  "key Alt+w\nkey Alt+p\nwait 5000\nkey Alt+q\nkey p\nwait 5000\n"
                  "snap maker.png\nkey c\nkey Esc\nkey Alt+x\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.shows("maker.png", "THE QUINTAVERA PROJECT"));
    std::ifstream in(run.dir / "PRN.TXT", std::ios::binary);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each page whole, in order, each ejected once.
    std::size_t at = 0;
    for (const char* const* text : {survey::warrantyText, survey::makerPages})
        for (const char* const* line = text; *line; ++line) {
            std::string words = *line;
            // The layout adds its own indent, so only the words are compared. A line of nothing
            // but markers and spaces gives npos here, is erased whole and then skipped.
            words.erase(0, words.find_first_not_of("\3 "));
            if (words.empty()) continue;
            // Searching on from the end of the last match enforces the order and makes repeated
            // lines each need their own copy.
            const auto found = printed.find(words, at);
            // Has to stop the test, since npos would spoil the next start position.
            ASSERT_NE(found, std::string::npos) << words;
            at = found + words.size();
        }
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
    // The centring marker is an instruction to the printing code and must not reach the paper.
    EXPECT_EQ(printed.find('\3'), std::string::npos);
}
