// Builds without SDL: no window backend.
#include "pc/src/backend.h"

namespace pc {

std::unique_ptr<Backend> makeSdlBackend(const Settings&) {
    return nullptr;
}
bool sdlDisplayAvailable() {
    return false;
}

} // namespace pc
