/*
 * Answers critical errors with an action, either a standing one or the one the user picks.
 * onCriticalError fetches the extended error, criticalErrorMessage turns it into a line of text,
 * and showMessage runs the dialog and maps the closing command to an action. The dialog, its label
 * and the three buttons are built once and reused; the buttons are inserted just for the length of
 * a run, chosen by the mode and button numbers that the set functions store. A failed allocation
 * leaves the handler unbuilt, and showMessage then answers fail.
 */
#include "toolkit/controls/critical_error.h"

#include "toolkit/core/globals.h"
#include "toolkit/gfx/gfx.h"

#include <cstdio>
#include <new>

using namespace kvl::gfx;

namespace kvl {

namespace {

// Every format starts with the centring byte; %2X is the code, %c the drive.
const char* const kMessages[] = {
    "\3Unknow Error (%2Xh)",
    "\3Network Error (%2Xh)",
    "\3Memory Error (%2Xh)",
    "\3Disk Error (%2Xh) - Drive %c",
    "\3Printer Error (%2Xh)",
    "\3File not found (%2Xh) - Drive %c",
    "\3Path not found (%2Xh) - Drive %c",
    "\3Too many open files (%2Xh)",
    "\3Access denied (%2Xh) - Drive %c",
    "\3Invalid handle (%2Xh)",
    "\3Invalid drive (%2Xh) - Drive %c",
    "\3Can't remove current directory (%2Xh) - Drive %c",
    "\3Not same device (%2Xh) - Drive %c",
    "\3No more files (%2Xh) - Drive %c",
    "\3Disk write-protected (%2Xh) - Drive %c",
    "\3Unknown unit (%2Xh) - Drive %c",
    "\3Drive not ready (%2Xh) - Drive %c",
    "\3Seek error (%2Xh) - Drive %c",
    "\3Unknown media (non-DOS disk) (%2Xh) - Drive %c",
    "\3Sector not found (%2Xh) - Drive %c",
    "\3Write fault (%2Xh) - Drive %c",
    "\3Read fault (%2Xh) - Drive %c",
    "\3General failure (%2Xh) - Drive %c",
    "\3Sharing violation (%2Xh) - Drive %c",
    "\3Lock violation (%2Xh) - Drive %c",
    "\3Disk change invalid (%2Xh) - Drive %c",
    "\3Printer not responding (%2Xh)",
    "\3Printer out of paper (%2Xh)",
    "\3Printer write fault (%2Xh)",
};
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];

// Titles and commands are indexed by button number, 0 OK, 1 Cancel, 2 Retry, so both arrays must
// keep the same order. Retry closes the dialog with cm::yes.
constexpr const char* kTitles[3] = {"~O~K", "~C~ancel", "~R~etry"};
constexpr std::uint16_t kCommands[3] = {cm::ok, cm::cancel, cm::yes};
constexpr ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 5};
constexpr FrameColours kDialogColours{15, 10, 15, 1, 0};
constexpr std::uint16_t kBackground = 11;
constexpr int kButtonY = 70;

bool validButton(std::int16_t b) {
    return b >= 0 && b <= 2;
}
bool validAction(std::int16_t a) {
    return a >= ca::ignore && a <= ca::fail;
}

} // namespace

// Maps runs of codes to runs of kMessages by a fixed shift, so inserting a message in the table
// means changing the shifts after it. Block device code 21 gives 21 - 5 = 16, "Drive not ready";
// the same code at locus 4 gives 26, "Printer not responding". Codes outside the runs fall back to
// the general message of their locus.
int criticalErrorMessageIndex(int locus, int code) {
    switch (locus) {
    case 2: // block device
        if (code >= 2 && code <= 6) return code + 3;
        if (code >= 15 && code <= 21) return code - 5;
        if (code >= 25 && code <= 27) return code - 8;
        if (code >= 29 && code <= 34) return code - 9;
        return 3;
    case 3:
        return 1;
    case 4: // serial or character device
        if (code == 21) return 26;
        if (code == 28) return 27;
        if (code == 29) return 28;
        return 4;
    case 5:
        return 2;
    default:
        return 0;
    }
}

std::string criticalErrorMessage(const pc::ExtendedError& error, std::uint16_t device) {
    // The highest index handed out is 28, for a printer write fault; the table must reach that
    // far.
    static_assert(kMessageCount == 29);
    const char* format = kMessages[criticalErrorMessageIndex(error.locus, error.code)];
    char code[8];
    // The mask limits the code to four digits, which fit the buffer with their terminator. Code 21
    // becomes "15" and code 5 becomes " 5".
    std::snprintf(code, sizeof code, "%2X", static_cast<unsigned>(error.code) & 0xFFFFu);
    // The table's two conversions, filled in place.
    std::string text;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '2' && p[2] == 'X') {
            text += code;
            // Together with the loop's own step this passes the three characters of the
            // conversion.
            p += 2;
        } else if (p[0] == '%' && p[1] == 'c') {
            // A device word with the low byte 2 gives drive C.
            text += static_cast<char>('A' + (device & 0xFF));
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

// ---------------------------------------------------------------- handler

CriticalErrorHandler::CriticalErrorHandler() {
    dialog = new (std::nothrow) Dialog({1, 1}, {400, 150}, kBackground, "Error", kDialogColours);
    // Without a dialog built() is false, and both install and showMessage check that first.
    if (!dialog) return;
    // The desktop centres it when it is inserted for a run; the mouse can
    // neither close, zoom, move nor resize it.
    dialog->options |= of::centerX | of::centerY;
    dialog->windowFlags = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new (std::nothrow) Button({1, kButtonY}, {65, 32}, kBackground, kTitles[i],
                                               kCommands[i], kButtonColours, false, 0);
        if (!buttons[i]) {
            // Buttons made so far are freed along with the dialog, so the handler is either
            // complete or empty.
            destroyParts();
            return;
        }
    }
    messageLabel = new (std::nothrow)
        BevelledTextView({1, 16}, {384, 32}, 0, 1, 15, 10, std::string(37, ' '), 2, 2, 0);
    if (!messageLabel) {
        destroyParts();
        return;
    }
    messageLabel->options |= of::centerX;
    // From here on the dialog owns the label; the buttons stay the handler's own, since they are
    // not inserted yet.
    dialog->insert(messageLabel);
}

CriticalErrorHandler::~CriticalErrorHandler() {
    destroyParts();
}

void CriticalErrorHandler::destroyParts() {
    // The buttons go before the dialog, because taking one out needs its owner still alive.
    // Clearing the pointers makes built() false afterwards.
    for (Button*& b : buttons) {
        // Never left in the dialog, but the dialog must not destroy one twice.
        if (b && b->owner) b->owner->remove(b);
        destroyView(b);
        b = nullptr;
    }
    destroyView(dialog); // with the label
    dialog = nullptr;
    messageLabel = nullptr;
}

void CriticalErrorHandler::install() {
    if (!built() || !pc::haveMachine()) return;
    // The callback holds a bare this, so the handler has to outlive its registration.
    pc::setCriticalErrorHandler([this](std::uint16_t error, std::uint16_t device) {
        return onCriticalError(error, device);
    });
}

int CriticalErrorHandler::setNoButtons(std::int16_t action) {
    if (!validAction(action)) return 1;
    // With no dialog to show, actionA becomes the standing answer; the button numbers keep their
    // former values.
    actionA = action;
    mode = 0;
    return 0;
}

int CriticalErrorHandler::setOneButton(std::int16_t button, std::int16_t action) {
    if (!validButton(button) || !validAction(action)) return 1;
    buttonA = button;
    actionA = action;
    mode = 1;
    return 0;
}

int CriticalErrorHandler::setTwoButtons(std::int16_t a, std::int16_t actA, std::int16_t b,
                                        std::int16_t actB) {
    // The same number may be given for both buttons; showMessage then inserts that button once.
    if (!validButton(a) || !validAction(actA) || !validButton(b) || !validAction(actB)) return 1;
    buttonA = a;
    actionA = actA;
    buttonB = b;
    actionB = actB;
    mode = 2;
    return 0;
}

void CriticalErrorHandler::getButtons(std::int16_t& m, std::int16_t& a, std::int16_t& actA,
                                      std::int16_t& b, std::int16_t& actB) const {
    m = mode;
    a = buttonA;
    actA = actionA;
    b = buttonB;
    actB = actionB;
}

std::int16_t CriticalErrorHandler::showMessage(std::string_view text) {
    // Nothing to show it on: before the application has built its desktop,
    // after it is gone, or a failure inside the dialog's own run.
    if (!built() || !desktop || dialog->owner) return ca::fail;

    // A hidden pointer is shown for the run and hidden again at the end, so the caller finds it as
    // it was.
    const bool pointerWasHidden = pointerCounter() == 0;
    if (pointerWasHidden) showPointer();
    messageLabel->setText(text);

    Button* a = buttons[static_cast<std::size_t>(buttonA)];
    Button* b = buttons[static_cast<std::size_t>(buttonB)];
    const bool withA = mode >= 1;
    // One view cannot be inserted twice, so a second button equal to the first is left out.
    const bool withB = mode == 2 && b != a;
    if (mode == 1) {
        a->options |= of::centerX;
        dialog->insert(a);
    } else if (mode == 2) {
        constexpr std::uint16_t centring = of::centerX | of::centerY;
        // The buttons are reused, and an earlier one-button run may have left centerX set, which
        // would compete with the places given below. In the 400-pixel dialog the 65-pixel buttons
        // land at x = 133 - 32 = 101 and 266 - 32 = 234.
        a->options &= static_cast<std::uint16_t>(~centring);
        b->options &= static_cast<std::uint16_t>(~centring);
        dialog->insert(a);
        a->moveTo(dialog->size.x / 3 - a->size.x / 2, kButtonY);
        if (withB) {
            dialog->insert(b);
            b->moveTo(2 * dialog->size.x / 3 - b->size.x / 2, kButtonY);
        }
    }

    // An error can strike while a view is being composed on page 1. The dialog has to run on page
    // 0, and the interrupted drawing needs its own page back.
    const int page = gfxGetPage();
    gfxSetPage(0);
    const std::uint16_t result = desktop->execView(dialog);
    gfxSetPage(page);

    // Out of the dialog again, so that the next run can insert a different set.
    if (withB) dialog->remove(b);
    if (withA) dialog->remove(a);

    std::int16_t action;
    // Tested before the configured actions: a Cancel button answers fail even when it was stored
    // with another action.
    if (result == cm::cancel)
        action = ca::fail;
    else if (withA && result == a->command)
        action = actionA;
    else if (withB && result == b->command)
        action = actionB;
    else
        action = static_cast<std::int16_t>(result);
    if (pointerWasHidden) hidePointer();
    return action;
}

pc::CriticalAction CriticalErrorHandler::onCriticalError(std::uint16_t, std::uint16_t device) {
    // The error word passed in is not used; the extended error supplies both the locus and the
    // code that choose the message.
    const pc::ExtendedError error = pc::extendedError();
    std::int16_t action = actionA;
    if (mode != 0) action = showMessage(criticalErrorMessage(error, device));
    // A result that is no action (a dialog ended some other way) fails the call.
    if (!validAction(action)) action = ca::fail;
    return static_cast<pc::CriticalAction>(action);
}

CriticalErrorHandler& criticalErrorHandler() {
    static CriticalErrorHandler handler;
    return handler;
}

} // namespace kvl
