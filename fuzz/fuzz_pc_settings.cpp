// Fuzz target: the PC_* settings. Each input line NAME=VALUE sets one
// variable; whatever they say, the settings come out usable.
#include "pc/pc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

const char* const kNames[] = {"PC_SCRIPT",  "PC_VIDEO",           "PC_CLOCK",       "PC_TIME",
                              "PC_PRINTER", "PC_SOUND_LOG",       "PC_DOS_VERSION", "PC_MOUSE",
                              "PC_SCALE",   "PC_FIRST_FRAME_LOG", "PC_FULLSCREEN"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : kNames)
        ::unsetenv(name);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t index = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find('\0') != std::string::npos) continue;
        std::size_t equals = line.find('=');
        // A line without a name sets the variables in turn.
        std::string name = equals == std::string::npos
                               ? kNames[index++ % (sizeof kNames / sizeof kNames[0])]
                               : line.substr(0, equals);
        std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
        if (name.rfind("PC_", 0) != 0 || name.find('=') != std::string::npos) continue;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    pc::Settings settings = pc::Settings::fromEnvironment("fuzz");
    if (settings.scale < 0 || settings.dosMajor < 0 || settings.dosMinor < 0) std::abort();
    for (const char* name : kNames)
        ::unsetenv(name);
    return 0;
}
