// The program's application object: the menu bar and its tree, the status
// line and its hints, the desktop, the hot keys, every command of the
// program and the life of a survey (the Survey Options dialog that starts
// one, the End of Survey dialog that ends one, the abandon question).
#pragma once

#include "survey/model/commands.h"
#include "survey/program_state.h"
#include "survey/survey_window.h"
#include "toolkit/core/app.h"
#include "toolkit/core/dialog.h"

#include <cstdint>
#include <functional>

namespace survey {

// Where a survey stands: no survey window; the window on the desktop; the
// window kept off the desktop while the End of Survey dialog is shown.
enum class SurveyState { idle, surveying, ended };

// The status-line text of a program hint context 1000..1030; null for any
// other context.
const char* surveyHint(std::uint16_t context);

// The texts the user is told.
extern const char* const kAbandonQuestion;   // "Abandon this survey?"
extern const char* const kNotEnoughAnswers;  // the warning before results
extern const char* const kAllocationFailure; // "Memory allocation error, ..."
extern const char* const kBankUnusable;      // QUINTAV.DAT missing or damaged

class SurveyApp : public kvl::Application {
  public:
    // The state outlives the application.
    explicit SurveyApp(ProgramState& programState);
    ~SurveyApp() override;

    void handleEvent(kvl::Event& event) override;
    const char* getHint(std::uint16_t context) override;
    const char* titleHint() override;

    // Yes at once without a survey; otherwise asks "Abandon this survey?"
    // and on Yes discards the survey.
    bool confirmAbandon();
    // The Survey Options dialog, then a new survey window of
    // programState().surveyLength questions.
    void startSurvey();
    // Runs the Survey Options dialog until it ends with something else than
    // Help; whether it ended with OK.
    bool chooseSurveyLength();
    // Puts the End of Survey dialog on the desktop (not run modally).
    void showEndOfSurvey();
    // Runs the about box on the desktop and destroys it; the caller switches
    // the menu bar off around it.
    void showAboutBox();

    SurveyWindow* surveyWindow() const { return surveyWindow_; }
    kvl::Dialog* endDialog() const { return endDialog_; }
    SurveyState surveyState() const;
    ProgramState& programState() const { return state_; }

  protected:
    // The program's commands; false for any other command. Also what the
    // buttons of the results screens ask for.
    virtual bool handleCommand(std::uint16_t command);

  private:
    void menuBarOff();
    void menuBarOn();
    // End of questions or End survey: the End of Survey dialog when the
    // answers give results, else the warning.
    void endQuestions();
    void returnToQuestions();
    // The job-area (1023) or career-family browser, with the survey's own
    // window off the desktop meanwhile.
    void browse(std::uint16_t command);
    // Print The Results, with the End of Survey dialog off the desktop and
    // the menus off meanwhile.
    void printTheResults();
    // Runs a modal step with the menu bar off and the End of Survey dialog
    // off the desktop meanwhile (when it is on it), both put back after.
    void withEndDialogAside(const std::function<void()>& step);
    // View The Results: the results screens with the End of Survey dialog
    // off the desktop.
    void viewResults();
    // Destroys the End of Survey dialog and the survey window, whichever
    // exist, and repaints the desktop.
    void discardSurvey();
    bool surveying() const { return surveyWindow_ && !state_.endDialogShown; }
    // Clears the flags of a survey in progress.
    void clearSurveyFlags();

    ProgramState& state_;
    SurveyWindow* surveyWindow_ = nullptr;
    kvl::Dialog* endDialog_ = nullptr;
};

} // namespace survey
