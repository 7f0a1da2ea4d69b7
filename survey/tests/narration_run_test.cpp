// QUINTAV heard rather than seen: the announcement log of a survey run, and
// the same run without a listener, which must look and sound the same.
#include "pc/testkit/announcements.h"
#include "pc/testkit/files.h"
#include "pc/testkit/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using pc::testkit::ScriptRun;

namespace {

// The lines from the first that equals `from` on, `count` of them.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& from,
                               std::size_t count) {
    std::vector<std::string> heard = pc::testkit::heardFrom(lines, from, count);
    if (heard.empty()) ADD_FAILURE() << "never heard: " << from;
    return heard;
}

// Whether the text is one of the bank's activities (a line of its own in
// QUINTAV.DAT).
bool inBank(const std::string& text) {
    std::istringstream bank(pc::testkit::readText(pc::testkit::builtFile("QUINTAV.DAT")));
    for (std::string line; std::getline(bank, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == text) return true;
    }
    return false;
}

constexpr const char* kSurvey = "key c\nkey Alt+s\nkey Enter\nkey Tab\nkey 2\nkey F11\n"
                                "wait 100\nsnap question.png\nkey F12\nkey Alt+e\nkey Esc\n"
                                "wait 100\nsnap idle.png\nkey F12\nkey Alt+x\nkey y\n";

} // namespace

TEST(Narration, AShortSurveyAsItIsHeard) {
    ScriptRun run("QUINTAV", "heard", kSurvey, "", "PC_ANNOUNCE_LOG=said.log");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = pc::testkit::announcements(run.dir / "said.log");
    // Survey Options opens on Long; Alt+S chooses Short.
    EXPECT_EQ(after(lines, "assertive Survey Options, dialog", 8),
              (std::vector<std::string>{
                  "assertive Survey Options, dialog", "polite Survey Length: Long",
                  "polite Survey Length group", "polite Long, radio button, checked, 3 of 3",
                  "polite Select this for a long survey (168 questions)",
                  "assertive Survey Length: Short", "polite Short, radio button, checked, 1 of 3",
                  "polite Select this for a short survey (56 questions)"}));
    // The first question, its focused answer, and after Tab the next one.
    const auto first = after(lines, "assertive Quintavera, survey window", 7);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[1], "polite Question 1 of 56");
    ASSERT_EQ(first[2].rfind("polite ", 0), 0u);
    EXPECT_TRUE(inBank(first[2].substr(7))) << first[2];
    EXPECT_EQ(first[3], "polite 3, Unsure, or No Opinion, button");
    EXPECT_EQ(first[4], "polite Select this if you're unsure or have no opinion on this activity.");
    EXPECT_EQ(first[5], "assertive 4, Dislike Moderately, button");
    EXPECT_EQ(first[6], "polite Select this if you DISLIKE this activity MODERATELY.");
    // An answer is recorded, then the next question; F11 says it all again.
    const auto second = after(lines, "assertive Like Moderately, recorded", 10);
    ASSERT_EQ(second.size(), 10u);
    EXPECT_EQ(second[1], "polite Question 2 of 56");
    EXPECT_TRUE(inBank(second[2].substr(7))) << second[2];
    EXPECT_NE(second[2], first[2]);
    EXPECT_EQ(second[3], "polite 3, Unsure, or No Opinion, button");
    EXPECT_EQ(second[5], "assertive Like Moderately, recorded");
    EXPECT_TRUE(std::equal(second.begin() + 6, second.end(), second.begin() + 1));
    // F12 reads the whole window, control by control.
    const auto all = after(lines, "assertive Quintavera, survey window", 100);
    const std::vector<std::string> controls = {"polite 1, Like Strongly, button",
                                               "polite 2, Like Moderately, button",
                                               "polite 3, Unsure, or No Opinion, button, focused",
                                               "polite Beginning, button",
                                               "polite Previous, button",
                                               "polite Next, button"};
    for (const std::string& c : controls)
        EXPECT_NE(std::find(all.begin(), all.end(), c), all.end()) << c;
    // Ending without enough answers warns; Esc goes back to the questions.
    EXPECT_EQ(after(lines, "assertive Warning, dialog", 3),
              (std::vector<std::string>{
                  "assertive Warning, dialog",
                  "polite You did not answer enough questions for results to be given.",
                  "polite Buttons: Ok, Cancel"}));
}

TEST(Narration, ASightedUserSeesAndHearsTheSameWithAListener) {
    ScriptRun listened("QUINTAV", "listened", kSurvey, "", "PC_ANNOUNCE_LOG=said.log");
    ScriptRun plain("QUINTAV", "plain", kSurvey);
    EXPECT_EQ(listened.status, plain.status);
    for (const char* snap : {"question.png", "idle.png"})
        EXPECT_EQ(pc::testkit::readBytes(listened.dir / snap),
                  pc::testkit::readBytes(plain.dir / snap))
            << snap;
    EXPECT_EQ(listened.tones(), plain.tones());
    EXPECT_FALSE(pc::testkit::readText(listened.dir / "said.log").empty());
}
