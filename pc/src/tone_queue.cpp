#include "pc/src/tone_queue.h"

#include <algorithm>

namespace pc {

void ToneQueue::begin(unsigned hz) {
    queue_.push_back({hz, 0, 0, false});
}

void ToneQueue::end(std::uint64_t lengthUs) {
    // The tone begun last; fill never drops a tone still open.
    if (!queue_.empty() && !queue_.back().ended) {
        queue_.back().ended = true;
        queue_.back().samples = lengthUs * static_cast<std::uint64_t>(rate_) / 1000000;
    }
}

void ToneQueue::fill(std::int16_t* out, int samples) {
    const auto rate = static_cast<unsigned>(rate_);
    std::uint64_t i = 0;
    const auto n = static_cast<std::uint64_t>(samples);
    while (i < n) {
        if (queue_.empty()) {
            std::fill(out + i, out + n, std::int16_t{0});
            return;
        }
        Tone& t = queue_.front();
        if (t.ended && t.played >= t.samples) {
            queue_.pop_front();
            continue;
        }
        if (t.played == 0) phase_ = 0;
        const std::uint64_t part = t.ended ? std::min(n - i, t.samples - t.played) : n - i;
        for (std::uint64_t k = 0; k < part; ++k) {
            phase_ = (phase_ + t.hz) % rate;
            out[i++] = phase_ * 2 < rate ? kLevel : -kLevel;
        }
        t.played += part;
    }
}

} // namespace pc
