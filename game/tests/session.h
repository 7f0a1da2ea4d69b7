// The whole program in-process on a headless machine with the virtual
// clock, its settings and score files in a folder of its own, and ways to
// look at what it drew.
#pragma once

#include "game/program.h"
#include "pc/testing.h"
#include "pc/testkit/announcements.h"
#include "pc/testkit/testkit.h"
#include "temp_dir.h"

#include <string>
#include <vector>

namespace game::testing {

inline pc::Settings sessionSettings(const std::string& script, const std::string& time,
                                    const std::string& announceLog = {}) {
    pc::Settings s = pc::testing::headlessSettings(script);
    s.startTime = time;
    s.announceLog = announceLog;
    return s;
}

// The script starts when the machine does; start-up takes about 8 seconds
// of it, so keys for the title menu come after "wait 9000".
struct Session {
    TempDir velk;
    std::string velkValue = velk.path.string();
    pc::testing::HeadlessMachine machine;
    Program program;

    // With announceLog, what the game announces goes to that file.
    explicit Session(const std::string& script, const std::string& time = "2024-03-05T10:00:00",
                     const std::string& announceLog = {})
        : machine(sessionSettings(script, time, announceLog)),
          program(bin(), [this](const char* name) -> const char* {
              return std::string(name) == "VELK" ? velkValue.c_str() : nullptr;
          }) {
        pc::testing::recordTones();
    }

    // Runs the program until its script is used up (true) or it ends by
    // itself (false).
    bool runUntilScriptEnds() {
        try {
            program.run();
        } catch (const pc::ScriptEnded&) {
            return true;
        }
        return false;
    }
    fs::path file(const char* name) const { return velk.path / name; }
};

// The lines of an announcement log without their times: "polite Score 120".
using pc::testkit::announcements;

// Whether a page (or a snapshot, in RGB) shows the block at (x, y).
inline bool shows(const pc::testkit::Picture& p, const gfx::ImageBlock& block, int x, int y,
                  bool rgb = false) {
    for (int yy = 0; yy < block.height; ++yy)
        for (int xx = 0; xx < block.width; ++xx) {
            const std::uint32_t want =
                block.pixels[static_cast<std::size_t>(yy) * block.width + xx];
            if (p.at(x + xx, y + yy) != (rgb ? pc::colourRgb(static_cast<int>(want)) : want))
                return false;
        }
    return true;
}

inline bool pageShows(int page, const gfx::ImageBlock& block, int x, int y) {
    return shows(pc::testkit::pagePicture(page), block, x, y);
}

} // namespace game::testing
