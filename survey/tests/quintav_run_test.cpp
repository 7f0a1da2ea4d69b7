// QUINTAV as a process under input scripts: what its snapshots show and
// what its speaker plays.
#include "pc/testkit/script_run.h"
#include "survey/about_texts.h"
#include "survey/reference_texts.h"
#include "survey/tests/fixtures.h"
#include "survey/warranty_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using pc::testkit::ScriptRun;

// Drives one process from the about box to the abandon prompt and examines the snapshots
// afterwards. Each snap follows a wait, so the window has time to settle, and each picture's name
// ties a script line to the checks on it.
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
    // Labels such as "ontinue" are sought without their first letter, so these checks say nothing
    // about that letter.
    for (const char* text : {"About Quintavera", "The Quintavera", "ontinue"})
        EXPECT_TRUE(run.shows("about.png", text)) << text;
    EXPECT_TRUE(run.shows("about.png", "Presenting", {}, 14));
    EXPECT_TRUE(run.shows("about.png", "Version 1.00", {}, 8));
    // Guards the order: the options must not be up before key c has left the about box.
    EXPECT_FALSE(run.shows("about.png", "Survey Options"));
    for (const char* text : {"Survey Options", "Survey Length", "hort", "edium", "ong", "ancel"})
        EXPECT_TRUE(run.shows("options.png", text)) << text;
    for (const char* text : {"Quintavera", "Like Strongly", "Unsure, or No Opinion",
                             "Dislike Strongly", "eginning", "Previous", "Next"})
        EXPECT_TRUE(run.shows("window.png", text)) << text;
    EXPECT_TRUE(run.shows("window.png", "Select this if you're unsure or have no opinion"));
    // Alt+s picks the short survey of 56 questions. The script answers 55, snaps, then answers
    // once more, so end.png follows the 56th answer.
    EXPECT_TRUE(run.shows("end.png", "End of Survey"));
    EXPECT_TRUE(run.shows("end.png", "eturn To Questions"));
    EXPECT_TRUE(run.shows("abandon.png", "Abandon this survey?"));
    EXPECT_TRUE(run.shows("abandon.png", "Confirmation"));
}

TEST(QuintavRun, ClicksUnlessNoSound) {
    const std::string script = "key c\nkey Enter\nkey 2\nkey 3\nkey Backspace\nkey Alt+x\nkey y\n";
    ScriptRun loud("QUINTAV", "loud", script);
    ScriptRun quiet("QUINTAV", "quiet", script, "/nosound");
    EXPECT_EQ(loud.status, 0);
    // A run that died early would have an empty tone list too, so the silence below counts only
    // with a clean exit.
    EXPECT_EQ(quiet.status, 0);
    const std::vector<std::pair<int, int>> clicks{{60, 60}, {60, 60}, {40, 60}};
    // Compares number, order and both values of each tone: the seven keys must give exactly these
    // three.
    EXPECT_EQ(loud.tones(), clicks);
    EXPECT_TRUE(quiet.tones().empty());
}

TEST(QuintavRun, TheAboutBoxPrintsItsWarrantyAndMakerPages) {
    ScriptRun run("QUINTAV", "aboutprint",
                  "key Alt+w\nkey Alt+p\nwait 5000\nkey Alt+q\nkey p\nwait 5000\n"
                  "snap maker.png\nkey c\nkey Esc\nkey Alt+x\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.shows("maker.png", "THE QUINTAVERA PROJECT"));
    // Binary mode keeps line ends and form feeds as they were written.
    std::ifstream in(run.dir / "PRN.TXT", std::ios::binary);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each page whole, in order, each ejected once.
    std::size_t at = 0;
    for (const char* const* text : {survey::warrantyText, survey::makerPages})
        for (const char* const* line = text; *line; ++line) {
            std::string words = *line;
            // Drops the centring marker and the indent, which may differ on paper. On a blank line
            // find_first_not_of gives npos, so erase empties the string and the line is skipped.
            words.erase(0, words.find_first_not_of("\3 "));
            if (words.empty()) continue;
            const auto found = printed.find(words, at);
            // Must stop the test here: going on would add to npos and wrap the search position
            // round.
            ASSERT_NE(found, std::string::npos) << words;
            // Moving past each match enforces the order, and a line that occurs twice in the text
            // must be printed twice.
            at = found + words.size();
        }
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
    EXPECT_EQ(printed.find('\3'), std::string::npos);
}

// The words of a text's last line that has any.
std::string lastWords(const char* const* text) {
    std::string last;
    for (const char* const* line = text; *line; ++line) {
        std::string words = *line;
        words.erase(0, words.find_first_not_of("\3 "));
        words.erase(words.find_last_not_of(' ') + 1);
        // Blank lines leave the earlier words standing, so a text that ends in " " still yields
        // its last real line.
        if (!words.empty()) last = words;
    }
    return last;
}

TEST(QuintavRun, AClosedWindowEndsTheProgramOnceAnyPrintingIsOut) {
    // Answers 3, the unsure choice, to all 56 questions, which is why the report is compared with
    // report_all_unsure.txt.
    const std::string ended = "key c\nkey Alt+s\nkey Enter\nkey 3 56\n"; // End of Survey
    const std::string menus = "key c\nkey Esc\n";
    std::ifstream reportFile(fixtures::sourceDir() + "/survey/tests/data/report_all_unsure.txt",
                             std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(reportFile),
                             std::istreambuf_iterator<char>()};
    // An empty expectation would be found in any output, and the report case would pass without
    // checking anything.
    ASSERT_FALSE(report.empty());
    struct Case {
        const char* what;
        std::string start;   // up to the printing
        std::string after;   // behind the close and a wait long enough for the job
        std::string printed; // the end of what reaches the printer
    };
    const Case cases[] = {
        // An ended survey is abandoned only when the user says so.
        {"the report", ended + "key Alt+p\nkey Enter\n", "key y\n", report},
        {"the help text", menus + "key F1\nkey Alt+p\n", "", lastWords(survey::helpText)},
        {"a job area's description", menus + "key Alt+j\nkey Enter\nkey Alt+p\n", "",
         lastWords(survey::jobAreaDescriptions[0])},
        {"the about box's maker page", "key Alt+q\nkey Alt+p\n", "", lastWords(survey::makerPages)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The close comes straight after the key that starts printing, with no wait between, so
        // the job has to outlast its window.
        ScriptRun run("QUINTAV", "closeprint", c.start + "close\nwait 60000\n" + c.after);
        // 124 would be the script run out with the program still going.
        EXPECT_EQ(run.status, 0);
        std::ifstream in(run.dir / "PRN.TXT", std::ios::binary);
        const std::string printed{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        // Searches from the back, so the same words earlier in the output cannot be taken for the
        // ending.
        const std::size_t at = printed.rfind(c.printed);
        ASSERT_NE(at, std::string::npos);
        // Nothing but line ends and the last page's eject behind it.
        const std::string rest = printed.substr(at + c.printed.size());
        // Spaces are allowed because lastWords cuts those that trail the line.
        EXPECT_EQ(rest.find_first_not_of(" \r\n\f"), std::string::npos) << rest;
        EXPECT_EQ(printed.back(), '\f');
    }
}
