#include "survey/survey_dialogs.h"

#include "survey/model/commands.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/radio_buttons.h"

namespace survey {

using namespace kvl;

namespace {

constexpr std::uint16_t kDialogColour = 11;

struct ButtonPlace {
    const char* title;
    std::uint16_t command;
    std::uint16_t hint;
    Point origin;
    bool isDefault = false;
};

void addButtons(Dialog& dialog, const ButtonPlace* places, int count, Point size,
                const ButtonColours& colours) {
    for (int i = 0; i < count; ++i) {
        const ButtonPlace& p = places[i];
        auto* button =
            new Button(p.origin, size, kDialogColour, p.title, p.command, colours, p.isDefault);
        button->hintContext = p.hint;
        dialog.insert(button);
    }
}

// ---------------------------------------------------------------- Survey Options

constexpr FrameColours kOptionsFrame{15, 10, 15, 1, 0};
constexpr ButtonColours kOptionsButtonColours{15, 10, 0, 1, 10, 0, 2};
const ButtonPlace kOptionsButtons[] = {
    {"~O~K", cm::ok, 1, {209, 7}, true},
    {"~C~ancel", cm::cancel, 5, {209, 46}},
    {"~H~elp", cm::yes, 1002, {209, 85}},
};

struct LengthPlace {
    const char* label;
    std::uint16_t command;
    std::uint16_t hint;
    std::int16_t questions;
    Point origin;
};
const LengthPlace kLengths[] = {
    {"~S~hort", kBcShort, 1016, 56, {10, 34}},
    {"~M~edium", kBcMedium, 1017, 112, {10, 59}},
    {"~L~ong", kBcLong, 1018, 168, {10, 84}},
};

// ---------------------------------------------------------------- End of Survey

constexpr FrameColours kEndFrame{15, 10, 1, 11, 0};
constexpr ButtonColours kEndButtonColours{15, 10, 5, 1, 5, 0, 10};
const ButtonPlace kEndButtons[] = {
    {"~V~iew The Results", kCmViewResults, 1011, {40, 14}, true},
    {"~P~rint The Results", kCmPrintResults, 1012, {40, 53}},
    {"Display ~J~ob Areas", kCmJobAreas, 1028, {40, 92}},
    {"Display ~C~areer Families", kCmCareerFamilies, 1030, {40, 131}},
    {"~R~eturn To Questions", kCmReturnToQuestions, 1013, {40, 170}},
    {"~E~xit this survey", cm::cancel, 1014, {40, 209}},
};

// Stays on the desktop while the user works elsewhere: Esc then goes to the
// application as command 2, which a modal run would have ended with.
class EndOfSurveyDialog : public Dialog {
  public:
    EndOfSurveyDialog() : Dialog({1, 1}, {289, 303}, kDialogColour, "End of Survey", kEndFrame) {}

    void handleEvent(Event& event) override {
        if (event.what == ev::key && event.keyCode == kb::esc && !(state & sf::modal)) {
            Event cancel = event;
            cancel.toCommand(ev::command, cm::cancel, this);
            putEvent(cancel);
            clearEvent(event);
            return;
        }
        Dialog::handleEvent(event);
    }
};

constexpr ToggleColours kLengthColours{1, 15, 10, 10, 15, 0, 1, 10, 11, 15};

// The "Survey Length" group. The button of the length in force starts
// checked and focused, so the dialog shows what OK keeps.
ControlGroup* makeLengthGroup(std::int16_t wanted) {
    auto* group =
        new ControlGroup({2, 1}, {200, 125}, kDialogColour, 15, 10, 5, "Survey Length", 0);
    // Inserting announces the group's checked button, which may change the
    // length in force: `wanted` is a copy taken before.
    RadioButton* inForce = nullptr;
    for (const LengthPlace& p : kLengths) {
        auto* button = new RadioButton(p.origin, {80, 20}, kDialogColour, kLengthColours, p.label,
                                       p.command, p.hint, 0);
        group->insert(button);
        if (p.questions == wanted) inForce = button;
    }
    if (inForce) {
        // As if chosen: it is checked, the others not, and the length stays.
        inForce->pressItem(false);
        inForce->select();
    } else {
        group->selectNext(true);
    }
    return group;
}

} // namespace

Dialog* makeSurveyOptionsDialog(std::int16_t length) {
    auto* dialog = new Dialog({1, 1}, {289, 175}, kDialogColour, "Survey Options", kOptionsFrame);
    dialog->options |= of::centerX | of::centerY;
    dialog->insert(makeLengthGroup(length));
    addButtons(*dialog, kOptionsButtons, 3, {65, 32}, kOptionsButtonColours);
    dialog->client->selectNext(true);
    return dialog;
}

Dialog* makeEndOfSurveyDialog() {
    auto* dialog = new EndOfSurveyDialog;
    dialog->options |= of::centerX | of::centerY;
    addButtons(*dialog, kEndButtons, 6, {200, 32}, kEndButtonColours);
    dialog->client->selectNext(true);
    return dialog;
}

} // namespace survey
