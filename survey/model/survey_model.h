// A survey in progress: the questions drawn for its positions, the answers
// given and their sums per job area. The survey window holds the model and
// shows what it announces; nothing here draws.
#pragma once

#include "survey/model/commands.h"
#include "survey/model/question_bank.h"
#include "survey/model/random.h"

#include <array>
#include <cstdint>
#include <memory>

namespace survey {

using AreaTable = std::array<std::int16_t, kJobAreas>;
constexpr int kRegions = 12;
using RegionFlags = std::array<std::int16_t, kRegions>;

// What the model tells its window and, through it, the application.
class SurveyListener {
  public:
    virtual ~SurveyListener() = default;
    // Before a move: the answer recorded at the position being left (0: none).
    virtual void showRecordedAnswer(std::int16_t answer) = 0;
    // After a move: the question now shown and the answer recorded there.
    virtual void showPosition(std::int16_t position, std::int16_t length, const Question& question,
                              std::int16_t answer) = 0;
    virtual void enableCommand(std::uint16_t command) = 0;
    virtual void disableCommand(std::uint16_t command) = 0;
    // Delivered at once to the application. The listener may end the survey
    // (and destroy the model) inside this call: it is the model's last act.
    virtual void sendCommand(std::uint16_t command) = 0;
};

// The tables a survey writes and its results read.
struct SurveyTables {
    // Per job area (entry k for area k+1): sum of (3 - answer) x weight and
    // of 2 x |weight| over the answered questions of the running survey.
    AreaTable score{};
    AreaTable weight{};
    // World-of-Work regions among the user's top regions (set by the scoring).
    RegionFlags regions{};
};

class SurveyModel {
  public:
    static constexpr int kMaxAnswers = 200;
    // A bank of this many questions or fewer cannot hold a survey.
    static constexpr int kMinUsableBank = 12;

    // random: null uses the model's own generator. The tables outlive the
    // model.
    SurveyModel(SurveyListener& listener, std::unique_ptr<QuestionBank> bank, SurveyTables& tables,
                RandomSource* random = nullptr);
    SurveyModel(const SurveyModel&) = delete;
    SurveyModel& operator=(const SurveyModel&) = delete;

    bool usable() const { return bank_->count() > kMinUsableBank; }

    // Starts a survey of `length` questions: clears the answers, the sums and
    // the region flags, seeds the generator and moves to position 1. False
    // (and nothing done) when the bank is not usable.
    bool start(std::int16_t length, std::uint32_t seed);

    void goTo(std::int16_t delta);
    // answer 1..5; 0 keeps the answer already given at this position.
    void recordAnswer(std::int16_t answer);

    std::int16_t length() const { return length_; }
    std::int16_t currentPosition() const { return currentPosition_; }
    const Question* currentQuestion() const { return current_; }
    // The answer at a position 1..length (0: none).
    std::int16_t answerAt(std::int16_t position) const;
    const std::array<std::int16_t, kMaxAnswers>& answers() const { return answers_; }
    QuestionBank& bank() { return *bank_; }
    const QuestionBank& bank() const { return *bank_; }

  private:
    SurveyListener& listener_;
    std::unique_ptr<QuestionBank> bank_;
    Rand15 ownRandom_;
    RandomSource& random_;
    SurveyTables& tables_;
    std::int16_t length_ = 0;
    std::array<std::int16_t, kMaxAnswers> answers_{}; // entry 0 unused
    Question* current_ = nullptr;
    std::int16_t currentPosition_ = 0;
};

} // namespace survey
