// The question bank as shipped keeps the mechanical rules of
// survey/data/WRITING.md: its size and order, one weight for every item,
// short plain lines, no repeats, no ruled-out words, one activity per item
// and varied opening verbs.
#include "pc/testkit/files.h"
#include "survey/model/question_bank.h"
#include "survey/tests/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace survey;

namespace {

// The lower-case words of a text; an apostrophe or a hyphen stays inside
// a word ("people's", "self-driving").
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || ((c == '\'' || c == '-') && !words.back().empty())) {
            words.back() += static_cast<char>(std::tolower(u));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

// Words the writing guide rules out: trade terms, a value, and the
// American spellings of words the program spells the British way.
const std::set<std::string> kRuledOut = {
    "lathe",       "shorthand", "invoice", "invoices", "payroll",    "pension",    "manuscript",
    "manuscripts", "colonies",  "mains",   "stereo",   "typewriter", "mail-order", "salary",
    "color",       "colors",    "center",  "theater",  "jeweler",    "jewelry",    "counselor",
    "catalog",     "truck",     "trucks",  "organize", "analyze"};

} // namespace

TEST(ShippedBank, FollowsTheWritingRules) {
    const std::string contents =
        pc::testkit::readText(fixtures::sourceDir() + "/survey/data/QUINTAV.DAT");
    EXPECT_EQ(contents.find('\r'), std::string::npos) << "line feeds only";
    auto bank = fixtures::bankOf(contents);
    ASSERT_EQ(bank->count(), 196);

    std::array<int, kJobAreas> perArea{};
    std::map<std::string, int> seen; // normalised text -> item number
    std::map<std::string, int> openings;
    for (int i = 0; i < bank->count(); ++i) {
        const Question& q = bank->at(i);
        const std::string& text = q.text();
        const int number = i + 1;
        SCOPED_TRACE("#" + std::to_string(number) + " " + text);
        // Interleaved: #N belongs to area ((N - 1) mod 14) + 1.
        EXPECT_EQ(q.jobArea(), i % kJobAreas + 1);
        ++perArea[static_cast<std::size_t>(q.jobArea() - 1)];
        // The area fit assumes every answered item moves the score by -2..2.
        EXPECT_EQ(q.weight(), 1);
        EXPECT_LE(text.size(), 80u);
        EXPECT_LE(text.size(), QuestionBank::kTextLimit);
        EXPECT_GE(text.size(), 10u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text.front())));
        EXPECT_NE(text.back(), ' ');
        EXPECT_NE(text.back(), '.');
        for (char c : text)
            EXPECT_TRUE(c >= 32 && c < 127) << "not plain ASCII";

        const std::vector<std::string> words = wordsOf(text);
        ASSERT_GE(words.size(), 3u);
        const auto [first, fresh] = seen.emplace(joined(words), number);
        EXPECT_TRUE(fresh) << "the same as #" << first->second;
        ++openings[words[0]];
        for (const std::string& w : words)
            EXPECT_EQ(kRuledOut.count(w), 0u) << w;
        // A job title brings its prestige: "... as a lifeguard".
        EXPECT_EQ((" " + joined(words) + " ").find(" as a "), std::string::npos);
    }
    for (int area = 0; area < kJobAreas; ++area)
        EXPECT_EQ(perArea[static_cast<std::size_t>(area)], 14)
            << jobAreaNames[static_cast<std::size_t>(area)];
    for (const auto& [verb, count] : openings)
        EXPECT_LE(count, 4) << "items opening with \"" << verb << "\"";

    // One activity per item: two verbs joined by "and" ("Milk and feed ...",
    // "... and rescue the people inside") are two items. A verb here is a
    // word that opens some item of the bank.
    for (int i = 0; i < bank->count(); ++i) {
        const std::vector<std::string> words = wordsOf(bank->at(i).text());
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            if (words[k] == "and") {
                EXPECT_NE(k, 1u) << "#" << i + 1 << " " << bank->at(i).text();
                EXPECT_EQ(openings.count(words[k + 1]), 0u)
                    << "#" << i + 1 << " " << bank->at(i).text();
            }
    }
}

TEST(ShippedBank, LiesNextToTheProgram) {
    // The build copies the file as it is.
    EXPECT_EQ(pc::testkit::readText(fixtures::binDir() + "/QUINTAV.DAT"),
              pc::testkit::readText(fixtures::sourceDir() + "/survey/data/QUINTAV.DAT"));
    EXPECT_EQ(QuestionBank(fixtures::binDir() + "/", "QUINTAV.DAT").count(), 196);
}
