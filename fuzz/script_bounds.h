// The bounds of the fuzz targets that run a whole program under an input
// script: the script as the parser reads it, short enough to end quickly on
// the virtual clock (a wait is time the program spends, tick by tick while
// it prints), with the run's closing lines behind it.
#pragma once

#include "pc/src/script.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fuzzscript {

constexpr unsigned long kMaxPresses = 2000; // keys, characters typed, mouse changes
constexpr unsigned long kMaxWaitMs = 120000;

// The input's script followed by `ending`; nothing when the input is not a
// script, takes a snapshot (no files are written) or passes the bounds.
inline std::optional<std::string> boundedScript(const std::uint8_t* data, std::size_t size,
                                                const std::string& ending) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        unsigned long presses = 0, waited = 0;
        for (const pc::script::Step& step : pc::script::parse(text)) {
            if (step.kind == pc::script::Step::Snap) return std::nullopt;
            presses += step.kind == pc::script::Step::Wait ? 0 : step.count;
            waited += step.kind == pc::script::Step::Wait ? step.ms : 0;
            if (presses > kMaxPresses || waited > kMaxWaitMs) return std::nullopt;
        }
    } catch (const pc::script::Error&) {
        return std::nullopt; // the parser's own target takes these
    }
    return text + "\n" + ending;
}

} // namespace fuzzscript
