// Clock ticks (18.2 a second), the game's timer record and its random
// numbers.
#pragma once

#include <cstdint>

namespace game {

// n seconds in ticks, the fraction dropped (2 s = 36, 4 s = 72, 15 s = 273).
constexpr std::int16_t secondsToTicks(int seconds) {
    return static_cast<std::int16_t>(seconds * 182 / 10);
}

struct TickTimer {
    std::uint32_t start = 0;
    std::int16_t duration = 0;

    void begin(std::uint32_t now, std::int16_t ticks) {
        start = now;
        duration = ticks;
    }
    // Compared as 32-bit numbers: elapsed once now reaches start + duration.
    bool elapsed(std::uint32_t now) const {
        return static_cast<std::int64_t>(now) >= static_cast<std::int64_t>(start) + duration;
    }
};

// The run-time library's generator: numbers 0..32767.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : state_(seed) {}
    void seed(std::uint32_t seed) { state_ = seed; }
    int next() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // 0 .. n-1, as r * n / 32768 in 32 bits.
    int below(int n) { return static_cast<int>(static_cast<std::int32_t>(next()) * n / 32768); }

  private:
    std::uint32_t state_;
};

} // namespace game
