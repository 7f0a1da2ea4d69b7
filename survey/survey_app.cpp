/*
 * Runs the survey program from one event handler: it builds the bars and the desktop, turns menu
 * commands, keys and button commands into calls, and takes a survey from its start to its results.
 * Events go through handleEvent to the toolkit's application first, and the commands left over go
 * to handleCommand, which the results screens also call directly. The survey window and the End of
 * Survey dialog are held by pointer and move on and off the desktop, so their owner may be null
 * while they exist. Those pointers and the flags in the program state together decide what a
 * command may do, and have to change together.
 */
#include "survey/survey_app.h"

#include "survey/about_art.h"
#include "survey/about_texts.h"
#include "survey/browsers.h"
#include "survey/entry.h"
#include "survey/model/question_bank.h"
#include "survey/model/scoring.h"
#include "survey/print_results.h"
#include "survey/reference_texts.h"
#include "survey/results.h"
#include "survey/survey_dialogs.h"
#include "survey/warranty_text.h"
#include "toolkit/controls/critical_error.h"
#include "toolkit/controls/menu_bar.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/services/about_box.h"
#include "toolkit/services/message_box.h"

#include "pc/pc.h"

#include <cstdio>
#include <new>
#include <string>

namespace survey {

using namespace kvl;

// The header's extern declarations give these const pointers external linkage; without that
// include they would be local to this file.
const char* const kAbandonQuestion = "Abandon this survey?";
const char* const kNotEnoughAnswers =
    "You did not answer enough questions for results to be given.";
const char* const kAllocationFailure = "Memory allocation error, can't load survey.";
const char* const kBankUnusable = "Can't load survey: QUINTAV.DAT is missing or damaged.";

namespace {

// The box names the file; where it was sought goes to stderr, for whoever
// installed the program.
void reportBankPlaces(const std::string& programDirectory) {
    std::string places;
    // The separator goes in front of each place but the first, so the list has no trailing comma.
    for (const std::string& place : questionBankPlaces(programDirectory))
        places += (places.empty() ? "" : ", ") + place;
    std::fprintf(stderr, "QUINTAV: no usable %s in %s\n", kQuestionBankFile, places.c_str());
}

// The status line's title: the product and the maker's notice.
const char* const kTitleLine =
    "Quintavera  (C) the Quintavera project - free software under the GNU GPL";

// The position in the table is the context minus 1000, so an entry can't be removed or moved
// without shifting the hints after it. New hints go at the end.
const char* const kHints[] = {
    "Accesses program information & credits.",                           // 1000
    "Accesses program warranty information.",                            // 1001
    "Accesses online help.",                                             // 1002
    "Starts a 'New' Quintavera Survey.",                                 // 1003
    "",                                                                  // 1004
    "",                                                                  // 1005
    "Exits Quintavera",                                                  // 1006
    "Survey-related commands (New, Quit)",                               // 1007
    "Help-related commands (About, Online Help)",                        // 1008
    "Continues with program",                                            // 1009
    "Ends the survey and lets you view or print the results.",           // 1010
    "Show the results of your job survey (on the screen).",              // 1011
    "Print the results of your job survey (on the printer).",            // 1012
    "Go back to the questions to see and modify your answers.",          // 1013
    "Close this survey and return to main command mode.",                // 1014
    "",                                                                  // 1015
    "Select this for a short survey (56 questions)",                     // 1016
    "Select this for a medium survey (112 questions)",                   // 1017
    "Select this for a long survey (168 questions)",                     // 1018
    "Select this if you LIKE this activity STRONGLY.",                   // 1019
    "Select this if you LIKE this activity MODERATELY.",                 // 1020
    "Select this if you're unsure or have no opinion on this activity.", // 1021
    "Select this if you DISLIKE this activity MODERATELY.",              // 1022
    "Select this if you DISLIKE this activity STRONGLY.",                // 1023
    "Sets Survey Options",                                               // 1024
    "Turns sound on or off",                                             // 1025
    "Go ahead to the next question.",                                    // 1026
    "Go back to the previous question.",                                 // 1027
    "View the various job areas.",                                       // 1028
    "Go back to the first question.",                                    // 1029
    "View the various career families.",                                 // 1030
};
constexpr std::uint16_t kFirstHint = 1000;
// Follows the table's size: 31 entries make 1000 + 31 - 1 = 1030 the last context.
constexpr std::uint16_t kLastHint = kFirstHint + sizeof kHints / sizeof kHints[0] - 1;

// The menu tree, menu by menu: a menu entry of the bar, then its items.
struct MenuEntry {
    // The kind has no default, so each row must name it; a separator row names nothing else and
    // takes the defaults below.
    enum Kind { menu, item, checkItem, separator } kind;
    const char* text = nullptr;
    const char* param = nullptr;
    std::uint16_t command = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t hint = 0;
};
// Order matters: a row belongs to the menu row before it, and the first row must be a menu, since
// buildMenuTree has no bar to attach to until then.
const MenuEntry kMenuTree[] = {
    {MenuEntry::menu, "~S~urvey", nullptr, 0, 0x1F00, 1007},
    {MenuEntry::item, "~N~ew", "Alt-N", kCmNew, 0x3100, 1003},
    {MenuEntry::item, "~E~nd survey", "Alt-E", kCmEndSurvey, 0x1200, 1010},
    {MenuEntry::item, "~Q~uit survey", "Alt-Q", kCmQuitSurvey, 0x1000, 1014},
    {MenuEntry::separator},
    {MenuEntry::item, "E~x~it", "Alt-X", cm::quit, 0x2D00, 1006},
    {MenuEntry::menu, "~O~ptions", nullptr, 0, 0x1800, 1024},
    // The first character holds the check mark.
    {MenuEntry::checkItem, "  ~S~ound", nullptr, kCmSound, 0, 1025},
    {MenuEntry::separator},
    {MenuEntry::item, "~J~ob areas", "Alt-J", kCmJobAreas, 0x2400, 1028},
    {MenuEntry::item, "~C~areer families", "Alt-C", kCmCareerFamilies, 0x2E00, 1030},
    {MenuEntry::menu, "~H~elp", nullptr, 0, 0x2300, 1008},
    {MenuEntry::item, "~A~bout", "F9", kCmAbout, 0x4300, 1000},
    {MenuEntry::separator},
    {MenuEntry::item, "~H~elp", "F1", kCmHelp, 0x3B00, 1002},
};

// Walks the table once. The first menu row becomes the bar itself and later ones are appended to
// it, with appendItem's result kept as the bar. Other rows are passed on with the bar alone, so
// their place depends on the order of the calls.
MenuItem* buildMenuTree(bool soundEnabled) {
    MenuItem* bar = nullptr;
    for (const MenuEntry& e : kMenuTree) {
        switch (e.kind) {
        case MenuEntry::menu: {
            auto* entry = new SubMenu(e.text, e.keyCode, e.hint);
            bar = bar ? appendItem(bar, entry) : entry;
            break;
        }
        case MenuEntry::item:
            appendToSubMenu(bar, new MenuItem(e.text, e.command, e.keyCode, e.hint, e.param));
            break;
        case MenuEntry::checkItem: {
            auto* check = new MenuCheckItem(e.text, e.command, e.keyCode, e.hint, e.param);
            // The mark must start equal to the stored setting, because from then on the item and
            // the kCmSound handler each toggle their own copy.
            check->setChecked(soundEnabled);
            appendToSubMenu(bar, check);
            break;
        }
        case MenuEntry::separator:
            appendToSubMenu(bar, newSeparator());
            break;
        }
    }
    return bar;
}

// Extra hot keys: Alt-X exits, F10 opens the menu bar, F6 moves the active
// window.
constexpr std::uint16_t kAltX = 0x2D00, kF10 = 0x4400, kF6 = 0x4000;
constexpr std::uint16_t kBackspace = 0x0E08;

constexpr int kBarHeight = 30;
constexpr StatusLineColours kStatusLineColours{15, 10, 5, 1};
constexpr MenuColours kMenuColours{15, 10, 0, 1, 10, 13, 15};
constexpr std::uint16_t kBarBackground = 11;
constexpr std::uint16_t kDesktopColour = 5;

constexpr FrameColours kSurveyFrameColours{15, 10, 15, 1, 0};

// Takes a view off its owner, destroys it and forgets it.
template <typename T> void closeView(T*& view) {
    // Takes the pointer by reference so that the caller's own member becomes null, which makes a
    // second call harmless. The view leaves its owner before it is destroyed, so that the owner
    // isn't left holding a dead view; a view that is off the desktop skips that step.
    if (!view) return;
    if (view->owner) view->owner->remove(view);
    destroyView(view);
    view = nullptr;
}

} // namespace

const char* surveyHint(std::uint16_t context) {
    // Both ends are checked before the subtraction, which for 999 would index before the table;
    // 1000 gives entry 0 and 1030 entry 30.
    if (context < kFirstHint || context > kLastHint) return nullptr;
    return kHints[context - kFirstHint];
}

// ---------------------------------------------------------------- application

SurveyApp::SurveyApp(ProgramState& programState) : state_(programState) {
    setName("Quintavera");
    // From now on disk and printer failures are asked in the toolkit's dialog.
    criticalErrorHandler().install();
    hotKeys.put(kAltX, cm::quit);
    hotKeys.put(kF10, cm::menu);
    hotKeys.put(kF6, cm::move);
    for (std::uint16_t command : {kCmSound, kCmEndSurvey, kCmQuitSurvey})
        disableCommand(command);
    // The state outlives the application, so flags left over from earlier use must not suggest a
    // survey that this object doesn't have.
    clearSurveyFlags();

    const int width = screenMaxX + 1, height = screenMaxY + 1;
    statusLine = new StatusLine({0, height - kBarHeight}, {width, kBarHeight}, kBarBackground,
                                kStatusLineColours);
    insert(statusLine);
    menuBar = new MenuBar({0, 0}, {width, kBarHeight}, buildMenuTree(state_.soundEnabled),
                          kBarBackground, kMenuColours);
    insert(menuBar);
    desktop = new Desktop({0, kBarHeight}, {width, height - 2 * kBarHeight}, kDesktopColour);
    insert(desktop);
}

// Either view may be off the desktop at this moment, with no owner to destroy it, so both are
// closed here explicitly.
SurveyApp::~SurveyApp() {
    closeView(endDialog_);
    closeView(surveyWindow_);
    clearSurveyFlags();
}

// Touches only the two flags of a running survey; the chosen length and the sound setting stay for
// the next one.
void SurveyApp::clearSurveyFlags() {
    state_.surveyInProgress = false;
    state_.endDialogShown = false;
}

const char* SurveyApp::titleHint() {
    return kTitleLine;
}

const char* SurveyApp::getHint(std::uint16_t context) {
    if (const char* hint = surveyHint(context)) return hint;
    return Application::getHint(context);
}

SurveyState SurveyApp::surveyState() const {
    // The window is tested first, so a set endDialogShown flag alone doesn't count as an ended
    // survey.
    if (!surveyWindow_) return SurveyState::idle;
    return state_.endDialogShown ? SurveyState::ended : SurveyState::surveying;
}

void SurveyApp::menuBarOff() {
    // Command 0 acts as the switch for the whole bar. Nothing here counts nested calls, so a step
    // that may run with the bar already off must not end with a plain menuBarOn; browse uses a
    // guard object instead.
    disableCommand(0);
    if (menuBar) menuBar->drawView();
}

void SurveyApp::menuBarOn() {
    enableCommand(0);
    if (menuBar) menuBar->drawView();
}

void SurveyApp::handleEvent(Event& event) {
    // Quit has to be caught before the base class sees it. On No the event is cleared and goes no
    // further; on Yes the survey has been discarded and the command carries on to the toolkit.
    if (event.what == ev::command && event.command == cm::quit && !confirmAbandon()) {
        clearEvent(event);
        return;
    }
    // Up and Down move between the controls, as Shift-Tab and Tab do.
    if (event.what == ev::key) {
        // The key is rewritten before the base class passes the event on, so that the controls
        // receive Tab or Shift-Tab. Left and Right keep their codes for the survey below.
        if (event.keyCode == kb::up)
            event.keyCode = kb::shiftTab;
        else if (event.keyCode == kb::down)
            event.keyCode = kb::tab;
    }
    Application::handleEvent(event);

    // Looks at the event type afresh, since the views may have consumed the event during the call
    // above.
    switch (event.what) {
    case ev::command:
        // An unknown command is left in the event, unlike a leftover key, which is cleared at the
        // end.
        if (handleCommand(event.command)) clearEvent(event);
        return;
    case ev::key:
        if (surveying()) {
            if (event.keyCode == kBackspace || event.keyCode == kb::left)
                surveyWindow_->previous();
            else if (event.keyCode == kb::right)
                surveyWindow_->next();
        }
        break;
    case ev::broadcast:
        if (event.command >= kBcShort && event.command <= kBcLong) {
            // Counts in steps of 56 questions: kBcShort gives 56 * 1 = 56, the next command 112
            // and the one after it 168. The length is stored while the options dialog is still
            // open, and the survey window is built afterwards.
            state_.surveyLength = static_cast<std::int16_t>(56 * (event.command - kBcShort + 1));
            return;
        }
        break;
    default:
        break;
    }
    clearEvent(event);
}

// Returns true for a program command even when the present state gives it nothing to do, so true
// means recognised, not carried out.
bool SurveyApp::handleCommand(std::uint16_t command) {
    switch (command) {
    case cm::cancel:
    case kCmQuitSurvey:
        // After a Yes, confirmAbandon has already discarded the survey; this call then finds null
        // pointers and just clears the flags again.
        if (confirmAbandon()) discardSurvey();
        return true;
    case kCmNew:
        if (confirmAbandon()) {
            discardSurvey();
            startSurvey();
        }
        return true;
    case kCmEndOfQuestions:
    case kCmEndSurvey:
        endQuestions();
        return true;
    case kCmSound:
        // The check item has toggled its mark already.
        state_.soundEnabled = !state_.soundEnabled;
        return true;
    case kCmPrevious:
        // While the End of Survey dialog is shown the window still exists but is off the desktop,
        // so surveying() is asked rather than the pointer alone.
        if (surveying()) surveyWindow_->previous();
        return true;
    case kCmNext:
        if (surveying()) surveyWindow_->next();
        return true;
    case kCmBeginning:
        if (surveying()) surveyWindow_->beginning();
        return true;
    case kCmReturnToQuestions:
        returnToQuestions();
        return true;
    case kCmViewResults:
        viewResults();
        return true;
    case kCmAbout:
        menuBarOff();
        showAboutBox();
        menuBarOn();
        return true;
    case kCmPrintResults:
        printTheResults();
        return true;
    case kCmWarranty:
        showTextWindow(warrantyText, "Warranty Information");
        return true;
    case kCmHelp:
        showTextWindow(helpText, kHelpTitle);
        return true;
    case kCmJobAreas:
    case kCmCareerFamilies:
        browse(command);
        return true;
    default:
        // Answers are numbered from 1: kCmFirstAnswer becomes 1 and the command after it 2.
        if (command >= kCmFirstAnswer && command <= kCmLastAnswer) {
            if (surveying())
                surveyWindow_->answer(static_cast<std::int16_t>(command - kCmFirstAnswer + 1));
            return true;
        }
        return false;
    }
}

bool SurveyApp::confirmAbandon() {
    if (!state_.surveyInProgress) return true;
    menuBarOff();
    // Only an explicit Yes abandons the survey; any other way out of the box counts as No.
    const bool yes = kvl::messageBox(kAbandonQuestion,
                                     mf::confirmation | mf::yesButton | mf::noButton) == cm::yes;
    if (yes) discardSurvey();
    menuBarOn();
    return yes;
}

void SurveyApp::discardSurvey() {
    // Must be worked out before the views are closed, since closeView sets the pointers to null
    // and the need to repaint could no longer be told.
    const bool shown = endDialog_ || (surveyWindow_ && surveyWindow_->owner);
    closeView(endDialog_);
    closeView(surveyWindow_);
    if (shown && desktop) desktop->drawView();
    clearSurveyFlags();
}

// The members and the in-progress flag are set only once the window has proved valid, so a failed
// start leaves the program without a survey. Each way out turns the menu bar on again.
void SurveyApp::startSurvey() {
    menuBarOff();
    if (!chooseSurveyLength()) {
        menuBarOn();
        return;
    }
    SurveyWindow* window = nullptr;
    try {
        window = new SurveyWindow({10, 10}, {600, 380}, 11, kSurveyFrameColours, state_);
    } catch (const std::bad_alloc&) {
        window = nullptr;
    }
    if (window && window->valid(0)) {
        desktop->insert(window);
        surveyWindow_ = window;
        state_.surveyInProgress = true;
    } else {
        // The window has to be asked before it is destroyed. A null window means that memory ran
        // out, and so takes the allocation text.
        const bool bankUnusable = window && !window->bankUsable();
        const char* text = bankUnusable ? kBankUnusable : kAllocationFailure;
        destroyView(window);
        if (bankUnusable) reportBankPlaces(state_.programDirectory);
        kvl::messageBox(text, mf::error | mf::okButton);
    }
    menuBarOn();
}

bool SurveyApp::chooseSurveyLength() {
    Dialog* dialog = makeSurveyOptionsDialog(state_.surveyLength);
    std::uint16_t result;
    // Help shows the help text, then the dialog again.
    while ((result = desktop->execView(dialog)) == cm::yes) {
        showTextWindow(helpText, kHelpTitle);
        // A quit asked for inside the help window must not bring the dialog back. The result is
        // still cm::yes then, so the method returns false and no survey starts.
        if (quitPending()) break;
    }
    destroyView(dialog);
    return result == cm::ok;
}

// Returns at once, and the dialog's buttons arrive later as ordinary commands. The flag makes
// surveying() false, which stops answers and arrow keys from reaching the hidden window. Expects
// no such dialog to exist yet, as the pointer is overwritten.
void SurveyApp::showEndOfSurvey() {
    endDialog_ = makeEndOfSurveyDialog();
    desktop->insert(endDialog_);
    state_.endDialogShown = true;
}

void SurveyApp::showAboutBox() {
    AboutBox* box = nullptr;
    try {
        // No ownership notice of our own: the box makes it from the build's
        // year and the maker's name.
        box = new AboutBox(kProductName, survey::programmerCredit, survey::artistCredit,
                           survey::makerPages, survey::warrantyText, kProductVersion,
                           kProductRevision, survey::aboutPicture, survey::aboutLogo, nullptr);
    } catch (const std::bad_alloc&) {
        // Without memory for the box the request is dropped silently; the caller still turns the
        // menu bar on again.
        return;
    }
    desktop->execView(box);
    destroyView(box);
}

void SurveyApp::endQuestions() {
    if (!surveyWindow_) return;
    if (resultsAvailable(state_.tables)) {
        for (std::uint16_t command : {kCmEndSurvey, kCmBeginning, kCmPrevious, kCmNext})
            disableCommand(command);
        // The window is taken off but not destroyed: printing, the results screens and the return
        // to the questions all still need it.
        if (surveyWindow_->owner) surveyWindow_->owner->remove(surveyWindow_);
        desktop->drawView();
        showEndOfSurvey();
        return;
    }
    menuBarOff();
    const std::uint16_t result =
        kvl::messageBox(kNotEnoughAnswers, mf::warning | mf::okButton | mf::cancelButton);
    menuBarOn();
    // OK gives the survey up, while any other result leaves it on the desktop to be continued.
    if (result == cm::ok) discardSurvey();
}

void SurveyApp::browse(std::uint16_t command) {
    // Off while the browser runs; on again only if it was on (the results
    // screens open browsers with it off).
    MenuBarOff off;
    // The End of Survey dialog, or else the survey window, makes room for the
    // browser and comes back afterwards.
    View* aside = endDialog_ ? static_cast<View*>(endDialog_) : surveyWindow_;
    // When the call comes from the results screens, withEndDialogAside has already taken the
    // dialog off. The owner test then fails and nothing is put back here, which leaves that to the
    // outer method.
    if (aside && aside->owner == desktop) {
        desktop->remove(aside);
        desktop->drawView();
    } else {
        aside = nullptr;
    }
    if (command == kCmJobAreas)
        browseJobAreas();
    else
        browseCareerFamilies();
    if (aside) desktop->insert(aside);
}

void SurveyApp::withEndDialogAside(const std::function<void()>& step) {
    menuBarOff();
    // Remembered before the step, so that a dialog that was off the desktop isn't put on it
    // afterwards.
    const bool dialogShown = endDialog_ && endDialog_->owner;
    if (dialogShown) {
        endDialog_->owner->remove(endDialog_);
        desktop->drawView();
    }
    step();
    // Inserts through the member, so the step must not destroy the End of Survey dialog.
    if (dialogShown) desktop->insert(endDialog_);
    menuBarOn();
}

void SurveyApp::printTheResults() {
    if (!surveyWindow_) return;
    withEndDialogAside([this] { printResults(*surveyWindow_, state_.tables); });
}

void SurveyApp::returnToQuestions() {
    if (endDialog_) {
        closeView(endDialog_);
        desktop->drawView();
    }
    // Makes surveying() true again, so that answers and arrow keys reach the window once more.
    state_.endDialogShown = false;
    enableCommand(kCmEndSurvey);
    if (!surveyWindow_) return;
    // At position 1 there is nothing to go back to, so Previous and Beginning stay disabled; from
    // position 2 on both are enabled.
    if (surveyWindow_->currentPosition() > 1) {
        enableCommand(kCmPrevious);
        enableCommand(kCmBeginning);
    }
    enableCommand(kCmNext);
    // Inserted only when it has no owner, so a window already on the desktop isn't added twice.
    if (!surveyWindow_->owner) desktop->insert(surveyWindow_);
}

void SurveyApp::viewResults() {
    if (!surveyWindow_) return;
    withEndDialogAside([this] {
        // The screens' buttons go straight to handleCommand rather than through the event queue,
        // so a help window or browser opens and closes while the results screen is still running.
        showResults(*surveyWindow_, [this](std::uint16_t command) { handleCommand(command); });
    });
}

} // namespace survey
