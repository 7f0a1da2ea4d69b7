// setup on a Unix host, through the POSIX Windows layer.
#include "setup/launcher.h"
#include "setup/posix/posix_api.h"

#include <utility>

int main(int argc, char** argv) {
    setup::posix::Settings settings = setup::posix::settingsFromEnvironment();
    settings.modulePath = setup::posix::modulePathFrom(argc > 0 ? argv[0] : nullptr);
    setup::posix::PosixApi api(std::move(settings));
    return setup::runSetup(api, 0, argc > 1 ? argv[1] : nullptr, win::SW_SHOWNORMAL);
}
