#include "toolkit/core/app.h"

#include "toolkit/core/dialog.h"
#include "toolkit/core/narration.h"
#include "toolkit/gfx/gfx.h"

#include "pc/pc.h"

using namespace kvl::gfx;

namespace kvl {

// ---------------------------------------------------------------- CommandList

void CommandList::put(std::uint16_t keyCode, std::uint16_t command) {
    // Adding at the front lets a new binding for a key win over an older one, as convertHotKey
    // searches from the front.
    entries_.push_front({keyCode, command});
}

// A singly linked list can erase only the node after a given one, so `before` trails `it` by one
// step. Returning right after the erase avoids using the iterator to the removed entry. Later
// duplicates stay.
template <typename Match> bool CommandList::removeFirst(Match match) {
    for (auto before = entries_.before_begin(), it = entries_.begin(); it != entries_.end();
         before = it++) {
        if (match(*it)) {
            entries_.erase_after(before);
            return true;
        }
    }
    return false;
}

bool CommandList::removeCommand(std::uint16_t command) {
    return removeFirst([command](const Entry& e) { return e.command == command; });
}

bool CommandList::removeKey(std::uint16_t keyCode) {
    return removeFirst([keyCode](const Entry& e) { return e.keyCode == keyCode; });
}

bool CommandList::hasCommand(std::uint16_t command) const {
    for (const Entry& e : entries_)
        if (e.command == command) return true;
    return false;
}

// ---------------------------------------------------------------- Application

Application::Application() : Group({0, 0}, {screenMaxX + 1, screenMaxY + 1}, 0) {
    setName("Application");
    statusLine = nullptr;
    menuBar = nullptr;
    desktop = nullptr;
    application = this;
    state |= sf::visible | sf::selected | sf::focused | sf::exposed | sf::modal;
}

// The child views go while `application` still points here, and each global is nulled once its
// view is destroyed. The final test leaves the global alone if another Application has taken it
// over.
Application::~Application() {
    destroyView(menuBar);
    menuBar = nullptr;
    destroyView(statusLine);
    statusLine = nullptr;
    destroyView(desktop);
    desktop = nullptr;
    if (application == this) application = nullptr;
}

void Application::noticeCloseRequest() {
    // The host window's close button asks the program to quit, as its own
    // Exit command would.
    // A tracking loop leaves it for after its end; and it waits behind the
    // events that came before it, so that a press made just before it,
    // which may start a tracking loop, cannot find it already queued as
    // events that loop would eat.
    if (TrackingLoop::running() || eventQueue().count() > 0 || !pc::closeRequested()) return;
    // Cleared before queuing, so one request yields one quit rather than one on each call.
    pc::clearCloseRequest();
    // A dialog being run takes no quit: it is cancelled first, and the quit
    // reaches the loop that ran it.
    if (dynamic_cast<Dialog*>(modalView)) {
        // Queued ahead of the quit, so the modal dialog gets the cancel and ends before the quit
        // is taken.
        Event cancel;
        cancel.what = ev::command;
        cancel.command = cm::cancel;
        putEvent(cancel);
    }
    Event quit;
    quit.what = ev::command;
    quit.command = cm::quit;
    putEvent(quit);
}

void Application::idleAndWait() {
    idle();
    message(current, ev::broadcast, cm::idle, this);
    if (Narration* n = narration(); n && pc::announcing()) n->settled();
    waitForInput();
}

// The narrator's keys work everywhere, also inside menus and tracking loops;
// they do nothing while nobody listens, and then stay ordinary keys.
bool Application::takenByNarration(const Event& event) {
    Narration* n = narration();
    return event.what == ev::key && n && pc::announcing() && n->takeKey(event.keyCode);
}

// A tracking loop with a close waiting is to end: it gets an empty event at
// once, without waiting for input (even reading the pointer waits).
bool Application::closeEndsTracking(Event& event) {
    if (!TrackingLoop::running() || !closePending()) return false;
    event = Event{};
    return true;
}

void Application::getEvent(Event& event) {
    noticeCloseRequest();
    if (closeEndsTracking(event)) return;
    if (eventQueue().take(event)) {
        if (takenByNarration(event)) {
            event = pointerEvent();
            return;
        }
        if (event.what == ev::key) convertHotKey(event);
        return;
    }
    idleAndWait();
    event = pointerEvent();
}

void Application::getEventOfKind(Event& event, std::uint16_t what) {
    noticeCloseRequest();
    if (closeEndsTracking(event)) return;
    if (eventQueue().takeOfKind(event, what)) {
        if (takenByNarration(event)) {
            event = pointerEvent();
            return;
        }
        if (event.what == ev::key) convertHotKey(event);
        return;
    }
    idleAndWait();
    event = pointerEvent();
}

// A disabled command does not end the search: if the newest entry for a key is disabled, an older
// entry for the same key with an enabled command is used. With no match the key event is left as
// it was.
void Application::convertHotKey(Event& event) {
    for (const CommandList::Entry& entry : hotKeys.entries()) {
        if (entry.keyCode == event.keyCode && commandEnabled(entry.command)) {
            event.toCommand(ev::command, entry.command, nullptr);
            return;
        }
    }
}

void Application::putEvent(const Event& event) {
    kvl::putEvent(event);
}

bool Application::valid(std::uint16_t command) {
    return Group::valid(command);
}

// The group's views see the command first; one that clears the quit event keeps the application
// running.
void Application::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == ev::command && event.command == cm::quit) {
        clearEvent(event);
        endState = quitResult;
    }
}

void Application::draw() {
    drawSubViews(first, nullptr);
}

// Storing a command once at most matters because enableCommand removes one entry. The broadcast
// goes out even if the command was already disabled.
void Application::disableCommand(std::uint16_t command) {
    if (!disabledCommands.hasCommand(command)) disabledCommands.put(0, command);
    message(this, ev::broadcast, cm::commandDisabled, infoFromWord(command));
}

void Application::enableCommand(std::uint16_t command) {
    disabledCommands.removeCommand(command);
    message(this, ev::broadcast, cm::commandEnabled, infoFromWord(command));
}

bool Application::commandEnabled(std::uint16_t command) {
    return !disabledCommands.hasCommand(command);
}

void Application::idle() {
    if (statusLine) statusLine->showHelpContext(getHintContext());
}

// Contexts 1 to 5 index the table from 0, so context 3 gives kHints[2], the dragging hint. Higher
// numbers give an empty string, not null.
const char* Application::getHint(std::uint16_t context) {
    static const char* const kHints[] = {
        "Accept and continue",
        "Print this information",
        "Release the mouse to stop dragging",
        "Press Enter to Place, ESC to Cancel",
        "Cancel requested operation and continue",
    };
    if (context == 0) return titleHint();
    if (context <= 5) return kHints[context - 1];
    return "";
}

void Application::beep() {
    gfxSound(440, 3);
}

} // namespace kvl
