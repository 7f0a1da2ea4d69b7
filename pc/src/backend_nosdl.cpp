// Builds without SDL: no window backend.
#include "pc/src/backend.h"

namespace pc {

std::unique_ptr<Backend> makeWindowBackend(const Settings&) {
    return nullptr;
}
bool windowDisplayAvailable(const Settings&, std::string* why) {
    if (why) *why = "this build has no window support";
    return false;
}

} // namespace pc
