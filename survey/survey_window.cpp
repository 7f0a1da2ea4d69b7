/*
 * Puts the survey on the screen and ties the user's actions to the survey model. The constructor
 * makes the model, builds the parts, and only then starts the survey, because the model's
 * announcements are drawn in those parts. An action sounds a click, hands the model a choice where
 * there is one, and asks it to move; the model reports back through the nested listener, which
 * updates the texts, label colours and focus. Which answer is marked is kept nowhere but in the
 * label's colour. The tables and the sound setting live in the shared program state.
 */
#include "survey/survey_window.h"

#include "survey/entry.h"
#include "survey/model/scoring.h"
#include "survey/survey_app.h"
#include "toolkit/core/app.h"
#include "toolkit/services/narrator.h"

#include "pc/pc.h"

#include <cstdio>
#include <new>

namespace survey {

using namespace kvl;

namespace {

constexpr ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 2};
constexpr std::uint16_t kButtonBackground = 11;
constexpr std::uint16_t kNavigationBackground = 13;

// Text fields: white on the field colour for the question and the counter,
// blue on grey for the answer labels; all in a sunken 2-pixel bevel.
constexpr BevelledEditorColours kFieldColours{{15, 1, 13, 6}, 15, 10};
constexpr BevelledEditorColours kLabelColours{{5, 1, 13, 6}, 15, 10};
constexpr int kMaxTextLength = 300;
constexpr int kBevelWidth = 2;
constexpr char kMarkerChar = 1;
constexpr int kBlinkTicks = 9;

// The layout, in client coordinates.
struct FieldPlace {
    Point origin, size;
    std::uint16_t colour;
    int maxLines;
};
constexpr FieldPlace kQuestionPlace{{5, 5}, {352, 108}, 12, 7};
constexpr FieldPlace kCounterPlace{{370, 5}, {200, 20}, 5, 7};
// Rows are 44 pixels apart, so label 4 starts at 119 + 176 = 295. Its button starts 7 pixels
// lower, at 302, which centres the 26-pixel button on the 40-pixel label; a change to either
// height needs a new offset.
constexpr FieldPlace labelPlace(int i) {
    return {{53, 119 + 44 * i}, {304, 40}, kLabelColour, 2};
}
constexpr Point answerButtonOrigin(int i) {
    return {5, 126 + 44 * i};
}
constexpr Point kAnswerButtonSize{32, 26};

struct NavigationPlace {
    const char* title;
    std::uint16_t command;
    std::uint16_t hint;
    Point origin;
};
constexpr Point kNavigationSize{140, 60};
// 0x11 0xC4 and 0xC4 0x10 draw as a left and a right arrow in the PC font.
const NavigationPlace kBeginningPlace{"~B~eginning", kCmBeginning, 1029, {400, 75}};
// The space after each arrow also ends the hex escape, which would otherwise take in any hex
// digits that follow it.
const NavigationPlace kPreviousPlace{"\x11\xC4 Previous", kCmPrevious, 1027, {400, 145}};
const NavigationPlace kNextPlace{"\xC4\x10 Next", kCmNext, 1026, {400, 215}};

// Returns null when memory runs out, which build() turns into its own failure; the same holds for
// makeButton.
BevelledEditor* makeField(const FieldPlace& place, const BevelledEditorColours& colours) {
    auto* field = new (std::nothrow)
        BevelledEditor(place.origin, place.size, place.colour, colours, place.maxLines,
                       kMaxTextLength, kBevelWidth, kMarkerChar, 0, kBlinkTicks);
    // Shown, never edited: the fields take no focus.
    if (field) field->options = 0;
    return field;
}

Button* makeButton(Point origin, Point size, std::uint16_t background, const char* title,
                   std::uint16_t command, std::uint16_t hint) {
    auto* button =
        new (std::nothrow) Button(origin, size, background, title, command, kButtonColours);
    if (button) button->hintContext = hint;
    return button;
}

Button* makeNavigation(const NavigationPlace& place) {
    return makeButton(place.origin, kNavigationSize, kNavigationBackground, place.title,
                      place.command, place.hint);
}

// Holds the program for the 60 ms of the tone, so the caller's next step waits for it. With sound
// off it returns at once, without the pause.
void click(bool enabled, unsigned hz) {
    if (!enabled) return;
    pc::speakerOn(hz);
    pc::delayMs(60);
    pc::speakerOff();
}

} // namespace

std::uint32_t clockSeed() {
    const pc::DateTime t = pc::now();
    return timeSeed(pc::dayNumber(t.year, t.month, t.day), pc::ticks());
}

void beepForward(bool enabled) {
    click(enabled, 60);
}

void beepBack(bool enabled) {
    click(enabled, 40);
}

// ---------------------------------------------------------------- window

SurveyWindow::SurveyWindow(Point windowOrigin, Point windowSize, std::uint16_t colour,
                           const FrameColours& frameColours, ProgramState& programState)
    : Window(windowOrigin, windowSize, colour, kProductName, frameColours), state_(programState) {
    setName("SurveyWindow");
    windowFlags = wf::move;
    // F6 moves the window; its size is fixed.
    dragMode = dm::move;
    // listener_ is declared before model_, so it already exists here and is destroyed after the
    // model. Keep the members in that order.
    model_ = std::make_unique<SurveyModel>(
        listener_,
        std::make_unique<QuestionBank>(questionBankDirectory(state_.programDirectory),
                                       kQuestionBankFile),
        state_.tables);
    // Both early returns leave complete_ false, so valid(0) rejects the window; no survey is
    // started and the three commands are not enabled.
    if (!model_->usable()) return;
    if (!build()) return;
    focusAnswer(0);
    model_->start(state_.surveyLength, clockSeed());
    for (std::uint16_t command : {kCmSound, kCmEndSurvey, kCmQuitSurvey})
        enableCommand(command);
}

// Makes and inserts the parts one by one and stops at the first that cannot be made. Only the last
// step sets complete_, so a partly built window never counts as whole.
bool SurveyWindow::build() {
    questionText = makeField(kQuestionPlace, kFieldColours);
    if (!questionText) return false;
    insert(questionText);
    counterText = makeField(kCounterPlace, kFieldColours);
    if (!counterText) return false;
    insert(counterText);
    for (int i = 0; i < kAnswerChoices; ++i) {
        char digit[8];
        std::snprintf(digit, sizeof digit, "~%d~", i + 1);
        // A reference to the array's element, so the assignment below fills the member that
        // focusAnswer later reads.
        Button*& button = answerButtons[static_cast<std::size_t>(i)];
        button = makeButton(answerButtonOrigin(i), kAnswerButtonSize, kButtonBackground, digit,
                            static_cast<std::uint16_t>(kCmFirstAnswer + i),
                            static_cast<std::uint16_t>(1019 + i));
        if (!button) return false;
        insert(button);
        BevelledEditor*& label = answerLabels[static_cast<std::size_t>(i)];
        label = makeField(labelPlace(i), kLabelColours);
        if (!label) return false;
        insert(label);
        // The qualifier is needed: inside the class, plain answerLabels means the array of label
        // controls, not the texts.
        label->setText(survey::answerLabels[static_cast<std::size_t>(i)]);
    }
    Button* beginningButton = makeNavigation(kBeginningPlace);
    if (!beginningButton) return false;
    insert(beginningButton);
    previousButton = makeNavigation(kPreviousPlace);
    if (!previousButton) return false;
    insert(previousButton);
    nextButton = makeNavigation(kNextPlace);
    if (!nextButton) return false;
    insert(nextButton);
    complete_ = true;
    return true;
}

SurveyWindow::~SurveyWindow() {
    // Off the desktop first, so that the broadcasts below do not reach a
    // window whose parts are gone.
    if (owner) owner->remove(this);
    // The model goes while the rest of the window's members still exist, and before the state says
    // that no survey is in progress.
    model_.reset();
    state_.surveyInProgress = false;
    if (application)
        for (std::uint16_t command : {kCmSound, kCmEndSurvey, kCmQuitSurvey})
            application->disableCommand(command);
}

// The extra test applies to command 0 alone; for any other command Window's verdict stands.
bool SurveyWindow::valid(std::uint16_t command) {
    if (!Window::valid(command)) return false;
    return command != 0 || (bankUsable() && complete_);
}

// Without the qualifier the call would find this method instead of the free function. With no
// model, length() passes 0.
void SurveyWindow::computeRegions() {
    survey::computeRegions(state_.tables, length());
}

void SurveyWindow::goTo(std::int16_t delta) {
    if (model_) model_->goTo(delta);
}

void SurveyWindow::recordAnswer(std::int16_t choice) {
    if (model_) model_->recordAnswer(choice);
}

// The choice must be recorded before the move, while its question is still the current one. The
// range test guards the lookup of the label text, where choice 1 is index 0.
void SurveyWindow::answer(std::int16_t choice) {
    beepForward(state_.soundEnabled);
    if (Narrator* n = narrator(); n && pc::announcing() && choice >= 1 && choice <= kAnswerChoices)
        n->note(std::string(survey::answerLabels[static_cast<std::size_t>(choice - 1)]) +
                ", recorded");
    recordAnswer(choice);
    goTo(1);
}

// Passes 0, which is no answer's number: the buttons give 1 to 5, and markOnly(0) leaves no label
// marked.
void SurveyWindow::next() {
    beepForward(state_.soundEnabled);
    recordAnswer(0);
    goTo(1);
}

void SurveyWindow::previous() {
    beepBack(state_.soundEnabled);
    goTo(-1);
}

void SurveyWindow::beginning() {
    beepBack(state_.soundEnabled);
    // Back by the whole length: to position 1 from anywhere.
    goTo(static_cast<std::int16_t>(-length()));
}

// Compares each label's colour with the one it should have and redraws only those that differ. If
// 2 is marked and 4 is wanted, labels 2 and 4 are redrawn and the result is true; a second call
// with 4 changes nothing and returns false. With 0 the result is false even when a mark was
// removed.
bool SurveyWindow::markOnly(std::int16_t choice) {
    bool marked = false;
    for (int i = 0; i < kAnswerChoices; ++i) {
        BevelledEditor* label = answerLabels[static_cast<std::size_t>(i)];
        // Labels are null when build() stopped early or never ran.
        if (!label) continue;
        const bool wanted = i + 1 == choice;
        const bool isMarked = label->color == kMarkedLabelColour;
        if (wanted == isMarked) continue;
        label->color = wanted ? kMarkedLabelColour : kLabelColour;
        label->drawView();
        marked = marked || wanted;
    }
    return marked;
}

// A choice outside 1 to 5 falls back to the middle answer: 0 becomes 3 and so index 2, while 5
// gives index 4.
void SurveyWindow::focusAnswer(std::int16_t choice) {
    const int index = (choice >= 1 && choice <= kAnswerChoices ? choice : kMiddleAnswer) - 1;
    if (Button* button = answerButtons[static_cast<std::size_t>(index)]) button->select();
}

// ---------------------------------------------------------------- listener

void SurveyWindow::Listener::showRecordedAnswer(std::int16_t choice) {
    // Giving the same answer again, or 0, marks nothing new, so the move follows without the
    // pause.
    if (!window_.markOnly(choice)) return;
    // The choice just made stays in sight for a moment before the question
    // changes.
    window_.focusAnswer(choice);
    pc::delayMs(50);
}

void SurveyWindow::Listener::showPosition(std::int16_t position, std::int16_t length,
                                          const Question& question, std::int16_t choice) {
    // Two 16-bit numbers take at most 6 characters each, so the text needs no more than 30 bytes
    // with its end.
    char counter[40];
    std::snprintf(counter, sizeof counter, "    Question %i of %i", position, length);
    if (window_.counterText) {
        window_.counterText->setText(counter);
        window_.counterText->drawView();
    }
    if (window_.questionText) {
        window_.questionText->setText(question.text());
        window_.questionText->drawView();
    }
    // An answer given earlier is marked again when the user comes back to its question. The result
    // is ignored, since a change of question needs no pause.
    window_.markOnly(choice);
    window_.focusAnswer(choice);
    // A new question: its focused answer is read again, even where the
    // focus stayed.
    if (Narrator* n = narrator()) n->refocus();
}

void SurveyWindow::Listener::enableCommand(std::uint16_t command) {
    window_.enableCommand(command);
}

void SurveyWindow::Listener::disableCommand(std::uint16_t command) {
    window_.disableCommand(command);
}

void SurveyWindow::Listener::sendCommand(std::uint16_t command) {
    // The application may close the survey while handling it: nothing of the
    // window is touched afterwards.
    message(application, ev::command, command, &window_);
}

} // namespace survey
