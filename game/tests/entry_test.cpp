// The command line as the running program answers it, and the menu entry
// that names its window.
#include "game/entry.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace game {
namespace {

using testing::slurp;
using testing::TempDir;

const std::string kVersion = "globrain 1.0 - a falling-drops puzzle\n"
                             "A game of the Quintavera disk project\n"
                             "Copyright (C) the Quintavera project. Free software under the "
                             "GNU GPL.\n";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// globrain started with `args` and `env` (VAR=value words) on a display
// that answers nobody, in a folder of its own; ended after 20 seconds.
Outcome runGlobrain(const std::string& args, const std::string& env = "") {
    TempDir dir("globrain-entry");
    const std::string command =
        "cd '" + dir.path.string() +
        "' && env -u PC_VIDEO -u PC_SCRIPT -u WAYLAND_DISPLAY DISPLAY=:199 " + env +
        " timeout 20 '" + (testing::fs::path(testing::bin()) / "globrain").string() + "' " + args +
        " > out 2> err";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
}

TEST(GlobrainProcess, HelpAndVersionAnswerWithoutAWindow) {
    const Outcome help = runGlobrain("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: globrain [--help | --version]\n", 0), 0u) << help.out;
    for (const char* named : {"--help ", "--version ", "VELK", "globrain(6)"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;

    struct Case {
        const char* args;
        const char* env;
    } cases[] = {
        {"--version", ""},
        {"extra --version --help", ""}, // the first of the two
        {"--version", "PC_VIDEO=none"},
    };
    for (const Case& c : cases) {
        const Outcome run = runGlobrain(c.args, c.env);
        EXPECT_EQ(run.status, 0) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_EQ(run.out, kVersion) << c.args;
    }
    // Anything else is an argument the game ignores: it goes on to start.
    const Outcome other = runGlobrain("--HELP", "PC_VIDEO=none");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("Graphics System Error"), std::string::npos) << other.out;
}

// runGlobrain's display answers nobody: the game says so in one line and
// ends, as without a display, instead of playing in a window nobody sees.
TEST(GlobrainProcess, ADisplayThatAnswersNobodyIsSaidAtOnce) {
    const Outcome run = runGlobrain("", "SDL_VIDEODRIVER=");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Graphics System Error"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "globrain: no window can be opened: the window system cannot be reached (no X "
              "server answers at DISPLAY=:199). Set DISPLAY to a running X server, or run "
              "without a window with PC_VIDEO=headless and an input script in PC_SCRIPT.");
    EXPECT_EQ(run.err.find("globrain:", 1), std::string::npos) << run.err;
}

TEST(GlobrainEntry, HelpNamesTheProgramAsStarted) {
    EXPECT_EQ(optionsHelpText("/usr/games/globrain").rfind("Usage: globrain ", 0), 0u);
    EXPECT_EQ(optionsHelpText("").rfind("Usage: globrain ", 0), 0u);
    EXPECT_EQ(optionsHelpText("./GLOBRAIN").rfind("Usage: GLOBRAIN ", 0), 0u);
}

TEST(GlobrainEntry, MenuEntryCarriesTheWindowsClass) {
    // The entry's desktop id is the class as well: Wayland docks match by it.
    const std::string entry =
        slurp(pc::testkit::sourceDir() / "packaging" / (std::string(kWindowClass) + ".desktop"));
    ASSERT_FALSE(entry.empty()) << kWindowClass << ".desktop";
    EXPECT_NE(entry.find("\nStartupWMClass=" + std::string(kWindowClass) + "\n"),
              std::string::npos);
}

} // namespace
} // namespace game
