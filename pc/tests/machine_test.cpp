#include "pc/pc.h"
#include "pc/src/printer.h"
#include "pc/testing.h"
#include "pc/testkit/files.h"
#include "pc/testkit/sound.h"
#include "pc/testkit/testkit.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using pc::testing::HeadlessMachine;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file in the tests' folder, which goes when the tests end.
fs::path scratch(const std::string& name) {
    static const pc::testkit::TempDir dir("pc-tests");
    return dir.path / name;
}

} // namespace

// ------------------------------------------------------------------ clock

TEST(Clock, TicksRiseAtEighteenPointTwoASecondFromTheTimeOfDay) {
    HeadlessMachine m;
    // 09:00:00 is 32400 s after midnight.
    EXPECT_EQ(pc::ticks(), static_cast<std::uint32_t>(32400 * pc::kTicksPerSecond));
    const std::uint32_t start = pc::ticks();
    pc::delayMs(10000);
    EXPECT_EQ(pc::ticks() - start, 182u);
    EXPECT_EQ(pc::elapsedMs(), 10000u);
    auto t = pc::now();
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.weekday, 1); // a Monday
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.second, 10);
}

TEST(Clock, TicksKeepRisingPastMidnightWhileTheDateMoves) {
    auto s = pc::testing::headlessSettings();
    s.startTime = "1999-12-31T23:59:59";
    HeadlessMachine m(s);
    const std::uint32_t before = pc::ticks();
    pc::delayMs(2000);
    EXPECT_EQ(pc::ticks() - before, 36u);
    auto t = pc::now();
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.second, 1);
}

TEST(Clock, TheHookRunsOncePerTickAndWaitTicksCountsWholeTicks) {
    HeadlessMachine m;
    int calls = 0;
    pc::setTickHook([&] {
        ++calls;
        pc::ticks(); // the layer is not re-entered from inside the hook
    });
    const std::uint32_t start = pc::ticks();
    pc::waitTicks(5);
    EXPECT_EQ(pc::ticks() - start, 5u);
    EXPECT_EQ(calls, 5);
    pc::delayMs(1000);
    EXPECT_EQ(calls, static_cast<int>(pc::ticks() - start));
    pc::setTickHook(nullptr);
    pc::delayMs(1000);
    EXPECT_EQ(calls, 23);
}

TEST(Clock, AnIdleUntilATickSleepsThroughTheTicksBetween) {
    HeadlessMachine m("wait 3000\nkey a\n");
    int calls = 0;
    pc::setTickHook([&] { ++calls; });
    const std::uint32_t start = pc::ticks();
    int idles = 0;
    while (pc::ticks() < start + 15) {
        pc::idleUntilTick(start + 15);
        ++idles;
    }
    EXPECT_EQ(pc::ticks(), start + 15);
    EXPECT_EQ(calls, 15); // the hook still sees every tick
    EXPECT_LE(idles, 2);  // the first delivers the script's wait
    // A tick passed already, or a key in the buffer for the hook: one tick.
    for (const bool key : {false, true}) {
        if (key) pc::stuffKey(0x1E61);
        const std::uint32_t t = pc::ticks();
        pc::idleUntilTick(key ? t + 50 : t - 3);
        EXPECT_EQ(pc::ticks(), t + 1) << key;
    }
    pc::readKey();
    // No tick at all: the wait ends with the script's, in few steps.
    idles = 0;
    while (!pc::keyWaiting()) {
        pc::idleUntilInput();
        ++idles;
    }
    EXPECT_GE(pc::elapsedMs(), 3000u);
    EXPECT_LT(pc::elapsedMs(), 3000u + 56);
    EXPECT_LE(idles, 5);
    pc::setTickHook(nullptr);
}

TEST(Clock, UnderTheRealClockAnIdleUntilATickIsOneWait) {
    pc::Settings s = pc::testing::headlessSettings();
    s.clock = pc::ClockKind::Real;
    s.hasScript = false;
    pc::Machine machine(s);
    const std::uint32_t t = pc::ticks();
    const std::uint64_t waits = pc::testing::hostWaits();
    pc::idleUntilTick(t + 4);
    EXPECT_GE(pc::ticks(), t + 4);
    EXPECT_LE(pc::testing::hostWaits() - waits, 2u); // a tick at a time would be 4
    const std::uint64_t before = pc::testing::hostWaits();
    for (int i = 0; i < 3; ++i)
        pc::idle();
    EXPECT_GE(pc::testing::hostWaits() - before, 3u); // idle() still wakes every tick
}

// ------------------------------------------------------------------ keyboard

TEST(Keyboard, TheBiosBufferHoldsFifteenKeys) {
    HeadlessMachine m;
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(pc::stuffKey(static_cast<std::uint16_t>(0x1E61 + i)));
    EXPECT_FALSE(pc::stuffKey(0x011B));
    EXPECT_EQ(pc::peekKey(), 0x1E61);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(pc::readKey(), 0x1E61 + i);
    EXPECT_FALSE(pc::keyWaiting());
}

TEST(Keyboard, PollingWithNothingPendingWaitsForTheNextTick) {
    HeadlessMachine m("wait 1000\n");
    const std::uint32_t start = pc::ticks();
    EXPECT_FALSE(pc::keyWaiting()); // the first poll returns at once
    EXPECT_EQ(pc::ticks(), start);
    EXPECT_FALSE(pc::keyWaiting()); // the script's wait command is delivered
    EXPECT_FALSE(pc::keyWaiting()); // then each poll lets a tick pass
    EXPECT_EQ(pc::ticks(), start + 1);
    EXPECT_FALSE(pc::keyWaiting());
    EXPECT_EQ(pc::ticks(), start + 2);
}

// ------------------------------------------------------------------ script

TEST(Script, KeysArriveOneAtATimeAsTheProgramConsumesThem) {
    HeadlessMachine m("type abc\nkey Enter\n");
    std::string typed;
    std::uint32_t firstTick = pc::ticks();
    for (;;) {
        std::uint16_t k = 0;
        try {
            k = pc::readKey();
        } catch (const pc::ScriptEnded& e) {
            EXPECT_EQ(e.status, 124);
            break;
        }
        typed += static_cast<char>(k & 0xFF);
        EXPECT_LE(pc::keyWaiting() ? 1 : 0, 0) << "a second key was delivered early";
    }
    EXPECT_EQ(typed, "abc\r");
    EXPECT_EQ(pc::ticks(), firstTick); // nothing waited for time
}

TEST(Script, ARepeatedKeyIsPressedItsNumberOfTimes) {
    HeadlessMachine m("key a 3\nkey b\nkey Enter 1000000\n");
    std::string typed;
    int enters = 0;
    try {
        for (;;) {
            const char c = static_cast<char>(pc::readKey() & 0xFF);
            if (c == '\r')
                ++enters;
            else
                typed += c;
        }
    } catch (const pc::ScriptEnded&) {}
    EXPECT_EQ(typed, "aaab");
    EXPECT_EQ(enters, 1000000);
}

TEST(Script, WaitLetsVirtualTimePassAndCloseSetsTheFlag) {
    HeadlessMachine m("wait 500\nclose\n");
    const std::uint64_t start = pc::elapsedMs();
    while (!pc::closeRequested())
        pc::idle();
    EXPECT_GE(pc::elapsedMs() - start, 500u);
    EXPECT_LT(pc::elapsedMs() - start, 560u); // within a tick of the wait
    pc::clearCloseRequest();
    EXPECT_FALSE(pc::closeRequested());
    EXPECT_THROW(pc::idle(), pc::ScriptEnded);
}

TEST(Script, ALongTypeNeverOverflowsTheBuffer) {
    const std::string text(100, 'x');
    HeadlessMachine m("type " + text + "\n");
    int got = 0;
    try {
        for (;;) {
            pc::idle();
            while (pc::keyWaiting())
                got += pc::readKey() == 0x2D78;
        }
    } catch (const pc::ScriptEnded&) {}
    EXPECT_EQ(got, 100);
}

TEST(Script, ShiftStateFollowsTheScriptedKey) {
    HeadlessMachine m("key Shift+Tab\nkey a\n");
    EXPECT_EQ(pc::readKey(), 0x0F00);
    EXPECT_EQ(pc::shiftState() & 0x03, 0x02);
    EXPECT_EQ(pc::readKey(), 0x1E61);
    EXPECT_EQ(pc::shiftState(), 0);
}

// ------------------------------------------------------------------ mouse

TEST(Mouse, HandlerSeesPressesAndReleasesItAskedFor) {
    HeadlessMachine m("click 100 50\nmove 700 -3\ndown 10 10 right\nup 10 10 right\n");
    pc::setVideoMode(pc::kVgaMode);
    int buttons = 0;
    ASSERT_TRUE(pc::mouseReset(&buttons));
    EXPECT_GE(buttons, 2);
    struct Call {
        std::uint16_t condition;
        int buttons, x, y;
    };
    std::vector<Call> calls;
    pc::mouseSetHandler(pc::kLeftPressed | pc::kLeftReleased | pc::kRightReleased,
                        [&](std::uint16_t c, int b, int x, int y) {
                            calls.push_back({c, b, x, y});
                        });
    EXPECT_THROW(for (;;) pc::idle(), pc::ScriptEnded);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].condition, pc::kLeftPressed);
    EXPECT_EQ(calls[0].buttons, 1);
    EXPECT_EQ(calls[0].x, 100);
    EXPECT_EQ(calls[0].y, 50);
    EXPECT_EQ(calls[1].condition, pc::kLeftReleased);
    EXPECT_EQ(calls[1].buttons, 0);
    EXPECT_EQ(calls[2].condition, pc::kRightReleased); // the right press was not asked for
    auto s = pc::mouseState();
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.buttons, 0);
}

// A program in the toolkit's manner: the handler queues presses, the main
// loop takes one, follows the press until the button is up, then is busy for
// a while. Clicks of a script without waits between them all count, whether
// the program listens through a handler or only polls.
TEST(Mouse, ScriptClicksWaitUntilTheProgramHasTakenInTheLastEvent) {
    const std::string script = "click 10 10\nclick 10 10\nclick 10 10\n"
                               "click 10 10\nclick 10 10\nclick 10 10\n";
    for (const bool withHandler : {true, false}) {
        HeadlessMachine m(script);
        pc::setVideoMode(pc::kVgaMode);
        ASSERT_TRUE(pc::mouseReset());
        int queued = 0, counted = 0, lastButtons = 0;
        if (withHandler)
            pc::mouseSetHandler(pc::kLeftPressed, [&](std::uint16_t, int, int, int) { ++queued; });
        try {
            for (;;) {
                const int buttons = pc::mouseState().buttons;
                const bool press = withHandler ? queued > 0 : (buttons & 1) && !(lastButtons & 1);
                lastButtons = buttons;
                if (!press) {
                    pc::idle();
                    continue;
                }
                if (withHandler) --queued;
                do {
                    pc::idle();       // the event loop with nothing queued
                    pc::mouseState(); // where the pointer is now
                } while (pc::mouseState().buttons != 0);
                lastButtons = 0;
                ++counted;
                pc::delayMs(110); // the answer's click and flash
            }
        } catch (const pc::ScriptEnded&) {}
        EXPECT_EQ(counted, 6) << (withHandler ? "handler" : "polling");
    }
}

TEST(Mouse, AHandlerMayReplaceItselfWhileItRuns) {
    HeadlessMachine m("move 10 10\nclick 20 20\nmove 30 30\n");
    pc::setVideoMode(pc::kVgaMode);
    ASSERT_TRUE(pc::mouseReset());
    std::vector<std::string> calls;
    std::function<void(const std::string&)> install = [&](const std::string& name) {
        pc::mouseSetHandler(
            pc::kMouseMoved | pc::kLeftPressed, [&, name](std::uint16_t condition, int, int, int) {
                install(name + "+"); // destroys this handler's copy
                calls.push_back(name + (condition == pc::kMouseMoved ? " move" : " press"));
            });
    };
    install("h");
    EXPECT_THROW(for (;;) pc::idle(), pc::ScriptEnded);
    EXPECT_EQ(calls, (std::vector<std::string>{"h move", "h+ move", "h++ press", "h+++ move"}));
}

TEST(Mouse, PositionStaysInTheRangeAndTheCounterHidesThePointer) {
    HeadlessMachine m;
    pc::setVideoMode(pc::kVgaMode);
    ASSERT_TRUE(pc::mouseReset());
    pc::mouseSetRangeX(100, 200);
    pc::mouseSetRangeY(50, 60);
    pc::testing::hostMouseMove(0, 479);
    auto s = pc::mouseState();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 60);
    pc::mouseSetPosition(150, 55);
    EXPECT_EQ(pc::mouseState().x, 150);

    EXPECT_FALSE(pc::mouseVisible());
    pc::mouseShow();
    EXPECT_TRUE(pc::mouseVisible());
    pc::mouseShow(); // the counter stops at 0
    pc::mouseHide();
    EXPECT_FALSE(pc::mouseVisible());
    pc::mouseHide();
    pc::mouseShow();
    EXPECT_FALSE(pc::mouseVisible());
    pc::mouseShow();
    EXPECT_TRUE(pc::mouseVisible());
}

TEST(Mouse, NoDriverWhenTheSettingSaysSo) {
    auto s = pc::testing::headlessSettings("wait 1000\nmove 5 5\n");
    s.mouse = false;
    HeadlessMachine m(s);
    EXPECT_FALSE(pc::mouseReset());
    EXPECT_FALSE(pc::mouseVisible());
    // Polling a missing driver still lets time pass instead of spinning.
    const std::uint32_t start = pc::ticks();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pc::mouseState().x, 0);
    EXPECT_GT(pc::ticks(), start);
}

TEST(Mouse, TheDriversOwnPointerIsAnArrowUntilTheProgramSetsOne) {
    HeadlessMachine m;
    pc::setVideoMode(pc::kVgaMode);
    std::uint8_t* p = pc::page(0);
    std::fill(p, p + 640 * 480, std::uint8_t{1});
    ASSERT_TRUE(pc::mouseReset());
    pc::mouseShow();
    pc::mouseSetPosition(100, 100);
    const std::uint32_t* frame = pc::testing::prepareFrame();
    int bright = 0, dark = 0;
    for (int y = 100; y < 116; ++y)
        for (int x = 100; x < 116; ++x) {
            bright += frame[y * 640 + x] == pc::colourRgb(15);
            dark += frame[y * 640 + x] == pc::colourRgb(0);
        }
    EXPECT_GT(bright, 30);                               // the arrow's body
    EXPECT_GT(dark, 10);                                 // and its border
    EXPECT_EQ(frame[100 * 640 + 100], pc::colourRgb(0)); // the tip is the hot spot
}

TEST(Mouse, ThePointerIsNeverDrawnIntoAPage) {
    HeadlessMachine m;
    pc::setVideoMode(pc::kVgaMode);
    ASSERT_TRUE(pc::mouseReset());
    std::uint16_t screen[16], cursor[16];
    for (int i = 0; i < 16; ++i) {
        screen[i] = 0;
        cursor[i] = 0xFFFF;
    }
    pc::mouseSetGraphicsCursor(0, 0, screen, cursor);
    pc::mouseShow();
    pc::mouseSetPosition(10, 10);
    const fs::path png = scratch("pointer.png");
    ASSERT_TRUE(pc::snapshot(png.string()));
    auto pic = pc::testkit::loadPng(png.string());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pc::testkit::countColour(*pic, 0), 640 * 480);
    EXPECT_EQ(pc::page(0)[10 * 640 + 10], 0);
}

// ------------------------------------------------------------------ video

TEST(Video, ModesPagesAndPalette) {
    HeadlessMachine m;
    EXPECT_TRUE(pc::videoModeAvailable(pc::kVgaMode, 1));
    EXPECT_TRUE(pc::videoModeAvailable(pc::kEgaMode, 2));
    EXPECT_FALSE(pc::videoModeAvailable(pc::kVgaMode, 3));
    EXPECT_EQ(pc::page(0), nullptr); // text mode has no pages
    pc::setVideoMode(pc::kEgaMode);
    EXPECT_EQ(pc::screenHeight(), 350);
    ASSERT_NE(pc::page(1), nullptr);
    // EGA: two bits a channel, primary 170 and secondary 85.
    pc::setPaletteRegister(3, 0x3B); // bright cyan: 0b111011
    EXPECT_EQ(pc::colourRgb(3), 0x55FFFFu);
    EXPECT_EQ(pc::colourRgb(6), 0xAA5500u); // brown by default
    pc::setVideoMode(pc::kVgaMode);
    EXPECT_EQ(pc::screenHeight(), 480);
    pc::setDac(1, 63, 31, 1);
    EXPECT_EQ(pc::colourRgb(1), (255u << 16) | (125u << 8) | 4u);
    pc::page(1)[5] = 1;
    pc::setVisiblePage(1);
    EXPECT_EQ(pc::testkit::shownPicture().at(5, 0), pc::colourRgb(1));
}

TEST(Video, NoAdapterUnderTheNoneBackend) {
    auto s = pc::testing::headlessSettings();
    s.video = pc::VideoBackend::None;
    HeadlessMachine m(s);
    EXPECT_FALSE(pc::videoModeAvailable(pc::kVgaMode, 1));
    EXPECT_TRUE(pc::videoModeAvailable(pc::kTextMode, 1));
}

// ------------------------------------------------------------------ speaker

// The speaker plays the tone scheduler's decisions on the machine's clock
// (the policy itself is tested alone): the program is never held up, tones
// that wait sound as time passes, the sound log says what the recorder
// does, and what still waits when the machine ends is logged too.
TEST(Speaker, TonesWaitTheirTurnWithoutHoldingTheProgramUp) {
    auto s = pc::testing::headlessSettings();
    const fs::path log = scratch("minimum.log");
    s.soundLog = log.string();
    const auto shortTones = [](std::initializer_list<unsigned> hzs) {
        for (unsigned hz : hzs) {
            pc::speakerOn(hz);
            pc::speakerOff();
        }
    };
    {
        HeadlessMachine m(s);
        pc::testing::recordTones();
        pc::setSpeakerMinimum(20, 280);
        shortTones({1000, 2000, 3000, 4000, 5000});
        EXPECT_EQ(pc::elapsedMs(), 0u);
        // The first four start within the next 60 ms; the fifth waits.
        EXPECT_EQ(pc::testing::tones().size(), 4u);
        pc::delayMs(100);
        EXPECT_EQ(pc::testing::tones().size(), 5u);
        pc::speakerOn(700); // held: as long as it is on
        pc::delayMs(50);
        shortTones({9000, 9010, 9020});
        EXPECT_EQ(pc::elapsedMs(), 150u);
        const auto t = pc::testing::tones();
        ASSERT_EQ(t.size(), 9u);
        EXPECT_EQ(t[5].hz, 700u);
        EXPECT_EQ(t[5].durationMs, 50u);
        EXPECT_EQ(t[8].switchedOn, 9u);
        shortTones({100, 200, 300, 400}); // the last two still wait as the machine ends
    }
    EXPECT_EQ(slurp(log), "0 1000 20\n20 2000 20\n40 3000 20\n60 4000 20\n80 5000 20\n"
                          "100 700 50\n150 9000 20\n170 9010 4\n174 9020 4\n"
                          "178 100 20\n198 200 20\n218 300 20\n238 400 20\n");
}

// The sound as the device plays it, through SDL's disk driver: tones held
// right after the device opens last as long as they were held, to the
// sample, however the device fills its buffers; short tones the minimum.
TEST(Speaker, TheDeviceSoundsEachToneForItsLengthFromTheFirstBuffer) {
    pc::testkit::DiskAudio disk(scratch("speaker.raw").string());
    bool sdl = false;
    std::vector<pc::testing::Tone> tones;
    {
        pc::Machine m(pc::testkit::DiskAudio::machineSettings());
        sdl = pc::videoModeAvailable(pc::kEgaMode, 2);
        pc::testing::recordTones();
        pc::setSpeakerMinimum(20, 280);
        pc::speakerOn(2000); // opens the device
        pc::delayMs(25);
        pc::speakerOn(1000);
        pc::delayMs(25);
        pc::speakerOff();
        pc::delayMs(200);
        for (unsigned hz : {1000u, 2000u, 3000u}) {
            pc::speakerOn(hz);
            pc::speakerOff();
        }
        pc::delayMs(300); // 60 ms of sound and the device's latency
        tones = pc::testing::tones();
    }
    if (!sdl) GTEST_SKIP() << "no SDL in this build";
    ASSERT_EQ(tones.size(), 5u);
    for (int i = 0; i < 2; ++i) { // as long as delayMs held them
        EXPECT_GE(tones[i].lengthUs, 25000u) << i;
        EXPECT_LT(tones[i].lengthUs, 28000u) << i;
    }
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(tones[i].lengthUs, 20000u) << i;
    EXPECT_EQ(pc::testkit::differences(disk.samples(), tones), "");
}

TEST(Speaker, TonesAreLoggedWithTheirTimes) {
    auto s = pc::testing::headlessSettings();
    const fs::path log = scratch("tones.log");
    s.soundLog = log.string();
    {
        HeadlessMachine m(s);
        pc::testing::recordTones();
        pc::delayMs(100);
        pc::speakerOn(60);
        pc::delayMs(60);
        pc::speakerOn(40); // a new frequency ends the old tone
        pc::delayMs(30);
        pc::speakerOff();
        pc::speakerOff();
        auto t = pc::testing::tones();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].startMs, 100u);
        EXPECT_EQ(t[0].hz, 60u);
        EXPECT_EQ(t[0].durationMs, 60u);
        EXPECT_EQ(t[1].startMs, 160u);
        EXPECT_EQ(t[1].durationMs, 30u);
        pc::speakerOn(1000); // still sounding when the machine goes
    }
    EXPECT_EQ(slurp(log), "100 60 60\n160 40 30\n190 1000 0\n");
}

// ------------------------------------------------------------------ printer and DOS

TEST(Dos, VersionComesFromTheSettings) {
    auto s = pc::testing::headlessSettings();
    s.dosMajor = 3;
    s.dosMinor = 20;
    HeadlessMachine m(s);
    EXPECT_EQ(pc::dosVersion().major, 3);
    EXPECT_EQ(pc::dosVersion().minor, 20);
}

TEST(Printer, BytesAreAppendedToTheDestination) {
    auto s = pc::testing::headlessSettings();
    const fs::path out = scratch("prn.txt");
    fs::remove(out);
    s.printer = out.string();
    HeadlessMachine m(s);
    for (char c : std::string("Hello\r\n"))
        EXPECT_TRUE(pc::printerPut(static_cast<std::uint8_t>(c)));
    pc::printerEndJob();
    EXPECT_TRUE(pc::printerPut('x'));
    pc::printerEndJob();
    EXPECT_EQ(slurp(out), "Hello\r\nx");
    pc::setPrinterTimeout(3);
    EXPECT_EQ(pc::printerTimeout(), 3);
}

TEST(Printer, FailuresGoThroughTheCriticalErrorHandler) {
    struct Case {
        std::string destination;
        int code;
    } cases[] = {
        {"/dev/full", 28},            // out of paper
        {"/nonexistent/dir/prn", 21}, // not ready
        {"|/nonexistent/printer-command", 21},
    };
    for (const Case& c : cases) {
        auto s = pc::testing::headlessSettings();
        s.printer = c.destination;
        HeadlessMachine m(s);
        int calls = 0;
        pc::setCriticalErrorHandler([&](std::uint16_t error, std::uint16_t device) {
            EXPECT_NE(device & 0x8000, 0) << c.destination;
            EXPECT_NE(error, 0) << c.destination;
            // Retry once, then fail.
            return ++calls == 1 ? pc::CriticalAction::Retry : pc::CriticalAction::Fail;
        });
        errno = 0;
        EXPECT_FALSE(pc::printerPut('a')) << c.destination;
        EXPECT_NE(errno, 0) << c.destination;
        EXPECT_EQ(calls, 2) << c.destination;
        auto e = pc::extendedError();
        EXPECT_EQ(e.code, c.code) << c.destination;
        EXPECT_EQ(e.locus, 4) << c.destination;

        pc::setCriticalErrorHandler(
            [](std::uint16_t, std::uint16_t) { return pc::CriticalAction::Ignore; });
        EXPECT_TRUE(pc::printerPut('a')) << c.destination;
    }
}

TEST(Printer, APipedJobReachesTheCommandWhenItEnds) {
    auto s = pc::testing::headlessSettings();
    const fs::path out = scratch("piped.txt");
    fs::remove(out);
    s.printer = "|dd status=none of=" + out.string();
    HeadlessMachine m(s);
    // Callers learn of a failure from errno alone: finding the command on a
    // PATH with misses must not leave it set.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", ("/nonexistent:" + path).c_str(), 1);
    errno = 0;
    for (char c : std::string("page one\f"))
        EXPECT_TRUE(pc::printerPut(static_cast<std::uint8_t>(c)));
    EXPECT_EQ(errno, 0);
    setenv("PATH", path.c_str(), 1);
    pc::printerEndJob();
    EXPECT_EQ(slurp(out), "page one\f");
}

// Where commands are not started (the browser build), a piped printer is
// not ready, as a missing command is, and starts nothing; a file still takes
// the output.
TEST(Printer, APrinterThatStartsNoCommandsFailsAPipedJobOnly) {
    const fs::path out = scratch("not-started.txt");
    fs::remove(out);
    pc::Printer piped("|dd status=none of=" + out.string(), false);
    const pc::Printer::Outcome o = piped.put('x', 0);
    EXPECT_EQ(o.code, 21);
    EXPECT_EQ(o.err, ENOSYS);
    EXPECT_FALSE(piped.busy());
    EXPECT_EQ(piped.endJob().code, 0);
    EXPECT_FALSE(fs::exists(out));
    {
        pc::Printer file(out.string(), false);
        EXPECT_EQ(file.put('y', 0).code, 0);
        EXPECT_EQ(file.endJob().code, 0);
    }
    EXPECT_EQ(slurp(out), "y");
}

TEST(Printer, ThePrintCommandDoesNotInheritAnIgnoredSigpipe) {
    const fs::path script = scratch("print-command.sh"), out = scratch("sigign.txt");
    std::ofstream(script) << "#!/bin/sh\ncat >/dev/null\ngrep SigIgn /proc/$$/status >" +
                                 out.string() + "\n";
    fs::permissions(script, fs::perms::owner_all);
    auto s = pc::testing::headlessSettings();
    s.printer = "|" + script.string();
    HeadlessMachine m(s);
    EXPECT_TRUE(pc::printerPut('x'));
    pc::printerEndJob();
    const std::string line = slurp(out); // "SigIgn:\t<hex mask>"
    ASSERT_NE(line.find(':'), std::string::npos);
    const unsigned long long ignored = std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

namespace {

std::uint64_t steadyMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

// Nothing waits past the printer time-out (3 s), and a job that did not
// reach its command whole is never reported as printed.
TEST(Printer, AJobThatFailsOrHangsIsAWriteFaultAfterTheTimeOut) {
    const fs::path fifo = scratch("no-reader.fifo");
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    enum Where { AtTheEnd, InAWrite, Either };
    struct Case {
        std::string destination;
        std::size_t bytes;   // written before the job ends
        Where fails;         // where the fault shows
        std::uint16_t error; // INT 24h error word asked about
    } cases[] = {
        // exits non-zero (before or after the output reached it)
        {"|false", 10, Either, 0x0A},
        {"|grep -q nothing-like-this", 10, AtTheEnd, 0x0A}, // reads it all, exits 1
        {"|sleep 30", 10, AtTheEnd, 0x0A},                  // does not finish
        {"|sleep 30", 1 << 20, InAWrite, 0x0A},             // stops reading: the pipe fills
        {fifo.string(), 1, InAWrite, 0x02},                 // nobody reads the FIFO: not ready
    };
    for (const Case& c : cases) {
        auto s = pc::testing::headlessSettings();
        s.printer = c.destination;
        HeadlessMachine m(s);
        std::vector<std::uint16_t> asked;
        pc::setCriticalErrorHandler([&](std::uint16_t error, std::uint16_t) {
            asked.push_back(error);
            return pc::CriticalAction::Fail;
        });
        const std::uint64_t start = steadyMs();
        bool written = true;
        for (std::size_t i = 0; i < c.bytes && written; ++i)
            written = pc::printerPut('x');
        errno = 0;
        const bool ended = pc::printerEndJob(); // a job given up has nothing left to end
        const int endErrno = errno;
        const std::uint64_t took = steadyMs() - start;
        EXPECT_TRUE(!written || !ended) << c.destination << ": reported as printed";
        if (c.fails != Either) {
            EXPECT_EQ(written, c.fails == AtTheEnd) << c.destination;
        }
        if (!ended) {
            EXPECT_NE(endErrno, 0) << c.destination;
        }
        ASSERT_EQ(asked.size(), 1u) << c.destination;
        EXPECT_EQ(asked[0], c.error) << c.destination;
        EXPECT_LT(took, 6000u) << c.destination;
    }
}

TEST(Printer, RetryRunsTheCommandAgainWithTheWholeJob) {
    // Fails the first time, prints the second.
    const fs::path script = scratch("flaky-printer.sh"), out = scratch("flaky.txt"),
                   mark = scratch("flaky.mark");
    fs::remove(out);
    fs::remove(mark);
    std::ofstream(script) << "#!/bin/sh\nif [ -e " + mark.string() + " ]; then cat > " +
                                 out.string() + "; else touch " + mark.string() +
                                 "; cat >/dev/null; exit 3; fi\n";
    fs::permissions(script, fs::perms::owner_all);
    auto s = pc::testing::headlessSettings();
    s.printer = "|" + script.string();
    HeadlessMachine m(s);
    int calls = 0;
    pc::setCriticalErrorHandler([&](std::uint16_t error, std::uint16_t) {
        EXPECT_EQ(error, 0x0A);
        ++calls;
        return pc::CriticalAction::Retry;
    });
    for (char c : std::string("the whole report\f"))
        EXPECT_TRUE(pc::printerPut(static_cast<std::uint8_t>(c)));
    EXPECT_TRUE(pc::printerEndJob());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(slurp(out), "the whole report\f");
}

namespace {

// Whether a process is gone (or only waits to be reaped), looked at until
// the deadline.
bool endsBy(pid_t pid, std::uint64_t deadlineMs) {
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        // "pid (name) S ...": the state follows the name's closing bracket.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
            return true;
        if (steadyMs() >= deadlineMs) return false;
        ::usleep(20000);
    }
}

} // namespace

// A print command ends with the program, with what it started, however the
// program ends.
TEST(Printer, APrintCommandEndsWithTheProgram) {
    struct Case {
        const char* what;
        // The command's script; it writes the pid of the process to watch to
        // the file $1.
        std::string script;
        bool killed; // the program is killed outright, else it ends the job
    };
    const Case cases[] = {
        {"a command that takes its time, the program killed with SIGKILL",
         "echo $$ > \"$1.part\" && mv \"$1.part\" \"$1\"\nexec sleep 31\n", true},
        {"a command that started one of its own, stopped at the time-out",
         "sleep 31 &\necho $! > \"$1.part\" && mv \"$1.part\" \"$1\"\nwait\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = scratch("slow-printer-" + std::to_string(++n) + ".sh");
        const fs::path pidFile = scratch("slow-printer-" + std::to_string(n) + ".pid");
        std::ofstream(script) << "#!/bin/sh\n" + c.script;
        fs::permissions(script, fs::perms::owner_all);
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            auto s = pc::testing::headlessSettings();
            s.printer = "|" + script.string() + " " + pidFile.string();
            HeadlessMachine m(s);
            pc::printerPut('x');
            if (!c.killed) pc::printerEndJob();
            while (c.killed)
                ::pause();
            ::_exit(0);
        }
        pid_t watched = 0;
        for (const std::uint64_t deadline = steadyMs() + 5000; !watched && steadyMs() < deadline;) {
            std::ifstream(pidFile) >> watched;
            if (!watched) ::usleep(20000);
        }
        if (c.killed) ::kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        ASSERT_GT(watched, 0) << "the command did not start";
        const bool ended = endsBy(watched, steadyMs() + 5000);
        EXPECT_TRUE(ended) << "pid " << watched << " still runs";
        if (!ended) ::kill(watched, SIGKILL);
    }
}
