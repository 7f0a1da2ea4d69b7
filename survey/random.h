// The survey's random numbers: the run-time library's generator, 0..32767,
// seeded from the clock when a survey starts. Tests seed it themselves or put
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

// The current time as a seed: the tick count since midnight plus whole days,
// so that two surveys started on different days or ticks differ. Needs the
// current machine.
std::uint32_t clockSeed();

} // namespace survey
