// The BIOS keyboard: its buffer of 15 keys, the keys typed in a window that
// wait to enter it, and the shift state.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <array>
#include <cstdint>

namespace pc {

class Keyboard {
  public:
    // The BIOS buffer.
    bool push(std::uint16_t code); // false when full
    std::uint16_t pop();           // 0 when empty
    std::uint16_t peek() const { return count_ > 0 ? buffer_[head_] : 0; }
    bool empty() const { return count_ == 0; }
    // The buffer and the keys typed ahead, as the program knows them.
    void flush();

    // Keys typed in the window wait here and enter the BIOS buffer when it
    // is empty and the program itself asks for input or waits for it (keys
    // that arrived together, together), not when a tick hook asks. Read by
    // a hook as they come, they would overtake the work the key before
    // started (a button's flash, its command): an uneven pace. batch names
    // the host poll the key came with.
    void typed(std::uint16_t code, std::uint64_t batch);
    bool passTyped(); // true when it moved some
    bool typedAhead() const { return typedCount_ > 0; }

    std::uint8_t shiftState() const { return static_cast<std::uint8_t>(hostShift_ | scriptShift_); }
    void setHostShift(std::uint8_t bits) { hostShift_ = bits; }
    void setScriptShift(std::uint8_t bits) { scriptShift_ = bits; }

    // A poll that finds the buffer empty again within the same tick, with
    // no input since, waits for input or the next tick.
    bool pollRepeats(std::uint32_t tick, std::uint64_t inputSerial) const {
        return lastPollEmpty_ && lastPollTick_ == tick && lastPollSerial_ == inputSerial;
    }
    void polled(bool found, std::uint32_t tick, std::uint64_t inputSerial);
    void keyTaken() { lastPollEmpty_ = false; }

  private:
    std::array<std::uint16_t, 16> buffer_{};
    int head_ = 0, count_ = 0;
    std::uint8_t hostShift_ = 0, scriptShift_ = 0;
    bool lastPollEmpty_ = false;
    std::uint32_t lastPollTick_ = 0;
    std::uint64_t lastPollSerial_ = 0;
    struct TypedKey {
        std::uint16_t code;
        std::uint64_t batch;
    };
    std::array<TypedKey, 16> typed_{};
    int typedHead_ = 0, typedCount_ = 0;
};

} // namespace pc
