// Fuzz target: globrain in-process on the headless machine under a whole
// input script, its settings and scores in a folder of its own, emptied for
// every input. Whatever the script does, the game neither crashes nor
// leaks, and the window closed behind the script ends it within a minute: a
// run still waiting for input after that is a finding.
#include "fuzz/script_bounds.h"
#include "game/program.h"
#include "pc/pc.h"
#include "pc/testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The game's data beside the built programs, in ../bin of this target.
const std::string& programDirectory() {
    static const std::string dir =
        (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "bin").string();
    return dir;
}

const std::string& dataFolder() {
    static const std::string dir = [] {
        std::string made = (fs::temp_directory_path() / "fuzz-globrain-XXXXXX").string();
        if (!::mkdtemp(made.data())) std::abort();
        return made;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A close is acted on once a pause of the game is over: a minute is
    // time enough.
    const auto script = fuzzscript::boundedScript(data, size, "close\nwait 60000\n");
    if (!script) return -1; // not kept in the corpus
    const std::string& velk = dataFolder();
    for (const auto& entry : fs::directory_iterator(velk))
        fs::remove_all(entry.path());
    pc::Settings settings = pc::testing::headlessSettings(*script);
    settings.printer = "/dev/null";
    pc::testing::HeadlessMachine machine(settings);
    game::Program program(programDirectory(), [&velk](const char* name) -> const char* {
        return std::string(name) == "VELK" ? velk.c_str() : nullptr;
    });
    try {
        program.run();
    } catch (const pc::ScriptEnded&) {
        std::abort(); // the close did not end the game
    }
    return 0;
}
