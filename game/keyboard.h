// The game's keyboard: key codes, Esc ending the program, the busy and demo
// states, and the timed wait.
#pragma once

#include "game/rules.h"

#include <cstdint>

namespace game {

// A key with a character gives that character; one without gives 256 + its
// scan code.
constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeyEsc = 27, kKeySpace = 32;
constexpr int kKeyF10 = 256 + 0x44, kKeyUp = 256 + 0x48, kKeyLeft = 256 + 0x4B,
              kKeyRight = 256 + 0x4D, kKeyDown = 256 + 0x50;
// A listener's keys: say the last again, read the whole menu.
constexpr int kKeyF11 = 256 + 0x85, kKeyF12 = 256 + 0x86;
int keyCode(std::uint16_t bios);

// A pause during which typed keys still arrive (they wait in the buffer):
// the demonstration's pauses, after which a real key ends it.
void pauseWithInput(unsigned ms);

// Where the demonstration game's keys come from.
class DemoKeySource {
  public:
    virtual ~DemoKeySource() = default;
    virtual int nextKey(InputState state) = 0;
};

class Keyboard {
  public:
    // One key from the BIOS, waiting for it. Esc, or closing the window,
    // ends the program; Esc is never returned.
    int readKey();
    // True while the demo plays and the game is not busy; else whether a
    // real key waits. Polled again with nothing new it waits for input or
    // the next tick.
    bool keyWaiting();
    // Whether a real key waits, without waiting.
    bool realKeyPending();
    // The next key: from the demo while it plays (a real key then ends the
    // demo with F10), else a waiting real key, else 0.
    int getKey();
    // Drops waiting real keys (not while the demo plays).
    void flushKeys();
    // Waits n seconds or until a key, which is taken and dropped.
    void waitSeconds(int seconds);
    // Whether keyWaiting() says yes before the timer elapses; the time
    // between is slept, not polled.
    bool keyBefore(const TickTimer& timer);

    void beginBusy() { ++busy_; }
    void endBusy() {
        if (busy_ > 0) --busy_;
    }
    bool busy() const { return busy_ > 0; }
    void setState(InputState state) { state_ = state; }
    InputState state() const { return state_; }
    // The state as a number: 0, 2 or 8, plus 1 while busy.
    int stateCode() const { return static_cast<int>(state_) + (busy() ? 1 : 0); }

    void startDemo(DemoKeySource* source) {
        demo_ = true;
        demoSource_ = source;
    }
    void endDemo() { demo_ = false; }
    bool demo() const { return demo_; }

  private:
    static void checkClose();

    InputState state_ = InputState::Idle;
    int busy_ = 0;
    bool demo_ = false;
    DemoKeySource* demoSource_ = nullptr;
};

} // namespace game
