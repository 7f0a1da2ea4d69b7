// Events: the record every input and every command travels in, the
// program's 32-entry queue that the input hooks fill, direct messages to a
// view, the Alt-key tables and the counted mouse pointer.
#pragma once

#include "toolkit/core/geometry.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kvl {

class View;

// Event kinds (`what`), also the bits of a view's event mask.
namespace ev {
inline constexpr std::uint16_t nothing = 0x00;
inline constexpr std::uint16_t key = 0x01;
inline constexpr std::uint16_t command = 0x02;
inline constexpr std::uint16_t mouse = 0x04;
inline constexpr std::uint16_t reserved = 0x08; // in the default mask; never made
inline constexpr std::uint16_t broadcast = 0x10;
} // namespace ev

// Mouse driver condition bits and the buttons-held bits.
namespace mb {
inline constexpr std::uint16_t leftPressed = 0x02, leftReleased = 0x04;
inline constexpr std::uint16_t rightPressed = 0x08, rightReleased = 0x10;
inline constexpr std::uint16_t middlePressed = 0x20, middleReleased = 0x40;
inline constexpr std::uint16_t anyPressed = leftPressed | rightPressed | middlePressed;
inline constexpr std::uint16_t left = 0x01, right = 0x02, middle = 0x04;
} // namespace mb

// Key codes (scan code x 256 + character) and BIOS shift-state bits.
namespace kb {
inline constexpr std::uint16_t esc = 0x011B, enter = 0x1C0D, tab = 0x0F09, shiftTab = 0x0F00;
inline constexpr std::uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00;
inline constexpr std::uint16_t pgUp = 0x4900, pgDn = 0x5100, home = 0x4700, end = 0x4F00;
inline constexpr std::uint16_t ctrlLeft = 0x7300, ctrlRight = 0x7400;
inline constexpr std::uint8_t rightShift = 0x01, leftShift = 0x02, ctrl = 0x04, alt = 0x08;
inline constexpr std::uint8_t shift = rightShift | leftShift;
} // namespace kb

// Command numbers of the toolkit.
namespace cm {
inline constexpr std::uint16_t idle = 0;   // broadcast whenever the queue is empty
inline constexpr std::uint16_t quit = 1;   // ends the application's loop with 236
inline constexpr std::uint16_t cancel = 2; // Esc in a dialog
inline constexpr std::uint16_t ok = 3;     // 3, 4 and 5 end a modal dialog too
inline constexpr std::uint16_t yes = 4;
inline constexpr std::uint16_t no = 5;
inline constexpr std::uint16_t unusedEnter = 6; // broadcast: an Enter no view took
inline constexpr std::uint16_t menu = 7;
inline constexpr std::uint16_t commandDisabled = 8; // broadcasts; infoPtr holds the command
inline constexpr std::uint16_t commandEnabled = 9;
inline constexpr std::uint16_t prevWindow = 20;
inline constexpr std::uint16_t nextWindow = 21;
inline constexpr std::uint16_t close = 22;
inline constexpr std::uint16_t move = 23;
inline constexpr std::uint16_t zoom = 24;
inline constexpr std::uint16_t scrollBarChanged = 53;
inline constexpr std::uint16_t progress = 535;
} // namespace cm

struct Event {
    std::uint16_t what = ev::nothing;
    std::uint32_t ticks = 0;       // clock when queued
    std::uint16_t keyCode = 0;     // key
    std::uint8_t shift = 0;        // key: BIOS shift state
    std::uint16_t command = 0;     // command and broadcast
    void* infoPtr = nullptr;       // command and broadcast
    std::uint16_t condition = 0;   // mouse: driver condition bits
    std::uint16_t buttons = 0;     // mouse and nothing: buttons held
    std::uint16_t doubleClick = 0; // mouse: 1 for a double click
    Point where;                   // mouse and nothing: pointer, screen coordinates

    std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
    std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
    // The number an info pointer carries (commands 8 and 9 carry one).
    std::uint16_t infoWord() const {
        return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(infoPtr));
    }
    // Turns the event, whatever it was, into a command or broadcast in place.
    void toCommand(std::uint16_t kind, std::uint16_t cmd, void* info);
};

inline void* infoFromWord(std::uint16_t word) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(word));
}

// The program's event queue: 32 slots, a slot whose kind is 0 is free. The
// input hooks and the program both put into it; the program takes out.
class EventQueue {
  public:
    static constexpr int capacity = 32;
    static constexpr std::uint32_t doubleClickTicks = 5;
    static constexpr int doubleClickDistance = 3; // pixels on each axis, exclusive

    // Stamps the event with `now` and stores it; false when it was dropped
    // (queue full). Events of kind 0 are never stored: they would read as free.
    bool put(Event event, std::uint32_t now);
    // The oldest event; false (event untouched) when the queue is empty.
    bool take(Event& event);
    // The oldest event of that kind (mask), the others staying in place.
    bool takeOfKind(Event& event, std::uint16_t what);
    // A mouse-driver call as a record, with the double-click rule.
    bool putMouse(std::uint16_t condition, int buttons, int x, int y, std::uint32_t now);
    // Empties the queue and forgets the last press.
    void clear();
    int count() const { return count_; }

  private:
    std::array<Event, capacity> slots_{};
    int head_ = 0, tail_ = 0, count_ = 0;
    Event lastPress_{};
    std::uint32_t lastPressTicks_ = 0;
};

EventQueue& eventQueue();

// The queue operations as the program uses them, over the platform's clock
// and mouse driver.
void putEvent(const Event& event);
// The next event, or an event of kind 0 carrying the pointer position and
// the buttons held.
void takeEvent(Event& event);
void takeEventOfKind(Event& event, std::uint16_t what);
// An event of kind 0 with the pointer's position and buttons.
Event pointerEvent();
// Empties the queue and discards every key waiting in the BIOS buffer.
void flushEvents();

// The idle wait between events lasts until input arrives: a view that
// changes with time (a blinking caret) names, during the idle broadcast, the
// tick it must be woken by. The earliest named in a pass counts.
void wakeBy(std::uint32_t tick);
// Then the wait itself, which forgets the ticks named.
void waitForInput();

// Sends an event straight to a view's handleEvent. When the view clears it,
// the view that handled it (left in infoPtr by clearEvent); otherwise null.
View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

// 'X' for Alt+X's code 0x2D00; 0 for any other code.
char altKeyChar(std::uint16_t code);
// 0x2D00 for 'x' or 'X'; 0 for a character without an Alt code.
std::uint16_t altKeyCode(char c);

// The pointer's visibility counter: 0 hidden (at start), 1 shown. Nested
// hide / show pairs cost one driver call each way.
void showPointer();
void hidePointer();
int pointerCounter();
// The toolkit's arrow pointer, set again after every font change.
void setPointerShape();

// The mouse driver's handler, shielded against calls nested inside a call:
// a nested call is passed on only when it is the release of the press being
// handled, and anything nested deeper is dropped.
class MouseHandler {
  public:
    using Sink = std::function<void(std::uint16_t condition, int buttons, int x, int y)>;
    explicit MouseHandler(Sink sink) : sink_(std::move(sink)) {}
    void operator()(std::uint16_t condition, int buttons, int x, int y);

  private:
    Sink sink_;
    int depth_ = 0;
    std::uint16_t outerCondition_ = 0;
};

// The input hooks: the timer tick takes at most one key per tick from the
// BIOS buffer into the queue, the mouse handler queues presses and releases.
void installInput();
void removeInput();
bool inputInstalled();
bool mouseFound();

// Counts a program-level BIOS keyboard call, during which the tick hook
// leaves the keyboard alone.
class KeyboardCall {
  public:
    KeyboardCall();
    ~KeyboardCall();
    KeyboardCall(const KeyboardCall&) = delete;
    KeyboardCall& operator=(const KeyboardCall&) = delete;
};

// A loop that follows a press or a drag by fetching events itself. While
// one runs, the host window's close request is not turned into events (the
// loop would eat them): it stays pending, the loop sees it with
// closePending() and ends as Esc would end it, and the application acts on
// the request once the loop is over.
class TrackingLoop {
  public:
    TrackingLoop();
    ~TrackingLoop();
    TrackingLoop(const TrackingLoop&) = delete;
    TrackingLoop& operator=(const TrackingLoop&) = delete;
    // Whether a tracking loop is running.
    static bool running();
};
// Whether the host window asked to close and nobody has acted on it yet.
bool closePending();

} // namespace kvl
