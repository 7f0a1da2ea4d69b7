// For tests of speech: a stand-in for speech-dispatcher's spd-say in a folder
// of its own. Each call appends its arguments to a record, one line per
// call with '|' after each argument, and takes a moment, as a spd-say that
// talks to its server does. Put first on PATH, in-process (onPath) or for a
// program started by a test (path()).
#pragma once

#include "pc/testkit/files.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pc::testkit {

class StandInSpdSay {
  public:
    // body: the script's commands, by default those that record and pause.
    explicit StandInSpdSay(const std::string& body = kRecords) {
        const std::filesystem::path script = dir / "spd-say";
        writeText(script, "#!/bin/sh\n" + body);
        ::chmod(script.c_str(), 0755);
    }
    ~StandInSpdSay() {
        if (onPath_) ::setenv("PATH", oldPath_.c_str(), 1);
    }
    StandInSpdSay(const StandInSpdSay&) = delete;
    StandInSpdSay& operator=(const StandInSpdSay&) = delete;

    // PATH with the stand-in first.
    std::string path() const {
        const char* old = std::getenv("PATH");
        return dir.path.string() + ":" + (old ? old : "");
    }
    // Puts it first on this process's PATH until the object goes.
    void onPath() {
        const char* old = std::getenv("PATH");
        oldPath_ = old ? old : "";
        onPath_ = true;
        ::setenv("PATH", path().c_str(), 1);
    }
    std::string said() const { return readText(dir / "said"); }
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::istringstream in(said());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static constexpr const char* kRecords = "said=\"$(dirname \"$0\")/said\"\n"
                                            "printf '%s|' \"$@\" >> \"$said\"\n"
                                            "echo >> \"$said\"\n"
                                            "sleep 0.05\n";
    TempDir dir{"spd-say"};

  private:
    std::string oldPath_;
    bool onPath_ = false;
};

} // namespace pc::testkit
