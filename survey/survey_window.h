// The window in which the user takes a survey: the question and its counter,
// five answer buttons with their labels and the Beginning, Previous and Next
// buttons. It holds the survey (the model and its question bank) and shows
// what the model announces.
#pragma once

#include "survey/model/survey_model.h"
#include "survey/program_state.h"
#include "toolkit/controls/button.h"
#include "toolkit/core/window.h"
#include "toolkit/services/bevel.h"

#include <array>
#include <cstdint>
#include <memory>

namespace survey {

// Label colours: plain, and while it marks the answer given.
constexpr std::uint16_t kLabelColour = 11;
constexpr std::uint16_t kMarkedLabelColour = 3;

// The speaker's clicks, only while `enabled`: forward (an answer, Next) and
// back (Previous, Beginning).
void beepForward(bool enabled);
void beepBack(bool enabled);

// The current time as a survey's seed (timeSeed of the machine's clock).
std::uint32_t clockSeed();

class SurveyWindow : public kvl::Window {
  public:
    static constexpr std::int16_t kMiddleAnswer = 3; // "Unsure, or No Opinion"

    // Loads the question bank from the program directory and, when it can
    // hold a survey of the length in force, builds the window and shows
    // position 1. The survey writes the state's tables; the state outlives
    // the window.
    SurveyWindow(kvl::Point origin, kvl::Point dimensions, std::uint16_t colour,
                 const kvl::FrameColours& frameColours, ProgramState& programState);
    ~SurveyWindow() override;

    // For a new window (0): the bank was usable and every part was made.
    bool valid(std::uint16_t command) override;

    // The window's own operation after Window's: the top World-of-Work
    // regions of the answers so far.
    virtual void computeRegions();

    // Whether the question bank could hold a survey (false: QUINTAV.DAT is
    // missing, damaged or too small).
    bool bankUsable() const { return model_ && model_->usable(); }

    void goTo(std::int16_t delta);
    void recordAnswer(std::int16_t answer);

    // What the user's actions do. Each may end the survey, and the
    // application may then destroy this window before the call returns: the
    // model's move is always the last thing done.
    void answer(std::int16_t choice); // 1..5
    void next();
    void previous();
    void beginning();

    std::int16_t currentPosition() const { return model_ ? model_->currentPosition() : 0; }
    std::int16_t length() const { return model_ ? model_->length() : 0; }
    const SurveyModel* model() const { return model_.get(); }
    // The sums of the answers and the region flags.
    const SurveyTables& tables() const { return state_.tables; }

    std::array<kvl::Button*, 5> answerButtons{};
    kvl::Button* previousButton = nullptr;
    kvl::Button* nextButton = nullptr;
    std::array<kvl::BevelledEditor*, 5> answerLabels{};
    kvl::BevelledEditor* questionText = nullptr;
    kvl::BevelledEditor* counterText = nullptr;

  private:
    // What the model announces, passed on to the window.
    class Listener : public SurveyListener {
      public:
        explicit Listener(SurveyWindow& window) : window_(window) {}
        void showRecordedAnswer(std::int16_t answer) override;
        void showPosition(std::int16_t position, std::int16_t length, const Question& question,
                          std::int16_t answer) override;
        void enableCommand(std::uint16_t command) override;
        void disableCommand(std::uint16_t command) override;
        void sendCommand(std::uint16_t command) override;

      private:
        SurveyWindow& window_;
    };

    bool build();
    // Unmarks every marked label but that of `answer` (0: all of them); true
    // when that label was marked by this call.
    bool markOnly(std::int16_t answer);
    void focusAnswer(std::int16_t answer);

    ProgramState& state_;
    Listener listener_{*this};
    std::unique_ptr<SurveyModel> model_;
    bool complete_ = false; // every part was made
};

} // namespace survey
