// The speaker's tones as the audio stream gets them, without a sound device.
#include "pc/src/tone_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// What a stretch of samples holds: each sounding run with its number of
// samples and of changes between high and low (it always begins high).
struct Sounding {
    int samples;
    int changes;
    bool operator==(const Sounding&) const = default;
};

std::vector<Sounding> runsOf(const std::vector<std::int16_t>& samples, int toneLength) {
    std::vector<Sounding> runs;
    for (std::size_t i = 0; i < samples.size();) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        // A run is a tone: toneLength samples at most (tones sound back to back).
        Sounding r{0, 0};
        EXPECT_EQ(samples[i], pc::ToneQueue::kLevel) << "a tone starts at the top of its wave";
        for (std::size_t j = i; j < samples.size() && samples[j] != 0 && r.samples < toneLength;
             ++j, ++r.samples) {
            EXPECT_TRUE(samples[j] == pc::ToneQueue::kLevel ||
                        samples[j] == -pc::ToneQueue::kLevel);
            if (j > i && samples[j] != samples[j - 1]) ++r.changes;
        }
        i += static_cast<std::size_t>(r.samples);
        runs.push_back(r);
    }
    return runs;
}

std::vector<std::int16_t> play(pc::ToneQueue& q, int samples, int chunk) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples), 7);
    for (int at = 0; at < samples; at += chunk)
        q.fill(out.data() + at, std::min(chunk, samples - at));
    return out;
}

TEST(ToneQueue, TonesSoundOneAfterAnotherForTheirLengthsThenSilence) {
    struct Tone {
        unsigned hz;
        std::uint64_t lengthUs;
    };
    struct Case {
        const char* what;
        int rate;
        std::vector<Tone> tones;
        int chunk; // samples the stream asks for at a time
        std::vector<Sounding> runs;
    } cases[] = {
        {"nothing queued", 44100, {}, 512, {}},
        {"one tone", 44100, {{1000, 20000}}, 512, {{882, 40}}},
        {"three short tones back to back",
         44100,
         {{1000, 20000}, {2000, 20000}, {3000, 20000}},
         512,
         {{882, 40}, {882, 80}, {882, 120}}},
        {"asked for a few samples at a time", 44100, {{1000, 20000}}, 7, {{882, 40}}},
        {"another rate", 8000, {{500, 100000}}, 64, {{800, 100}}},
        {"a tone of no length", 44100, {{1000, 0}, {1000, 10000}}, 512, {{441, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::ToneQueue q;
        q.setSampleRate(c.rate);
        for (const Tone& t : c.tones) {
            q.begin(t.hz);
            q.end(t.lengthUs);
        }
        const std::vector<std::int16_t> out = play(q, c.rate / 2, c.chunk);
        const int toneLength = c.runs.empty() ? 1 : c.runs.front().samples;
        EXPECT_EQ(runsOf(out, toneLength), c.runs);
        EXPECT_TRUE(q.empty());
    }
}

// A tone still on plays as long as the stream asks, and ends when its length
// is known; one that has played longer already ends at once.
TEST(ToneQueue, AnOpenToneSoundsUntilItsEndIsKnown) {
    pc::ToneQueue q;
    q.begin(1000);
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

    q.begin(2000);
    play(q, 1000, 100);
    q.end(1000); // 44 samples, fewer than played
    q.begin(3000);
    q.end(20000);
    out = play(q, 2000, 100);
    EXPECT_EQ(runsOf(out, 882), (std::vector<Sounding>{{882, 120}}));
    EXPECT_TRUE(q.empty());

    q.begin(1000);
    q.clear(); // the device closed
    out = play(q, 100, 100);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 100);
}

} // namespace
