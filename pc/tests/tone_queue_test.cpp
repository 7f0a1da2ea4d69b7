// The speaker's tones as the audio stream gets them, without a sound device.
#include "pc/src/tone_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using pc::ToneQueue;

// A stretch of sound between silences: where it starts, its number of
// samples and of changes between high and low.
struct Sounding {
    std::size_t from;
    int samples;
    int changes;
    bool operator==(const Sounding&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sounding& s) {
    return os << "{" << s.from << " " << s.samples << " " << s.changes << "}";
}

std::vector<Sounding> runsOf(const std::vector<std::int16_t>& samples) {
    std::vector<Sounding> runs;
    for (std::size_t i = 0; i < samples.size();) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        EXPECT_EQ(samples[i], ToneQueue::kLevel) << "after silence a wave starts at its top";
        Sounding r{i, 0, 0};
        for (; i < samples.size() && samples[i] != 0; ++i, ++r.samples) {
            EXPECT_TRUE(samples[i] == ToneQueue::kLevel || samples[i] == -ToneQueue::kLevel);
            if (r.samples > 0 && samples[i] != samples[i - 1]) ++r.changes;
        }
        runs.push_back(r);
    }
    return runs;
}

std::vector<std::int16_t> play(ToneQueue& q, int samples, int chunk) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples), 7);
    for (int at = 0; at < samples; at += chunk)
        q.fill(out.data() + at, std::min(chunk, samples - at));
    return out;
}

struct Tone {
    unsigned hz;
    std::uint64_t startUs, lengthUs;
};

void queue(ToneQueue& q, const std::vector<Tone>& tones) {
    for (const Tone& t : tones) {
        q.begin(t.hz, t.startUs);
        q.end(t.lengthUs);
    }
}

TEST(ToneQueue, TonesSoundWhereTheyLieForTheirLengthsThenSilence) {
    struct Case {
        const char* what;
        int rate, latency;
        std::vector<Tone> tones;
        int chunk; // samples the stream asks for at a time
        std::vector<Sounding> runs;
    } cases[] = {
        {"nothing queued", 44100, 0, {}, 512, {}},
        {"one tone", 44100, 0, {{1000, 0, 20000}}, 512, {{0, 882, 40}}},
        {"the latency later", 44100, 1024, {{1000, 5000, 20000}}, 512, {{1024, 882, 40}}},
        {"three tones back to back make one sound",
         44100,
         0,
         {{1000, 0, 20000}, {2000, 20000, 20000}, {3000, 40000, 20000}},
         512,
         {{0, 2646, 240}}},
        {"a gap between them stays",
         44100,
         0,
         {{1000, 100000, 10000}, {1000, 130000, 10000}},
         512,
         {{0, 441, 20}, {1323, 441, 20}}},
        {"steps of odd lengths meet without a gap",
         44100,
         0,
         {{9000, 0, 3333}, {9010, 3333, 3333}, {9020, 6666, 3333}},
         64,
         {{0, 440, 179}}},
        {"asked for a few samples at a time", 44100, 0, {{1000, 0, 20000}}, 7, {{0, 882, 40}}},
        {"another rate", 8000, 0, {{500, 0, 100000}}, 64, {{0, 800, 100}}},
        {"a tone of no length", 44100, 0, {{1000, 0, 0}, {1000, 0, 10000}}, 512, {{0, 441, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToneQueue q;
        q.setSampleRate(c.rate);
        q.setLatency(c.latency);
        queue(q, c.tones);
        EXPECT_EQ(runsOf(play(q, c.rate / 2, c.chunk)), c.runs);
        EXPECT_TRUE(q.empty());
    }
}

// Tones back to back go on from each other's phase: two halves of a tone
// sound as the whole tone.
TEST(ToneQueue, ATonesWaveGoesOnIntoTheNext) {
    ToneQueue whole, halves;
    queue(whole, {{1500, 0, 20000}});
    queue(halves, {{1500, 0, 10000}, {1500, 10000, 10000}});
    EXPECT_EQ(play(halves, 2000, 100), play(whole, 2000, 100));
}

// A tone still on plays as long as the stream asks, and ends when its length
// is known; one that has played longer already ends at once.
TEST(ToneQueue, AnOpenToneSoundsUntilItsEndIsKnown) {
    ToneQueue q;
    q.begin(1000, 0);
    std::vector<std::int16_t> out = play(q, 4410, 512);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 0);
    EXPECT_FALSE(q.empty());
    q.end(150000); // 6615 samples in all: 2205 more
    out = play(q, 4410, 512);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 2205);
    EXPECT_NE(out[2204], 0);
    EXPECT_EQ(out[2205], 0);
    q.end(1000000); // no tone is open: nothing changes
    EXPECT_TRUE(q.empty());

    q.begin(2000, 1000000);
    out = play(q, 1000, 100);
    q.end(1000); // 44 samples, fewer than played
    q.begin(3000, 1001000);
    q.end(20000);
    const auto next = play(q, 2000, 100);
    out.insert(out.end(), next.begin(), next.end());
    // 1000 samples at 2000 Hz, then at once 882 at 3000 Hz.
    EXPECT_EQ(runsOf(out), (std::vector<Sounding>{{0, 1882, 210}}));
    EXPECT_TRUE(q.empty());

    q.begin(1000, 2000000);
    q.clear(); // the device closed
    out = play(q, 100, 100);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 100);
}

// With the latency at least what the stream fills ahead, a tone on when a
// buffer is filled is cut at its length once the program switches it off:
// the stream has not got that far yet.
TEST(ToneQueue, TheLatencyLetsAToneOnEndExactly) {
    ToneQueue q;
    q.setLatency(1024);
    std::vector<std::int16_t> stream = play(q, 300, 300); // running silent a while
    q.begin(2000, 0);
    for (int buffer = 0; buffer < 3; ++buffer) { // 23 ms: still on
        const auto more = play(q, 512, 512);
        stream.insert(stream.end(), more.begin(), more.end());
    }
    q.end(25000); // 1102 samples
    const auto rest = play(q, 4096, 512);
    stream.insert(stream.end(), rest.begin(), rest.end());
    EXPECT_EQ(runsOf(stream), (std::vector<Sounding>{{300 + 1024, 1102, 99}}));
}

} // namespace
