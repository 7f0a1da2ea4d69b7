/*
 * Renders queued tones as square-wave samples. begin and end append and close the newest tone at
 * the back of the queue, while fill plays from the front and drops what has been played. Both
 * sides share filled_, the stream position, and no tone is placed or ended before it, since those
 * samples are already gone.
 */
#include "pc/src/tone_queue.h"

#include <algorithm>

namespace pc {

// A time before the anchor counts as the anchor. At rate 44100, 10000 us after it is 441 samples
// on.
std::uint64_t ToneQueue::sampleAt(std::uint64_t us) const {
    const std::uint64_t since = us > anchorUs_ ? us - anchorUs_ : 0;
    return anchorSample_ + since * static_cast<std::uint64_t>(rate_) / 1000000;
}

void ToneQueue::begin(unsigned hz, std::uint64_t startUs) {
    std::uint64_t from = 0;
    if (queue_.empty()) {
        anchorUs_ = startUs;
        anchorSample_ = filled_ + latency_;
        from = anchorSample_;
    } else {
        Tone& last = queue_.back();
        if (!last.ended) { // never left open: it ends where it has got to
            last.ended = true;
            last.to = std::max(last.from, filled_);
        }
        from = std::max({sampleAt(startUs), last.to, filled_});
    }
    queue_.push_back({hz, startUs, from, from, false});
}

void ToneQueue::end(std::uint64_t lengthUs) {
    if (queue_.empty() || queue_.back().ended) return;
    Tone& t = queue_.back();
    t.ended = true;
    // From the machine's times, so that tones back to back meet exactly.
    t.to = std::max(t.from + (sampleAt(t.startUs + lengthUs) - sampleAt(t.startUs)), filled_);
}

void ToneQueue::fill(std::int16_t* out, int samples) {
    const auto rate = static_cast<unsigned>(rate_);
    const std::uint64_t endAt = filled_ + static_cast<std::uint64_t>(samples);
    while (filled_ < endAt) {
        while (!queue_.empty() && queue_.front().ended && queue_.front().to <= filled_)
            queue_.pop_front();
        if (queue_.empty() || filled_ < queue_.front().from) {
            const std::uint64_t until =
                queue_.empty() ? endAt : std::min(endAt, queue_.front().from);
            std::fill(out, out + (until - filled_), std::int16_t{0});
            out += until - filled_;
            filled_ = until;
            sounding_ = false;
            continue;
        }
        const Tone& t = queue_.front();
        if (filled_ == t.from && !sounding_) phase_ = 0; // else it meets the one before
        // A tone still open fills the rest of the buffer; end later sets its end no earlier than
        // that.
        const std::uint64_t until = t.ended ? std::min(endAt, t.to) : endAt;
        for (; filled_ < until; ++filled_) {
            // 441 Hz at rate 44100 repeats every 100 samples, the first half of the wave high.
            phase_ = (phase_ + t.hz) % rate;
            *out++ = phase_ * 2 < rate ? kLevel : -kLevel;
        }
        sounding_ = true;
    }
}

} // namespace pc
