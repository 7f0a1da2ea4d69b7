// The results screens: the meter's needle and the map's sectors drawn
// headless, and the whole sequence driven through the program, from View
// The Results in the End of Survey dialog.
#include "pc/testkit/announcements.h"
#include "pc/testkit/files.h"
#include "survey/narration.h"
#include "survey/results.h"
#include "survey/tests/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

using namespace programtest;
namespace fs = std::filesystem;
using pc::testkit::countColour;
using pc::testkit::findText;
using pc::testkit::Picture;
using pc::testkit::Region;

namespace {

// ---------------------------------------------------------------- measuring

// Where the screens lie. The desktop starts at y 30 and every dialog's
// client 6 right and 33 down of the dialog; the large dialogs (630 wide) are
// centred on the 640-pixel desktop at x 5, the balance dialogs stay at
// (81, 81).
constexpr kvl::Point kLargeClient{5 + 6, 30 + 33};
constexpr kvl::Point kBalanceClient{81 + 6, 30 + 81 + 33};
// The meter: 417 x 54, centred in the 430-pixel client, 53 down.
constexpr kvl::Point kMeterOrigin{kBalanceClient.x + 6, kBalanceClient.y + 53};
constexpr int kMeterW = 416, kMeterH = 53; // last column and row
// The map: 330 x 330 at the client's corner, centred on its half size.
constexpr kvl::Point kMapCentre{kLargeClient.x + 165, kLargeClient.y + 165};

// The columns of a meter that are needle colour over the meter's full
// height.
std::vector<int> needleColumns(const Picture& pic, kvl::Point origin, int w, int h) {
    std::vector<int> columns;
    for (int x = 0; x <= w; ++x)
        if (countColour(pic, 14, {origin.x + x, origin.y, origin.x + x, origin.y + h}) == h + 1)
            columns.push_back(x);
    return columns;
}

// The sector of a point of the map, by its angle (counter-clockwise from
// the right, upwards positive): region 0 from 150 to 180 degrees, then
// clockwise over the top. -1 within 1.5 pixels of a border or outside the
// inner disc.
int sectorOf(double dx, double dy) {
    const double r = std::hypot(dx, dy);
    if (r < 6 || r > 136) return -1;
    const double a = std::atan2(-dy, dx) * 180 / M_PI;
    const double t = (180 - a) / 30;
    const double nearest = std::round(t);
    if (std::fabs(t - nearest) * (M_PI / 6) * r < 1.5) return -1;
    return static_cast<int>(std::floor(t)) % kRegions;
}

// Colour-3 pixels per sector of a map drawn around `centre`.
std::array<int, kRegions> colouredPerSector(const Picture& pic, kvl::Point centre) {
    std::array<int, kRegions> counts{};
    for (int dy = -kMapRadius; dy <= kMapRadius; ++dy)
        for (int dx = -kMapRadius; dx <= kMapRadius; ++dx) {
            const int s = sectorOf(dx, dy);
            if (s >= 0 && pic.at(centre.x + dx, centre.y + dy) == 3)
                ++counts[static_cast<std::size_t>(s)];
        }
    return counts;
}

// Every sector of a selected region is coloured all over (but for the
// letters and arrows on it), every other sector not at all.
void expectSectors(const Picture& pic, kvl::Point centre, const RegionFlags& selected,
                   const std::string& what) {
    const auto counts = colouredPerSector(pic, centre);
    for (std::size_t r = 0; r < counts.size(); ++r) {
        if (selected[r])
            EXPECT_GT(counts[r], 3900) << what << ": region " << r;
        else
            EXPECT_EQ(counts[r], 0) << what << ": region " << r;
    }
}

// The length of profile bar k (job area k+1): a raised bar of colour 3
// inside a two-pixel bevel, 16 pixels high, 14 of them over 12 rows.
int barLength(const Picture& pic, int k) {
    const int x1 = kLargeClient.x + 202, y1 = kLargeClient.y + 15 + 20 * k;
    const int inside = countColour(pic, 3, {x1, y1, x1 + kFullBar - 1, y1 + 15});
    if (inside % 12 != 0) return -1;
    // The bar's last column is its bevel's dark edge.
    const int length = inside / 12 + 4;
    if (pic.at(x1 + length - 1, y1 + 8) != 10 || pic.at(x1, y1 + 8) != 15) return -1;
    return length;
}

// The picture with every row outside first..last in the background
// colour: for text whose cells another label overlaps.
Picture rowsOnly(const Picture& pic, int first, int last, std::uint32_t background) {
    Picture out = pic;
    for (int y = 0; y < pic.height; ++y)
        if (y < first || y > last)
            for (int x = 0; x < pic.width; ++x)
                out.pixels[static_cast<std::size_t>(y) * pic.width + x] = background;
    return out;
}

// Whether a label of that text lies there.
bool hasLabel(const Checkpoint& c, kvl::Point at, const std::string& text) {
    for (const auto& label : c.labels)
        if (label.at == at && label.text == text) return true;
    return false;
}

// ---------------------------------------------------------------- drawing

class Drawing : public ::testing::Test {
  protected:
    Drawing() {
        kvl::setVideoMode(kVgaMode, 0);
        app_ = new App;
        app_->insert(new kvl::View({0, 0}, {640, 480}, 7));
    }
    ~Drawing() override { kvl::destroyView(app_); }
    template <typename V> V* show(V* view) {
        app_->insert(view);
        return view;
    }
    void drop(kvl::View* view) {
        app_->remove(view);
        kvl::destroyView(view);
    }
    static Picture screen() { return pc::testkit::pagePicture(0); }

  private:
    class App : public kvl::Application {
      public:
        const char* titleHint() override { return ""; }
    };
    kvl::testkit::ToolkitMachine machine_;
    App* app_ = nullptr;
};

TEST_F(Drawing, MeterNeedleStandsAtTheBalance) {
    struct Case {
        std::int16_t balance;
        int column; // of the needle's middle line, from the meter's left edge
    } cases[] = {
        {-100, 5},
        {100, kMeterW - 5},
        {0, 5 + (kMeterW - 10) / 2},
        {-33, 5 + (kMeterW - 10) * 67 / 200},
    };
    for (const Case& c : cases) {
        auto* meter = show(new BalanceMeter({100, 100}, {kMeterW + 1, kMeterH + 1}, 1, c.balance));
        const Picture pic = screen();
        EXPECT_EQ(needleColumns(pic, {100, 100}, kMeterW, kMeterH),
                  (std::vector<int>{c.column - 1, c.column, c.column + 1}))
            << c.balance;
        // The arrowheads: eleven pixels wide at both edges, one at 5 in.
        EXPECT_EQ(countColour(pic, 14, {100, 100, 100 + kMeterW, 100}), 11) << c.balance;
        EXPECT_EQ(countColour(pic, 14, {100, 100 + kMeterH, 100 + kMeterW, 100 + kMeterH}), 11);
        EXPECT_EQ(countColour(pic, 14, {100, 105, 100 + kMeterW, 105}), 3);
        // 41 ticks of colour 3 where the scale is not crossed by the axis,
        // the centre line or the needle (ticks fall every 10 or 11 pixels).
        const int tickRow = 100 + kMeterH / 4 + 1;
        const int hidden = c.balance % 5 == 0 ? (c.balance == 0 ? 1 : 2) : 1;
        EXPECT_EQ(countColour(pic, 3, {100, tickRow, 100 + kMeterW, tickRow}), 41 - hidden)
            << c.balance;
        // Nothing outside the view.
        EXPECT_EQ(countColour(pic, 7, {99, 99, 101 + kMeterW, 101 + kMeterH}),
                  2 * (kMeterW + 3) + 2 * (kMeterH + 1));
        drop(meter);
    }
}

TEST_F(Drawing, MapColoursExactlyTheSelectedSectors) {
    const std::vector<std::set<int>> cases = {
        {}, {0}, {11}, {1, 4, 7}, {0, 1, 2, 3, 5}, {4, 5, 6, 7, 8, 9, 10, 11}, {2, 9},
    };
    for (const auto& set : cases) {
        RegionFlags flags{};
        for (int r : set)
            flags[static_cast<std::size_t>(r)] = 1;
        auto* map = show(new WorkMap({20, 40}, {330, 330}, 11, flags));
        const Picture pic = screen();
        const kvl::Point centre{20 + 165, 40 + 165};
        std::string what = "regions";
        for (int r : set)
            what += " " + std::to_string(r);
        expectSectors(pic, centre, flags, what);
        // The rim and the lines are black; the view's corners its background.
        EXPECT_EQ(pic.at(centre.x - 139, centre.y + 1), 0u);
        EXPECT_EQ(pic.at(centre.x, centre.y), 0u);
        EXPECT_EQ(pic.at(21, 41), 11u);
        EXPECT_EQ(pic.at(centre.x - 142, centre.y + 1), 11u);
        drop(map);
    }
}

TEST_F(Drawing, MapLettersStandInTheirFamiliesSectors) {
    RegionFlags all{};
    all.fill(1);
    show(new WorkMap({20, 40}, {330, 330}, 11, all));
    const Picture pic = screen();
    const kvl::Point centre{185, 205};
    for (std::size_t f = 0; f < familyLetters.size(); ++f) {
        const MapPoint p = familyLetterPoints[f];
        // Centred both ways on its point, in the 8-pixel font.
        auto found = findText(
            pic, std::string(1, familyLetters[f]), 8,
            {centre.x + p.dx - 4, centre.y + p.dy - 3, centre.x + p.dx + 3, centre.y + p.dy + 4});
        ASSERT_TRUE(found) << familyLetters[f];
        EXPECT_EQ(found->ink, 1u);
        EXPECT_EQ(sectorOf(p.dx, p.dy), careerFamilyRegion[f]) << familyLetters[f];
    }
    for (std::size_t r = 0; r < regionFillPoints.size(); ++r)
        EXPECT_EQ(sectorOf(regionFillPoints[r].dx, regionFillPoints[r].dy), static_cast<int>(r));
}

// ---------------------------------------------------------------- the sequence

// Keys that end a short survey of one answer throughout, with the End of
// Survey dialog on the screen.
std::string shortSurvey(const char* answer) {
    return keys("Alt+s") + keys("Enter") + keys(answer, 56);
}

// Writes a bank of 14 questions per job area into dir, weight 1 in the
// areas listed and -1 in the others: "Like Strongly" throughout makes those
// areas fit 100 and the others 0.
void writeBank(const fs::path& dir, const std::set<int>& liked) {
    std::string bank = fixtures::kHeader;
    for (int area = 1; area <= kJobAreas; ++area)
        for (int i = 0; i < 14; ++i)
            fixtures::addRecord(bank, fixtures::numbered("Activity ", area * 100 + i),
                                liked.count(area) ? 1 : -1, area);
    std::ofstream(dir / kQuestionBankFile) << bank;
}

RegionFlags flagsOf(const std::set<int>& regions) {
    RegionFlags flags{};
    for (int r : regions)
        flags[static_cast<std::size_t>(r)] = 1;
    return flags;
}

TEST(ResultsScreens, TheFourScreensShowTheSurveysResults) {
    // The centre line's column: balance 0.
    constexpr int kCentre = 5 + (kMeterW - 10) / 2;
    struct Case {
        const char* what;
        std::set<int> liked; // areas of weight 1; none: the shipped bank
        const char* answer;
        std::set<int> fullBars; // areas whose bar is full; the others as `otherBar`
        int otherBar;
        const char* dataIdeasMessage;
        int columns[2]; // of the needles; -1: that of the balance the scoring gives
        std::set<int> regions;
    } cases[] = {
        {"all unsure",
         {},
         "3",
         {},
         188,
         "Your profile shows no strong preference in this area.",
         {kCentre, kCentre},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"data areas liked",
         {4, 5, 6, 7, 8},
         "1",
         {4, 5, 6, 7, 8},
         kShortestBar,
         "Your profile tends toward working with data.",
         {-1, 5},
         {0, 1, 2, 3, 5}},
        {"ideas areas liked",
         {1, 2, 3, 9, 10, 11, 12, 13, 14},
         "1",
         {1, 2, 3, 9, 10, 11, 12, 13, 14},
         kShortestBar,
         "Your profile tends toward working with ideas.",
         {-1, kMeterW - 5},
         {4, 5, 6, 7, 8, 9, 10, 11}},
        {"two areas liked", {1, 6}, "1", {1, 6}, kShortestBar, nullptr, {-1, -1}, {1, 4, 7}},
    };
    for (const Case& c : cases) {
        RunOptions options;
        const pc::testkit::TempDir bankFolder("results-bank");
        if (!c.liked.empty()) {
            writeBank(bankFolder.path, c.liked);
            options.directory = bankFolder.path.string() + "/";
        }
        const auto log = runSurvey(shortSurvey(c.answer) + keys("v") + //
                                       keys("F12") + keys("Enter") +   // [0] the profile
                                       keys("F12") + keys("Enter") +   // [1] People/Things
                                       keys("F12") + keys("Enter") +   // [2] Data/Ideas
                                       keys("F12") + keys("Enter") +   // [3] the map
                                       keys("F12") +                   // [4] End of Survey
                                       keys("Alt+x") + keys("y"),
                                   options);
        ASSERT_EQ(log.size(), 5u) << c.what;
        // The menus are grey throughout and back afterwards.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(log[static_cast<std::size_t>(i)].enabled.at(0)) << c.what << i;
        EXPECT_TRUE(log[4].enabled.at(0));

        const Checkpoint& profile = log[0];
        EXPECT_TRUE(profile.shows("Occupational Preference Profile")) << c.what;
        for (const char* name : {"SCIENCE PROFESSIONAL", "SERVICE SKILLED", "elp", "ob Areas"})
            EXPECT_TRUE(profile.shows(name)) << c.what << ": " << name;
        // The scale: two words under each column, the second line 12 rows
        // below the first, covering the blank bottom of its cells (the
        // comma's tail reaches into the blank top row of the second line's).
        const int scaleY = kLargeClient.y + 300;
        const Picture firstLine = rowsOnly(profile.screen, 0, scaleY + 11, 11);
        const Picture secondLine = rowsOnly(profile.screen, scaleY + 12, 479, 11);
        const char* const scale[5][2] = {
            {"Dislike", "Strongly"}, {"Dislike", "Moderately"}, {"Unsure, or", "No Opinion"},
            {"Like", "Moderately"},  {"Like", "Strongly"},
        };
        for (int j = 0; j < 5; ++j) {
            const int x = kLargeClient.x + 176 + 94 * j;
            for (int line = 0; line < 2; ++line) {
                const char* word = scale[j][line];
                auto found = findText(line ? secondLine : firstLine, word, 16,
                                      {x, scaleY - 1, x + 93, scaleY + 28});
                ASSERT_TRUE(found) << c.what << ": " << word;
                // One pixel in; the 16-pixel font centred on row 6 of the
                // 14-row label, its blank first and last rows outside.
                EXPECT_EQ(found->x, x + 1) << word;
                EXPECT_EQ(found->y, scaleY - 1 + 12 * line) << word;
            }
        }
        for (int k = 0; k < kJobAreas; ++k)
            EXPECT_EQ(barLength(profile.screen, k), c.fullBars.count(k + 1) ? kFullBar : c.otherBar)
                << c.what << ": area " << k + 1;

        const Scoring scoring(profile.tables.score, profile.tables.weight, 56);
        const struct {
            const Checkpoint& at;
            const char* title;
            const char* sides[2];
            std::int16_t balance;
            int column;
        } balances[] = {
            {log[1],
             "People/Things",
             {"People", "Things"},
             scoring.peopleThingsBalance(),
             c.columns[0]},
            {log[2], "Data/Ideas", {"Data", "Ideas"}, scoring.dataIdeasBalance(), c.columns[1]},
        };
        for (const auto& b : balances) {
            EXPECT_TRUE(b.at.shows(b.title)) << c.what;
            EXPECT_TRUE(b.at.shows(b.sides[0])) << c.what << b.title;
            EXPECT_TRUE(b.at.shows(b.sides[1])) << c.what << b.title;
            EXPECT_FALSE(b.at.shows("Occupational Preference Profile")) << c.what;
            const int column =
                b.column >= 0 ? b.column : 5 + (kMeterW - 10) * (b.balance + 100) / 200;
            EXPECT_EQ(needleColumns(b.at.screen, kMeterOrigin, kMeterW, kMeterH),
                      (std::vector<int>{column - 1, column, column + 1}))
                << c.what << ": " << b.title;
        }
        // The messages without their first letter: the longest is a pixel
        // wider than its label, which cuts the Y's first column.
        if (c.dataIdeasMessage) {
            EXPECT_TRUE(log[2].shows(c.dataIdeasMessage + 1)) << c.what;
        }
        EXPECT_TRUE(log[1].shows(balanceText(peopleThingsMessages, balances[0].balance) + 1))
            << c.what;

        const Checkpoint& map = log[3];
        EXPECT_TRUE(map.shows("The World-Of-Work Map")) << c.what;
        EXPECT_TRUE(map.shows("CAREER FAMILIES"));
        // The legend: six cluster headings, each family's letter and name
        // at 9-pixel steps.
        const kvl::Point legend{kLargeClient.x + 335, kLargeClient.y};
        EXPECT_TRUE(hasLabel(map, {legend.x, legend.y + 25}, "   BUSINESS SALES AND MANAGEMENT"));
        EXPECT_TRUE(hasLabel(map, {legend.x, legend.y + 34}, "A "));
        EXPECT_TRUE(hasLabel(map, {legend.x + 16, legend.y + 34}, "Promotion & Direct Sales"));
        EXPECT_TRUE(hasLabel(map, {legend.x, legend.y + 70}, "        BUSINESS OPERATIONS"));
        EXPECT_TRUE(hasLabel(map, {legend.x, legend.y + 313}, "Y "));
        EXPECT_TRUE(hasLabel(map, {legend.x + 16, legend.y + 313}, "Law Enforcement & Security"));
        // The 8-pixel labels are as high as their font: every glyph row
        // shows, the first on the label's first row.
        const struct {
            kvl::Point at;
            const char* text;
        } smallRows[] = {
            {{legend.x + 16, legend.y + 34}, "Promotion & Direct Sales"},
            {{legend.x + 16, legend.y + 313}, "Law Enforcement & Security"},
            {{kLargeClient.x + 20, kLargeClient.y + 302}, "Profile areas"},
            {{kLargeClient.x + 20, kLargeClient.y + 312}, "Involves both"},
            {{kLargeClient.x + 20, kLargeClient.y + 320}, "people/things"},
            {{kLargeClient.x + 20, kLargeClient.y + 338}, "data/ideas"},
        };
        for (const auto& row : smallRows) {
            auto found = findText(map.screen, row.text, 8,
                                  {row.at.x, row.at.y, row.at.x + 289, row.at.y + 7});
            ASSERT_TRUE(found) << c.what << ": " << row.text;
            EXPECT_EQ(found->x, row.at.x + 1) << row.text;
            EXPECT_EQ(found->y, row.at.y) << row.text;
        }
        EXPECT_TRUE(hasLabel(map, {kLargeClient.x, kLargeClient.y + 111}, "P"));
        EXPECT_TRUE(hasLabel(map, {kLargeClient.x + 320, kLargeClient.y + 191}, "S"));
        EXPECT_TRUE(map.shows("DATA"));
        EXPECT_TRUE(map.shows("IDEAS"));
        EXPECT_TRUE(map.shows("areers"));
        EXPECT_EQ(map.tables.regions, flagsOf(c.regions)) << c.what;
        expectSectors(map.screen, kMapCentre, flagsOf(c.regions), c.what);

        EXPECT_EQ(log[4].state, SurveyState::ended);
        EXPECT_TRUE(log[4].shows("End of Survey"));
        EXPECT_FALSE(log[4].shows("CAREER FAMILIES"));
    }
}

TEST(ResultsScreens, EscEndsTheSequence) {
    // Esc on screen n: the End of Survey dialog comes back at once.
    for (int screen = 0; screen < 4; ++screen) {
        const auto log = runSurvey(shortSurvey("2") + keys("v") + keys("Enter", screen) +
                                   keys("Esc") + keys("F12") + keys("Alt+x") + keys("y"));
        ASSERT_EQ(log.size(), 1u) << screen;
        EXPECT_TRUE(log[0].shows("End of Survey")) << screen;
        EXPECT_EQ(log[0].state, SurveyState::ended);
        EXPECT_TRUE(log[0].enabled.at(0));
        for (const char* title : {"Occupational", "People/Things", "Data/Ideas", "World-Of-Work"})
            EXPECT_FALSE(log[0].shows(title)) << screen << title;
    }
}

TEST(ResultsScreens, ClosingTheWindowAsksToAbandonTheSurvey) {
    for (int screen = 0; screen < 4; ++screen) {
        ProgramState after;
        RunOptions options;
        options.state = &after;
        const auto log = runSurvey(shortSurvey("4") + keys("v") + keys("Enter", screen) +
                                       "close\n" + keys("F12") + // [0] the question
                                       keys("n") + keys("F12") + // [1] No: the survey stays
                                       "close\n" + keys("y"),    // Yes: the program ends
                                   options);
        ASSERT_EQ(log.size(), 2u) << screen;
        EXPECT_TRUE(log[0].shows("Abandon this survey?")) << screen;
        EXPECT_FALSE(log[0].shows("Occupational")) << screen;
        EXPECT_EQ(log[1].state, SurveyState::ended);
        EXPECT_TRUE(log[1].shows("End of Survey")) << screen;
        EXPECT_TRUE(log[1].enabled.at(0));
        EXPECT_FALSE(after.surveyInProgress);
    }
}

TEST(ResultsScreens, HelpAndBrowserButtonsAskTheApplication) {
    Interception interception{{kCmHelp, kCmJobAreas, kCmCareerFamilies}, {}};
    RunOptions options;
    options.interception = &interception;
    const auto log = runSurvey(shortSurvey("3") + keys("v") +     //
                                   keys("h") + keys("j") +        // Help, Job Areas
                                   keys("F12") +                  // [0] still the profile
                                   keys("o") + keys("Enter", 2) + //
                                   keys("c") + keys("h") +        // Careers, Help
                                   keys("F12") +                  // [1] still the map
                                   keys("o") + keys("Alt+x") + keys("y"),
                               options);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].intercepted, (std::vector<std::uint16_t>{kCmHelp, kCmJobAreas}));
    EXPECT_TRUE(log[0].shows("Occupational Preference Profile"));
    EXPECT_EQ(log[1].intercepted,
              (std::vector<std::uint16_t>{kCmHelp, kCmJobAreas, kCmCareerFamilies, kCmHelp}));
    EXPECT_TRUE(log[1].shows("The World-Of-Work Map"));
}

} // namespace

// ---------------------------------------------------------------- heard

TEST(ResultsScreens, AreReadAsTheModelGivesThem) {
    struct Case {
        const char* what;
        std::set<int> liked; // as above; none: the shipped bank
        std::string answers; // the 56 answers, one character each
    } cases[] = {
        {"all unsure", {}, std::string(56, '3')},
        {"two areas liked", {1, 6}, std::string(56, '1')},
        {"mixed answers, the shipped bank",
         {},
         [] {
             std::string a;
             for (int i = 0; i < 56; ++i)
                 a += static_cast<char>('1' + (i * 7 + i / 5) % 5);
             return a;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pc::testkit::TempDir dir("results-heard");
        RunOptions options;
        if (!c.liked.empty()) {
            writeBank(dir.path, c.liked);
            options.directory = dir.path.string() + "/";
        }
        options.announceLog = (dir.path / "said.log").string();
        ProgramState state;
        options.state = &state;
        std::string script = keys("Alt+s") + keys("Enter");
        for (char a : c.answers)
            script += keys(std::string(1, a));
        runProgram(script + keys("v") + keys("Enter", 4) + keys("Alt+x") + keys("y"), options,
                   [](ProgramState& s) { return new SurveyApp(s); });
        // Without the politeness: what is said.
        std::vector<std::string> heard = pc::testkit::announcements(dir.path / "said.log");
        for (std::string& h : heard)
            h = h.substr(h.find(' ') + 1);
        auto find = [&](const std::string& text) {
            const auto it = std::find(heard.begin(), heard.end(), text);
            EXPECT_NE(it, heard.end()) << text;
            return it;
        };

        // The profile: each area's bar as the chart draws it.
        const Scoring scoring(state.tables.score, state.tables.weight, 56);
        const ProfileBars bars = profileBars(scoring);
        auto line = find("Occupational Preference Profile, dialog");
        for (int k = 0; k < kJobAreas && line != heard.end(); ++k) {
            const std::string& spoken = *++line;
            const std::string name = jobAreaNames[static_cast<std::size_t>(k)];
            ASSERT_EQ(spoken.rfind(name + ": ", 0), 0u) << spoken;
            const std::size_t bar = spoken.find("(bar ");
            ASSERT_NE(bar, std::string::npos) << spoken;
            EXPECT_EQ(std::atoi(spoken.c_str() + bar + 5), bars[static_cast<std::size_t>(k)])
                << spoken;
            EXPECT_EQ(spoken.substr(name.size() + 2, bar - name.size() - 3),
                      profileLevel(bars[static_cast<std::size_t>(k)]));
        }
        // The balances: value and message.
        for (const auto& [title, value, messages] :
             {std::tuple{"People/Things", peopleThingsBalance(state.tables), &peopleThingsMessages},
              std::tuple{"Data/Ideas", dataIdeasBalance(state.tables), &dataIdeasMessages}}) {
            line = find(std::string(title) + ", dialog");
            if (line == heard.end() || line + 2 >= heard.end()) continue;
            EXPECT_EQ(line[1].rfind("Balance " + std::to_string(value) + ", ", 0), 0u) << line[1];
            EXPECT_EQ(line[2], balanceText(*messages, value));
        }
        // The map: one line per region the map colours, by its hours.
        line = find("The World-Of-Work Map, dialog");
        RegionFlags spoken{};
        if (line != heard.end()) line += 2; // the title, then how the disc is read
        for (; line < heard.end() && line->rfind("Your profile area from ", 0) == 0; ++line)
            spoken[static_cast<std::size_t>((std::atoi(line->c_str() + 23) + 3) % 12)] = 1;
        EXPECT_EQ(spoken, state.tables.regions);
    }
}

TEST(ResultsScreens, AProfileBarIsReadAsTheNearestColumnOfTheScale) {
    struct Case {
        std::int16_t bar;
        const char* level;
    } cases[] = {{5, "Dislike Strongly"},        {46, "Dislike Strongly"},
                 {47, "Dislike Moderately"},     {140, "Dislike Moderately"},
                 {141, "Unsure, or No Opinion"}, {188, "Unsure, or No Opinion"},
                 {235, "Like Moderately"},       {328, "Like Moderately"},
                 {329, "Like Strongly"},         {376, "Like Strongly"}};
    for (const Case& c : cases)
        EXPECT_STREQ(profileLevel(c.bar), c.level) << c.bar;
}
