// QUINTAV: checks the machine, reads the switches and runs the survey
// program. Every way out passes the exit routine, which prints in text mode.
#include "pc/pc.h"
#include "survey/entry.h"
#include "survey/icon.h"
#include "survey/program.h"
#include "survey/program_state.h"
#include "toolkit/gfx/gfx.h"

#include <cstdio>
#include <string>

using namespace kvl::gfx;

namespace {

int startUp(survey::ProgramState& state, int argc, char** argv) {
    using namespace survey;
    const pc::DosVersion dos = pc::dosVersion();
    if (!dosVersionSufficient(dos.major, dos.minor)) {
        state.exitMessage = kDosTooOld;
        return 1;
    }
    state.forceVga = forceVgaGiven(argc, argv);
    if (!state.forceVga && !gfxTestMode(kVgaMode, 1)) {
        state.exitMessage = kNoVga;
        return 1;
    }
    state.programDirectory = runningProgramDirectory(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        if (parseSwitch(state, argv[i])) return 0;
    runProgram(state);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before the platform starts, so that these answer without a window, a
    // display or a test of either.
    if (const std::string text = survey::optionAnswer(argc, argv); !text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::perror(survey::kProgramBaseName);
        return 1;
    }
    survey::ProgramState state;
    int status;
    {
        pc::Settings settings = pc::Settings::fromEnvironment(survey::kProgramBaseName,
                                                              "Quintavera", survey::kWindowClass);
        settings.windowIconSize = 64;
        settings.windowIcon = survey::programIcon;
        pc::Machine machine(std::move(settings));
        status = startUp(state, argc, argv);
    }
    // After the platform's clean-up, so that it prints in text mode.
    survey::printExitMessage(state.exitMessage);
    return status;
}
