// The survey's random numbers: the run-time library's generator, 0..32767,
// seeded from the time when a survey starts. Tests seed it themselves or put
// in a generator of their own.
#pragma once

#include <cstdint>

namespace survey {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t value) = 0;
    virtual std::int16_t next() = 0; // 0..32767
};

// A linear congruential generator of the kind C run-time libraries use.
class Rand15 : public RandomSource {
  public:
    explicit Rand15(std::uint32_t seedValue = 1) : state_(seedValue) {}
    void seed(std::uint32_t value) override { state_ = value; }
    std::int16_t next() override;

  private:
    std::uint32_t state_;
};

// 0..n-1 (0 for n <= 0): n x r / 32768 in 32-bit arithmetic.
std::int16_t randomBelow(RandomSource& random, std::int16_t n);

// A time as a seed: the tick count since midnight plus whole days (the day
// number of the date, and the clock's ticks), so that two surveys started on
// different days or ticks differ.
std::uint32_t timeSeed(std::int32_t dayNumber, std::uint32_t ticks);

} // namespace survey
