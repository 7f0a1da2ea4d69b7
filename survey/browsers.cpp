/*
 * Runs the modal windows that show long texts and let the user choose a job area or career family.
 * A browser fills one word list and then loops: runPickDialog answers a choice counted from 1,
 * showTextWindow shows its description, and a new dialog opens where the last one was left, until
 * the answer is 0. Windows run in the desktop's execView and are destroyed by the function that
 * ran them. An Exit command met on the way stays in the event queue, and quitPending lets the loop
 * stop for it.
 */
#include "survey/browsers.h"

#include "survey/model/commands.h"
#include "survey/reference_texts.h"
#include "toolkit/core/app.h"
#include "toolkit/core/globals.h"
#include "toolkit/gfx/gfx.h"
#include "toolkit/services/help_window.h"
#include "toolkit/services/message_box.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace kvl::gfx;

using namespace kvl;

namespace survey {

const char* const kBrowserAllocationFailure = "Memory allocation error, can't display job areas.";

namespace {

constexpr std::uint16_t kBackground = 11;

// The text window's looks.
constexpr FrameColours kTextFrame{15, 10, 0, 11, 10};
constexpr ButtonColours kTextButtons{15, 10, 0, 1, 0, 10, 2};
constexpr ScrollBarColours kTextBar{15, 10, 15, 10, 0, 15};
constexpr TextScrollerColours kTextScroller{15, 10, 5, 0, 1};
constexpr int kTextMargin = 3;

// The pick dialog's.
constexpr FrameColours kPickFrame{15, 10, 1, 11, 0};
constexpr ScrollBarColours kPickBar{15, 10, 15, 10, 0, 0};
constexpr PickListColours kPickListColours{15, 10, 1, 15, 11};
constexpr ButtonColours kPickButtons{15, 10, 5, 1, 5, 0, 10};
constexpr int kPickRows = 14;
constexpr int kNameRoom = 23; // characters the list shows without widening

// The table must end with a null pointer, which is not counted, so a table holding only the null
// gives 0.
int lineCount(const char* const* lines) {
    int n = 0;
    while (lines[n])
        ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- menu bar

bool quitPending() {
    // The commands are taken out and put back in their order, with their
    // times; nothing else in the queue moves.
    std::vector<Event> commands;
    Event e;
    // The queue is emptied of commands before any goes back. Putting one back inside this loop
    // would let takeOfKind find it again without end.
    while (eventQueue().takeOfKind(e, ev::command))
        commands.push_back(e);
    bool quit = false;
    for (const Event& c : commands) {
        quit = quit || c.command == cm::quit;
        eventQueue().put(c, c.ticks);
    }
    return quit;
}

MenuBarOff::MenuBarOff() {
    // When command 0 is already off, switched_ stays false and the destructor does nothing. A help
    // window opened from the pick dialog therefore leaves the menu bar off when it closes, and
    // only the outer object turns it on again.
    if (!application || !application->commandEnabled(0)) return;
    application->disableCommand(0);
    if (menuBar) menuBar->drawView();
    switched_ = true;
}

MenuBarOff::~MenuBarOff() {
    if (!switched_ || !application) return;
    application->enableCommand(0);
    if (menuBar) menuBar->drawView();
}

// ---------------------------------------------------------------- text window

void showTextWindow(const char* const* lines, std::string_view title) {
    if (!desktop || !lines) return;
    const int count = lineCount(lines);
    int longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, static_cast<int>(std::strlen(lines[i])));
    // The whole desktop at most.
    const int deskWidth = desktop->size.x + 1, deskHeight = desktop->size.y + 1;
    // The window gets four rows and 35 pixels beyond its text in height, and two columns and 30
    // pixels in width, before both are cut to the desktop.
    int height = gfxRowToY(count + 4) + 35;
    if (height >= deskHeight) height = deskHeight;
    const int width = std::min(gfxColToX(longest + 2) + 30, deskWidth);

    Helpwindow* window = nullptr;
    try {
        window = new Helpwindow({0, 0}, {width, height}, kBackground, title, lines, kTextFrame,
                                kTextButtons, kTextBar, kTextScroller, kTextMargin, 0);
    } catch (const std::bad_alloc&) {
        return; // as a window that could not be run
    }
    {
        // The inner block ends this object before destroyView, so a menu bar it switched off is on
        // again by the time the window is destroyed.
        MenuBarOff off;
        desktop->execView(window);
    }
    destroyView(window);
}

// ---------------------------------------------------------------- pick dialog

PickDialog::PickDialog(Point dialogOrigin, Point dialogSize, std::string_view dialogTitle)
    : Dialog(dialogOrigin, dialogSize, kBackground, dialogTitle, kPickFrame) {
    setName("PickDialog");
}

void PickDialog::handleEvent(Event& event) {
    if (event.what == ev::command && event.command == kCmHelp) {
        clearEvent(event);
        // The help window runs modally inside this handler, so the dialog handles nothing further
        // until it is closed.
        showTextWindow(helpText, kHelpTitle);
        // Closed with the program's window: this dialog goes too.
        if (quitPending()) endState = cm::cancel;
        return;
    }
    // The list's broadcast is rewritten in place and falls through to Dialog::handleEvent, which
    // then sees the same command that the OK button carries.
    if (event.what == ev::broadcast && event.command == kBcItemChosen)
        event.toCommand(ev::command, cm::ok, this);
    Dialog::handleEvent(event);
}

namespace {

// The buttons share one x and one size, so only y varies: steps of 49 with a height of 32 leave 17
// pixels between them.
struct ButtonPlace {
    const char* title;
    std::uint16_t command;
    std::uint16_t hint;
    int y;
    bool isDefault;
};
constexpr ButtonPlace kPickButtonPlaces[] = {
    {"~O~K", cm::ok, 1, 25, true},
    {"~C~ancel", cm::cancel, 5, 74, false},
    {"~H~elp", kCmHelp, kCmHelp, 123, false},
};

PickDialog* makePickDialog(BrowserPosition& position, std::string_view title, ListWordArray& items,
                           int extra) {
    // Every piece is owned here until its owner holds it, so that running
    // out of memory half-way leaves nothing behind.
    auto dialog = std::make_unique<PickDialog>(
        position.origin, Point(position.size.x + extra, position.size.y), title);
    // Made before the list, which takes a pointer to it. Adding extra to the x of the bar and the
    // buttons keeps them to the right of a widened list.
    auto bar =
        std::make_unique<ScrollBar>(Point(extra + 193, 1), Point(14, 243), kBackground, kPickBar);
    auto list = std::make_unique<PickList>(Point(2, 1), Point(extra + 190, 243), kBackground,
                                           kPickListColours, &items, kPickRows, bar.get());
    // A plain pointer kept after ownership passes to the dialog, so that runPickDialog can read
    // the selection.
    dialog->list = list.get();
    dialog->insert(list.release());
    dialog->insert(bar.release());
    for (const ButtonPlace& p : kPickButtonPlaces) {
        auto button = std::make_unique<Button>(Point(extra + 209, p.y), Point(65, 32), kBackground,
                                               p.title, p.command, kPickButtons, p.isDefault);
        button->hintContext = p.hint;
        dialog->insert(button.release());
    }
    dialog->client->selectNext(true);
    // Cleared only after the last allocation above, so a dialog that ran out of memory there
    // leaves the centring for the next try.
    if (position.centreOnce) {
        dialog->options |= of::centerX | of::centerY;
        position.centreOnce = false;
    }
    return dialog.release();
}

} // namespace

int runPickDialog(BrowserPosition& position, std::string_view title, ListWordArray& items,
                  int longest) {
    if (!desktop) return 0;
    MenuBarOff off;
    // With a longest name of 30 characters, extra is (30 - 23) * 8 = 56, and the dialog becomes
    // 289 + 56 = 345 wide.
    const int extra = longest > kNameRoom ? (longest - kNameRoom) * 8 : 0;
    PickDialog* dialog = nullptr;
    try {
        dialog = makePickDialog(position, title, items, extra);
    } catch (const std::bad_alloc&) {
        return 0; // as if cancelled
    }
    const std::uint16_t result = desktop->execView(dialog);
    // The selection and the origin are read before destroyView, since the dialog and its list must
    // not be touched after it.
    const int selected = dialog->list->selected;
    position.origin = dialog->origin;
    destroyView(dialog);
    return result == cm::ok ? 1 + selected : 0;
}

// ---------------------------------------------------------------- browsers

namespace {

// The shared N makes the compiler refuse names and descriptions of different counts, as one index
// serves both arrays.
template <std::size_t N>
bool browse(std::string_view title, const std::array<const char*, N>& names,
            const std::array<const char* const*, N>& descriptions) {
    std::unique_ptr<ListWordArray> items;
    try {
        items = std::make_unique<ListWordArray>();
    } catch (const std::bad_alloc&) {}
    int longest = 0;
    for (std::size_t i = 0; items && i < N; ++i) {
        // One failed add drops the whole list; the empty pointer also ends the loop and leads to
        // the error message below.
        if (!items->add(names[i])) items.reset();
        longest = std::max(longest, static_cast<int>(std::strlen(names[i])));
    }
    if (!items) {
        messageBox(kBrowserAllocationFailure, mf::error | mf::okButton);
        return false;
    }
    BrowserPosition position;
    while (const int k = runPickDialog(position, title, *items, longest)) {
        const char* const* description = descriptions[static_cast<std::size_t>(k - 1)];
        // The description's first line serves as the window's title and is also shown as part of
        // the text.
        showTextWindow(description, description[0]);
        if (quitPending()) break;
    }
    return true;
}

} // namespace

bool browseJobAreas() {
    return browse("Choose a job area", jobAreaNames, jobAreaDescriptions);
}

bool browseCareerFamilies() {
    return browse("Choose a career family", careerFamilyNames, careerFamilyDescriptions);
}

} // namespace survey
