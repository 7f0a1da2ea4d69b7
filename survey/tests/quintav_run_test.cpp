// QUINTAV as a process under input scripts: what its snapshots show and
// what its speaker plays.
#include "pc/testkit/testkit.h"
#include "survey/tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using pc::testkit::findText;
using pc::testkit::loadPng;

namespace {

struct QuintavProcess {
    int status = -1;
    fs::path dir;
    QuintavProcess() = default;
    QuintavProcess(const QuintavProcess&) = delete;
    QuintavProcess& operator=(const QuintavProcess&) = delete;
    ~QuintavProcess() {
        // What a failed test ran is kept for a look.
        if (!dir.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir);
    }
    bool shows(const std::string& snap, const std::string& text) const {
        auto picture = loadPng((dir / snap).string());
        if (!picture) {
            ADD_FAILURE() << "no snapshot " << snap;
            return false;
        }
        return findText(*picture, text, 16).has_value();
    }
    // The speaker's tones as (hz, duration) pairs.
    std::vector<std::pair<int, int>> tones() const {
        std::ifstream log(dir / "sound.log");
        std::vector<std::pair<int, int>> found;
        long start;
        int hz, ms;
        while (log >> start >> hz >> ms)
            found.emplace_back(hz, ms);
        return found;
    }
};

// Runs QUINTAV in a fresh folder with the script; snapshots and the sound
// log land there.
void runQuintav(QuintavProcess& run, const std::string& name, const std::string& script,
                const std::string& args = "") {
    run.dir = fs::temp_directory_path() / ("quintav-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    std::ofstream(run.dir / "script.txt") << script;
    const fs::path program = fs::absolute(fs::path(fixtures::binDir()) / "QUINTAV");
    const std::string command = "cd '" + run.dir.string() +
                                "' && PC_VIDEO=headless PC_SCRIPT=script.txt "
                                "PC_SOUND_LOG=sound.log '" +
                                program.string() + "' " + args + " > output.txt 2>&1";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(QuintavRun, StartsWithSurveyOptionsAndRunsASurvey) {
    QuintavProcess run;
    runQuintav(run, "survey", R"(wait 100
snap options.png
key Alt+s
key Enter
wait 100
snap window.png
key 1 55
wait 100
snap last.png
key 1
wait 100
snap end.png
key Alt+x
wait 100
snap abandon.png
key y
)");
    EXPECT_EQ(run.status, 0);
    for (const char* text : {"Survey Options", "Survey Length", "hort", "edium", "ong", "ancel"})
        EXPECT_TRUE(run.shows("options.png", text)) << text;
    for (const char* text : {"Quintavera", "Like Strongly", "Unsure, or No Opinion",
                             "Dislike Strongly", "eginning", "Previous", "Next"})
        EXPECT_TRUE(run.shows("window.png", text)) << text;
    EXPECT_TRUE(run.shows("window.png", "Select this if you're unsure or have no opinion"));
    EXPECT_TRUE(run.shows("end.png", "End of Survey"));
    EXPECT_TRUE(run.shows("end.png", "eturn To Questions"));
    EXPECT_TRUE(run.shows("abandon.png", "Abandon this survey?"));
    EXPECT_TRUE(run.shows("abandon.png", "Confirmation"));
}

TEST(QuintavRun, ClicksUnlessNoSound) {
    const std::string script = "key Enter\nkey 2\nkey 3\nkey Backspace\nkey Alt+x\nkey y\n";
    QuintavProcess loud, quiet;
    runQuintav(loud, "loud", script);
    runQuintav(quiet, "quiet", script, "/nosound");
    EXPECT_EQ(loud.status, 0);
    EXPECT_EQ(quiet.status, 0);
    const std::vector<std::pair<int, int>> clicks{{60, 60}, {60, 60}, {40, 60}};
    EXPECT_EQ(loud.tones(), clicks);
    EXPECT_TRUE(quiet.tones().empty());
}
