/*
 * Collects keyboard and mouse input into one event queue and hands it to the program. The tick
 * hook polls for keys and the mouse handler adds mouse events; takeEvent and its variant remove
 * them, or report the pointer when nothing suits. Queue, pointer counter, wake request and nesting
 * counters live in the session, so the hooks and the program work on the same state. installInput
 * must run before the hooks deliver anything, and removeInput detaches them.
 */
#include "toolkit/core/event.h"

#include "pc/pc.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/screen_mode.h"
#include "toolkit/core/session.h"
#include "toolkit/core/view.h"

#include <cctype>
#include <cstdlib>

namespace kvl {

void Event::toCommand(std::uint16_t kind, std::uint16_t cmd, void* info) {
    // Resetting the event drops its old key or mouse data, so the time stamp is carried across by
    // hand.
    const std::uint32_t stamp = ticks;
    *this = Event{};
    what = kind;
    ticks = stamp;
    command = cmd;
    infoPtr = info;
}

// ---------------------------------------------------------------- queue

bool EventQueue::put(Event event, std::uint32_t now) {
    if (event.what == ev::nothing || count_ >= capacity) return false;
    event.ticks = now;
    // takeOfKind can free a slot in the middle, so the slot at head_ may be in use while another
    // is free; hence the search.
    for (int i = 0; i < capacity; ++i) {
        const int slot = (head_ + i) % capacity;
        if (slots_[slot].what == ev::nothing) {
            slots_[slot] = event;
            head_ = (slot + 1) % capacity;
            ++count_;
            return true;
        }
    }
    // No slot was free although the count said so; the count is corrected.
    count_ = capacity;
    return false;
}

bool EventQueue::take(Event& event) {
    if (count_ == 0) return false;
    // Slots already emptied by takeOfKind are skipped on the way from tail_.
    for (int i = 0; i < capacity; ++i) {
        const int slot = (tail_ + i) % capacity;
        if (slots_[slot].what != ev::nothing) {
            event = slots_[slot];
            slots_[slot] = Event{};
            tail_ = (slot + 1) % capacity;
            --count_;
            return true;
        }
    }
    count_ = 0; // nothing was stored after all
    return false;
}

bool EventQueue::takeOfKind(Event& event, std::uint16_t what) {
    if (count_ == 0) return false;
    for (int i = 0; i < capacity; ++i) {
        const int slot = (tail_ + i) % capacity;
        // what is a bit mask and may name several kinds. tail_ stays put, because events of other
        // kinds may still wait there.
        if (slots_[slot].what & what) {
            event = slots_[slot];
            slots_[slot] = Event{};
            --count_;
            return true;
        }
    }
    return false;
}

bool EventQueue::putMouse(std::uint16_t condition, int buttons, int x, int y, std::uint32_t now) {
    Event e;
    e.what = ev::mouse;
    e.condition = condition;
    e.buttons = static_cast<std::uint16_t>(buttons);
    e.where = {x, y};
    if (e.buttons != 0) {
        const bool press = (condition & mb::anyPressed) != 0;
        // A double click needs the same buttons, a distance below the limit on both axes, and a
        // short enough gap. The unsigned subtraction stays right when the tick counter wraps.
        if (press && e.buttons == lastPress_.buttons &&
            std::abs(e.where.x - lastPress_.where.x) < doubleClickDistance &&
            std::abs(e.where.y - lastPress_.where.y) < doubleClickDistance &&
            now - lastPressTicks_ <= doubleClickTicks)
            e.doubleClick = 1;
        // Updated for events with a button down, moves included, so a third quick press can pair
        // with the second.
        lastPress_ = e;
        lastPressTicks_ = now;
    }
    return put(e, now);
}

void EventQueue::clear() {
    slots_.fill(Event{});
    head_ = tail_ = count_ = 0;
    // The next press is then not compared with one from before the clearing.
    lastPress_ = Event{};
    lastPressTicks_ = 0;
}

EventQueue& eventQueue() {
    return session().queue;
}

// ---------------------------------------------------------------- program side

namespace {

void tickHook() {
    Session& s = session();
    // A key is left waiting while a KeyboardCall is alive, or when the hook is entered again
    // during its own calls.
    if (s.keyboardCalls > 0 || s.tickActive) return;
    s.tickActive = true;
    if (pc::keyWaiting()) {
        Event e;
        e.what = ev::key;
        e.keyCode = pc::readKey();
        e.shift = pc::shiftState();
        s.queue.put(e, pc::ticks());
    }
    s.tickActive = false;
}

MouseHandler& mouseHandler() {
    // Static because the handler's nesting depth has to last from one call to the next.
    static MouseHandler handler([](std::uint16_t condition, int buttons, int x, int y) {
        eventQueue().putMouse(condition, buttons, x, y, pc::ticks());
    });
    return handler;
}

// The index is the scan code minus kFirstLetterScan; the zeros fill codes that have no letter.
constexpr char kLetterKeys[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
constexpr std::uint8_t kFirstLetterScan = 0x10;
constexpr char kDigitKeys[] = "1234567890-=";
constexpr std::uint8_t kFirstDigitScan = 0x78;

// The arrow, hot spot (2, 2); bit 15 is the leftmost pixel.
constexpr std::uint16_t kScreenMask[16] = {0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF,
                                           0x807F, 0x803F, 0x801F, 0x800F, 0x80FF, 0x887F,
                                           0x987F, 0xFC3F, 0xFC3F, 0xFE3F};
constexpr std::uint16_t kCursorMask[16] = {0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
                                           0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300,
                                           0x0300, 0x0180, 0x0180, 0x0000};

} // namespace

KeyboardCall::KeyboardCall() {
    // A count, not a flag, so that nested calls keep the tick hook off until the outermost one
    // ends.
    ++session().keyboardCalls;
}
KeyboardCall::~KeyboardCall() {
    --session().keyboardCalls;
}

TrackingLoop::TrackingLoop() {
    ++session().trackingLoops;
}
TrackingLoop::~TrackingLoop() {
    --session().trackingLoops;
}
bool TrackingLoop::running() {
    return session().trackingLoops > 0;
}

bool closePending() {
    // The order matters: the close request is read only if there is a machine.
    return pc::haveMachine() && pc::closeRequested();
}

void putEvent(const Event& event) {
    const std::uint32_t now = pc::ticks(); // before touching the queue: the clock may run the hooks
    eventQueue().put(event, now);
}

Event pointerEvent() {
    Event e;
    // The event's kind stays ev::nothing; it just carries position and buttons, and without a
    // mouse these keep their defaults.
    if (session().mouseFound) {
        const pc::MouseState m = pc::mouseState();
        e.where = {m.x, m.y};
        e.buttons = static_cast<std::uint16_t>(m.buttons);
    }
    return e;
}

void takeEvent(Event& event) {
    if (!eventQueue().take(event)) event = pointerEvent();
}

void takeEventOfKind(Event& event, std::uint16_t what) {
    if (!eventQueue().takeOfKind(event, what)) event = pointerEvent();
}

void wakeBy(std::uint32_t tick) {
    Session& s = session();
    // Keeps the earliest tick asked for. The signed difference works across a wrap: with wakeTick
    // 0xFFFFFFF0, a request for 0x10 differs by +32 and so counts as later.
    if (!s.wakeAsked || static_cast<std::int32_t>(tick - s.wakeTick) < 0) s.wakeTick = tick;
    s.wakeAsked = true;
}

void waitForInput() {
    Session& s = session();
    const bool asked = s.wakeAsked;
    // A request serves one wait. It is cleared before idling, so one made meanwhile holds for the
    // next wait.
    s.wakeAsked = false;
    // A tracking loop reads the clock itself, a tick at a time.
    if (TrackingLoop::running())
        pc::idle();
    else if (asked)
        pc::idleUntilTick(s.wakeTick);
    else
        pc::idleUntilInput();
}

void flushEvents() {
    eventQueue().clear();
    // Keeps the tick hook from moving a key into the emptied queue while the keys are flushed.
    KeyboardCall call;
    pc::flushKeys();
}

View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    Event e;
    e.what = what;
    e.command = command;
    e.infoPtr = infoPtr;
    e.ticks = pc::ticks();
    receiver->handleEvent(e);
    // A receiver that handles the event sets it to ev::nothing, and infoPtr as it then stands is
    // the answer. It must point to a View or be null.
    if (e.what == ev::nothing) return static_cast<View*>(e.infoPtr);
    return nullptr;
}

char altKeyChar(std::uint16_t code) {
    if (code & 0xFF) return 0;
    const int scan = code >> 8;
    // Code 0x1E00 has scan 0x1E, so index 14, which is 'A'. The - 1 leaves out the string's
    // closing zero.
    if (scan >= kFirstLetterScan && scan < kFirstLetterScan + int(sizeof kLetterKeys) - 1)
        return kLetterKeys[scan - kFirstLetterScan];
    if (scan >= kFirstDigitScan && scan < kFirstDigitScan + int(sizeof kDigitKeys) - 1)
        return kDigitKeys[scan - kFirstDigitScan];
    return 0;
}

std::uint16_t altKeyCode(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Without this test a zero would match the gaps in kLetterKeys.
    if (c == 0) return 0;
    for (int i = 0; i < int(sizeof kLetterKeys) - 1; ++i)
        if (kLetterKeys[i] == c) return static_cast<std::uint16_t>((kFirstLetterScan + i) << 8);
    for (int i = 0; i < int(sizeof kDigitKeys) - 1; ++i)
        if (kDigitKeys[i] == c) return static_cast<std::uint16_t>((kFirstDigitScan + i) << 8);
    return 0;
}

void showPointer() {
    // The pointer appears when the counter goes from 0 to 1 and vanishes when it returns to 0.
    // Hiding twice from 1 gives -1, so two shows are needed to bring it back.
    if (session().pointerCounter == 0) pc::mouseShow();
    ++session().pointerCounter;
}

void hidePointer() {
    if (--session().pointerCounter == 0) pc::mouseHide();
    writeEnableSetReset();
}

int pointerCounter() {
    return session().pointerCounter;
}

void setPointerShape() {
    pc::mouseSetGraphicsCursor(2, 2, kScreenMask, kCursorMask);
}

void MouseHandler::operator()(std::uint16_t condition, int buttons, int x, int y) {
    // Restores the depth on leaving the block, even if the sink throws.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    };
    if (depth_ == 0) {
        Level level(depth_);
        outerCondition_ = condition;
        sink_(condition, buttons, x, y);
    } else if (depth_ == 1) {
        Level level(depth_);
        // A call that interrupts another is passed on only if it releases a button whose press the
        // outer call is delivering; otherwise the program could see that button as held down. A
        // nested move or new press is dropped.
        const bool releasesOuter =
            ((outerCondition_ & mb::leftPressed) && (condition & mb::leftReleased)) ||
            ((outerCondition_ & mb::middlePressed) && (condition & mb::middleReleased)) ||
            ((outerCondition_ & mb::rightPressed) && (condition & mb::rightReleased));
        if (releasesOuter) sink_(condition, buttons, x, y);
    }
    // deeper calls are dropped
}

void installInput() {
    Session& s = session();
    if (s.inputInstalled) return;
    // Old input is discarded before the hooks go in, so the program starts with an empty queue.
    flushEvents();
    pc::setTickHook(tickHook);
    int buttons = 0;
    // A mouse the user turned off counts as none (setVideoMode resets it).
    s.mouseFound = pc::mouseReset(&buttons) && !mouseOff;
    if (s.mouseFound) {
        pc::mouseSetHandler(0x7E, [](std::uint16_t condition, int b, int x, int y) {
            mouseHandler()(condition, b, x, y);
        });
        setPointerShape();
    }
    s.inputInstalled = true;
}

void removeInput() {
    Session& s = session();
    if (!s.inputInstalled) return;
    if (s.mouseFound) pc::mouseReset();
    pc::setTickHook({});
    s.inputInstalled = false;
}

bool inputInstalled() {
    return session().inputInstalled;
}
bool mouseFound() {
    return session().mouseFound;
}

} // namespace kvl
