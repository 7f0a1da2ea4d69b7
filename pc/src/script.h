// The input script of the headless runs: one command per line, made into
// steps that the machine delivers one at a time. A line is one step: a
// repeated key, a typed text and a click are pressed from it one after the
// other, so a script's size in memory follows its length.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc::script {

struct Step {
    enum Kind { Key, Type, Mouse, Wait, Snap, Close } kind = Key;
    std::uint16_t code = 0;     // Key: BIOS code
    std::uint8_t modifiers = 0; // Key: shift-state bits
    // Key: times it is pressed; Type: characters; Mouse: button changes
    // (one, two for a click, four for a double click).
    unsigned count = 1;
    int x = 0, y = 0; // Mouse: position
    int buttons = 0;  // Mouse: buttons held after the step, the clicked one aside
    int clicked = 0;  // Mouse: the button a click presses and lets go
    unsigned ms = 0;  // Wait
    std::string text; // Type: the text; Snap: the file
    int line = 0;

    struct Press {
        std::uint16_t code;
        std::uint8_t modifiers;
    };
    // Key and Type: the key of the press `i` (0 to count - 1).
    Press press(unsigned i) const;
    // Mouse: the buttons held after change `i`.
    int buttonsAfter(unsigned i) const;
};

struct Error : std::runtime_error {
    Error(int lineNo, const std::string& what)
        : std::runtime_error("line " + std::to_string(lineNo) + ": " + what), line(lineNo) {}
    int line;
};

constexpr long kMaxKeyRepeat = 1000000;

// Throws Error naming the first malformed line.
std::vector<Step> parse(const std::string& text);

// Plays the steps: says which one is due when the program waits for input.
class Player {
  public:
    Player() = default;
    // An inactive player delivers nothing (a program under the real clock
    // with no script).
    Player(std::vector<Step> steps, bool active) : steps_(std::move(steps)), active_(active) {}

    bool active() const { return active_; }
    // A wait step runs: no step is due before waitUntilUs().
    bool waiting() const { return waiting_; }
    std::uint64_t waitUntilUs() const { return waitUntilUs_; }

    // The step to deliver now, or null: while a wait runs, while a key
    // delivered is still in the buffer (keyPending), and once after a mouse
    // step (see mouseDelivered). ended is set when the steps have run out.
    const Step* due(std::uint64_t nowUs, bool keyPending, bool& ended);
    // Which press or change of the step due comes now (see Step::count).
    unsigned repeat() const { return repeats_; }
    // After the machine delivered the step due: a step of several presses
    // stays due until each was delivered.
    void delivered();
    void startWait(std::uint64_t untilUs) {
        waiting_ = true;
        waitUntilUs_ = untilUs;
    }
    // A mouse step reached a driver: the next wait for input only lets the
    // program see it.
    void mouseDelivered() { mouseUnseen_ = true; }

  private:
    std::vector<Step> steps_;
    bool active_ = false;
    std::size_t next_ = 0;
    unsigned repeats_ = 0; // times the next step was delivered already (a repeated key)
    bool waiting_ = false;
    std::uint64_t waitUntilUs_ = 0;
    bool mouseUnseen_ = false;
};

} // namespace pc::script
