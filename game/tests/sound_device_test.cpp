// The game's sound as the sound device plays it: the rules on a fake board,
// their tones through the platform's speaker into SDL's disk audio driver,
// on the real clock. Every tone the rules make is heard where the speaker
// says, at its pitch.
#include "fakes.h"
#include "game/gfx/graphics.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "pc/testkit/files.h"
#include "pc/testkit/sound.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The rules' clock, pauses and tones on the machine.
class MachineHost final : public testing::FakeHost {
  public:
    std::uint32_t ticks() override { return gfx::tickCount(); }
    void pause(unsigned ms) override { gfx::pause(ms); }
    void toneOn(unsigned hz) override { gfx::toneOn(hz); }
    void toneOff() override { gfx::toneOff(); }
};

TEST(SoundDevice, TheStartThrowsAndARemovalAreHeardWhole) {
    pc::testkit::TempDir dir;
    pc::testkit::DiskAudio disk((dir / "sound.raw").string());
    bool sdl = false;
    std::vector<pc::testing::Tone> tones;
    pc::testing::SpeakerCounts counts{};
    std::uint64_t elapsedMs = 0;
    {
        pc::Machine machine(pc::testkit::DiskAudio::machineSettings());
        sdl = pc::videoModeAvailable(pc::kEgaMode, 2);
        pc::testing::recordTones();
        gfx::startSpeaker();
        testing::FakeView view;
        MachineHost host;
        testing::ScriptedRandom random;
        Game game{view, host, random};
        game.applySettings({7, 5, 1, true});
        const auto throwInto = [&](const char* column, int count) {
            game.clearBoard();
            for (int r = 0; column[r] != 0; ++r)
                game.board[3][r] = static_cast<std::int16_t>(column[r] - 'A');
            game.playerColumn = 3;
            game.heldKind = 0;
            game.heldCount = count;
            game.throwHeld();
            pc::delayMs(400);
        };
        // The two start tones open the device; a drop arrives.
        game.startGame();
        pc::delayMs(400);
        throwInto("", 1); // 13 flight steps
        throwInto("", 3); // 36, rising from 9000 to 9350 Hz
        // Three more make a run of five: 12 steps, then at once the first of
        // the removal's clicks, the others 200 ms apart.
        throwInto("BCBCBCAA", 3);
        // Silence rests the device and closes it; the next start opens it
        // again with its first tone.
        pc::delayMs(3500);
        game.startGame();
        pc::delayMs(400);
        elapsedMs = pc::elapsedMs();
        tones = pc::testing::tones();
        counts = pc::testing::speakerCounts();
    }
    if (!sdl) GTEST_SKIP() << "no SDL in this build";
    EXPECT_EQ(counts.sounded, counts.switchedOn);
    constexpr std::size_t kRestarted = 2 + 1 + 13 + 36 + 12 + 7;
    ASSERT_EQ(tones.size(), kRestarted + 2 + 1);
    for (std::size_t start : {std::size_t{0}, kRestarted}) {
        EXPECT_EQ(tones[start].hz, 2000u);
        EXPECT_EQ(tones[start + 1].hz, 1000u);
        for (std::size_t i = start; i < start + 2; ++i) {
            EXPECT_GE(tones[i].lengthUs, 25000u);
            EXPECT_LT(tones[i].lengthUs, 28000u);
        }
    }
    // Every flight step of each throw, rising, then the removal's clicks.
    std::size_t at = 3;
    for (int steps : {13, 36, 12}) {
        for (int i = 0; i < steps; ++i, ++at)
            EXPECT_EQ(tones[at].hz, 9000u + 10 * static_cast<unsigned>(i)) << at;
    }
    for (; at < kRestarted; ++at)
        EXPECT_EQ(tones[at].hz, 20u) << at;
    EXPECT_EQ(tones[3 + 13 + 36 + 12].startUs,
              tones[3 + 13 + 36 + 11].startUs + tones[3 + 13 + 36 + 11].lengthUs)
        << "the first click right after the throw";

    const std::vector<std::int16_t> samples = disk.samples();
    EXPECT_EQ(pc::testkit::differences(samples, tones), "");
    // The device played nothing, not even silence, for a while: it was
    // closed and opened again.
    EXPECT_LT(samples.size() / (pc::testkit::DiskAudio::kRate / 1000), elapsedMs - 500);
}

} // namespace
} // namespace game
