// BINXZ.EXE, the genuine Windows program, under Wine: the disk that
// make-disk lays out, installed as setup starts the installer and silently,
// then removed again by the uninstaller it left.
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#ifndef INSTALLER_WINDOWS64_BIN
#define INSTALLER_WINDOWS64_BIN ""
#endif
#ifndef INSTALLER_SDL2_DLL
#define INSTALLER_SDL2_DLL ""
#endif

namespace installer::testing {
namespace {
namespace fs = std::filesystem;
using setup::testing::findProgram;
using setup::testing::ProcessOptions;
using setup::testing::ProcessResult;
using setup::testing::readFile;
using setup::testing::readLines;
using setup::testing::runProcess;
using setup::testing::ScratchDir;
using setup::testing::writeFile;

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string onDriveZ(const fs::path& host) {
    std::string path = "Z:" + host.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The entry of dir whose name matches regardless of case.
fs::path entry(const fs::path& dir, const std::string& name) {
    std::error_code error;
    for (const fs::directory_entry& found : fs::directory_iterator(dir, error)) {
        if (::strcasecmp(found.path().filename().c_str(), name.c_str()) == 0) return found.path();
    }
    return dir / name;
}

// Every file and folder below dir, relative, but the temporary folders
// (where the uninstaller's copy waits for the next start of Windows).
std::set<std::string> tree(const fs::path& dir) {
    std::set<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); it != fs::end(it);
         it.increment(error)) {
        std::string path = fs::relative(it->path(), dir).string();
        if (path.find("/Temp/") != std::string::npos) continue;
        paths.insert(path);
    }
    return paths;
}

// The uninstall entry as Wine keeps it in system.reg: its section's lines.
std::vector<std::string> registryEntry(const fs::path& prefix) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : readLines(prefix / "system.reg")) {
        if (!line.empty() && line[0] == '[') {
            inside = line.rfind("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\"
                                "Uninstall\\\\Quintavera]",
                                0) == 0;
            continue;
        }
        if (inside && !line.empty() && line[0] == '"') section.push_back(line);
    }
    return section;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A Wine prefix of its own with the disk as drive A:, and sessions in it
// under a virtual display, each waiting for every Windows process to end.
class Wine {
  public:
    // Empty when this machine cannot run the test; the reason is then in
    // skipReason.
    bool start(const fs::path& root) {
        wine_ = findProgram({std::getenv("WINE") != nullptr ? std::getenv("WINE") : "", "wine64",
                             "/usr/lib/wine/wine64", "wine"});
        if (wine_.empty()) {
            skipReason = "Wine was not found (wine64, /usr/lib/wine/wine64 or wine). Install it "
                         "with apt-get install --no-install-recommends wine64 to run this test.";
            return false;
        }
        server_ = findProgram({fs::path(wine_).parent_path() / "wineserver", "wineserver",
                               "/usr/lib/wine/wineserver"});
        xvfbRun_ = findProgram({"xvfb-run"});
        if (server_.empty() || xvfbRun_.empty()) {
            skipReason = "wineserver or xvfb-run was not found; install wine64 and xvfb.";
            return false;
        }
        root_ = root;
        prefix = root / "prefix";
        options_.env = {{"WINEPREFIX", prefix.string()},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree=;mshtml="},
                        {"LANG", "C.UTF-8"}};
        options_.dropPrefixes = {"WINE", "DISPLAY"};
        options_.timeoutMs = 240000;
        ProcessResult made = session("prefix", run("wineboot --init"));
        if (made.exitCode != 0 || !fs::is_directory(prefix / "dosdevices")) {
            failure = "the Wine prefix was not made: " + made.err;
            return false;
        }
        driveC = prefix / "drive_c";
        return true;
    }

    // A line of the session's script that runs a Windows program.
    std::string run(const std::string& arguments) const {
        return shellQuoted(wine_) + " " + arguments + "\n";
    }

    ProcessResult session(const std::string& name, const std::string& commands,
                          const std::string& cwd = {}) {
        fs::path file = root_ / (name + ".sh");
        std::string script = cwd.empty() ? "" : "cd " + shellQuoted(cwd) + " || exit 9\n";
        writeFile(file, script + commands + shellQuoted(server_) + " -w\n");
        ProcessResult result = runProcess(
            {xvfbRun_, "-a", "-s", "-screen 0 1024x768x24", "sh", file.string()}, options_);
        std::printf("Wine session %s: %.1f s\n", name.c_str(), result.seconds);
        return result;
    }

    fs::path windows() const { return entry(driveC, "windows"); }
    fs::path programFiles() const { return driveC / "Program Files"; }
    fs::path commonMenu() const {
        return driveC / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs";
    }

    std::string skipReason;
    std::string failure;
    fs::path prefix;
    fs::path driveC;

  private:
    std::string wine_, server_, xvfbRun_;
    fs::path root_;
    ProcessOptions options_;
};

class InstallerUnderWine : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path bin = INSTALLER_WINDOWS64_BIN;
        if (bin.empty()) {
            GTEST_SKIP() << "BINXZ.EXE was not built: CMake found no MinGW-w64 compiler "
                            "(x86_64-w64-mingw32-g++). Install g++-mingw-w64-x86-64 and "
                            "configure again to run this test.";
        }
        fs::path sdl2 = INSTALLER_SDL2_DLL;
        if (!fs::exists(sdl2)) {
            GTEST_SKIP() << sdl2 << " is missing: scripts/bootstrap --with-windows builds it "
                         << "from Debian's libsdl2 source, which it could not reach here (run "
                         << "it again and read what it says).";
        }
        const char* source = std::getenv("DISK_SOURCE");
        const char* data = std::getenv("DISK_BIN");
        ASSERT_TRUE(source != nullptr && data != nullptr)
            << "run by ctest, which sets DISK_SOURCE and DISK_BIN";
        root = fs::canonical(scratch.path());
        if (!wine.start(root)) {
            if (!wine.failure.empty()) FAIL() << wine.failure;
            GTEST_SKIP() << wine.skipReason;
        }
        // The disk as make-disk lays it out, with the probe standing in for
        // the two programs until they are built for Windows.
        fs::path windowsBin = root / "windows-bin";
        fs::create_directories(windowsBin);
        for (const char* file : {"setup.exe", "BINXZ.exe"})
            fs::copy_file(bin / file, windowsBin / file);
        probe = bin / "installer_wine_probe.exe";
        for (const char* program : {"QUINTAV.exe", "GLOBRAIN.exe"}) {
            if (!fs::exists(windowsBin / program)) fs::copy_file(probe, windowsBin / program);
        }
        ProcessResult made =
            runProcess({std::string(source) + "/packaging/disk/make-disk", disk.string(),
                        windowsBin.string(), data, sdl2.string(), "1.0"},
                       {});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        diskFiles = {"QUINTAV.EXE", "GLOBRAIN.EXE", "SDL2.dll",
                     "QUINTAV.DAT", "GLOBRAIN.prm", "globrain.dat"};
    }

    fs::path installDir() const { return wine.programFiles() / "Quintavera"; }

    // What the installation holds, checked against the disk.
    void expectInstalled(const fs::path& dir, const std::string& windowsDir) {
        for (const std::string& file : diskFiles) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(fs::exists(dir / file));
            EXPECT_EQ(readFile(dir / file), readFile(disk / file));
        }
        EXPECT_EQ(readFile(dir / "UNINSTAL.EXE"), readFile(disk / "BIN" / "BINXZ.EXE"));
        EXPECT_TRUE(fs::exists(dir / "UNINSTAL.LST"));
        for (const char* link : {"Quintavera.lnk", "globrain.lnk"}) {
            SCOPED_TRACE(link);
            EXPECT_TRUE(fs::exists(wine.commonMenu() / "Quintavera" / link));
        }
        std::vector<std::string> entry = registryEntry(wine.prefix);
        EXPECT_TRUE(contains(entry, "\"DisplayName\"=\"Quintavera\"")) << entry.size();
        EXPECT_TRUE(contains(entry, "\"UninstallString\"=\"\\\"" + windowsDir +
                                        "\\\\UNINSTAL.EXE\\\" /U\""))
            << (entry.empty() ? std::string("no entry") : entry[0]);
    }

    ScratchDir scratch;
    fs::path root;
    fs::path disk = fs::path(scratch.path()) / "disk";
    fs::path probe;
    Wine wine;
    std::vector<std::string> diskFiles;
};

TEST_F(InstallerUnderWine, SilentFromTheFloppyThenUninstalledLeavesNothing) {
    fs::create_directory_symlink(disk, wine.prefix / "dosdevices" / "a:");
    std::set<std::string> before = tree(wine.driveC);
    // The launcher's copies in the Windows folder, as it makes them from a
    // floppy, and its command line with /S.
    fs::copy_file(disk / "SETUP.INF", wine.windows() / "SETUP.INF");
    fs::copy_file(disk / "BIN" / "BINXZ.EXE", wine.windows() / "BINXZ.EXE");
    ProcessResult installed = wine.session(
        "install", wine.run("'C:\\windows\\BINXZ.EXE' AEKDB 'A:\\' 'C:\\windows\\SETUP.INF' "
                            "'C:\\windows\\BINXZ.EXE' /S\necho \"exit $?\""));
    EXPECT_NE(installed.out.find("exit 0"), std::string::npos) << installed.out << installed.err;
    expectInstalled(installDir(), "C:\\\\Program Files\\\\Quintavera");
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "SETUP.INF")));
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "BINXZ.EXE")));

    ProcessResult removed = wine.session(
        "uninstall",
        wine.run("'C:\\Program Files\\Quintavera\\UNINSTAL.EXE' /U /S\necho \"exit $?\""));
    EXPECT_NE(removed.out.find("exit 0"), std::string::npos) << removed.out << removed.err;
    EXPECT_FALSE(fs::exists(installDir()));
    EXPECT_FALSE(fs::exists(wine.commonMenu() / "Quintavera"));
    EXPECT_TRUE(registryEntry(wine.prefix).empty());
    std::set<std::string> after = tree(wine.driveC);
    std::vector<std::string> added, gone;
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
    fs::create_directory_symlink(disk, wine.prefix / "dosdevices" / "a:");
    std::set<std::string> before = tree(wine.driveC);
    fs::copy_file(disk / "SETUP.INF", wine.windows() / "SETUP.INF");
    fs::copy_file(disk / "BIN" / "BINXZ.EXE", wine.windows() / "BINXZ.EXE");
    ProcessResult ran = wine.session(
        "install", wine.run("'C:\\windows\\BINXZ.EXE' AEKDB 'A:\\' 'C:\\windows\\SETUP.INF' "
                            "'C:\\windows\\BINXZ.EXE' /S\necho \"exit $?\""));
    EXPECT_NE(ran.out.find("exit 1"), std::string::npos) << ran.out << ran.err;
    EXPECT_FALSE(fs::exists(installDir()));
    EXPECT_FALSE(fs::exists(wine.commonMenu() / "Quintavera"));
    EXPECT_TRUE(registryEntry(wine.prefix).empty());
    // The running installer's copy goes at the next start of Windows.
    EXPECT_FALSE(fs::exists(entry(wine.windows(), "SETUP.INF")));
    std::string pending;
    for (const std::string& line : readLines(wine.prefix / "system.reg")) {
        if (line.rfind("\"PendingFileRenameOperations\"", 0) == 0) pending = line;
    }
    EXPECT_NE(pending.find("BINXZ.EXE"), std::string::npos) << pending;
    std::set<std::string> after = tree(wine.driveC);
    after.erase("windows/BINXZ.EXE");
    EXPECT_EQ(after, before);
}

TEST_F(InstallerUnderWine, SetupFromTheFloppyStartsItAndBringsItToTheFront) {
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
    ProcessResult ran =
        wine.session("setup",
                     wine.run("SETUP.EXE") + wine.run(shellQuoted(onDriveZ(probe)) + " install " +
                                                      shellQuoted(report + "\\install.txt") + " " +
                                                      shellQuoted(folder)),
                     copied.string());
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(readLines(root / "install.txt"),
              (std::vector<std::string>{"Quintavera Setup",
                                        "Quintavera was installed in " + folder + ".", "closed"}));
    expectInstalled(installed, "C:\\\\Program Files\\\\Quintavera \\x3a9mega \\xdcn\\x00efcode");

    // The uninstaller asks first, and says what it did.
    ProcessResult removed = wine.session(
        "uninstall", "(" + wine.run(shellQuoted(folder + "\\UNINSTAL.EXE") + " /U") + ") &\n" +
                         wine.run(shellQuoted(onDriveZ(probe)) + " box " +
                                  shellQuoted(report + "\\ask.txt") + " 6") +
                         "wait\n" +
                         wine.run(shellQuoted(onDriveZ(probe)) + " box " +
                                  shellQuoted(report + "\\told.txt") + " 1"));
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
