// setup.exe, the genuine Windows program, under Wine: the version box, and a
// start from a floppy that Wine maps to a scratch folder.
#include "setup/tests/fake_api.h"
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#ifndef SETUP_WINDOWS64_BIN
#define SETUP_WINDOWS64_BIN ""
#endif
#ifndef SETUP_WINDOWS32_BIN
#define SETUP_WINDOWS32_BIN ""
#endif

namespace setup::testing {
namespace {
namespace fs = std::filesystem;

// The Windows path under which Wine's drive Z: shows a host path.
std::string onDriveZ(const fs::path& host) {
    // The host path must be absolute: /tmp/x/box.txt becomes Z:\tmp\x\box.txt.
    std::string path = "Z:" + host.string();
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Within single quotes the shell leaves backslashes and blanks alone, which Windows paths need. A
// single quote has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The entry of dir whose name matches regardless of case.
fs::path entryIgnoringCase(const fs::path& dir, const std::string& name) {
    // With an error code the iterator does not throw when the folder cannot be opened; the loop is
    // then empty and the plain name is returned, for the caller's own check to fail on.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) return entry.path();
    }
    return dir / name;
}

// Changes A to Z only, independent of the locale. Windows paths ignore case, so the test lowers
// both sides before it compares them.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// One build of setup.exe: where it lies, and the Wine that runs it.
struct Build {
    const char* name;
    // The folder that holds setup.exe and the probe. It also serves as the key by which the test
    // tells the 64-bit build from the other.
    const char* bin;
    const char* compiler;
    const char* compilerPackage;
    // Candidates for findProgram; a path set in the environment is put ahead of them.
    std::vector<std::string> wines;
    const char* wineAdvice;
};

// Each entry becomes a test of its own. The test treats a build whose folder is not the 64-bit one
// as 32-bit, both for the variable that names Wine and for the prefix, so a further entry needs
// those checks looked at.
const Build kBuilds[] = {
    {"Windows64",
     SETUP_WINDOWS64_BIN,
     "x86_64-w64-mingw32-g++",
     "g++-mingw-w64-x86-64",
     {"wine64", "/usr/lib/wine/wine64", "wine"},
     "Wine was not found (wine64, /usr/lib/wine/wine64 or wine). Install it with apt-get "
     "install --no-install-recommends wine64 to run this test."},
    // Debian's 64-bit Wine cannot run 32-bit programs; its wine32 package
    // needs the i386 architecture, which this machine may not have.
    {"Windows32",
     SETUP_WINDOWS32_BIN,
     "i686-w64-mingw32-g++",
     "g++-mingw-w64-i686",
     {"/usr/lib/wine/wine"},
     "32-bit Wine was not found (/usr/lib/wine/wine, from the wine32 package). On Debian it "
     "needs the i386 architecture: dpkg --add-architecture i386, apt-get update, apt-get "
     "install wine32. The 32-bit setup.exe was built but is not run here."},
};

// GoogleTest finds this by argument lookup; without it, a failure would show the parameter as raw
// bytes.
void PrintTo(const Build& build, std::ostream* out) {
    *out << build.name;
}

struct SetupUnderWine : ::testing::TestWithParam<Build> {};

// Makes a Wine prefix, links the floppy folder in as drive A and runs setup twice in a second
// session, once for the version box and once to install. The results are then read from the host's
// side, from the probe's two reports and the copied files.
TEST_P(SetupUnderWine, VersionBoxAndAStartFromTheFloppy) {
    const Build& build = GetParam();
    fs::path bin = build.bin;
    if (bin.empty()) {
        GTEST_SKIP() << "setup.exe was not built: CMake found no MinGW-w64 compiler ("
                     << build.compiler << "). Install " << build.compilerPackage
                     << " and configure again to run this test.";
    }
    std::vector<std::string> wines = build.wines;
    // WINE names the program for the 64-bit build and WINE32 the one for the 32-bit build.
    if (const char* wineSetting = std::getenv(bin == SETUP_WINDOWS64_BIN ? "WINE" : "WINE32")) {
        wines.insert(wines.begin(), wineSetting);
    }
    std::string wine = findProgram(wines);
    if (wine.empty()) GTEST_SKIP() << build.wineAdvice;
    // The server beside the chosen Wine comes first, because Wine and its server have to be of the
    // same version.
    std::string server = findProgram(
        {fs::path(wine).parent_path() / "wineserver", "wineserver", "/usr/lib/wine/wineserver"});
    std::string xvfbRun = findProgram({"xvfb-run"});
    if (server.empty() || xvfbRun.empty()) {
        GTEST_SKIP() << "wineserver or xvfb-run was not found; install wine64 and xvfb.";
    }
    fs::path setupExe = bin / "setup.exe";
    fs::path probeExe = bin / "setup_wine_probe.exe";
    ASSERT_TRUE(fs::exists(setupExe)) << setupExe;
    ASSERT_TRUE(fs::exists(probeExe)) << probeExe;

    ScratchDir scratch;
    fs::path root = fs::canonical(scratch.path());
    fs::path prefix = root / "prefix";
    fs::path floppy = root / "floppy";
    fs::path boxReport = root / "box.txt";
    fs::create_directories(floppy / "BIN");
    fs::copy_file(setupExe, floppy / "SETUP.EXE");
    // The probe plays the installer here; from the build folder it is also run to read the message
    // box. Its first argument decides which.
    fs::copy_file(probeExe, floppy / "BIN" / "BINXZ.EXE");
    Bytes scriptBytes = pattern(20000, 7);
    std::string script(scriptBytes.begin(), scriptBytes.end());
    writeFile(floppy / "SETUP.INF", script);

    ProcessOptions options;
    options.env = {{"WINEPREFIX", prefix.string()},
                   {"WINEDEBUG", "-all"},
                   // No offers to fetch Mono or Gecko while the prefix is made.
                   {"WINEDLLOVERRIDES", "mscoree=;mshtml="}};
    // A prefix of the build's own width.
    if (bin != SETUP_WINDOWS64_BIN) options.env["WINEARCH"] = "win32";
    options.dropPrefixes = {"WINE", "DISPLAY"};
    // Four minutes for each session, as making a prefix can be slow.
    options.timeoutMs = 240000;
    auto session = [&](const std::string& name, const std::string& commands) {
        fs::path file = root / (name + ".sh");
        // With -w the server command returns once Wine's processes are gone. Setup may end before
        // the installer it started, so without the wait the record could be read too early and the
        // virtual display be closed under it. The script's exit code is that of this last command.
        writeFile(file, commands + shellQuoted(server) + " -w\n");
        return runProcess({xvfbRun, "-a", "-s", "-screen 0 1024x768x24", "sh", file.string()},
                          options);
    };

    // A fresh prefix, made as a user's first start of Wine makes it.
    ProcessResult made = session("prefix", shellQuoted(wine) + " wineboot --init\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(fs::is_directory(prefix / "dosdevices")) << made.err;
    // Only possible now, as the first session creates dosdevices. Wine takes a link named a: there
    // as drive A.
    fs::create_directory_symlink(floppy, prefix / "dosdevices" / "a:");

    // The commands run in turn: the probe waits for setup to end after the version box, and only
    // then does setup start from the floppy with no arguments.
    ProcessResult ran = session(
        "run", shellQuoted(wine) + " " + shellQuoted(probeExe.string()) + " box " +
                   shellQuoted(onDriveZ(boxReport)) + " " + shellQuoted(onDriveZ(setupExe)) +
                   " /ver\n" + shellQuoted(wine) + " " + shellQuoted("A:\\SETUP.EXE") + "\n");
    std::printf("Wine (%s): prefix made in %.1f s, both runs of setup.exe in %.1f s\n", build.name,
                made.seconds, ran.seconds);
    ::testing::Test::RecordProperty("wine_prefix_seconds", std::to_string(made.seconds));
    ::testing::Test::RecordProperty("wine_runs_seconds", std::to_string(ran.seconds));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;

    // The probe writes the line break within the box as a backslash and an n, which keeps the text
    // on one line of the report.
    EXPECT_EQ(readLines(boxReport),
              (std::vector<std::string>{"Setup", "Version 1.01\\nrev. 3", "exit 0"}));

    // The case of the folder's name is Wine's choice, and the host's file system may tell cases
    // apart.
    fs::path windows = entryIgnoringCase(prefix / "drive_c", "windows");
    std::vector<std::string> record = readLines(windows / "record.txt");
    ASSERT_EQ(record.size(), 2u) << "the installer's copy did not start";
    // Both names are free in a fresh prefix, so neither copy has a leading 0.
    EXPECT_EQ(lower(record[0]), lower("C:\\windows\\BINXZ.EXE AEKDB A:\\ C:\\windows\\SETUP.INF "
                                      "C:\\windows\\BINXZ.EXE"));
    EXPECT_EQ(lower(record[1]), lower("C:\\windows\\BINXZ.EXE"));
    EXPECT_EQ(readFile(entryIgnoringCase(windows, "SETUP.INF")), script);
    EXPECT_EQ(readFile(entryIgnoringCase(windows, "BINXZ.EXE")),
              readFile(floppy / "BIN" / "BINXZ.EXE"));
}

// The name given to each build ends the test's full name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Builds, SetupUnderWine, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace setup::testing
