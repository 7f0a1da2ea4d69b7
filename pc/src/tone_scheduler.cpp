/*
 * Decides when each tone starts and how long it sounds. on closes the tone before, appends the new
 * one to waiting_ as open, makes room for it and hands over what starts soon; off fixes its
 * length, either in the queue or, once handed over, directly at the output. Tones leave through
 * handOver from the front, and handedEndUs_ marks where the last closed one ends, so that the next
 * starts no earlier. The times passed in must not go backwards, because held times are unsigned
 * differences.
 */
#include "pc/src/tone_scheduler.h"

#include <algorithm>

namespace pc {
namespace {

// Steps finer than a quarter tone are heard as one gliding pitch; coarser
// ones, or the same pitch again, as notes of their own.
bool glidesFrom(unsigned hz, unsigned from) {
    if (hz == from) return false;
    const std::uint64_t apart = hz > from ? hz - from : from - hz;
    // Under 3 percent of the earlier pitch: from 1000 Hz, 1029 glides and 1030 does not.
    return apart * 100 < 3ull * from;
}

} // namespace

void ToneScheduler::setMinimum(std::uint64_t minimumUs, std::uint64_t longestLagUs) {
    minimumUs_ = minimumUs;
    longestLagUs_ = longestLagUs;
}

// Looks at the last tone and, if that was brief and recent but too far off in pitch, at the one
// before it.
bool ToneScheduler::isStep(unsigned hz, std::uint64_t nowUs) const {
    if (minimumUs_ == 0) return false;
    for (const Recent& r : recent_) {
        if (r.hz == 0 || !r.brief || nowUs - r.onUs >= minimumUs_) return false;
        if (glidesFrom(hz, r.hz)) return true;
    }
    return false;
}

// With a minimum of 20000 and steps of 4000, a tone held for 1000 sounds 4000 as a step and 20000
// on its own.
std::uint64_t ToneScheduler::lengthOf(const Waiting& w, std::uint64_t stepUs) const {
    if (w.heldUs >= minimumUs_) return w.heldUs;
    return w.step ? std::max(w.heldUs, std::min(stepUs, minimumUs_)) : minimumUs_;
}

// The last tone's own length is left out, as it delays nothing yet. A shorter step never gives a
// later start, which the halving in makeRoom relies on.
std::uint64_t ToneScheduler::lastStart(std::uint64_t stepUs) const {
    std::uint64_t at = handedEndUs_;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        at = std::max(at, waiting_[i].onUs);
        if (i + 1 < waiting_.size()) at += lengthOf(waiting_[i], stepUs);
    }
    return at;
}

bool ToneScheduler::makeRoom(std::uint64_t nowUs) {
    const std::uint64_t limit = nowUs + longestLagUs_;
    if (lastStart(stepUs_) <= limit) return true;
    const auto olderStep = [&] {
        return std::find_if(waiting_.begin(), waiting_.end() - 1,
                            [](const Waiting& w) { return w.step; });
    };
    if (olderStep() == waiting_.end() - 1) return false;
    // All the waiting steps shorten alike, as little as will do.
    const std::uint64_t shortest = std::min(kShortestStepUs, stepUs_);
    if (lastStart(shortest) <= limit) {
        // fits keeps the limit and over breaks it; from 2000 and 4000 six halvings bring them
        // within 50.
        std::uint64_t fits = shortest, over = stepUs_;
        while (over - fits > 50) {
            const std::uint64_t mid = (fits + over) / 2;
            (lastStart(mid) <= limit ? fits : over) = mid;
        }
        stepUs_ = fits;
        return true;
    }
    stepUs_ = shortest;
    // Then the oldest steps go.
    while (lastStart(stepUs_) > limit) {
        const auto oldest = olderStep();
        if (oldest == waiting_.end() - 1) return false;
        waiting_.erase(oldest);
        ++counts_.droppedSteps;
    }
    return true;
}

void ToneScheduler::handOver(std::uint64_t throughUs) {
    while (!waiting_.empty()) {
        const Waiting w = waiting_.front();
        // Where it was decided to start, even when handed over late: the
        // virtual clock may have jumped past it.
        const std::uint64_t start = std::max(w.onUs, handedEndUs_);
        if (start > throughUs) break;
        waiting_.pop_front();
        ++counts_.sounded;
        counts_.longestWaitUs = std::max(counts_.longestWaitUs, start - w.onUs);
        out_.toneBegin(w.hz, start);
        // Only the last tone in the queue can be open, so nothing waits behind it.
        if (w.open) { // the tone on: its length comes when it is switched off
            openStartUs_ = start;
            place_ = Place::HandedOver;
            break;
        }
        const std::uint64_t length = lengthOf(w, stepUs_);
        out_.toneEnd(length);
        out_.toneSounded({start, w.hz, length, w.switchedOn});
        handedEndUs_ = start + length;
    }
    if (std::none_of(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.step; }))
        stepUs_ = kStepUs;
}

void ToneScheduler::on(unsigned hz, std::uint64_t nowUs) {
    if (hz == 0) {
        off(nowUs);
        return;
    }
    if (hz == hz_) return;
    // The tone before must have its length first, or the new one's start could not be worked out.
    off(nowUs);
    advance(nowUs);
    hz_ = hz;
    onUs_ = nowUs;
    step_ = isStep(hz, nowUs);
    ++counts_.switchedOn;
    waiting_.push_back({hz, nowUs, 0, true, step_, counts_.switchedOn});
    if (!makeRoom(nowUs)) {
        waiting_.pop_back();
        ++(step_ ? counts_.droppedSteps : counts_.droppedOwn);
        place_ = Place::Dropped;
        return;
    }
    place_ = Place::Waiting;
    handOver(nowUs + kAheadUs);
}

void ToneScheduler::off(std::uint64_t nowUs) {
    if (hz_ == 0) return;
    const std::uint64_t held = nowUs - onUs_;
    recent_[1] = recent_[0];
    recent_[0] = {hz_, onUs_, held < minimumUs_};
    if (place_ == Place::Waiting) {
        waiting_.back().open = false;
        waiting_.back().heldUs = held;
    } else if (place_ == Place::HandedOver) {
        const std::uint64_t length = lengthOf({hz_, onUs_, held, false, step_, 0}, stepUs_);
        out_.toneEnd(length);
        out_.toneSounded({openStartUs_, hz_, length, counts_.switchedOn});
        handedEndUs_ = openStartUs_ + length;
    }
    hz_ = 0;
    place_ = Place::None;
}

void ToneScheduler::advance(std::uint64_t nowUs) {
    if (nowUs >= dueUs()) handOver(nowUs + kAheadUs);
}

void ToneScheduler::finish(std::uint64_t nowUs) {
    off(nowUs);
    handOver(kNever);
}

std::uint64_t ToneScheduler::dueUs() const {
    if (waiting_.empty()) return kNever;
    // A start at 100000 is due at 70000, when handOver reaches as far as 130000.
    const std::uint64_t start = std::max(waiting_.front().onUs, handedEndUs_);
    return start > kRefillUs ? start - kRefillUs : 0;
}

} // namespace pc
