// Fuzz target: the PC_* settings, as NAME=value lines. Whatever they say,
// the settings come out usable: a bad value keeps its default.
#include "pc/pc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pc::Settings settings = pc::Settings::fromText("fuzz", text);
    if (settings.scale < 0 || settings.scale > 16) std::abort();
    if (settings.dosMajor < 0 || settings.dosMinor < 0) std::abort();
    if (settings.hasScript && settings.scriptPath.empty() && settings.scriptText.empty()) {
        std::abort();
    }
    return 0;
}
