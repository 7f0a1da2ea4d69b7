// The disk under Wine, for the tests of its genuine Windows programs: a Wine
// prefix of their own (its user named outside ASCII, with a blank), the disk
// as make-disk lays it out from the Windows build, and sessions under a
// virtual display that each wait for every Windows process to end.
#pragma once

#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace installer::testing {

std::string shellQuoted(const std::string& text);
// The host path as Wine's drive Z: shows it.
std::string onDriveZ(const std::filesystem::path& host);
// The entry of dir whose name matches regardless of case.
std::filesystem::path entry(const std::filesystem::path& dir, const std::string& name);
// Every file and folder below dir, relative, but the temporary folders
// (where the uninstaller's copy waits for the next start of Windows).
std::set<std::string> tree(const std::filesystem::path& dir);
// The uninstall entry as Wine keeps it in system.reg: its section's lines.
std::vector<std::string> registryEntry(const std::filesystem::path& prefix);
bool contains(const std::vector<std::string>& lines, const std::string& line);

class Wine {
  public:
    // The prefix's user, as Windows names the profile folder after it.
    static constexpr const char* kUser = "Jürgen Ærø";

    // False when this machine cannot run the test (the reason is then in
    // skipReason) or the prefix could not be made (failure).
    bool start(const std::filesystem::path& root);

    // A line of the session's script that runs a Windows program.
    std::string run(const std::string& arguments) const;
    setup::testing::ProcessResult session(const std::string& name, const std::string& commands,
                                          const std::string& cwd = {});

    std::filesystem::path windows() const { return entry(driveC, "windows"); }
    std::filesystem::path programFiles() const { return driveC / "Program Files"; }
    std::filesystem::path commonMenu() const {
        return driveC / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs";
    }
    std::filesystem::path profile() const { return driveC / "users" / kUser; }

    std::string skipReason;
    std::string failure;
    std::filesystem::path prefix;
    std::filesystem::path driveC;

  private:
    std::string wine_, server_, xvfbRun_;
    std::filesystem::path root_;
    setup::testing::ProcessOptions options_;
};

// A prefix with the disk beside it, made from the Windows build; skipped
// with the reason when the Windows build, SDL2.dll or Wine is missing.
class DiskUnderWine : public ::testing::Test {
  protected:
    void SetUp() override;

    std::filesystem::path installDir() const { return wine.programFiles() / "Quintavera"; }
    // The disk as drive A:, the installer in the Windows folder as the
    // launcher copies it there from a floppy, and its command line with /S.
    std::string silentInstallFromTheFloppy();
    // What the installation holds, checked against the disk.
    void expectInstalled(const std::filesystem::path& dir, const std::string& windowsDir);

    setup::testing::ScratchDir scratch;
    std::filesystem::path root;
    std::filesystem::path disk = scratch.path() / "disk";
    std::filesystem::path probe;
    Wine wine;
    std::vector<std::string> diskFiles;
};

} // namespace installer::testing
