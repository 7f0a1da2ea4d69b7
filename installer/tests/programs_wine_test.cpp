// QUINTAV.EXE and GLOBRAIN.EXE as the disk installs them, under Wine: run
// headless under the scripts the Linux programs run, they show the same
// snapshots, play the same tones, print the same and save the same; in a
// window on the virtual display, QUINTAV opens with its about box; Ctrl+C on
// its console ends its wait at once.
#include "installer/tests/wine_disk.h"
#include "pc/testkit/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace installer::testing {
namespace {
namespace fs = std::filesystem;
using pc::testkit::loadPng;
using pc::testkit::Picture;
using pc::testkit::ScriptRun;
using setup::testing::findProgram;
using setup::testing::ProcessResult;
using setup::testing::readFile;
using setup::testing::writeFile;

class ProgramsUnderWine : public DiskUnderWine {};

// A run of both programs: the Linux one (built here), the Windows one by
// its name on the disk, what it is given and what it leaves.
struct ProgramRun {
    const char* program;
    const char* windowsName;
    const char* name;
    const char* script;
    std::vector<const char*> snaps;
};

const ProgramRun kRuns[] = {
    {"QUINTAV",
     "QUINTAV.EXE",
     "survey",
     "wait 100\nsnap about.png\nkey c\nwait 100\nsnap options.png\nkey Alt+s\nkey Enter\n"
     "wait 100\nsnap window.png\nkey 1 55\nwait 100\nsnap last.png\nkey 1\nwait 100\n"
     "snap end.png\nkey Alt+x\nwait 100\nsnap abandon.png\nkey y\n",
     {"about.png", "options.png", "window.png", "last.png", "end.png", "abandon.png"}},
    // The about box prints its warranty and maker pages.
    {"QUINTAV",
     "QUINTAV.EXE",
     "print",
     "key Alt+w\nkey Alt+p\nwait 5000\nkey Alt+q\nkey p\nwait 5000\nsnap maker.png\nkey c\n"
     "key Esc\nkey Alt+x\n",
     {"maker.png"}},
    // The title, the menu with the start level and the width changed and
    // saved, a game begun and played a little, and given up.
    {"globrain",
     "GLOBRAIN.EXE",
     "game",
     "wait 2000\nsnap label.png\nwait 7000\nsnap menu.png\nkey Down 2\nkey Right 2\n"
     "key Down 2\nkey Left\nkey Down 2\nkey Enter\nsnap saved.png\nkey Down\nkey Enter\n"
     "wait 3000\nsnap play.png\nkey Left\nkey Down\nkey Right\nkey Up\nwait 4000\n"
     "snap moved.png\nkey F10\nwait 3000\nsnap over.png\n",
     {"label.png", "menu.png", "saved.png", "play.png", "moved.png", "over.png"}},
};

std::string unixLines(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// How many pixels differ; -1 when the pictures are not of one size or one
// is missing.
long differing(const std::optional<Picture>& a, const std::optional<Picture>& b) {
    if (!a || !b || a->width != b->width || a->height != b->height || a->width == 0) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a->pixels.size(); ++i)
        n += a->pixels[i] != b->pixels[i];
    return n;
}

// The rectangle in which two pictures of one size differ, as text.
std::string where(const Picture& a, const Picture& b) {
    int x1 = a.width, y1 = a.height, x2 = -1, y2 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    if (x2 < 0) return "nowhere";
    return "in (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) +
           "," + std::to_string(y2) + ")";
}

TEST_F(ProgramsUnderWine, InstalledTheyShowPrintAndSaveWhatTheLinuxOnesDo) {
    ProcessResult installed = wine.session("install", silentInstallFromTheFloppy());
    ASSERT_NE(installed.out.find("exit 0"), std::string::npos) << installed.out << installed.err;

    // Each run in a folder of its own, with a blank and letters outside
    // ASCII in its path as the profile's name has (the saves go there).
    const fs::path runs = root / "Läufe unter Wine";
    std::string commands;
    for (const ProgramRun& run : kRuns) {
        const fs::path dir = runs / run.name;
        fs::create_directories(dir);
        writeFile(dir / "script.txt", run.script);
        commands +=
            "cd " + shellQuoted(dir.string()) + " || exit 9\n" +
            "PC_VIDEO=headless PC_SCRIPT=script.txt PC_SOUND_LOG=sound.log " +
            wine.run(shellQuoted("C:\\Program Files\\Quintavera\\" + std::string(run.windowsName)) +
                     " > output.txt 2>&1; echo $? > status.txt");
    }
    // Started from its Start-menu shortcut, QUINTAV prints into the user's
    // folder.
    commands +=
        "PC_VIDEO=headless PC_SCRIPT=" + shellQuoted(onDriveZ(runs / "print" / "script.txt")) +
        " " +
        wine.run("start /wait 'C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\"
                 "Quintavera\\Quintavera.lnk'");
    // Each carries its icons and its version.
    for (const ProgramRun* run : {&kRuns[0], &kRuns[2]})
        commands += wine.run(
            shellQuoted(onDriveZ(probe)) + " about " +
            shellQuoted(onDriveZ(runs / (std::string(run->name) + ".about"))) + " " +
            shellQuoted("C:\\Program Files\\Quintavera\\" + std::string(run->windowsName)));
    ProcessResult ran = wine.session("runs", commands);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(readFile(runs / "survey.about"),
              "FileDescription Quintavera, a career-interest survey\nFileVersion 1.0\nicons 1\n");
    EXPECT_EQ(readFile(runs / "game.about"),
              "FileDescription globrain, a falling-drops puzzle game\nFileVersion 1.0\nicons 1\n");

    std::vector<std::unique_ptr<ScriptRun>> onLinux;
    for (const ProgramRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        const fs::path dir = runs / run.name;
        // The Linux program's run, its saves in its own folder.
        const ScriptRun& host = *onLinux.emplace_back(
            std::make_unique<ScriptRun>(run.program, run.name, run.script, "", "VELK=."));
        EXPECT_EQ(readFile(dir / "status.txt"), std::to_string(host.status) + "\n")
            << readFile(dir / "output.txt");
        for (const char* snap : run.snaps) {
            SCOPED_TRACE(snap);
            const auto windows = loadPng((dir / snap).string());
            ASSERT_TRUE(windows) << "no snapshot; the program said: "
                                 << readFile(dir / "output.txt");
            EXPECT_EQ(differing(windows, loadPng((host.dir / snap).string())), 0);
        }
        // Text files end their lines the host's way.
        EXPECT_EQ(unixLines(readFile(dir / "sound.log")), readFile(host.dir / "sound.log"));
        EXPECT_EQ(unixLines(readFile(dir / "output.txt")), host.output());
    }
    // The printout in the current folder, under Windows' name for it, and
    // the settings saved in %APPDATA%\globrain.
    EXPECT_FALSE(readFile(runs / "print" / "PRINTOUT.TXT").empty());
    EXPECT_EQ(readFile(runs / "print" / "PRINTOUT.TXT"), readFile(onLinux[1]->dir / "PRN.TXT"));
    EXPECT_EQ(readFile(wine.profile() / "PRINTOUT.TXT"), readFile(onLinux[1]->dir / "PRN.TXT"));
    const fs::path saved = wine.profile() / "AppData" / "Roaming" / "globrain" / "globrain.cfg";
    ASSERT_TRUE(fs::exists(saved)) << saved;
    EXPECT_EQ(readFile(saved), readFile(onLinux[2]->dir / "globrain.cfg"));
}

TEST_F(ProgramsUnderWine, QuintavShowsItsWindowAndCtrlCEndsItsWaitAtOnce) {
    const std::string xdotool = findProgram({"xdotool"}), xwd = findProgram({"xwd"}),
                      convert = findProgram({"convert"});
    if (xdotool.empty() || xwd.empty() || convert.empty())
        GTEST_SKIP() << "xdotool, xwd or convert is missing (scripts/bootstrap installs them)";
    // Each run started by the probe on a console of its own, which presses
    // Ctrl+C there once the run waits: headless under the real clock, its
    // script waiting a minute, then in its window waiting for input.
    const std::string quintav = shellQuoted(onDriveZ(disk / "QUINTAV.EXE"));
    auto underProbe = [&](const std::string& name) {
        return wine.run(shellQuoted(onDriveZ(probe)) + " ctrl " +
                        shellQuoted(onDriveZ(root / (name + ".txt"))) + " " + quintav + " " +
                        shellQuoted(onDriveZ(root / (name + ".go"))) + " &");
    };
    writeFile(root / "script.txt", "snap ready.png\nwait 60000\n");
    // No window manager: the window is the picture, at scale 1 on this
    // screen; the pointer is put outside it, so that the program draws its
    // own where it starts.
    const fs::path shot = root / "window.png";
    ProcessResult ran = wine.session(
        "window",
        "PC_VIDEO=headless PC_CLOCK=real PC_SCRIPT=script.txt " + underProbe("headless") +
            "for i in $(seq 600); do [ -f ready.png ] && break; sleep 0.1; done\n" +
            "touch headless.go\nwait\n" + "SDL_AUDIODRIVER=dummy " + underProbe("window") +
            shellQuoted(xdotool) + " mousemove 1000 760\n" + "wid=$(timeout 60 " +
            shellQuoted(xdotool) + " search --sync --onlyvisible --name '^Quintavera$' | " +
            "head -n 1)\n" + "sleep 2\n" + "[ -n \"$wid\" ] && " + shellQuoted(xwd) +
            " -id \"$wid\" -silent | " + shellQuoted(convert) + " xwd:- -depth 8 png24:" +
            shellQuoted(shot.string()) + "\n" + "touch window.go\nwait\n",
        root.string());
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    for (const char* run : {"headless", "window"}) {
        SCOPED_TRACE(run);
        EXPECT_EQ(readFile(root / (std::string(run) + ".txt")), "exit 0\nat once\n");
    }

    const auto window = loadPng(shot.string());
    ASSERT_TRUE(window) << "no window was seen";
    ScriptRun headless("QUINTAV", "about", "wait 100\nsnap about.png\n");
    const auto about = loadPng((headless.dir / "about.png").string());
    ASSERT_TRUE(about);
    EXPECT_TRUE(pc::testkit::findText(*window, "About Quintavera", 16));
    // The snapshot is of the page; the window shows the program's pointer
    // on it too, where the mouse driver starts it: at the centre.
    ASSERT_EQ(window->width, about->width);
    ASSERT_EQ(window->height, about->height);
    int pointer = 0, elsewhere = 0;
    for (int y = 0; y < window->height; ++y)
        for (int x = 0; x < window->width; ++x) {
            if (window->at(x, y) == about->at(x, y)) continue;
            ++(x >= 312 && x < 336 && y >= 232 && y < 256 ? pointer : elsewhere);
        }
    EXPECT_GT(pointer, 0);
    EXPECT_EQ(elsewhere, 0) << where(*window, *about);
}

TEST_F(ProgramsUnderWine, APrintCommandGetsTheJobOrIsStoppedAtTheTimeOut) {
    // From the disk itself: the about box prints its warranty page to a
    // command that takes it, and to one that reads nothing and does not end.
    const char* script = "key Alt+w\nkey Alt+p\nwait 5000\nsnap printed.png\nkey c\n";
    const fs::path runs = root / "print runs";
    std::string commands;
    for (const char* how : {"print", "stall"}) {
        const fs::path dir = runs / how;
        fs::create_directories(dir);
        writeFile(dir / "script.txt", script);
        // The command's path has blanks, so it is quoted as Windows reads it.
        const std::string command =
            "|\"" + onDriveZ(probe) + "\" " + how + " \"" + onDriveZ(dir / "printed.txt") + "\"";
        commands += "cd " + shellQuoted(dir.string()) + " || exit 9\n" +
                    "PC_VIDEO=headless PC_SCRIPT=script.txt PC_PRINTER=" + shellQuoted(command) +
                    " " +
                    wine.run(shellQuoted(onDriveZ(disk / "QUINTAV.EXE")) +
                             " > output.txt 2>&1; echo $? > status.txt");
    }
    ProcessResult ran = wine.session("print", commands);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    // The stalled command was stopped at the time-out, not waited for.
    EXPECT_LT(ran.seconds, 45);

    const ScriptRun taken("QUINTAV", "print", script, "", "PC_PRINTER=PRN.TXT");
    const ScriptRun stalled("QUINTAV", "stall", script, "", "PC_PRINTER='|sleep 60'");
    const struct {
        const char* how;
        const ScriptRun& onLinux;
        const char* shows;
    } cases[] = {{"print", taken, "NO WARRANTY"}, {"stall", stalled, "Printer write fault (1Dh)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const fs::path dir = runs / c.how;
        EXPECT_EQ(readFile(dir / "status.txt"), "124\n") << readFile(dir / "output.txt");
        const auto shown = loadPng((dir / "printed.png").string());
        ASSERT_TRUE(shown) << readFile(dir / "output.txt");
        EXPECT_TRUE(pc::testkit::findText(*shown, c.shows, 16));
        EXPECT_EQ(differing(shown, loadPng((c.onLinux.dir / "printed.png").string())), 0);
    }
    EXPECT_EQ(readFile(runs / "print" / "printed.txt"), readFile(taken.dir / "PRN.TXT"));
    EXPECT_FALSE(fs::exists(runs / "stall" / "printed.txt"));
}

} // namespace
} // namespace installer::testing
