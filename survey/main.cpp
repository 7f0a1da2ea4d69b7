// QUINTAV: checks the machine, reads the switches and runs the survey
// program. Every way out passes the exit routine, which prints in text mode.
#include "pc/pc.h"
#include "survey/entry.h"
#include "survey/program.h"
#include "toolkit/gfx/gfx.h"

#include <cstdlib>

namespace {

int startUp(int argc, char** argv) {
    const pc::DosVersion dos = pc::dosVersion();
    if (!dosVersionSufficient(dos.major, dos.minor)) {
        exitMessage = kDosTooOld;
        return 1;
    }
    forceVga = forceVgaGiven(argc, argv) ? 1 : 0;
    if (!forceVga && !gfxTestMode(18, 1)) {
        exitMessage = kNoVga;
        return 1;
    }
    programDirectory = runningProgramDirectory(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        if (parseSwitch(argv[i])) return 0;
    runProgram();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // First registered, so it runs after every other clean-up.
    std::atexit(printExitMessage);
    pc::Machine machine(pc::Settings::fromEnvironment(kProgramBaseName));
    return startUp(argc, argv);
}
