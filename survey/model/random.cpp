/*
 * Steps the seeded 32-bit generator, scales its draws to a range and folds day and ticks into one
 * seed.
 */
#include "survey/model/random.h"

namespace survey {

std::int16_t Rand15::next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<std::int16_t>((state_ >> 16) & 0x7FFF);
}

std::int16_t randomBelow(RandomSource& random, std::int16_t n) {
    if (n <= 0) return 0;
    const std::int32_t r = random.next();
    // With n = 200, r = 32767 gives 6553400 / 32768 = 199, below n.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(n) * r / 32768);
}

std::uint32_t timeSeed(std::int32_t dayNumber, std::uint32_t ticks) {
    constexpr std::uint32_t kTicksPerDay = 1573040; // 0x1800B0, the BIOS day
    return static_cast<std::uint32_t>(dayNumber) * kTicksPerDay + ticks % kTicksPerDay;
}

} // namespace survey
