// globrain's sound over long games, measured: a soak that prints figures,
// not a test (make sound-soak runs it; bench/README.md has its last run).
//
//   sound_soak [HOURS]            the title menu's demo games headless on the
//                                 virtual clock for HOURS (default 10)
//   sound_soak --device MINUTES   on the real clock for MINUTES, through SDL's
//                                 disk audio driver, each run of tones the
//                                 speaker sounded compared with what the
//                                 device played
//
// It prints how many of the tones the rules switched on were heard, whether
// in order, the longest a tone waited behind the game, what gave way, and
// the throws' sweeps: their steps and how long each sounded.
#include "game/program.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "pc/testkit/sound.h"
#include "temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A throw's flight: tones from 9000 Hz up, each starting where the one
// before ended.
struct Sweep {
    std::size_t steps = 0;
    std::uint64_t lengthUs = 0;
    bool shortened = false;
};

std::vector<Sweep> sweepsOf(const std::vector<pc::testing::Tone>& tones) {
    std::vector<Sweep> sweeps;
    const pc::testing::Tone* last = nullptr;
    for (const auto& t : tones) {
        const bool flight = t.hz >= 9000;
        const bool goesOn = last && last->hz >= 9000 && last->startUs + last->lengthUs == t.startUs;
        if (flight && !goesOn) sweeps.emplace_back();
        if (flight) {
            ++sweeps.back().steps;
            sweeps.back().lengthUs += t.lengthUs;
            if (sweeps.back().steps > 1 && t.lengthUs < 4000) sweeps.back().shortened = true;
        }
        last = &t;
    }
    return sweeps;
}

template <typename T> T percentile(std::vector<T> v, double p) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void report(const pc::testing::SpeakerCounts& c, const std::vector<pc::testing::Tone>& tones) {
    bool inOrder = true;
    for (std::size_t i = 1; i < tones.size(); ++i)
        inOrder = inOrder && tones[i].switchedOn > tones[i - 1].switchedOn &&
                  tones[i].startUs >= tones[i - 1].startUs + tones[i - 1].lengthUs;
    std::printf("tones the rules switched on   %llu\n",
                static_cast<unsigned long long>(c.switchedOn));
    std::printf("tones heard                   %llu (%.3f %%), %s\n",
                static_cast<unsigned long long>(c.sounded),
                c.switchedOn ? 100.0 * static_cast<double>(c.sounded) / c.switchedOn : 100.0,
                inOrder ? "in order" : "NOT IN ORDER");
    std::printf("gave way: sweep steps         %llu\n",
                static_cast<unsigned long long>(c.droppedSteps));
    std::printf("gave way: tones on their own  %llu\n",
                static_cast<unsigned long long>(c.droppedOwn));
    std::printf("longest wait behind the game  %.1f ms\n",
                static_cast<double>(c.longestWaitUs) / 1000);
    const auto sweeps = sweepsOf(tones);
    std::vector<std::size_t> steps;
    std::vector<std::uint64_t> lengths;
    std::size_t shortened = 0;
    for (const Sweep& s : sweeps) {
        steps.push_back(s.steps);
        lengths.push_back(s.lengthUs);
        shortened += s.shortened;
    }
    std::printf("throws                        %zu, %zu with their steps shortened\n",
                sweeps.size(), shortened);
    std::printf("flight steps a throw          median %zu, 99th percentile %zu, most %zu\n",
                percentile(steps, 0.5), percentile(steps, 0.99), percentile(steps, 1.0));
    std::printf("a throw's sound               median %.0f ms, 99th percentile %.0f ms, "
                "longest %.0f ms\n",
                static_cast<double>(percentile(lengths, 0.5)) / 1000,
                static_cast<double>(percentile(lengths, 0.99)) / 1000,
                static_cast<double>(percentile(lengths, 1.0)) / 1000);
}

} // namespace

int main(int argc, char** argv) {
    const bool device = argc > 1 && std::strcmp(argv[1], "--device") == 0;
    const double amount = argc > 1 + device ? std::atof(argv[1 + device]) : (device ? 5 : 10);
    const auto waitMs = static_cast<std::uint64_t>(amount * (device ? 60e3 : 3600e3));
    game::testing::TempDir velk;
    const std::string velkValue = velk.path.string();
    std::optional<pc::testkit::DiskAudio> disk;
    if (device) disk.emplace((velk.path / "sound.raw").string());
    pc::Settings settings =
        device ? pc::testkit::DiskAudio::machineSettings() : pc::testing::headlessSettings();
    settings.scriptText = "wait " + std::to_string(waitMs) + "\n";
    settings.hasScript = true;
    pc::testing::SpeakerCounts counts{};
    std::vector<pc::testing::Tone> tones;
    {
        pc::Machine machine(settings);
        machine.setScriptEndThrows(true);
        // The soak keeps every tone for its figures; a program keeps none.
        pc::testing::recordTones(50'000'000);
        game::Program program(game::testing::bin(), [&](const char* name) -> const char* {
            return std::string(name) == "VELK" ? velkValue.c_str() : nullptr;
        });
        try {
            program.run();
        } catch (const pc::ScriptEnded&) {
            // the time is up
        }
        pc::delayMs(500); // the last sounds play out
        counts = pc::testing::speakerCounts();
        tones = pc::testing::tones();
    }
    std::printf("%s, %g %s of the title menu's demo games\n",
                device ? "real clock through the sound device" : "virtual clock, headless", amount,
                device ? "minutes" : "hours");
    report(counts, tones);
    if (device) {
        const std::string d = pc::testkit::differences(disk->samples(), tones);
        std::printf("the device played            %.2000s\n",
                    d.empty() ? "every run of tones as the speaker sounded it" : d.c_str());
        if (!d.empty()) return 1;
    }
    return 0;
}
