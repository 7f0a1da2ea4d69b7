// BINXZ.EXE, the genuine Windows program, under Wine: the disk that
// make-disk lays out, installed as setup starts the installer and silently,
// then removed again by the uninstaller it left.
#include "installer/tests/wine_disk.h"
#include "pc/testkit/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace installer::testing {
namespace {
namespace fs = std::filesystem;
using setup::testing::ProcessResult;
using setup::testing::readFile;
using setup::testing::readLines;
using setup::testing::writeFile;

class InstallerUnderWine : public DiskUnderWine {};

// The first snapshot is taken before silentInstallFromTheFloppy copies the launcher's two files
// into the Windows folder, so a copy left behind would count as added. Snapshots compare names,
// not contents.
TEST_F(InstallerUnderWine, SilentFromTheFloppyThenUninstalledLeavesNothing) {
    std::set<std::string> before = tree(wine.driveC);
    ProcessResult installed = wine.session("install", silentInstallFromTheFloppy());
    EXPECT_NE(installed.out.find("exit 0"), std::string::npos) << installed.out << installed.err;
    expectInstalled(installDir(), "C:\\\\Program Files\\\\Quintavera");
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "SETUP.INF")));
    // The installer deletes its script itself, but its own running copy is deleted by the
    // installed uninstaller, started with /CLEAN, after the installer has ended; session waits for
    // that helper too.
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "BINXZ.EXE")));

    ProcessResult removed = wine.session(
        "uninstall",
        wine.run("'C:\\Program Files\\Quintavera\\UNINSTAL.EXE' /U /S\necho \"exit $?\""));
    // This exit code shows just that the uninstaller started its temporary copy. The copy does the
    // removal afterwards, so the checks below are what prove it.
    EXPECT_NE(removed.out.find("exit 0"), std::string::npos) << removed.out << removed.err;
    EXPECT_FALSE(fs::exists(installDir()));
    EXPECT_FALSE(fs::exists(wine.commonMenu() / "Quintavera"));
    EXPECT_TRUE(registryEntry(wine.prefix).empty());
    std::set<std::string> after = tree(wine.driveC);
    std::vector<std::string> added, gone;
    // Two differences instead of one comparison, so that a failure names the paths. std::set keeps
    // them sorted, as set_difference requires.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(added, std::vector<std::string>{});
    EXPECT_EQ(gone, std::vector<std::string>{});
}

TEST_F(InstallerUnderWine, AFailedInstallLeavesNothingHalfInstalled) {
    // The last data file is missing from the disk: everything before it
    // was copied, and goes again.
    fs::remove(disk / "globrain.dat");
    std::set<std::string> before = tree(wine.driveC);
    ProcessResult ran = wine.session("install", silentInstallFromTheFloppy());
    // The installer rolls back before it returns kFailed, which is 1.
    EXPECT_NE(ran.out.find("exit 1"), std::string::npos) << ran.out << ran.err;
    EXPECT_FALSE(fs::exists(installDir()));
    EXPECT_FALSE(fs::exists(wine.commonMenu() / "Quintavera"));
    EXPECT_TRUE(registryEntry(wine.prefix).empty());
    // The running installer's copy goes at the next start of Windows.
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "SETUP.INF")));
    // With nothing installed there is no uninstaller to delete the installer's copy, so
    // MoveFileExW asks Windows to do it, and that request is kept in this registry value. The line
    // is matched by its start because the rest holds the paths.
    std::string pending;
    for (const std::string& line : readLines(wine.prefix / "system.reg")) {
        if (line.rfind("\"PendingFileRenameOperations\"", 0) == 0) pending = line;
    }
    EXPECT_NE(pending.find("BINXZ.EXE"), std::string::npos) << pending;
    std::set<std::string> after = tree(wine.driveC);
    // The waiting copy is the one difference allowed between the snapshots.
    after.erase("windows/BINXZ.EXE");
    EXPECT_EQ(after, before);
}

// The script's commands run one after another, so the installer's window has to outlive the
// SETUP.EXE that opened it for the probe to find it. The install probe must come last, as its
// report ends with the window closed.
TEST_F(InstallerUnderWine, SetupFromTheFloppyStartsItAndBringsItToTheFront) {
    // Just the drive is prepared here: bringing the installer and its script to the Windows folder
    // is SETUP.EXE's own work in this test.
    fs::create_directory_symlink(disk, wine.prefix / "dosdevices" / "a:");
    std::string report = onDriveZ(root);
    ProcessResult ran =
        wine.session("setup", wine.run("'A:\\SETUP.EXE'") +
                                  wine.run(shellQuoted(onDriveZ(probe)) + " front " +
                                           shellQuoted(report + "\\front.txt")) +
                                  wine.run("'A:\\SETUP.EXE'") +
                                  wine.run(shellQuoted(onDriveZ(probe)) + " restored " +
                                           shellQuoted(report + "\\restored.txt")) +
                                  wine.run(shellQuoted(onDriveZ(probe)) + " install " +
                                           shellQuoted(report + "\\install.txt")));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    // Ending minimised matters: otherwise iconic 0 in the next report would prove nothing.
    EXPECT_EQ(readLines(root / "front.txt"),
              (std::vector<std::string>{"windows 1", "title Quintavera Setup", "iconic 1"}));
    // The second setup found the running installer: no second one, and the
    // first restored.
    EXPECT_EQ(readLines(root / "restored.txt"),
              (std::vector<std::string>{"windows 1", "iconic 0"}));
    EXPECT_EQ(readLines(root / "install.txt"),
              (std::vector<std::string>{"Quintavera Setup",
                                        "Quintavera was installed in C:\\Program "
                                        "Files\\Quintavera.",
                                        "closed"}));
    expectInstalled(installDir(), "C:\\\\Program Files\\\\Quintavera");
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "SETUP.INF")));
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "BINXZ.EXE")));
}

TEST_F(InstallerUnderWine, FromAFolderWithBlanksIntoOneWithNonAsciiNamesAndBack) {
    // The disk copied to a hard disk: setup starts BIN\BINXZ.EXE from the
    // current folder; the user types a folder of another script.
    fs::path copied = root / "Quintavera Disk Ü";
    fs::copy(disk, copied, fs::copy_options::recursive);
    std::string folder = "C:\\Program Files\\Quintavera Ωmega Ünïcode";
    fs::path installed = wine.programFiles() / "Quintavera Ωmega Ünïcode";
    std::string report = onDriveZ(root);
    // Installed there, QUINTAV finds its questions beside itself.
    const char* survey = "key c\nkey Enter\nwait 100\nsnap window.png\n";
    const fs::path run = root / "run";
    fs::create_directory(run);
    writeFile(run / "script.txt", survey);
    // SETUP.EXE is named without a drive, so the session has to start in the copied folder. For
    // QUINTAV.EXE the script moves to run, where script.txt lies and window.png is expected; the
    // echo sits on the same line to catch its exit code.
    ProcessResult ran = wine.session(
        "setup",
        wine.run("SETUP.EXE") +
            wine.run(shellQuoted(onDriveZ(probe)) + " install " +
                     shellQuoted(report + "\\install.txt") + " " + shellQuoted(folder)) +
            "cd " + shellQuoted(run.string()) + " && PC_VIDEO=headless PC_SCRIPT=script.txt " +
            wine.run(shellQuoted(folder + "\\QUINTAV.EXE") + "; echo \"quintav $?\""),
        copied.string());
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    // The script's end, as it ends on Linux.
    EXPECT_NE(ran.out.find("quintav 124"), std::string::npos) << ran.out;
    EXPECT_EQ(readLines(root / "install.txt"),
              (std::vector<std::string>{"Quintavera Setup",
                                        "Quintavera was installed in " + folder + ".", "closed"}));
    // Wine writes characters outside ASCII in hexadecimal and pads to four digits when a hex digit
    // follows: Ω before m is \x3a9 and Ü before n is \xdc, but ï before c has to be \x00ef, or the
    // c would be read as part of the number.
    expectInstalled(installed, "C:\\\\Program Files\\\\Quintavera \\x3a9mega \\xdcn\\x00efcode");
    const pc::testkit::ScriptRun onLinux("QUINTAV", "survey", survey);
    const auto shown = pc::testkit::loadPng((run / "window.png").string());
    const auto expected = pc::testkit::loadPng((onLinux.dir / "window.png").string());
    ASSERT_TRUE(shown && expected);
    // Equal pixels alone would also pass if both runs had stopped on the same wrong screen, so a
    // text of the expected one is looked for too.
    EXPECT_TRUE(pc::testkit::findText(*shown, "Like Strongly", 16));
    EXPECT_EQ(shown->pixels, expected->pixels);

    // The uninstaller asks first, and says what it did.
    ProcessResult removed = wine.session(
        "uninstall", "(" + wine.run(shellQuoted(folder + "\\UNINSTAL.EXE") + " /U") + ") &\n" +
                         wine.run(shellQuoted(onDriveZ(probe)) + " box " +
                                  shellQuoted(report + "\\ask.txt") + " 6") +
                         "wait\n" +
                         wine.run(shellQuoted(onDriveZ(probe)) + " box " +
                                  shellQuoted(report + "\\told.txt") + " 1"));
    // The uninstaller stops at its question, so the script runs it in the background while the
    // probe answers. The second box belongs to the temporary copy, which works after the first
    // process has ended; hence its probe comes after wait.
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(readLines(root / "ask.txt"),
              (std::vector<std::string>{"Quintavera Setup",
                                        "Remove Quintavera from " + folder + "?", "answered"}));
    EXPECT_EQ(
        readLines(root / "told.txt"),
        (std::vector<std::string>{"Quintavera Setup", "Quintavera was removed.", "answered"}));
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_TRUE(registryEntry(wine.prefix).empty());
}

} // namespace
} // namespace installer::testing
