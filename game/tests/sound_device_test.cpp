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
        tones = pc::testing::tones();
        counts = pc::testing::speakerCounts();
    }
    if (!sdl) GTEST_SKIP() << "no SDL in this build";
    EXPECT_EQ(counts.sounded, counts.switchedOn);
    ASSERT_EQ(tones.size(), 2u + 1 + 13 + 36 + 12 + 7);
    EXPECT_EQ(tones[0].hz, 2000u);
    EXPECT_EQ(tones[1].hz, 1000u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(tones[i].lengthUs, 25000u);
        EXPECT_LT(tones[i].lengthUs, 28000u);
    }
    // Every flight step of each throw, rising, then the removal's clicks.
    std::size_t at = 3;
    for (int steps : {13, 36, 12}) {
        for (int i = 0; i < steps; ++i, ++at)
            EXPECT_EQ(tones[at].hz, 9000u + 10 * static_cast<unsigned>(i)) << at;
    }
    for (; at < tones.size(); ++at)
        EXPECT_EQ(tones[at].hz, 20u) << at;
    EXPECT_EQ(tones[3 + 13 + 36 + 12].startUs,
              tones[3 + 13 + 36 + 11].startUs + tones[3 + 13 + 36 + 11].lengthUs)
        << "the first click right after the throw";

    EXPECT_EQ(pc::testkit::differences(disk.samples(), tones), "");
}

} // namespace
} // namespace game
