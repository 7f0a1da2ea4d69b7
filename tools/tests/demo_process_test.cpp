// pcdemo as a user runs it: the settings and the script language decide how
// the process ends.
#include "pc/testkit/testkit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

fs::path work() {
    fs::path dir = fs::temp_directory_path() / ("pcdemo_tests_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs pcdemo with an environment prefix (VAR=value ...) and a script text.
Outcome run(const std::string& env, const std::string& script, const std::string& args = "") {
    const fs::path dir = work();
    std::ofstream(dir / "demo.script") << script;
    const std::string demo = std::string(std::getenv("DISK_BIN")) + "/pcdemo";
    const std::string cmd = "cd " + dir.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " + env +
                            " " + demo + " " + args + " >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
}

} // namespace

TEST(DemoProcess, AnExhaustedScriptEndsWith124AfterDoingItsWork) {
    Outcome r = run("PC_SCRIPT=demo.script", "key Right 2\ntype ok\nsnap shot.png\n");
    EXPECT_EQ(r.status, 124);
    auto shot = pc::testkit::loadPng((work() / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
    EXPECT_TRUE(pc::testkit::findText(*shot, "> ok", 16));
}

TEST(DemoProcess, TheProgramsOwnEndKeepsItsStatus) {
    EXPECT_EQ(run("PC_SCRIPT=demo.script", "key Esc\n").status, 0);
    EXPECT_EQ(run("PC_SCRIPT=demo.script", "close\n").status, 0);
}

TEST(DemoProcess, AMalformedScriptNamesItsLine) {
    Outcome r = run("PC_SCRIPT=demo.script", "key a\n# fine\nkey Banana\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Banana"), std::string::npos) << r.err;
}

TEST(DemoProcess, NoDisplayEndsWithOneLineAndStatusOne) {
    // Asked first, the program reports it itself.
    Outcome asked = run("PC_VIDEO=none", "");
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.err, "pcdemo: no VGA display\n");
    // Setting the mode anyway: the layer ends the program, naming the cause.
    Outcome forced = run("PC_VIDEO=none", "", "--force");
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(std::count(forced.err.begin(), forced.err.end(), '\n'), 1) << forced.err;
    EXPECT_NE(forced.err.find("PC_VIDEO=none"), std::string::npos) << forced.err;
}
