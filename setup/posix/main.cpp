// setup on a Unix host, through the POSIX Windows layer.
#include "setup/launcher.h"
#include "setup/posix/posix_api.h"

int main(int argc, char** argv) {
    setup::posix::PosixApi api(setup::posix::settingsFromEnvironment());
    return setup::runSetup(api, 0, argc > 1 ? argv[1] : nullptr, win::SW_SHOWNORMAL);
}
