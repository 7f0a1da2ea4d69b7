// What the speaker sounds, decided in one place: the program switches tones
// on and off, and the scheduler says when each tone starts and how long it
// lasts. Backends only render what it hands over, and the sound log records
// the same decisions. Plain code on the machine's microseconds, apart from
// any sound system.
//
// With a minimum set, a program that switches tones on and off around a
// moment's drawing (which takes no audible time today) is heard as it was
// meant to be:
// - a tone held at least the minimum sounds as long as it is held;
// - a tone on its own switched off sooner sounds the minimum, queued behind
//   the sound before it without holding the program up;
// - a sweep (short tones, each switched on within the minimum after a short
//   tone less than a quarter tone away, with at most one other tone between
//   them) sounds every step in order, kStepUs each: a pitch that glides
//   rather than a row of notes or clicks. The first tone of a sweep is a
//   tone on its own, as is anything that comes in between (a click, a note).
// The queue never lets a tone wait more than the longest lag behind the
// program. When it would, the sweep steps still waiting give way: first
// they all shorten, down to kShortestStepUs, then the oldest go. A tone on
// its own goes only when nothing but such tones wait before it.
//
// A tone is handed to the output once it starts within kAheadUs; until then
// it may still be shortened or dropped, so the machine asks for advance() by
// dueUs().
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <deque>
#include <limits>

namespace pc {

struct ScheduledTone {
    std::uint64_t startUs;
    unsigned hz;
    std::uint64_t lengthUs;
    std::uint64_t switchedOn; // which of the program's tones, counting from 1
};

class ToneScheduler {
  public:
    // Where the decisions go, in the order they sound.
    class Output {
      public:
        // A tone that sounds from startUs; the one before has ended by then.
        virtual void toneBegin(unsigned hz, std::uint64_t startUs) = 0;
        // Its whole length, at once or when the program switches it off.
        virtual void toneEnd(std::uint64_t lengthUs) = 0;
        // A tone whose start and length are final.
        virtual void toneSounded(const ScheduledTone& tone) = 0;

      protected:
        ~Output() = default;
    };

    // The sweep's step, chosen by measuring long games of globrain (see
    // bench/README.md): 60 steps take 240 ms, and a step of a sweep a few
    // kHz high still holds ten waves or more. The shortest keeps half.
    static constexpr std::uint64_t kStepUs = 4000;
    static constexpr std::uint64_t kShortestStepUs = 2000;
    // Handed over this far ahead, and refilled when less than kRefillUs of
    // what was handed over is left: the output always has enough queued
    // for the longest gap between two calls of a busy program.
    static constexpr std::uint64_t kAheadUs = 60000;
    static constexpr std::uint64_t kRefillUs = 30000;
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    struct Counts {
        std::uint64_t switchedOn = 0;    // tones the program switched on
        std::uint64_t sounded = 0;       // of them, those handed over
        std::uint64_t droppedSteps = 0;  // sweep steps that gave way
        std::uint64_t droppedOwn = 0;    // tones on their own that found no room
        std::uint64_t longestWaitUs = 0; // from switched on to sounding, the most
    };

    explicit ToneScheduler(Output& output) : out_(output) {}

    // 0, 0: every tone exactly as long as it is on, at once.
    void setMinimum(std::uint64_t minimumUs, std::uint64_t longestLagUs);
    void on(unsigned hz, std::uint64_t nowUs); // 0: off
    void off(std::uint64_t nowUs);
    // Hands over the tones that start within kAheadUs.
    void advance(std::uint64_t nowUs);
    // The end: the tone on stops and everything decided is handed over.
    void finish(std::uint64_t nowUs);
    // When advance is next wanted; kNever while nothing waits.
    std::uint64_t dueUs() const;
    const Counts& counts() const { return counts_; }

  private:
    struct Waiting {
        unsigned hz;
        std::uint64_t onUs;
        std::uint64_t heldUs; // once switched off
        bool open;            // still on
        bool step;
        std::uint64_t switchedOn;
    };
    // A tone the program switched on lately, for telling a sweep.
    struct Recent {
        unsigned hz = 0;
        std::uint64_t onUs = 0;
        bool brief = false; // switched off sooner than the minimum
    };
    enum class Place { None, Waiting, HandedOver, Dropped };

    bool isStep(unsigned hz, std::uint64_t nowUs) const;
    std::uint64_t stepLength() const;
    std::uint64_t lengthOf(const Waiting& w, std::uint64_t stepUs) const;
    // Where the last waiting tone starts with the steps stepUs long.
    std::uint64_t lastStart(std::uint64_t stepUs) const;
    // Makes room for the newest waiting tone; false when there is none.
    bool makeRoom(std::uint64_t nowUs);
    void handOver(std::uint64_t throughUs);

    Output& out_;
    std::uint64_t minimumUs_ = 0;
    std::uint64_t longestLagUs_ = 0;
    std::deque<Waiting> waiting_;
    std::uint64_t stepUs_ = kStepUs; // of the steps waiting
    std::uint64_t handedEndUs_ = 0;  // where the tones handed over end
    std::uint64_t openStartUs_ = 0;  // the tone on, handed over: its start
    // The tone on.
    unsigned hz_ = 0;
    std::uint64_t onUs_ = 0;
    bool step_ = false;
    Place place_ = Place::None;
    Recent recent_[2]; // the last tone first
    Counts counts_;
};

} // namespace pc
