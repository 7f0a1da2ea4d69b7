/*
 * Drives SurveyModel through whole surveys and checks which questions are drawn, how answers reach
 * the score tables and what the listener is told. The Survey fixture ties a model to a Recorder
 * and to the tables it writes, so a test acts through start, recordAnswer and goTo and then reads
 * the results from either side. A survey has to be started before it is answered or moved through,
 * and it ends with kCmEndOfQuestions rather than with a return value. The remaining tests take
 * question picking and the random helpers on their own, without a model.
 */
#include "survey/model/survey_model.h"
#include "survey/tests/fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace survey;

namespace {

// Records what the model announces.
struct Recorder : SurveyListener {
    struct Shown {
        std::int16_t position;
        // Points into the model's bank, so it can be compared by address to tell whether the same
        // question came back.
        const Question* question;
        std::int16_t answer;
    };
    std::vector<std::int16_t> recorded; // showRecordedAnswer, in order
    std::vector<Shown> shown;
    // Holds the last state announced per command. Reading it with at() throws for a command that
    // was never announced, so silence does not pass for "disabled".
    std::map<std::uint16_t, bool> enabled;
    std::vector<std::uint16_t> sent;

    void showRecordedAnswer(std::int16_t answer) override { recorded.push_back(answer); }
    void showPosition(std::int16_t position, std::int16_t, const Question& question,
                      std::int16_t answer) override {
        shown.push_back({position, &question, answer});
    }
    void enableCommand(std::uint16_t command) override { enabled[command] = true; }
    void disableCommand(std::uint16_t command) override { enabled[command] = false; }
    void sendCommand(std::uint16_t command) override { sent.push_back(command); }
};

// Gives a fixed sequence of values, then repeats the last.
struct ScriptedRandom : RandomSource {
    std::vector<std::int16_t> values;
    std::size_t next_ = 0;
    void seed(std::uint32_t) override {}
    std::int16_t next() override {
        // Needs at least one value, since with an empty list the fallback index would wrap around.
        // With {32767} each call returns 32767.
        return values[next_ < values.size() ? next_++ : values.size() - 1];
    }
};

// The recorder and the tables are declared before the model because members are built in that
// order and the model's constructor takes both. The three references are short names for the
// model's own output tables.
struct Survey {
    Recorder recorder;
    SurveyTables tables;
    AreaTable& score = tables.score;
    AreaTable& weight = tables.weight;
    RegionFlags& regions = tables.regions;
    SurveyModel model;

    explicit Survey(const std::string& bankText, RandomSource* random = nullptr)
        : model(recorder, fixtures::bankOf(bankText), tables, random) {}

    // Answers every position with `answer` until the end command arrives.
    void answerAll(std::int16_t answer) {
        // The guard of 400 lies well above the longest survey here, 168, so a model that never
        // sends the end command makes a test fail instead of hang. Nothing happens if that command
        // has already arrived.
        for (int guard = 0; recorder.sent.empty() && guard < 400; ++guard) {
            model.recordAnswer(answer);
            model.goTo(1);
        }
    }
    std::map<int, int> drawnPerArea() {
        std::map<int, int> counts;
        // A position of 0 marks a question that was not drawn. An area without drawn questions is
        // missing from the map, and indexing the result with it then reads as 0.
        for (int i = 0; i < model.bank().count(); ++i)
            if (model.bank().at(i).position() != 0) ++counts[model.bank().at(i).jobArea()];
        return counts;
    }
};

} // namespace

TEST(SurveyModel, EveryAreaGetsItsShareAndNoQuestionTwoPositions) {
    const std::string bank = fixtures::bankText(fixtures::each(14));
    for (std::int16_t length : {56, 112, 168}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            Survey s(bank);
            ASSERT_TRUE(s.model.start(length, seed * 7919));
            // The walk is needed before counting, since a start does not promise that every
            // position can be filled; ShortAreaEndsTheSurveyWhereNoQuestionRemains shows one that
            // cannot.
            s.answerAll(3);
            ASSERT_EQ(s.recorder.sent, std::vector<std::uint16_t>{kCmEndOfQuestions});
            EXPECT_EQ(s.model.currentPosition(), length);
            for (int area = 1; area <= kJobAreas; ++area)
                EXPECT_EQ(s.drawnPerArea()[area], length / 14) << "area " << area;
            // Positions 1..length each hold exactly one question.
            std::set<int> positions;
            for (int i = 0; i < s.model.bank().count(); ++i)
                if (int p = s.model.bank().at(i).position()) {
                    EXPECT_TRUE(positions.insert(p).second) << "position " << p;
                }
            EXPECT_EQ(positions.size(), static_cast<std::size_t>(length));
            // The count alone would miss a gap: 56 questions that skipped position 10 and used 57
            // would still be 56 distinct positions, but their highest would be wrong.
            EXPECT_EQ(*positions.rbegin(), length);
        }
    }
}

TEST(SurveyModel, SeedsGiveDifferentOrders) {
    const std::string bank = fixtures::bankText(fixtures::each(14));
    Survey a(bank), b(bank), c(bank);
    a.model.start(56, 1);
    b.model.start(56, 2);
    c.model.start(56, 1);
    std::vector<std::string> ta, tb, tc;
    for (int i = 0; i < 10; ++i) {
        // Texts are compared, not pointers, because each Survey has its own bank and the same
        // question has a different address in each.
        ta.push_back(a.model.currentQuestion()->text());
        tb.push_back(b.model.currentQuestion()->text());
        tc.push_back(c.model.currentQuestion()->text());
        a.model.goTo(1), b.model.goTo(1), c.model.goTo(1);
    }
    EXPECT_NE(ta, tb);
    EXPECT_EQ(ta, tc);
}

TEST(SurveyModel, SpareCountLetsSomeAreasHaveOneMore) {
    // 16 questions: a share of 1 and two spare places, which two areas take.
    const std::string bank = fixtures::bankText(fixtures::each(3));
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Survey s(bank);
        ASSERT_TRUE(s.model.start(16, seed));
        s.answerAll(2);
        EXPECT_EQ(s.model.currentPosition(), 16);
        int twos = 0;
        for (auto [area, n] : s.drawnPerArea()) {
            EXPECT_TRUE(n == 1 || n == 2) << "area " << area << " seed " << seed;
            twos += n == 2;
        }
        // Two areas with two questions leave 16 - 4 = 12 places, which at one each are the other
        // twelve areas, so no area was left out.
        EXPECT_EQ(twos, 2) << "seed " << seed;
    }
}

TEST(SurveyModel, RevisitsKeepTheirQuestions) {
    Survey s(fixtures::bankText(fixtures::each(14)));
    s.model.start(56, 5);
    std::vector<const Question*> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(s.model.currentQuestion());
        s.model.goTo(1);
    }
    // From position 21 this would lead to -35; the move stops at position 1.
    s.model.goTo(-56); // Beginning
    EXPECT_EQ(s.model.currentPosition(), 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(s.model.currentQuestion(), first[static_cast<std::size_t>(i)]) << i + 1;
        EXPECT_EQ(s.model.currentQuestion()->position(), i + 1);
        s.model.goTo(1);
    }
    s.model.goTo(-3);
    // The loop ended on position 21, so three back is position 18, the entry with index 17.
    EXPECT_EQ(s.model.currentQuestion(), first[17]);
}

TEST(SurveyModel, ShortAreaEndsTheSurveyWhereNoQuestionRemains) {
    auto counts = fixtures::each(14);
    counts[4] = 3; // OUTDOOR: one short of a Short survey's 4
    Survey s(fixtures::bankText(counts));
    // The start succeeds although area 5 is too small; the shortage shows only when the walk gets
    // there.
    ASSERT_TRUE(s.model.start(56, 3));
    s.answerAll(1);
    // 13 areas x 4 + 3 questions were shown; position 56 found none.
    EXPECT_EQ(s.recorder.sent, std::vector<std::uint16_t>{kCmEndOfQuestions});
    // The failed move leaves the model on the last position that had a question, with its answer
    // kept.
    EXPECT_EQ(s.model.currentPosition(), 55);
    EXPECT_EQ(s.recorder.shown.back().position, 55);
    EXPECT_EQ(s.drawnPerArea()[5], 3);
    EXPECT_EQ(s.model.answerAt(55), 1);
}

TEST(SurveyModel, PickWrapsOnceThenGivesUp) {
    ScriptedRandom random;
    // randomBelow(15, r) = 15 r / 32768: 32767 is the last entry.
    random.values = {32767};
    std::string text = fixtures::kHeader;
    // Entries 0 to 13 belong to area 1 and entry 14 to area 2.
    for (int i = 0; i < 15; ++i)
        fixtures::addRecord(text, fixtures::numbered("Q", i), 1, i == 14 ? 2 : 1);
    auto bank = fixtures::bankOf(text);
    // Length 14: a share of 1, so only the first area-1 question and the
    // area-2 question at the end can be drawn.
    Question* first = bank->pickQuestion(1, 14, random);
    EXPECT_EQ(first, &bank->at(14));
    Question* second = bank->pickQuestion(2, 14, random);
    EXPECT_EQ(second, &bank->at(0)); // past the end, round to entry 0
    // Both areas have had their one question, so a full round finds nothing, although thirteen
    // undrawn entries remain.
    EXPECT_EQ(bank->pickQuestion(3, 14, random), nullptr);
    // A position that already has a question gets the same one back, even with both shares used
    // up. Position 0 is the mark of undrawn questions and must not match one of them.
    EXPECT_EQ(bank->pickQuestion(1, 14, random), first);
    EXPECT_EQ(bank->pickQuestion(0, 14, random), nullptr);
}

TEST(SurveyModel, UnusableBankDoesNotStart) {
    // The limit lies between 12 and 13 questions. Below it start returns false and shows nothing.
    Survey small(fixtures::bankText({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0})); // 12
    EXPECT_FALSE(small.model.usable());
    EXPECT_FALSE(small.model.start(56, 1));
    EXPECT_TRUE(small.recorder.shown.empty());
    Survey enough(fixtures::bankText({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0})); // 13
    EXPECT_TRUE(enough.model.usable());
}

TEST(SurveyModel, CommandsFollowThePosition) {
    Survey s(fixtures::bankText(fixtures::each(14)));
    // Leftovers from an earlier survey, which start has to clear.
    s.score.fill(5);
    s.regions.fill(1);
    s.model.start(56, 11);
    EXPECT_EQ(s.score, AreaTable{});
    EXPECT_EQ(s.regions, RegionFlags{});
    ASSERT_EQ(s.recorder.shown.size(), 1u);
    EXPECT_EQ(s.recorder.shown[0].position, 1);
    EXPECT_FALSE(s.recorder.enabled.at(kCmPrevious));
    EXPECT_FALSE(s.recorder.enabled.at(kCmBeginning));
    EXPECT_TRUE(s.recorder.enabled.at(kCmNext));

    s.model.goTo(1);
    EXPECT_TRUE(s.recorder.enabled.at(kCmPrevious));
    EXPECT_TRUE(s.recorder.enabled.at(kCmBeginning));
    s.model.goTo(-1);
    EXPECT_FALSE(s.recorder.enabled.at(kCmPrevious));

    // Beginning on position 1 shows the same question again.
    const Question* q = s.model.currentQuestion();
    s.model.goTo(-56);
    EXPECT_EQ(s.model.currentPosition(), 1);
    // A move that cannot go further back still leaves the same question as the last one shown; it
    // neither draws another nor ends the survey.
    EXPECT_EQ(s.recorder.shown.back().question, q);
    EXPECT_TRUE(s.recorder.sent.empty());
}

TEST(SurveyModel, LastAnswerIsRecordedThenTheSurveyEnds) {
    Survey s(fixtures::bankText(fixtures::each(14)));
    s.model.start(56, 8);
    s.model.goTo(54);
    EXPECT_EQ(s.model.currentPosition(), 55);
    s.model.goTo(1);
    ASSERT_EQ(s.model.currentPosition(), 56);
    // Taken so that the move past the end can be shown not to announce a position: it reports the
    // answer and sends the command, but shows no question.
    const std::size_t shownBefore = s.recorder.shown.size();
    s.model.recordAnswer(4);
    s.model.goTo(1);
    EXPECT_EQ(s.recorder.sent, std::vector<std::uint16_t>{kCmEndOfQuestions});
    EXPECT_EQ(s.model.currentPosition(), 56);
    EXPECT_EQ(s.model.answerAt(56), 4);
    EXPECT_EQ(s.recorder.recorded.back(), 4); // the answer was shown before leaving
    EXPECT_EQ(s.recorder.shown.size(), shownBefore);
    // Coming back (Return To Questions, Previous) and moving on ends it again.
    s.model.goTo(0);
    EXPECT_EQ(s.recorder.shown.back().position, 56);
    EXPECT_EQ(s.recorder.shown.back().answer, 4);
    // 0 means no new answer, so the stored 4 stays.
    s.model.recordAnswer(0);
    s.model.goTo(1);
    EXPECT_EQ(s.recorder.sent.size(), 2u);
}

TEST(SurveyModel, AnswersAccumulateAndRevisionsReplaceThem) {
    // Questions of area 6 only with weights 1, 2, -1, 0; lengths of 14 need
    // one per area, so build a survey on a bank of many areas and steer to the
    // question of interest through its record.
    struct Step {
        std::int16_t answer;
        // An answer adds weight x (3 - answer) to the score and twice the absolute weight to the
        // weight sum. Changing 1 to 5 at question weight 1 takes the score from 2 to -2, while the
        // weight sum stays 2 because the old answer is taken out first.
        std::int16_t score, weight; // sums of the question's area afterwards
    };
    struct Case {
        std::int16_t questionWeight;
        std::vector<Step> steps;
    } cases[] = {
        {1, {{1, 2, 2}, {5, -2, 2}, {0, -2, 2}, {3, 0, 2}, {2, 1, 2}}},
        {2, {{1, 4, 4}, {4, -2, 4}, {0, -2, 4}}},
        {-1, {{1, -2, 2}, {2, -1, 2}, {5, 2, 2}}}, // a negative weight reverses the answer
        {0, {{1, 0, 0}, {5, 0, 0}}},
        {3, {{0, 0, 0}, {0, 0, 0}, {2, 3, 6}}}, // 0 on an unanswered position keeps it unanswered
    };
    for (const Case& c : cases) {
        std::string text = fixtures::kHeader;
        for (int area = 1; area <= kJobAreas; ++area)
            fixtures::addRecord(text, "Q", c.questionWeight, area);
        Survey s(text);
        s.model.start(14, 1);
        // The area is read from the question that was drawn, so the expected sums do not depend on
        // the seed. All steps answer position 1 without moving.
        const auto area = static_cast<std::size_t>(s.model.currentQuestion()->jobArea() - 1);
        for (const Step& step : c.steps) {
            s.model.recordAnswer(step.answer);
            EXPECT_EQ(s.score[area], step.score) << "weight " << c.questionWeight;
            EXPECT_EQ(s.weight[area], step.weight) << "weight " << c.questionWeight;
        }
        for (std::size_t other = 0; other < kJobAreas; ++other)
            if (other != area) {
                // One answered question may touch only its own area.
                EXPECT_EQ(s.weight[other], 0);
            }
    }
}

TEST(SurveyModel, MovesShowTheAnswersOfThePositions) {
    Survey s(fixtures::bankText(fixtures::each(14)));
    s.model.start(56, 21);
    EXPECT_EQ(s.recorder.recorded, std::vector<std::int16_t>{0}); // nothing before position 1
    s.model.recordAnswer(2);
    s.model.goTo(1);
    s.model.recordAnswer(5);
    s.model.goTo(1);
    s.model.goTo(-2);
    // Each move first reports the answer of the position being left: 2 and 5 going forward, then 0
    // for the unanswered position 3. The leading 0 comes from start.
    EXPECT_EQ(s.recorder.recorded, (std::vector<std::int16_t>{0, 2, 5, 0}));
    EXPECT_EQ(s.recorder.shown.back().position, 1);
    EXPECT_EQ(s.recorder.shown.back().answer, 2);
    s.model.recordAnswer(0); // Next keeps the answer
    s.model.goTo(1);
    EXPECT_EQ(s.model.answerAt(1), 2);
    EXPECT_EQ(s.recorder.shown.back().answer, 5);
}

TEST(SurveyRandom, TimeSeedCountsTheTicksOfTheDayAndWholeDays) {
    constexpr std::uint32_t kDay = 0x1800B0; // ticks of the BIOS day
    struct Case {
        std::int32_t day;
        std::uint32_t ticks, seed;
    } cases[] = {
        {0, 5, 5},
        {1, 0, kDay},
        {2, 7, 2 * kDay + 7},
        {3, kDay + 9, 3 * kDay + 9}, // a count past midnight starts the day again
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeSeed(c.day, c.ticks), c.seed) << c.day << " " << c.ticks;
    // 2000 x 1573040 + 12345 = 3146092345 fits 32 bits only when unsigned.
    Rand15 random(timeSeed(2000, 12345));
    for (int i = 0; i < 1000; ++i) {
        const std::int16_t r = random.next();
        ASSERT_TRUE(r >= 0 && r <= 32767);
        const std::int16_t below = randomBelow(random, 7);
        ASSERT_TRUE(below >= 0 && below < 7);
    }
}
