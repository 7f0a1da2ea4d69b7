// Start-up, the settings file and the ways the program ends, in-process on
// a headless machine.
#include "game/banner.h"
#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"
#include "game/program.h"
#include "pc/testing.h"
#include "pc/testkit/spd_say.h"
#include "pc/testkit/testkit.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using pc::testkit::pagePicture;
using testing::bin;
using testing::load;
using testing::TempDir;

// The picture of a library entry as colour indices.
gfx::PcxImage picture(const char* name) {
    // A missing entry and one that does not decode both end as nullopt, so the single check below
    // reports either. The caller then gets an empty image, and the test goes on with a failure
    // recorded.
    const auto lib = load(fs::path(bin()) / "globrain.dat");
    const auto entry = gfx::findImage(lib, name);
    const auto image = entry ? gfx::decodePcx(*entry) : std::nullopt;
    if (!image) {
        ADD_FAILURE() << "no picture " << name << " in " << bin() << "/globrain.dat";
        return {};
    }
    return *image;
}

// gtest builds a new fixture for each test, so no test sees the settings file another one left in
// velk. The function env() returns captures this and must not outlive the fixture.
struct StartUp : ::testing::Test {
    TempDir velk;
    Getenv env() {
        return [this](const char* name) -> const char* {
            // Static, because the caller gets a bare pointer that must stay valid after the lambda
            // returns. It lasts until VELK is asked for again, which assigns the string anew.
            static std::string value;
            // Null is what getenv gives for a variable that is not set.
            if (std::string(name) != "VELK") return nullptr;
            value = velk.path.string();
            return value.c_str();
        };
    }
    // The file is four 16-bit words, low byte first: width, set, level, sound. The bytes 5 0 4 0 3
    // 0 0 0 therefore mean width 5, set 4, level 3, sound off.
    void writeConfig(std::initializer_list<std::uint8_t> bytes) {
        std::ofstream out(velk.path / "globrain.cfg", std::ios::binary);
        for (std::uint8_t b : bytes)
            out.put(static_cast<char>(b));
    }
};

TEST_F(StartUp, ShowsTheLabelThenTheTitleThenThePlayingScreen) {
    const fs::path label = velk.path / "label.png", title = velk.path / "title.png";
    // The snapshots fall at 2000 ms, inside the first wait of about 4 s, and at 5000 ms, inside
    // the title's 2 s. The long last wait keeps the script from running out before startUp()
    // returns.
    pc::testing::HeadlessMachine machine("wait 2000\nsnap " + label.string() +
                                         "\nwait 3000\nsnap " + title.string() + "\nwait 100000\n");
    Program program(bin(), env());
    program.startUp();
    // The label showed during the first wait, the title after it.
    const auto shownLabel = pc::testkit::loadPng(label.string());
    const auto shownTitle = pc::testkit::loadPng(title.string());
    // Both pictures are dereferenced in the loops, so a missing snapshot has to end the test here.
    ASSERT_TRUE(shownLabel && shownTitle);
    const auto labelPicture = picture("label.pcx");
    const auto titlePicture = picture("titr.pcx");
    // Matches are counted and compared once at the end: a wrong picture gives one failure with its
    // count instead of up to 224000 messages.
    int labelMatches = 0, titleMatches = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
            // The snapshot holds RGB and the library picture colour indices, so the index is
            // converted before the two are compared.
            labelMatches += shownLabel->at(x, y) == pc::colourRgb(labelPicture.pixels[i]);
            titleMatches += shownTitle->at(x, y) == pc::colourRgb(titlePicture.pixels[i]);
        }
    EXPECT_EQ(labelMatches, 640 * 350);
    EXPECT_EQ(titleMatches, 640 * 350);
    // The title's palette is set.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pc::paletteRegister(i), gfx::egaValue(titlePicture.palette[i]));
    // Page 1 still holds the title; page 0, now shown, the playing screen.
    EXPECT_EQ(pagePicture(1).pixels,
              std::vector<std::uint32_t>(titlePicture.pixels.begin(), titlePicture.pixels.end()));
    EXPECT_EQ(pc::visiblePage(), 0);
    const Sprites& s = program.sprites();
    // Compares colour indices on page 0 with the block's top left corner at (x, y). The page is
    // fetched anew on each call and the first differing pixel decides.
    auto shows = [](const gfx::ImageBlock& block, int x, int y) {
        const auto p = pagePicture(0);
        for (int yy = 0; yy < block.height; ++yy)
            for (int xx = 0; xx < block.width; ++xx)
                if (p.at(x + xx, y + yy) !=
                    block.pixels[static_cast<std::size_t>(yy) * block.width + xx])
                    return false;
        return true;
    };
    // Grid cells are 26 pixels wide and 20 high, starting at (205, 9). The frame takes column 0,
    // so a board of width 7 has its right corner in column 8, at x = 205 + 208 = 413.
    EXPECT_TRUE(shows(s.cornerTopLeft, 205, 9));
    EXPECT_TRUE(shows(s.cornerTopRight, 205 + 26 * 8, 9)); // width 7
    // The player starts in board column 3, which is grid column 4 because of the frame. The hand
    // is drawn there, in row 16 at y = 329, with the left marker one cell before it.
    EXPECT_TRUE(shows(s.markerLeft, 205 + 26 * 3, 9 + 20 * 16));
    EXPECT_TRUE(shows(s.emptyHand, 205 + 26 * 4, 9 + 20 * 16));
    EXPECT_TRUE(shows(s.menuSelected[0], 51, 123));
    EXPECT_TRUE(shows(s.menuNormal[6], 51, 297));
    EXPECT_TRUE(shows(s.settingDigit[1], 129, 181)); // level
    EXPECT_TRUE(shows(s.settingDigit[8], 129, 210)); // set
    EXPECT_TRUE(shows(s.soundOn, 129, 268));
    // A score of 0 leaves the first digit place blank and shows its single 0 in the fifth, at x =
    // 462 + 104 = 566.
    EXPECT_TRUE(shows(s.blankDigit, 462, 122));
    EXPECT_TRUE(shows(s.scoreDigit[0], 462 + 26 * 4, 122));
    EXPECT_TRUE(shows(s.arrowNormal[layout::kUp], 495, 256));
    // The start-up waits: 4 s, the title for 2 s, 2 s.
    EXPECT_GE(pc::elapsedMs(), 7900u); // 72 + 36 + 36 ticks
    EXPECT_LT(pc::elapsedMs(), 8300u);
}

TEST_F(StartUp, WithoutAConfigurationFileTheDefaultsHold) {
    pc::testing::HeadlessMachine machine("wait 100000\n");
    Program program(bin(), env());
    program.startUp();
    // The fields are width, set, level and sound. Level 1 gives level index 0, and the player
    // starts in the middle column, 3 of 0 to 6.
    EXPECT_EQ(program.game().settings, (Settings{7, 8, 1, true}));
    EXPECT_EQ(program.game().playerColumn, 3);
    EXPECT_EQ(program.game().levelIndex, 0);
}

TEST_F(StartUp, TheConfigurationFileGivesTheSettings) {
    writeConfig({0x05, 0, 0x04, 0, 0x03, 0, 0x00, 0});
    pc::testing::HeadlessMachine machine("wait 100000\n");
    Program program(bin(), env());
    program.startUp();
    EXPECT_EQ(program.game().settings, (Settings{5, 4, 3, false}));
    EXPECT_EQ(program.game().playerColumn, 2);
    EXPECT_EQ(program.game().levelIndex, 2);
    const Sprites& s = program.sprites();
    const auto p = pagePicture(0);
    // The frame of width 5 ends at grid column 6; the menu shows the values.
    EXPECT_EQ(p.at(205 + 26 * 6 + 20, 9 + 10), s.cornerTopRight.pixels[10 * 26 + 20]);
    EXPECT_EQ(p.at(129 + 13, 268 + 10), s.soundOff.pixels[10 * 26 + 13]);
}

TEST_F(StartUp, SavingWritesTheEightBytes) {
    pc::testing::HeadlessMachine machine("wait 100000\n");
    Program program(bin(), env());
    // The settings are changed directly, without startUp(), so the bytes below come from memory
    // and not from a file read earlier.
    program.game().applySettings({4, 6, 9, false});
    ASSERT_TRUE(program.saveSettings());
    EXPECT_EQ(load(velk.path / "globrain.cfg"),
              (std::vector<std::uint8_t>{4, 0, 6, 0, 9, 0, 0, 0}));
    // Into the game's own directory, made on the way.
    TempDir home;
    // With VELK unset the file goes below XDG_DATA_HOME. The "data" folder is only named here, not
    // made, so saving has to create it as well as "globrain" inside it.
    Program other(bin(), [&](const char* name) -> const char* {
        static std::string value;
        if (std::string(name) != "XDG_DATA_HOME") return nullptr;
        value = (home.path / "data").string();
        return value.c_str();
    });
    ASSERT_TRUE(other.saveSettings());
    EXPECT_EQ(load(home.path / "data/globrain/globrain.cfg").size(), 8u);
    // A directory that cannot be written: nothing, and no complaint.
    Program nowhere(bin(), [](const char* name) -> const char* {
        return std::string(name) == "VELK" ? "/nonexistent/dir" : nullptr;
    });
    EXPECT_FALSE(nowhere.saveSettings());
}

TEST_F(StartUp, TheFilesItReadsMayHaveAnySizeButMustBeFiles) {
    std::string bigTable = "\n\n\n\n1234\n";
    for (int i = 0; i < kLevels; ++i)
        bigTable += "9 9 9 9 9 9 9 9 # level\n";
    // Padding of 2 MiB behind the last level. The tick count 1234 on the fifth line must still be
    // read, so size alone may not make the file invalid.
    bigTable += std::string(2u << 20, '#');
    std::vector<std::uint8_t> bigConfig = {5, 0, 4, 0, 3, 0, 0, 0};
    // Only the first eight bytes carry settings; the 0xEE bytes behind them must not change the
    // result.
    bigConfig.resize(2u << 20, 0xEE);
    struct Case {
        const char* what;
        std::function<void(const fs::path& v, const fs::path& cwd)> setUp; // v: VELK
        Settings settings;
        int ticksPerLevel;
    };
    const Settings defaults{7, 8, 1, true};
    // A plain open of a FIFO for reading blocks until somebody opens it for writing, and nobody
    // does here. Start-up has to notice that it is no regular file and take the defaults, or the
    // test would hang.
    const Case cases[] = {
        {"parameters over a megabyte",
         [&](const fs::path&, const fs::path& cwd) {
             std::ofstream(cwd / "GLOBRAIN.prm") << bigTable;
         },
         defaults, 1234},
        {"settings over a megabyte",
         [&](const fs::path& v, const fs::path&) { testing::save(v / "globrain.cfg", bigConfig); },
         {5, 4, 3, false},
         kBuiltInTicksPerLevel},
        {"FIFOs in place of both",
         [](const fs::path& v, const fs::path& cwd) {
             ::mkfifo((v / "globrain.cfg").c_str(), 0644);
             ::mkfifo((cwd / "GLOBRAIN.prm").c_str(), 0644);
         },
         defaults, kBuiltInTicksPerLevel},
    };
    const fs::path old = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir cwd;
        // All cases share the fixture's velk, so the settings file of the case before is removed
        // first. The working directory is new in each round.
        fs::remove(velk.path / "globrain.cfg");
        c.setUp(velk.path, cwd.path);
        // GLOBRAIN.prm is looked for in the current directory, so the change has to come before
        // startUp().
        fs::current_path(cwd.path);
        pc::testing::HeadlessMachine machine("wait 100000\n");
        Program program(bin(), env());
        program.startUp();
        // Back to the old directory before cwd is destroyed at the end of the round, so that the
        // process is not left in a deleted folder.
        fs::current_path(old);
        EXPECT_EQ(program.game().settings, c.settings);
        EXPECT_EQ(program.game().levels.ticksPerLevel, c.ticksPerLevel);
    }
}

TEST_F(StartUp, AMissingLibraryDrawsNothingAndDoesNotStopTheGame) {
    TempDir empty;
    pc::testing::HeadlessMachine machine("wait 100000\n");
    Program program(empty.path.string(), env());
    program.startUp();
    // Colour 0 on all 224000 pixels: with no pictures to load, the page stays blank.
    EXPECT_EQ(pc::testkit::countColour(pagePicture(0), 0), 640 * 350);
    EXPECT_EQ(program.game().levels.ticksPerLevel, kBuiltInTicksPerLevel);
}

TEST_F(StartUp, EscOrClosingTheWindowEndsTheProgramWithStatusZero) {
    // The three scripts end the program at different stages: during the label at 1 s, during the
    // title at 5 s, and at 9 s, when start-up is over.
    for (const char* script :
         {"wait 1000\nkey Esc\n", "wait 5000\nclose\n", "wait 9000\nkey Esc\n"}) {
        pc::testing::HeadlessMachine machine(script);
        Program program(bin(), env());
        pc::speakerOn(300);
        EXPECT_EQ(program.run(), 0) << script;
        EXPECT_EQ(pc::videoMode(), pc::kTextMode) << script; // graphics closed
    }
}

TEST_F(StartUp, OtherKeysOnlyShortenTheWaits) {
    // Start-up has three waits and the script gives one key for each.
    pc::testing::HeadlessMachine machine("key a\nkey b\nkey c\nwait 100000\n");
    Program program(bin(), env());
    program.startUp();
    // Each wait ended at its key: far less than the 8 s of start-up.
    EXPECT_LT(pc::elapsedMs(), 1000u);
}

TEST(Failures, NoDisplayIsAGraphicsSystemError) {
    // HeadlessMachine is built from a script alone, so the settings are made by hand here to take
    // the display away.
    pc::Settings settings = pc::testing::headlessSettings("wait 100000\n");
    settings.video = pc::VideoBackend::None;
    pc::Machine machine(settings);
    // If the script ran out, pc::ScriptEnded would be thrown into the test.
    machine.setScriptEndThrows(true);
    Program program(bin(), [](const char*) -> const char* { return nullptr; });
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(program.run(), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(out.rfind(" Graphics System Error: ", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST(Failures, TheBannerTextsAreCheckedForAlteration) {
    EXPECT_TRUE(bannersIntact(bannerTexts()));
    // A copy of the pointers, so that altering one leaves the program's own texts as they are.
    std::vector<const char*> altered(bannerTexts().begin(), bannerTexts().end());
    altered[0] = "someone else's game";
    EXPECT_FALSE(bannersIntact(altered));
    EXPECT_EQ(std::string(kDemoName).size(), 12u);
}

// The program itself, as a user starts it.
TEST(Executable, RunsHeadlessFromAnotherDirectoryAndEndsOnEsc) {
    TempDir dir;
    const fs::path script = dir.path / "script", snap = dir.path / "screen.png";
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(script) << "wait 9000\nsnap " << snap.string() << "\nkey Esc\n";
    // The command changes directory first, so the path to the program has to hold from there too.
    const std::string run = "cd " + dir.path.string() + " && VELK=" + dir.path.string() +
                            " PC_VIDEO=headless PC_SCRIPT=" + script.string() + " " + bin() +
                            "/globrain > out.txt 2>&1";
    const int status = std::system(run.c_str());
    // The exit code can be taken from the status only if the process ended by itself and not by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto screen = pc::testkit::loadPng(snap.string());
    ASSERT_TRUE(screen);
    // The playing screen: the corner of the board frame is there.
    EXPECT_NE(screen->at(205 + 1, 9 + 10), 0u);
    // With the script used up and the program waiting, it ends with 124.
    std::ofstream(script) << "wait 9000\n";
    const int ended = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(ended));
    EXPECT_EQ(WEXITSTATUS(ended), 124);
}

// Speech says what the log writes, each sentence through its own spd-say,
// an assertive one cancelling what is being said.
TEST(Executable, SpeaksWhatItAnnouncesThroughSpdSay) {
    TempDir dir;
    pc::testkit::StandInSpdSay spd;
    const fs::path script = dir.path / "script";
    // The real clock, with time between the keys for spd-say to take each.
    std::ofstream(script) << "key Space\nkey Space\nwait 400\nkey Down\nwait 300\n"
                             "key Down\nwait 300\nkey Right\nwait 300\nkey Esc\n";
    const std::string run = "cd " + dir.path.string() + " && VELK=" + dir.path.string() +
                            " PC_VIDEO=headless PC_CLOCK=real PC_SPEECH=1 PC_ANNOUNCE_LOG=said.log"
                            " PATH='" +
                            spd.path() + "' PC_SCRIPT=" + script.string() + " " + bin() +
                            "/globrain > out.txt 2>&1";
    const int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> logged;
    std::istringstream log(testing::slurp(dir.path / "said.log"));
    for (std::string time, level, text; log >> time >> level && std::getline(log >> std::ws, text);)
        logged.push_back("-N|globrain|-P|message|" +
                         std::string(level == "assertive" ? "-C|" : "") + "--|" + text + "|");
    // The fixed count keeps the comparison below from passing on two empty lists.
    EXPECT_EQ(logged.size(), 5u);
    EXPECT_EQ(spd.calls(), logged);
    EXPECT_EQ(testing::slurp(dir.path / "out.txt"), "");
}

} // namespace
} // namespace game
