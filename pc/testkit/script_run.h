// For GoogleTest tests: one run of a program of the disk under an input
// script, headless, in a folder of its own (kept when the test failed, for a
// look at what it wrote), with the screen-text finder over its snapshots and
// the tones of its sound log.
#pragma once

#include "pc/testkit/files.h"
#include "pc/testkit/testkit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pc::testkit {

class ScriptRun {
  public:
    // Runs the built <program> with PC_SCRIPT set to the script and the
    // sound log written to sound.log; `env` adds VAR=value words, `args`
    // the program's arguments.
    ScriptRun(const std::string& program, const std::string& name, const std::string& script,
              const std::string& args = "", const std::string& env = "")
        : folder_(program + "-" + name), dir(folder_.path) {
        folder_.keepOnFailure();
        std::ofstream(dir / "script.txt") << script;
        const std::filesystem::path path = builtFile(program);
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY PC_VIDEO=headless "
                                    "PC_SCRIPT=script.txt PC_SOUND_LOG=sound.log " +
                                    env + " '" + path.string() + "' " + args + " > output.txt 2>&1";
        const int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // A snapshot the script took; a failure when there is none.
    Picture shot(const std::string& snap) const {
        auto picture = loadPng((dir / snap).string());
        if (!picture) {
            ADD_FAILURE() << "no snapshot " << snap;
            return {};
        }
        return *picture;
    }
    std::optional<Found> find(const std::string& snap, const std::string& text, Region region = {},
                              int fontHeight = 16) const {
        const Picture picture = shot(snap);
        if (!picture.width) return std::nullopt;
        return findText(picture, text, fontHeight, region);
    }
    bool shows(const std::string& snap, const std::string& text, Region region = {},
               int fontHeight = 16) const {
        return find(snap, text, region, fontHeight).has_value();
    }
    // What the program wrote on standard output and error.
    std::string output() const {
        std::ifstream in(dir / "output.txt");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The speaker's tones as (hz, duration in ms) pairs.
    std::vector<std::pair<int, int>> tones() const {
        std::ifstream log(dir / "sound.log");
        std::vector<std::pair<int, int>> found;
        long start;
        int hz, ms;
        while (log >> start >> hz >> ms)
            found.emplace_back(hz, ms);
        return found;
    }

  private:
    TempDir folder_;

  public:
    int status = -1;
    const std::filesystem::path dir;
};

} // namespace pc::testkit
