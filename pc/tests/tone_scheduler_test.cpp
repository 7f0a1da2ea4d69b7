// The speaker's policy alone: the program's switches in, with their times,
// and the tones that sound out, with their starts and lengths.
#include "pc/src/tone_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using pc::ToneScheduler;

constexpr std::uint64_t kMs = 1000;
constexpr std::uint64_t kStep = ToneScheduler::kStepUs;

struct Switch {
    std::uint64_t atUs;
    unsigned hz; // 0: off
};

struct Heard {
    std::uint64_t startUs;
    unsigned hz;
    std::uint64_t lengthUs;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "{" << h.startUs << " " << h.hz << " " << h.lengthUs << "}";
}

// Takes what the scheduler hands over as a backend would, and checks that
// it is handed over in order: each tone begun after the one before ended,
// ended once, and reported as it was begun and ended.
class Output final : public ToneScheduler::Output {
  public:
    void toneBegin(unsigned hz, std::uint64_t startUs) override {
        EXPECT_FALSE(open_) << "begun while another is open";
        EXPECT_GE(startUs, end_) << "overlaps the tone before";
        open_ = true;
        hz_ = hz;
        start_ = startUs;
        ++begun;
    }
    void toneEnd(std::uint64_t lengthUs) override {
        EXPECT_TRUE(open_) << "ended without a tone";
        open_ = false;
        length_ = lengthUs;
        end_ = start_ + lengthUs;
    }
    void toneSounded(const pc::ScheduledTone& t) override {
        EXPECT_FALSE(open_);
        EXPECT_EQ((Heard{t.startUs, t.hz, t.lengthUs}), (Heard{start_, hz_, length_}));
        EXPECT_GT(t.switchedOn, lastSwitchedOn_) << "out of order";
        lastSwitchedOn_ = t.switchedOn;
        heard.push_back({t.startUs, t.hz, t.lengthUs});
    }
    std::vector<Heard> heard;
    int begun = 0;

  private:
    bool open_ = false;
    unsigned hz_ = 0;
    std::uint64_t start_ = 0, length_ = 0, end_ = 0;
    std::uint64_t lastSwitchedOn_ = 0;
};

std::vector<Heard> play(std::uint64_t minimumMs, std::uint64_t lagMs,
                        const std::vector<Switch>& switches,
                        ToneScheduler::Counts* counts = nullptr) {
    Output out;
    ToneScheduler s(out);
    s.setMinimum(minimumMs * kMs, lagMs * kMs);
    std::uint64_t now = 0;
    for (const Switch& sw : switches) {
        now = sw.atUs;
        s.advance(now);
        s.on(sw.hz, now);
    }
    s.finish(now + 1000 * kMs);
    if (counts) *counts = s.counts();
    return out.heard;
}

// Tones switched on and at once off again at one moment: a program drawing
// between them in no time.
std::vector<Switch> atOnce(std::uint64_t atUs, const std::vector<unsigned>& hzs) {
    std::vector<Switch> out;
    for (unsigned hz : hzs) {
        out.push_back({atUs, hz});
        out.push_back({atUs, 0});
    }
    return out;
}

std::vector<Switch> operator+(std::vector<Switch> a, const std::vector<Switch>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<unsigned> rising(unsigned from, int steps) {
    std::vector<unsigned> hz;
    for (int i = 0; i < steps; ++i)
        hz.push_back(from + 10 * static_cast<unsigned>(i));
    return hz;
}

// Tones laid one after another from startUs: the first `first` long, the
// rest `each`.
std::vector<Heard> backToBack(std::uint64_t startUs, const std::vector<unsigned>& hzs,
                              std::uint64_t first, std::uint64_t each) {
    std::vector<Heard> out;
    for (unsigned hz : hzs) {
        const std::uint64_t length = out.empty() ? first : each;
        out.push_back({startUs, hz, length});
        startUs += length;
    }
    return out;
}

std::vector<Heard> operator+(std::vector<Heard> a, const std::vector<Heard>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ToneScheduler, TonesSoundAsThePolicySays) {
    const std::vector<unsigned> flight = rising(9000, 13);
    struct Case {
        const char* what;
        std::uint64_t minimumMs, lagMs;
        std::vector<Switch> switches;
        std::vector<Heard> heard;
    } cases[] = {
        {"no minimum: every tone as long as it is on, even none",
         0,
         0,
         {{0, 440}, {30 * kMs, 0}, {30 * kMs, 880}, {30 * kMs, 0}, {50 * kMs, 660}, {55 * kMs, 0}},
         {{0, 440, 30 * kMs}, {30 * kMs, 880, 0}, {50 * kMs, 660, 5 * kMs}}},
        {"short tones on their own: the minimum each, one after another", 20, 280,
         atOnce(0, {1000, 2000, 3000}), backToBack(0, {1000, 2000, 3000}, 20 * kMs, 20 * kMs)},
        {"held tones: as long as they are held, also behind others",
         20,
         280,
         atOnce(0, {1000}) +
             std::vector<Switch>{
                 {0, 500}, {70 * kMs, 0}, {100 * kMs, 2000}, {100 * kMs, 700}, {160 * kMs, 0}},
         {{0, 1000, 20 * kMs},
          {20 * kMs, 500, 70 * kMs},
          {100 * kMs, 2000, 20 * kMs},
          {120 * kMs, 700, 60 * kMs}}},
        {"a sweep: its first tone the minimum, then every step", 20, 280, atOnce(0, flight),
         backToBack(0, flight, 20 * kMs, kStep)},
        {"a click before the sweep and a note after it stay tones of their own", 20, 280,
         atOnce(0, {50}) + atOnce(0, flight) + atOnce(0, {20}),
         backToBack(0, {50}, 20 * kMs, 0) + backToBack(20 * kMs, flight, 20 * kMs, kStep) +
             backToBack(40 * kMs + 12 * kStep, {20}, 20 * kMs, 0)},
        {"a tone in the middle of a sweep, and the sweep goes on",
         20,
         280,
         atOnce(0, {9000, 9010, 5000, 9020, 9030}),
         {{0, 9000, 20 * kMs},
          {20 * kMs, 9010, kStep},
          {20 * kMs + kStep, 5000, 20 * kMs},
          {40 * kMs + kStep, 9020, kStep},
          {40 * kMs + 2 * kStep, 9030, kStep}}},
        {"the same pitch again, a leap or a pause: no sweep", 20, 280,
         atOnce(0, {20, 20, 1046, 1175}) + atOnce(100 * kMs, {3000}) + atOnce(120 * kMs, {3010}),
         backToBack(0, {20, 20, 1046, 1175}, 20 * kMs, 20 * kMs) +
             std::vector<Heard>{{100 * kMs, 3000, 20 * kMs}, {120 * kMs, 3010, 20 * kMs}}},
        {"a step held longer sounds as long as it is held",
         20,
         280,
         std::vector<Switch>{{0, 9000}, {0, 9010}, {10 * kMs, 9020}, {12 * kMs, 0}},
         {{0, 9000, 20 * kMs}, {20 * kMs, 9010, 10 * kMs}, {30 * kMs, 9020, kStep}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(play(c.minimumMs, c.lagMs, c.switches), c.heard);
    }
}

// The queue never lets a tone wait longer than the lag: a long sweep's steps
// shorten alike, and tones on their own behind it are never dropped for it.
TEST(ToneScheduler, WhenTheQueueIsLongTheSweepGivesWay) {
    struct Case {
        const char* what;
        int steps;
        int notesAfter;               // tones of their own at once after the sweep
        std::uint64_t shortestStepUs; // the steps are at least this long
        std::uint64_t longestStepUs;  // and at most this
        std::size_t stepsHeard;
    } cases[] = {
        {"sixty steps fit whole", 60, 0, kStep, kStep, 59},
        {"ninety shorten alike", 90, 0, 2500, 3100, 89},
        {"notes behind shorten them further", 60, 6, 2000, 2400, 59},
        {"too many even when short: the oldest go", 200, 3, 2000, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned> notes;
        for (int i = 0; i < c.notesAfter; ++i)
            notes.push_back(static_cast<unsigned>(100 + 200 * i));
        const std::vector<unsigned> sweep = rising(7000, c.steps);
        ToneScheduler::Counts counts;
        const auto heard =
            play(20, 280, atOnce(0, {50}) + atOnce(0, sweep) + atOnce(0, notes), &counts);
        EXPECT_EQ(counts.droppedOwn, 0u);
        EXPECT_EQ(counts.sounded + counts.droppedSteps, counts.switchedOn);
        std::vector<Heard> steps, others;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_LE(heard[i].startUs, 280 * kMs) << i;
            if (i > 0) {
                EXPECT_EQ(heard[i].startUs, heard[i - 1].startUs + heard[i - 1].lengthUs);
            }
            (heard[i].hz >= 7010 ? steps : others).push_back(heard[i]);
        }
        // The click, the sweep's first tone and every note, the minimum each.
        ASSERT_EQ(others.size(), 2u + static_cast<std::size_t>(c.notesAfter));
        EXPECT_EQ(others[0].hz, 50u);
        EXPECT_EQ(others[1].hz, 7000u);
        for (std::size_t i = 0; i < others.size(); ++i)
            EXPECT_EQ(others[i].lengthUs, 20 * kMs) << i;
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(others[2 + i].hz, notes[i]);
        if (c.stepsHeard > 0) {
            EXPECT_EQ(steps.size(), c.stepsHeard);
        }
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_GT(steps[i].hz, steps[i - 1].hz) << "in order";
        // The first steps were handed over before the queue grew long.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].startUs <= ToneScheduler::kAheadUs) continue;
            EXPECT_GE(steps[i].lengthUs, c.shortestStepUs) << i;
            EXPECT_LE(steps[i].lengthUs, c.longestStepUs) << i;
        }
        if (c.steps == 200) {
            // The newest steps are kept: the sweep reaches its top.
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.back().hz, sweep.back());
            EXPECT_LT(steps.size(), 140u);
        }
    }
}

TEST(ToneScheduler, TonesOnTheirOwnGoOnlyWhenNothingElseCanGiveWay) {
    std::vector<unsigned> notes;
    for (unsigned i = 0; i < 20; ++i)
        notes.push_back(100 + 100 * i);
    ToneScheduler::Counts counts;
    const auto heard = play(20, 280, atOnce(0, notes), &counts);
    // Waits of 0, 20 ... 280 ms: fifteen sound, the five newest do not.
    ASSERT_EQ(heard.size(), 15u);
    EXPECT_EQ(counts.droppedOwn, 5u);
    EXPECT_EQ(heard, backToBack(0, std::vector<unsigned>(notes.begin(), notes.begin() + 15),
                                20 * kMs, 20 * kMs));
}

// Tones are handed over only when they start within kAheadUs: until then
// they may still change. The machine is asked to come back in time.
TEST(ToneScheduler, TonesAreHandedOverShortlyBeforeTheySound) {
    Output out;
    ToneScheduler s(out);
    s.setMinimum(20 * kMs, 280 * kMs);
    EXPECT_EQ(s.dueUs(), ToneScheduler::kNever);
    for (const Switch& sw : atOnce(0, {100, 200, 300, 400, 500, 600, 700, 800}))
        s.on(sw.hz, sw.atUs);
    // 0, 20, 40 and 60 ms begin within 60 ms.
    EXPECT_EQ(out.heard.size(), 4u);
    EXPECT_EQ(s.dueUs(), 80 * kMs - ToneScheduler::kRefillUs);
    s.advance(49 * kMs);
    EXPECT_EQ(out.heard.size(), 4u);
    s.advance(50 * kMs);
    EXPECT_EQ(out.heard.size(), 6u); // through 110 ms
    s.advance(1000 * kMs);
    EXPECT_EQ(out.heard.size(), 8u);
    EXPECT_EQ(s.dueUs(), ToneScheduler::kNever);
    // A tone held is begun when it starts and ended when switched off.
    s.on(440, 2000 * kMs);
    EXPECT_EQ(out.begun, 9);
    EXPECT_EQ(out.heard.size(), 8u);
    s.off(2100 * kMs);
    ASSERT_EQ(out.heard.size(), 9u);
    EXPECT_EQ(out.heard.back(), (Heard{2000 * kMs, 440, 100 * kMs}));
    const auto& counts = s.counts();
    EXPECT_EQ(counts.switchedOn, 9u);
    EXPECT_EQ(counts.sounded, 9u);
    EXPECT_EQ(counts.droppedSteps + counts.droppedOwn, 0u);
    EXPECT_EQ(counts.longestWaitUs, 140 * kMs);
}

} // namespace
