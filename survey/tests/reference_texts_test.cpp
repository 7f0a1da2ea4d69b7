// The reference texts keep the layout their windows and the printer rely
// on: line lengths, the first line naming the item, the paragraph and the
// occupation columns of the job areas, the headings of the families and the
// sections of the help text; and the occupations of each job area lying in
// the career families that area can bring onto the map.
#include "survey/model/scoring.h"
#include "survey/reference_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace survey;

namespace {

// Checks the shape of constant text tables, not their wording as a whole. Each table is an array
// of C strings ended by a null pointer, which is copied into a vector so that the tests can index,
// search and count from the end. One shared check covers width and characters, then each test
// walks its own layout from the top. Size assertions come before the indexing that depends on
// them.
std::vector<std::string> linesOf(const char* const* table) {
    std::vector<std::string> lines;
    for (int i = 0; table[i]; ++i)
        lines.emplace_back(table[i]);
    return lines;
}

// A line equal to its own upper() has no lower-case letters; digits, spaces and punctuation pass
// unchanged.
std::string upper(std::string s) {
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // Without this, substr would be given npos as its start and throw.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The example occupations of job area 1..14: the lines after its paragraph,
// one or two columns (the second from column 29).
std::vector<std::string> areaOccupations(int area) {
    const auto lines = linesOf(jobAreaDescriptions[static_cast<std::size_t>(area - 1)]);
    std::size_t i = 2;
    while (i < lines.size() && lines[i] != " ")
        ++i;
    std::vector<std::string> occupations;
    for (std::size_t k = i + 1; k + 1 < lines.size(); ++k) {
        occupations.push_back(trimmed(lines[k].substr(0, 29)));
        if (lines[k].size() > 29) occupations.push_back(trimmed(lines[k].substr(29)));
    }
    return occupations;
}

// The typical occupations of career family 0..21.
std::set<std::string> familyOccupations(int family) {
    const auto lines = linesOf(careerFamilyDescriptions[static_cast<std::size_t>(family)]);
    std::set<std::string> occupations;
    for (std::size_t k = 4; k < lines.size() && lines[k] != " "; ++k)
        occupations.insert(trimmed(lines[k]));
    return occupations;
}

// The regions that job area 1..14 can select: those whose value follows
// the area's fit. Found from the scoring itself, with that area liked
// throughout and every other area disliked throughout.
std::vector<int> regionsOf(int area) {
    constexpr std::int16_t length = 168, perArea = length / kJobAreas;
    AreaTable score{}, weight{};
    for (int k = 1; k <= kJobAreas; ++k) {
        score[static_cast<std::size_t>(k - 1)] =
            static_cast<std::int16_t>((k == area ? 2 : -2) * perArea);
        weight[static_cast<std::size_t>(k - 1)] = static_cast<std::int16_t>(2 * perArea);
    }
    const Scoring scoring(score, weight, length);
    const RegionValues values = scoring.regionValues();
    std::vector<int> regions;
    for (int r = 0; r < kRegions; ++r)
        if (values[static_cast<std::size_t>(r)] == 100) regions.push_back(r);
    return regions;
}

// Every line fits 64 columns (a centred line without its marker), and a
// description's lines all begin with one space.
void expectDisplayLines(const std::vector<std::string>& lines, const std::string& what,
                        bool leadingSpace) {
    for (const std::string& l : lines) {
        // The marker takes no column, so a centred line may hold 65 characters, 64 of them shown.
        const std::size_t shown = !l.empty() && l[0] == '\3' ? l.size() - 1 : l.size();
        EXPECT_LE(shown, 64u) << what << ": " << l;
        if (leadingSpace) {
            // An empty string fails here too: a blank line in a description has to be written as a
            // single space.
            EXPECT_EQ(l.substr(0, 1), " ") << what << ": \"" << l << "\"";
        }
        for (char c : l)
            EXPECT_TRUE(c == '\3' || (c >= 32 && c < 127)) << what << ": " << l;
    }
}

} // namespace

TEST(ReferenceTexts, JobAreaDescriptionsFollowTheirLayout) {
    // Areas count from 1 and the tables from 0, hence the area - 1.
    for (int area = 1; area <= kJobAreas; ++area) {
        const auto lines = linesOf(jobAreaDescriptions[static_cast<std::size_t>(area - 1)]);
        const std::string name = jobAreaNames[static_cast<std::size_t>(area - 1)];
        SCOPED_TRACE(name);
        expectDisplayLines(lines, name, true);
        ASSERT_GE(lines.size(), 12u);
        ASSERT_LE(lines.size(), 20u);
        EXPECT_EQ(lines[0], " " + name);
        EXPECT_EQ(lines[1], " ");
        // rfind with position 0 can match only at the start, so this is a "begins with" test.
        EXPECT_EQ(lines[2].rfind(" Includes ", 0), 0u);
        // The paragraph: three or four lines up to the next empty one.
        std::size_t i = 2;
        while (i < lines.size() && lines[i] != " ")
            ++i;
        EXPECT_GE(i - 2, 3u);
        EXPECT_LE(i - 2, 4u);
        EXPECT_EQ(lines.back(), " ");
        // The occupations, in upper case, alphabetical down each column; a
        // second column starts at column 29.
        std::vector<std::string> first, second;
        // Starts after the blank that closes the paragraph and leaves out the blank last line.
        for (std::size_t k = i + 1; k + 1 < lines.size(); ++k) {
            const std::string& l = lines[k];
            EXPECT_EQ(l, upper(l));
            EXPECT_NE(l[1], ' ') << l;
            // Takes indexes 0 to 28; trimming removes the indent and the padding, so the sort
            // check below compares only names.
            first.push_back(trimmed(l.substr(0, 29)));
            if (l.size() > 29) {
                // Columns count from 0: index 28 is the gap and 29 the first letter of the second
                // name.
                EXPECT_EQ(l[28], ' ') << l;
                EXPECT_NE(l[29], ' ') << l;
                second.push_back(l.substr(29));
            }
        }
        EXPECT_GE(first.size(), 4u);
        EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
        EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
        // The alphabet runs on from the foot of the first column to the head of the second. The
        // guard is needed because front() on an empty vector is undefined.
        if (!second.empty()) {
            EXPECT_LE(first.back(), second.front());
        }
    }
}

TEST(ReferenceTexts, CareerFamilyDescriptionsFollowTheirLayout) {
    for (int family = 0; family < kCareerFamilies; ++family) {
        const auto lines = linesOf(careerFamilyDescriptions[static_cast<std::size_t>(family)]);
        const std::string name = careerFamilyNames[static_cast<std::size_t>(family)];
        SCOPED_TRACE(name);
        expectDisplayLines(lines, name, true);
        ASSERT_GE(lines.size(), 13u);
        ASSERT_LE(lines.size(), 23u);
        // Its window shows 20 lines whole; more would hide the last
        // programs of study below the fold.
        EXPECT_LE(lines.size(), 20u);
        EXPECT_EQ(lines[0], " " + upper(name));
        EXPECT_EQ(lines[1], " ");
        EXPECT_EQ(lines[2], " Typical occupations include:");
        EXPECT_EQ(lines[3], " ");
        const auto programs =
            std::find(lines.begin(), lines.end(), " Typical programs of study include:");
        ASSERT_NE(programs, lines.end());
        const auto occupations = programs - 1 - (lines.begin() + 4);
        EXPECT_GE(occupations, 1);
        EXPECT_EQ(*(programs - 1), " ");
        EXPECT_EQ(*(programs + 1), " ");
        EXPECT_GE(lines.end() - 1 - (programs + 2), 1);
        EXPECT_EQ(lines.back(), " ");
        for (auto l = lines.begin() + 4; l != lines.end() - 1; ++l) {
            if (l == programs - 1 || l == programs || l == programs + 1) continue;
            EXPECT_EQ(*l, upper(*l));
            EXPECT_NE((*l)[1], ' ') << *l;
        }
    }
}

TEST(ReferenceTexts, EveryAreaListsOnlyOccupationsItCanBringOntoTheMap) {
    // A student whose profile is one job area is shown the families of that
    // area's regions; an occupation the area names must be among them.
    // Medical research is science too: that area may also name medicine.
    const auto medicine =
        static_cast<int>(std::find(careerFamilyNames.begin(), careerFamilyNames.end(),
                                   std::string_view("Medicine & Medical Technologies")) -
                         careerFamilyNames.begin());
    ASSERT_LT(medicine, kCareerFamilies);
    int listed = 0;
    for (int area = 1; area <= kJobAreas; ++area) {
        SCOPED_TRACE(jobAreaNames[static_cast<std::size_t>(area - 1)]);
        const std::vector<int> regions = regionsOf(area);
        ASSERT_FALSE(regions.empty());
        std::set<std::string> reachable;
        for (int family = 0; family < kCareerFamilies; ++family) {
            const int region = careerFamilyRegion[static_cast<std::size_t>(family)];
            const bool selectable =
                std::find(regions.begin(), regions.end(), region) != regions.end();
            if (selectable || (area == 1 && family == medicine)) {
                const auto names = familyOccupations(family);
                reachable.insert(names.begin(), names.end());
            }
        }
        for (const std::string& occupation : areaOccupations(area)) {
            ++listed;
            EXPECT_TRUE(reachable.count(occupation)) << occupation;
        }
    }
    EXPECT_GE(listed, 4 * kJobAreas);
}

TEST(ReferenceTexts, HelpTextHasItsSectionsInOrder) {
    const auto lines = linesOf(helpText);
    expectDisplayLines(lines, "help", false);
    EXPECT_GE(lines.size(), 195u);
    EXPECT_LE(lines.size(), 215u);
    const std::vector<std::string> headings = {
        "---INTRODUCTION---",
        "---THE MAIN SCREEN---",
        "* THE MENU BAR *",
        "* THE MAIN WINDOW*",
        "* MESSAGE AREA *",
        "-- To Start --",
        "--- CHARTS AND GRAPHS ---",
        "* OCCUPATIONAL PREFERENCE PROFILE *",
        "* WORK TASKS AND INTERESTS *",
        "* WORLD-OF-WORK-MAP *",
        "---REFERENCES---",
        "---COMMAND LINE SWITCHES---",
    };
    std::vector<std::string> centred;
    for (const std::string& l : lines)
        if (!l.empty() && l[0] == '\3') centred.push_back(l.substr(1));
    EXPECT_EQ(centred, headings);
    // The product in double quotes; every switch of the usage text.
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    EXPECT_NE(all.find("\"QUINTAVERA\""), std::string::npos);
    for (const char* s : {"/?", "/H", "/V ", "/NOMOUSE", "/NOSOUND", "/VER", "QUINTAV /"})
        EXPECT_NE(all.find(s), std::string::npos) << s;
    EXPECT_EQ(all.find("/KVLVER"), std::string::npos);
    for (const char* s : {"56 questions", "112 questions", "168 questions", "F10", "F6", "F1", "F9",
                          "Alt-N", "Alt-E", "Alt-Q", "Alt-X", "Alt-J", "Alt-C"})
        EXPECT_NE(all.find(s), std::string::npos) << s;
    // The warning a student meets when an area has no answer, as the
    // program words it, even where the help breaks it over lines.
    std::string prose;
    for (const std::string& l : lines)
        prose += " " + trimmed(l);
    EXPECT_NE(prose.find("\"You did not answer enough questions for results to be given.\""),
              std::string::npos);
}
