// One run of the gallery program under an input script, in a folder of its
// own (kept when a test fails, for a look at its snapshots), and the
// screen-text finder over the snapshots it wrote.
#pragma once

#include "pc/testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kvltest {

// Runs the gallery program once, in the constructor, and afterwards only reads what the run left
// in its folder. Callers check status first, then look at snapshots through shot and find, which
// both work from files on disk. The folder belongs to this one object: the destructor deletes it,
// so a copy would delete it twice, and copying is ruled out.
class GalleryRun {
  public:
    // The process id keeps test processes running side by side apart. Two runs with the same name
    // in one process would share a folder, and the second would wipe the first.
    GalleryRun(const std::string& name, const std::string& script) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("gallery-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream closes at the end of the statement, so the script is fully written
        // before the program starts.
        std::ofstream(dir_ / "script.txt") << script;
        const char* bin = std::getenv("DISK_BIN");
        // Made absolute because the command changes folder first, and a relative path would then
        // be looked up inside dir_.
        const fs::path program = fs::absolute(fs::path(bin ? bin : "bin") / "gallery");
        const std::string command = "cd '" + dir_.string() +
                                    "' && PC_VIDEO=headless PC_SCRIPT=script.txt '" +
                                    program.string() + "' > output.txt 2>&1";
        const int raw = std::system(command.c_str());
        // Stays -1 when the shell could not be started or did not exit normally, so it cannot be
        // mistaken for an exit code.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;
    ~GalleryRun() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_);
    }

    pc::testkit::Picture shot(const std::string& snap) const {
        auto picture = pc::testkit::loadPng((dir_ / snap).string());
        if (!picture) {
            ADD_FAILURE() << "no snapshot " << snap;
            // ADD_FAILURE does not stop the test, so an empty picture goes back and find
            // recognises it by its zero width.
            return {};
        }
        return *picture;
    }
    std::optional<pc::testkit::Found> find(const std::string& snap, const std::string& text,
                                           pc::testkit::Region region = {}) const {
        const pc::testkit::Picture picture = shot(snap);
        if (!picture.width) return std::nullopt;
        return pc::testkit::findText(picture, text, 16, region);
    }

    int status = -1;

  private:
    std::filesystem::path dir_;
};

} // namespace kvltest
