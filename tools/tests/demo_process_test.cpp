// pcdemo as a user runs it: the settings and the script language decide how
// the process ends.
#include "pc/testkit/files.h"
#include "pc/testkit/script_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using pc::testkit::ScriptRun;

TEST(DemoProcess, AnExhaustedScriptEndsWith124AfterDoingItsWork) {
    ScriptRun run("pcdemo", "exhausted", "key Right 2\ntype ok\nsnap shot.png\n");
    EXPECT_EQ(run.status, 124);
    const auto shot = run.shot("shot.png");
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    EXPECT_TRUE(run.shows("shot.png", "> ok"));
}

TEST(DemoProcess, TheProgramsOwnEndKeepsItsStatus) {
    EXPECT_EQ(ScriptRun("pcdemo", "esc", "key Esc\n").status, 0);
    EXPECT_EQ(ScriptRun("pcdemo", "close", "close\n").status, 0);
}

TEST(DemoProcess, AMalformedScriptNamesItsLine) {
    ScriptRun run("pcdemo", "malformed", "key a\n# fine\nkey Banana\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output().find("line 3"), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("Banana"), std::string::npos) << run.output();
}

TEST(DemoProcess, NoDisplayEndsWithOneLineAndStatusOne) {
    // Asked first, the program reports it itself.
    ScriptRun asked("pcdemo", "asked", "", "", "PC_VIDEO=none");
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.output(), "pcdemo: no VGA display\n");
    // Setting the mode anyway: the layer ends the program, naming the cause.
    ScriptRun forced("pcdemo", "forced", "", "--force", "PC_VIDEO=none");
    const std::string err = forced.output();
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("PC_VIDEO=none"), std::string::npos) << err;
}

TEST(DemoProcess, EndSignalsEndItAtOnceWithStatusZero) {
    // A script that would wait a minute of real time; the signal comes after
    // one second. Killed by the signal instead, the status would be 128 + it.
    for (const char* signal : {"TERM", "HUP", "INT"}) {
        const auto start = std::chrono::steady_clock::now();
        ScriptRun run("pcdemo", std::string("signal-") + signal, "wait 60000\n", "",
                      std::string("PC_CLOCK=real timeout --preserve-status -s ") + signal + " 1");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, 0) << signal << ": " << run.output();
        EXPECT_EQ(run.output(), "") << signal;
        EXPECT_LT(took, std::chrono::seconds(5)) << signal;
    }
}

// The peak memory of pcdemo under a script (kilobytes), as the kernel counts
// the child's resident pages.
long peakKilobytes(const std::filesystem::path& dir, const std::string& script) {
    pc::testkit::writeText(dir / "script.txt", script);
    const std::string program = pc::testkit::builtFile("pcdemo").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PC_VIDEO", "headless", 1);
        ::setenv("PC_SCRIPT", (dir / "script.txt").c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage use{};
    if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return use.ru_maxrss;
}

TEST(DemoProcess, AScriptCostsWhatItsLinesSay) {
    // The script is read whole before the program starts; it closes at once.
    pc::testkit::TempDir dir;
    const long empty = peakKilobytes(dir.path, "close\n");
    const long typed = peakKilobytes(dir.path, "close\ntype " + std::string(1 << 20, 'a') + "\n");
    std::printf("peak: %ld KiB with an empty script, %ld KiB with a 1 Mi-character line\n", empty,
                typed);
    ASSERT_GT(empty, 0);
    EXPECT_LT(typed - empty, 16 * 1024);
}
