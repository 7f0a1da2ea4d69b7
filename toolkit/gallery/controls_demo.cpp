/*
 * Lays out a window with a scroller and its bar on the left and an editor, a radio group, a Show
 * button and an answer line on the right. The radio group's broadcasts set boxKind; the Show
 * command then uses it to pick a row of the box table, runs that message box and writes the result
 * into the answer line. Commands, hint contexts and table rows are tied together by plain offsets,
 * so they have to keep the same order. Opening the window needs a desktop and repaints the window
 * that was current before.
 */
#include "toolkit/gallery/controls_demo.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/radio_buttons.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/core/app.h"
#include "toolkit/core/globals.h"
#include "toolkit/services/bevel.h"
#include "toolkit/services/message_box.h"

#include <cstdio>
#include <iterator>

namespace gallery {

using namespace kvl;

namespace {

constexpr FrameColours kFrame{15, 10, 15, 1, 0};
constexpr ButtonColours kButton{15, 10, 0, 1, 10, 0, 2};
constexpr ScrollBarColours kBar{15, 10, 15, 10, 0, 0};
constexpr TextScrollerColours kScroller{15, 10, 0, 0, 0};
constexpr ToggleColours kRadio{1, 15, 10, 10, 15, 0, 1, 10, 11, 15};
constexpr std::uint16_t kBackground = 11;

// The long text: one string a line, a leading 3 centres it.
const char* const kText[] = {
    "\x03The gallery's long text",
    "",
    "This text is longer than its view.",
    "The bar on its right moves it: click",
    "an arrow for one line; hold it, and",
    "after a short pause the text keeps",
    "going. A click in the trough above",
    "or below the thumb moves a page;",
    "hold it, and the pages keep turning",
    "until the text gets there. Drag the",
    "thumb to jump.",
    "",
    "Without the mouse: while the Show",
    "button has the focus, the arrow",
    "keys, PgUp, PgDn, Home and End reach",
    "the bar, since no other view of the",
    "window uses them then.",
    "",
    "\x03How a line scrolls",
    "",
    "A scroll by one line copies the rows",
    "that stay in view from one place of",
    "the screen to the other, and draws",
    "only the line that comes into view.",
    "A jump draws every row. Each line is",
    "composed on the hidden page first",
    "and then copied to the shown one, so",
    "nothing flickers.",
    "",
    "\x03The editor",
    "",
    "The editor on the right wraps its",
    "text at spaces, breaks lines at",
    "returns (Enter) and cuts words too",
    "long for a line. Insert switches",
    "between inserting and overwriting;",
    "the cursor's shape tells which.",
    "Ctrl+Y deletes a line, Ctrl+Left and",
    "Ctrl+Right move by words. An edit",
    "that would need more lines than the",
    "editor has is taken back.",
    "",
    "\x03The message boxes",
    "",
    "Choose a kind of box in the radio",
    "group and press Show. A box takes",
    "its colours from the status line.",
    "Its buttons answer 4 Yes, 5 No, 3 Ok",
    "or 2 Cancel; Esc answers 2, and so",
    "does a box that could not be built.",
    "",
    "In the group, Up and Down move the",
    "focus, Space chooses the focused",
    "button, and Alt with a marked letter",
    "chooses from anywhere in the window.",
    "",
    "\x03The end of the text",
    nullptr,
};

struct BoxKind {
    const char* label;
    std::uint16_t options;
    const char* text;
};
// The row number is the offset from cmBoxKind and from kHintKinds, and the value of boxKind. A new
// row also needs a hint text at the same place in kHints, and the limit of 5 raised both in the
// constructor's loop and in handleEvent.
constexpr BoxKind kBoxes[] = {
    {"~E~rror, Ok", mf::error | mf::okButton,
     "The picture file could not be read. The survey goes on without it."},
    {"W~a~rning, Ok, Cancel", mf::warning | mf::okButton | mf::cancelButton,
     "Not every question has an answer yet. Show the results anyway?"},
    {"Confirmation, ~Y~es, No", mf::confirmation | mf::yesButton | mf::noButton,
     "Abandon this survey?"},
    {"~I~nformation, all four",
     mf::information | mf::yesButton | mf::noButton | mf::okButton | mf::cancelButton,
     "A box with all four buttons.\rEach answers its own command."},
    {"Own ~t~itle, no buttons", mf::ownTitle,
     "A box without buttons: only Esc ends it, with the answer 2."},
};

// Hint contexts after hintControls: the editor, the scroll bar, the Show
// button, then one for each kind of box.
constexpr std::uint16_t kHintEditor = hintControls + 1, kHintShow = hintControls + 2,
                        kHintKinds = hintControls + 3;

// Covers the four answers a box's buttons can give; any other command shows as a question mark
// beside its number.
const char* answerName(std::uint16_t command) {
    switch (command) {
    case cm::yes:
        return "Yes";
    case cm::no:
        return "No";
    case cm::ok:
        return "Ok";
    case cm::cancel:
        return "Cancel";
    default:
        return "?";
    }
}

} // namespace

// The eight texts serve contexts 150 to 157 by their offset: 155 is entry 5, the question with Yes
// and No, which belongs to row 2 of kBoxes because the kinds start at 153. Contexts 149 and 158
// both give null.
const char* controlsHintText(std::uint16_t context) {
    static const char* const kHints[] = {
        "Opens the window of scrolling text, an editor and message boxes",
        "Type to edit; Insert switches to overwriting, Ctrl+Y deletes a line",
        "Shows a message box of the kind chosen above",
        "An error box with one Ok button",
        "A warning with Ok and Cancel",
        "A question with Yes and No",
        "Information with all four buttons",
        "A box with a title of its own and no buttons: Esc ends it",
    };
    if (context < hintControls || context >= hintControls + std::size(kHints)) return nullptr;
    return kHints[context - hintControls];
}

ControlsWindow::ControlsWindow(Point windowOrigin)
    : Window(windowOrigin, {600, 350}, kBackground, "Scrolling, editing, choosing", kFrame) {
    windowFlags = wf::close | wf::move;

    // Left: the long text and its bar, which also takes the keys no other
    // view of the window used.
    auto* bar = new ScrollBar({306, 4}, {14, 262}, kBackground, kBar);
    bar->eventMask |= ev::key;
    bar->options |= of::postProcess;
    // The scroller is given the bar here, before the bar has an owner; the bar itself goes into
    // the window last, at the end of this constructor.
    insert(new TextScroller({4, 4}, {300, 262}, kBackground, kScroller, kText, nullptr, bar, 3, 0));
    // A \x escape takes in every hex digit that follows it, so the letter right after \x03, here
    // and in kText, must not be a digit or A to F: "Scroll" works, while "Drag" would need the
    // literal split in two.
    insert(new BevelledTextView({4, 272}, {316, 28}, 0, kBackground, 15, 10,
                                "\x03Scroll with the bar or the keys", 2, 2, 0));
    insert(new BevelPanel({326, 4}, {4, 296}, 15, 10, 1, 1));

    // Right: an editor, the group of box kinds and the Show button.
    auto* editor =
        new BevelledEditor({336, 4}, {244, 100}, 15, {{0, 1, 0, 5}, 15, 10}, 6, 200, 2, 1, 0, 9);
    editor->hintContext = kHintEditor;
    editor->setText("Type here. This editor wraps its text at spaces; a word that is "
                    "\x01too long\x01 for a line is cut.");
    insert(editor);
    auto* group =
        new ControlGroup({336, 110}, {244, 146}, kBackground, 15, 10, 5, "Message box", 0);
    // Each button sits 23 rows below the one before. The last, k = 4, starts at row 118 and is 20
    // high, which fits the group's 146; it sends command 214 and has hint context 157.
    for (int k = 0; k < 5; ++k)
        group->insert(new RadioButton({8, 26 + 23 * k}, {228, 20}, kBackground, kRadio,
                                      kBoxes[k].label, static_cast<std::uint16_t>(cmBoxKind + k),
                                      static_cast<std::uint16_t>(kHintKinds + k), 0));
    // boxKind starts at 0, so it agrees with the checked button before any broadcast has come.
    group->selectNext(true); // round to the first, which is the checked one
    radioGroup = group;
    insert(group);
    auto* show = new Button({336, 266}, {80, 32}, kBackground, "~S~how", cmShowBox, kButton);
    show->hintContext = kHintShow;
    insert(show);
    answer = new TextView({424, 272}, {156, 20}, 0, kBackground, "Answer: none", 0);
    insert(answer);
    insert(bar);
    client->selectNext(true); // the editor first
}

void ControlsWindow::handleEvent(Event& event) {
    // A close command may destroy this window inside the call. The event is cleared by then, so
    // both tests below fail on event.what before any member is read.
    Window::handleEvent(event);
    if (event.what == ev::broadcast && event.infoPtr == radioGroup && event.command >= cmBoxKind &&
        event.command < cmBoxKind + 5) {
        // Command 212 gives kind 2, the confirmation. The sender was checked as well, since a
        // command number alone does not say which group sent it. The broadcast is left uncleared.
        boxKind = event.command - cmBoxKind;
    } else if (event.what == ev::command && event.command == cmShowBox) {
        // The command is used up before the box runs, not after it: messageBox returns only with
        // the answer.
        clearEvent(event);
        const BoxKind& kind = kBoxes[boxKind];
        lastAnswer = messageBox(kind.text, kind.options, "Your own title");
        // The longest text, a five-digit answer with a name in brackets, takes less than 25
        // characters.
        char text[40];
        std::snprintf(text, sizeof text, "Answer: %u (%s)", static_cast<unsigned>(lastAnswer),
                      answerName(lastAnswer));
        answer->setText(text);
        answer->drawView();
    }
}

ControlsWindow* openControlsWindow() {
    if (!desktop) return nullptr;
    auto* w = new ControlsWindow({20, 10});
    // Has to be read before the insertion, which makes the new window the current one.
    View* previous = desktop->current;
    desktop->insert(w);
    // The window it replaces turns inactive; repainting it covers the new
    // window, which is painted again over it.
    if (previous) {
        previous->drawView();
        w->drawView();
    }
    return w;
}

} // namespace gallery
