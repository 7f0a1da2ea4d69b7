// Fuzz target: QUINTAV in-process on the headless machine under a whole
// input script. Whatever the script does, the program neither crashes nor
// leaks, and the closing lines behind it (the window closed, the question
// whether to abandon a survey answered yes, a minute for each) end it: a
// run still waiting for input after them is a finding.
#include "fuzz/script_bounds.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "survey/program.h"
#include "survey/program_state.h"
#include "toolkit/testkit/toolkit_machine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The question bank beside the built programs, in ../bin of this target.
std::string programDirectory() {
    static const std::string dir =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "bin").string() +
        "/";
    return dir;
}

// A close is acted on once the program is done with what it was doing (a
// print job, say): the waits give it a minute of the clock each time.
const char* const kEnding = "close\nwait 60000\nkey y\nwait 60000\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto script = fuzzscript::boundedScript(data, size, kEnding);
    if (!script) return -1; // not kept in the corpus
    pc::Settings settings = pc::testing::headlessSettings(*script);
    settings.printer = "/dev/null";
    kvl::testkit::ToolkitMachine machine(settings);
    survey::ProgramState state;
    state.programDirectory = programDirectory();
    try {
        survey::runProgram(state);
    } catch (const pc::ScriptEnded&) {
        std::abort(); // the close did not end the program
    }
    return 0;
}
