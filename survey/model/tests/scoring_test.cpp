/*
 * Checks the arithmetic that turns each area's score and weight sums into balances, fits, bar
 * lengths and marked map regions. Several tests fill the two tables by hand and pass them to
 * Scoring with a survey length, so the expected numbers can be worked out on paper. The last test
 * goes the other way: a model is answered from start to end, fills the SurveyTables it was given,
 * and the table-based functions read them. The tables are indexed from 0, while areaFit and
 * profileBar take areas counted from 1.
 */
#include "survey/model/scoring.h"
#include "survey/model/survey_model.h"
#include "survey/tests/fixtures.h"

#include <gtest/gtest.h>

using namespace survey;

namespace {

AreaTable all(std::int16_t v) {
    AreaTable t;
    t.fill(v);
    return t;
}

// Stands in as the listener where a test reads only the tables; announcements, the end command
// included, are dropped.
struct NullListener : SurveyListener {
    void showRecordedAnswer(std::int16_t) override {}
    void showPosition(std::int16_t, std::int16_t, const Question&, std::int16_t) override {}
    void enableCommand(std::uint16_t) override {}
    void disableCommand(std::uint16_t) override {}
    void sendCommand(std::uint16_t) override {}
};

} // namespace

TEST(Scoring, BalancesByHand) {
    struct Case {
        const char* what;
        // Both tables are in area order, entry 0 being area 1. The scores make up the dividend P
        // of a balance and the weights its divisor D.
        AreaTable score, weight;
        std::int16_t peopleThings, dataIdeas;
    } cases[] = {
        // Each halved term truncates on its own: P = 4+14+14+10+2+10+5+3+3+6+6 = 77
        // (80 when halved after summing), D = 10 x 28 + 10 x 6 = 340; the
        // data and ideas sides cancel.
        {"things", {1, 0, 2, 2, 2, -2, -1, 0, -1, -1, 0, 2, -1, -1}, all(2), 22, 0},
        // -7700 / 340 truncates toward zero.
        {"people", {-1, 0, -2, -2, -2, 2, 1, 0, 1, 1, 0, -2, 1, 1}, all(2), -22, 0},
        // The two-sided areas count twice: D = 10 x 30 + 10 x 8 = 380.
        {"heavier two-sided area",
         {1, 0, 2, 2, 2, -2, -1, 0, -1, -1, 0, 2, -1, -1},
         {2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         20,
         0},
        // Data/ideas: D = 100, P = 8+8+8+8+1 = 33 and then 32.
        {"ideas 33",
         {8, 8, 8, 0, 0, 0, 0, 0, 8, 1, 0, 0, 0, 0},
         {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 2, 2},
         4,
         33},
        {"ideas 32",
         {8, 8, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0},
         {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 2, 2},
         5,
         32},
        // -65 x 100 / 200 truncates toward zero to -32, not -33.
        {"toward zero",
         {0, 0, 0, 16, 16, 16, 16, 1, 0, 0, 0, 0, 0, 0},
         {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 4, 4},
         0,
         -32},
        // 32-bit products: 1000 x 100 overflows 16 bits.
        {"large sums",
         {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1000, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         43,
         97},
        {"all unsure", all(0), all(24), 0, 0},
        {"an area unanswered",
         all(8),
         {24, 24, 24, 24, 0, 24, 24, 24, 24, 24, 24, 24, 24, 24},
         0,
         0},
    };
    for (const Case& c : cases) {
        Scoring s(c.score, c.weight, 168);
        // For the first row 77 x 100 / 340 is 22.6 and gives 22, while a P of 80 would give 23, so
        // this row tells the two ways of halving apart.
        EXPECT_EQ(s.peopleThingsBalance(), c.peopleThings) << c.what;
        EXPECT_EQ(s.dataIdeasBalance(), c.dataIdeas) << c.what;
    }
}

TEST(Scoring, ResultsNeedAnAnsweredQuestionInEveryArea) {
    // Availability rests on the weights, not the scores: scores of 0 over weights of 2 are a
    // survey answered with "unsure" throughout, which does have results.
    EXPECT_TRUE(Scoring(all(0), all(2), 56).resultsAvailable());
    for (std::size_t area = 0; area < kJobAreas; ++area) {
        AreaTable weight = all(2);
        // A single zero weight withholds the results, whichever area it falls in.
        weight[area] = 0;
        EXPECT_FALSE(Scoring(all(0), weight, 56).resultsAvailable()) << area;
    }
}

TEST(Scoring, BalanceCategoriesAndMessages) {
    struct Case {
        std::int16_t balance;
        BalanceSide side;
    } cases[] = {{-100, BalanceSide::First},  {-33, BalanceSide::First},
                 {-32, BalanceSide::Neutral}, {0, BalanceSide::Neutral},
                 {32, BalanceSide::Neutral},  {33, BalanceSide::Second},
                 {100, BalanceSide::Second}};
    for (const Case& c : cases)
        EXPECT_EQ(balanceCategory(c.balance), c.side) << c.balance;
    // The texts must change at the same limits as the categories: -33 and 33 already lean to a
    // side, 32 is still neutral.
    EXPECT_STREQ(balanceText(peopleThingsMessages, -33),
                 "Your profile tends toward working with people.");
    EXPECT_STREQ(balanceText(peopleThingsMessages, 33),
                 "Your profile tends toward working with things.");
    EXPECT_STREQ(balanceText(dataIdeasMessages, -40),
                 "Your profile tends toward working with data.");
    EXPECT_STREQ(balanceText(dataIdeasMessages, 40),
                 "Your profile tends toward working with ideas.");
    EXPECT_STREQ(balanceText(dataIdeasMessages, 32),
                 "Your profile shows no strong preference in this area.");
}

TEST(Scoring, AreaFitAndProfileBar) {
    // With q = length / 14, the expected fit is 100 x (score + 2q) / (2 x weight), truncated and
    // held within 0 to 100. Score 5 and weight 24 at length 168 have q = 12, so 29 x 100 / 48
    // gives 60.
    struct Case {
        std::int16_t score, weight, length, full;
        std::int16_t fit, bar;
    } cases[] = {
        {24, 24, 168, 47, 100, 47},    {-24, 24, 168, 47, 0, 1},   {0, 24, 168, 47, 50, 23},
        {1, 24, 168, 376, 52, 195},    {-1, 24, 168, 47, 47, 22},  {5, 24, 168, 47, 60, 28},
        {8, 8, 56, 47, 100, 47},       {30, 24, 168, 47, 100, 47}, // clamped above
        {-30, 24, 168, 47, 0, 1},                                  // -12 clamped to 0
        {1000, 1000, 168, 47, 51, 24},                             // 32-bit products
        {0, 0, 168, 47, 0, 1},                                     // an area without weight
    };
    for (const Case& c : cases) {
        AreaTable score{}, weight = all(2);
        // Entry 3 is area 4 in the calls below.
        score[3] = c.score;
        weight[3] = c.weight;
        Scoring s(score, weight, c.length);
        EXPECT_EQ(s.areaFit(4), c.fit) << c.score << "/" << c.weight;
        // The bar is not taken from the truncated fit. For 1000/1000 the fit is 51, and 51 x 47 /
        // 100 would give 23, but 1024 x 47 / 2000 gives the expected 24. A fit of 0 still has a
        // bar of 1.
        EXPECT_EQ(s.profileBar(4, c.full), c.bar) << c.score << "/" << c.weight;
    }
}

TEST(Scoring, SelectRegionsByTheTopThreeValues) {
    // The cutoff is the third highest value with duplicates counted, and every region that reaches
    // it is selected. In the first row the top three are 90, 90 and 80, so all the 80s are in and
    // 70 is out, although 70 is the third distinct value.
    struct Case {
        RegionValues values;
        RegionFlags selected;
    } cases[] = {
        {{90, 90, 80, 80, 80, 70, 10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 95, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}},
        {{70, 70, 70, 20, 20, 20, 20, 20, 20, 20, 20, 20}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // Two distinct values only: the third search finds 0, everything reaches it.
        {{100, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{100, 60, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectRegions(c.values), c.selected);
}

TEST(Scoring, RegionsFromAreaFits) {
    // Weights of 50: the divisor is 100, so fit = S + 2q = S + 24.
    const std::array<std::int16_t, kJobAreas> fits = {10, 20, 30, 40, 50, 60, 70,
                                                      80, 90, 95, 85, 75, 65, 55};
    AreaTable score, weight = all(50);
    // Runs the fit formula backwards: a fit of 10 needs a score of -14, as (-14 + 24) x 100 / 100
    // is 10.
    for (std::size_t k = 0; k < kJobAreas; ++k)
        score[k] = static_cast<std::int16_t>(fits[k] - 24);
    Scoring s(score, weight, 168);
    EXPECT_EQ(s.regionValues(), (RegionValues{80, 60, 80, 80, 10, 55, 30, 10, 85, 85, 95, 90}));
    // Tops 95 (one region), 90 (two), 85 (four): the regions of 85 and above.
    const RegionFlags flags = s.computeRegions();
    EXPECT_EQ(flags, (RegionFlags{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    std::vector<int> families;
    for (int f = 0; f < kCareerFamilies; ++f)
        if (flags[static_cast<std::size_t>(careerFamilyRegion[static_cast<std::size_t>(f)])])
            families.push_back(f);
    // Regions 8 to 11 hold 1 + 2 + 1 + 6 families, hence ten entries.
    EXPECT_EQ(families, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
}

TEST(Scoring, FamilyTables) {
    EXPECT_STREQ(careerFamilyNames[0], "Promotion & Direct Sales");
    EXPECT_STREQ(careerFamilyNames[21], "Law Enforcement & Security");
    // Every region holds a family; region 11 holds six.
    std::array<int, kRegions> perRegion{};
    for (std::int16_t r : careerFamilyRegion)
        ++perRegion[static_cast<std::size_t>(r)];
    EXPECT_EQ(perRegion, (std::array<int, kRegions>{2, 1, 1, 1, 2, 3, 1, 1, 1, 2, 1, 6}));
}

TEST(Scoring, AllUnsureSurveySelectsEverything) {
    NullListener listener;
    SurveyTables tables;
    SurveyModel model(listener, fixtures::bankOf(fixtures::bankText(fixtures::each(14))), tables);
    ASSERT_TRUE(model.start(168, 77));
    for (int i = 0; i < 168; ++i) {
        model.recordAnswer(3);
        model.goTo(1);
    }
    // Answer 3 adds nothing to the score but still counts as answered: 168 / 14 = 12 questions per
    // area, each adding 2, make 24.
    EXPECT_EQ(tables.weight, all(24));
    EXPECT_TRUE(resultsAvailable(tables));
    EXPECT_EQ(peopleThingsBalance(tables), 0);
    EXPECT_EQ(dataIdeasBalance(tables), 0);
    Scoring s(tables.score, tables.weight, 168);
    for (int area = 1; area <= kJobAreas; ++area)
        EXPECT_EQ(s.areaFit(area), 50);
    // All fits are 50, so the regions tie, and a tie at the cutoff marks all twelve.
    computeRegions(tables, 168);
    EXPECT_EQ(tables.regions, (RegionFlags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}
