/*
 * Moves a survey through its positions and keeps the sums per job area in step with the answers. A
 * successful start comes first: it clears the state, seeds the generator and enters position 1
 * through goTo, which also makes every later move. goTo picks the question and tells the listener,
 * and recordAnswer then books an answer for the question goTo made current.
 */
#include "survey/model/survey_model.h"

namespace survey {

SurveyModel::SurveyModel(SurveyListener& listener, std::unique_ptr<QuestionBank> bank,
                         SurveyTables& tables, RandomSource* random)
    : listener_(listener), bank_(bank ? std::move(bank) : std::make_unique<QuestionBank>()),
      random_(random ? *random : ownRandom_), tables_(tables) {}

bool SurveyModel::start(std::int16_t length, std::uint32_t seed) {
    if (!usable()) return false;
    // Position length must index the answers.
    length_ = length < 1 ? 1 : length >= kMaxAnswers ? kMaxAnswers - 1 : length;
    currentPosition_ = 0;
    current_ = nullptr;
    tables_.score.fill(0);
    tables_.weight.fill(0);
    tables_.regions.fill(0);
    answers_.fill(0);
    random_.seed(seed);
    // Comes last because it draws from the freshly seeded generator, and because the listener may
    // destroy the model during the call.
    goTo(1);
    return true;
}

std::int16_t SurveyModel::answerAt(std::int16_t position) const {
    if (position < 1 || position > length_) return 0;
    return answers_[static_cast<std::size_t>(position)];
}

void SurveyModel::goTo(std::int16_t delta) {
    listener_.showRecordedAnswer(answerAt(currentPosition_));
    currentPosition_ = static_cast<std::int16_t>(currentPosition_ + delta);
    if (currentPosition_ > length_) {
        currentPosition_ = length_;
        listener_.sendCommand(kCmEndOfQuestions);
        // Nothing may touch a member after sendCommand, since the model may be gone.
        return;
    }
    if (currentPosition_ < 1) currentPosition_ = 1;
    Question* next = bank_->pickQuestion(currentPosition_, length_, random_);
    if (!next) {
        // Back to the last position that has a question before the
        // application hears of the end (it may close the survey at once).
        currentPosition_ = static_cast<std::int16_t>(currentPosition_ - 1);
        listener_.sendCommand(kCmEndOfQuestions);
        return;
    }
    current_ = next;
    listener_.showPosition(currentPosition_, length_, *current_, answerAt(currentPosition_));
    if (currentPosition_ > 1) {
        listener_.enableCommand(kCmPrevious);
        listener_.enableCommand(kCmBeginning);
    } else {
        listener_.disableCommand(kCmPrevious);
        listener_.disableCommand(kCmBeginning);
    }
    // Stays enabled on the last position too: the step beyond it is what announces the end.
    listener_.enableCommand(kCmNext);
}

void SurveyModel::recordAnswer(std::int16_t answer) {
    if (!current_ || currentPosition_ < 1 || answer < 0 || answer > kAnswerChoices) return;
    std::int16_t& slot = answers_[static_cast<std::size_t>(currentPosition_)];
    const std::size_t area = static_cast<std::size_t>(current_->jobArea() - 1);
    std::int16_t& score = tables_.score[area];
    std::int16_t& weightSum = tables_.weight[area];
    const int weight = current_->weight();
    const int magnitude = weight < 0 ? -weight : weight;
    const std::int16_t old = slot;
    // The old answer's share is taken out before the new one is added, so a changed answer never
    // counts twice. With weight 2, going from answer 1 to 4 takes 4 off the score and then adds
    // -2, while the weight sum drops by 4 and regains it.
    if (old != 0) {
        score = static_cast<std::int16_t>(score - (3 - old) * weight);
        weightSum = static_cast<std::int16_t>(weightSum - 2 * magnitude);
    }
    if (answer == 0) answer = old;
    if (answer != 0) {
        score = static_cast<std::int16_t>(score + (3 - answer) * weight);
        weightSum = static_cast<std::int16_t>(weightSum + 2 * magnitude);
    }
    slot = answer;
}

} // namespace survey
