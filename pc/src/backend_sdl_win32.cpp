// The window backend on Windows: the SDL window is linked into the program
// (SDL2.dll lies beside it) rather than loaded as a module.
#include "pc/src/backend.h"

extern "C" {
pc::Backend* pcSdlMakeBackend(const pc::Settings* settings);
bool pcSdlDisplayAvailable(const pc::Settings* settings, std::string* why);
}

namespace pc {

std::unique_ptr<Backend> makeWindowBackend(const Settings& settings) {
    return std::unique_ptr<Backend>(pcSdlMakeBackend(&settings));
}

bool windowDisplayAvailable(const Settings& settings, std::string* why) {
    return pcSdlDisplayAvailable(&settings, why);
}

} // namespace pc
