/*
 * Builds a throwaway Wine prefix and an installer disk for a test, runs Windows programs in the
 * prefix, and reads back the files and registry lines they leave. SetUp starts Wine first and
 * makes the disk once that has worked. A test joins command text from run and shellQuoted and
 * hands it to session, which writes it to a script and waits until Wine has shut down. The checks
 * read the prefix straight from the host, so they must come after the session has returned.
 */
#include "installer/tests/wine_disk.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef INSTALLER_WINDOWS64_BIN
#define INSTALLER_WINDOWS64_BIN ""
#endif
#ifndef INSTALLER_WINDOWS64_MISSING
#define INSTALLER_WINDOWS64_MISSING ""
#endif
#ifndef INSTALLER_SDL2_DLL
#define INSTALLER_SDL2_DLL ""
#endif

namespace installer::testing {
namespace fs = std::filesystem;
using setup::testing::findProgram;
using setup::testing::ProcessResult;
using setup::testing::readFile;
using setup::testing::readLines;
using setup::testing::runProcess;
using setup::testing::writeFile;

// Inside single quotes the shell changes nothing, so backslashes and dollar signs pass as they
// are. A single quote itself has to close the string, stand escaped and open it again: it's
// becomes 'it'\''s'.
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

fs::path entry(const fs::path& dir, const std::string& name) {
    std::error_code error;
    // A folder that cannot be opened gives an empty loop instead of an exception. Without a match
    // the plain path comes back, so that a caller can test it with fs::exists and get false.
    for (const fs::directory_entry& found : fs::directory_iterator(dir, error)) {
        if (::strcasecmp(found.path().filename().c_str(), name.c_str()) == 0) return found.path();
    }
    return dir / name;
}

std::set<std::string> tree(const fs::path& dir) {
    std::set<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); it != fs::end(it);
         it.increment(error)) {
        std::string path = fs::relative(it->path(), dir).string();
        // The pattern needs something after the folder name: users/x/Temp stays in the set,
        // users/x/Temp/a.exe does not.
        if (path.find("/Temp/") != std::string::npos) continue;
        paths.insert(path);
    }
    return paths;
}

std::vector<std::string> registryEntry(const fs::path& prefix) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : readLines(prefix / "system.reg")) {
        if (!line.empty() && line[0] == '[') {
            // The registry file doubles its backslashes and the C++ literal doubles them again,
            // hence four. Comparing the start of the line leaves room for what Wine writes after
            // the closing bracket, such as a time stamp.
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

// ================================================================ Wine

bool Wine::start(const fs::path& root) {
    wine_ = findProgram({std::getenv("WINE") != nullptr ? std::getenv("WINE") : "", "wine64",
                         "/usr/lib/wine/wine64", "wine"});
    if (wine_.empty()) {
        skipReason = "Wine was not found (wine64, /usr/lib/wine/wine64 or wine). Install it "
                     "with apt-get install --no-install-recommends wine64 to run this test.";
        return false;
    }
    // The server beside the chosen wine is listed first, since a Wine program refuses a wineserver
    // of another version.
    server_ = findProgram(
        {fs::path(wine_).parent_path() / "wineserver", "wineserver", "/usr/lib/wine/wineserver"});
    xvfbRun_ = findProgram({"xvfb-run"});
    if (server_.empty() || xvfbRun_.empty()) {
        skipReason = "wineserver or xvfb-run was not found; install wine64 and xvfb.";
        return false;
    }
    root_ = root;
    prefix = root / "prefix";
    // Wine names the profile after USER when it makes the prefix.
    options_.env = {{"WINEPREFIX", prefix.string()},
                    {"WINEDEBUG", "-all"},
                    {"WINEDLLOVERRIDES", "mscoree=;mshtml="},
                    {"LANG", "C.UTF-8"},
                    {"USER", kUser}};
    options_.dropPrefixes = {"WINE", "DISPLAY", "PC_"};
    options_.timeoutMs = 240000;
    // session uses root_ and options_, so both must be set by now.
    ProcessResult made = session("prefix", run("wineboot --init"));
    if (made.exitCode != 0 || !fs::is_directory(prefix / "dosdevices")) {
        failure = "the Wine prefix was not made: " + made.err;
        return false;
    }
    driveC = prefix / "drive_c";
    if (!fs::is_directory(profile())) {
        failure = "the Wine prefix has no profile folder " + profile().string();
        return false;
    }
    return true;
}

std::string Wine::run(const std::string& arguments) const {
    return shellQuoted(wine_) + " " + arguments + "\n";
}

// The exit code is that of the script's last command, wineserver -w, and not of the programs
// before it; a test that wants theirs must echo $? in its commands. That last command also waits
// for helpers that outlive the program which started them, and for the registry to reach
// system.reg. A cwd that cannot be entered ends the script with 9.
ProcessResult Wine::session(const std::string& name, const std::string& commands,
                            const std::string& cwd) {
    fs::path file = root_ / (name + ".sh");
    std::string script = cwd.empty() ? "" : "cd " + shellQuoted(cwd) + " || exit 9\n";
    writeFile(file, script + commands + shellQuoted(server_) + " -w\n");
    ProcessResult result =
        runProcess({xvfbRun_, "-a", "-s", "-screen 0 1024x768x24", "sh", file.string()}, options_);
    std::printf("Wine session %s: %.1f s\n", name.c_str(), result.seconds);
    return result;
}

// ================================================================ the disk

void DiskUnderWine::SetUp() {
    fs::path bin = INSTALLER_WINDOWS64_BIN;
    fs::path sdl2 = INSTALLER_SDL2_DLL;
    // Both reasons leave bin empty, so the narrower one is tested first.
    if (bin.empty() && std::string(INSTALLER_WINDOWS64_MISSING) == "sdl2") {
        GTEST_SKIP() << "The Windows programs were not built: " << sdl2
                     << " was missing when CMake ran. scripts/bootstrap --with-windows builds it "
                        "from Debian's libsdl2 source; configure again to run this test.";
    }
    if (bin.empty()) {
        GTEST_SKIP() << "The Windows programs were not built: CMake found no MinGW-w64 compiler "
                        "(x86_64-w64-mingw32-g++). scripts/bootstrap --with-windows installs it; "
                        "configure again to run this test.";
    }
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
    // A prefix that could not be made fails the test, while a missing program merely skips it.
    if (!wine.start(root)) {
        if (!wine.failure.empty()) FAIL() << wine.failure;
        GTEST_SKIP() << wine.skipReason;
    }
    // The disk as make-disk lays it out from the Windows build.
    probe = bin / "installer_wine_probe.exe";
    // The disk is made anew for the test, which may therefore change it.
    ProcessResult made = runProcess({std::string(source) + "/packaging/disk/make-disk",
                                     disk.string(), bin.string(), data, sdl2.string(), "1.0"},
                                    {});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    diskFiles = {"QUINTAV.EXE", "GLOBRAIN.EXE", "SDL2.dll",
                 "QUINTAV.DAT", "GLOBRAIN.prm", "globrain.dat"};
}

// Changes the prefix at once but runs nothing: the returned text has to go to session. It can be
// called once per prefix, as the link and the copies throw if their targets exist. The echo puts
// the installer's exit code into the output, where the tests look for it.
std::string DiskUnderWine::silentInstallFromTheFloppy() {
    fs::create_directory_symlink(disk, wine.prefix / "dosdevices" / "a:");
    fs::copy_file(disk / "SETUP.INF", wine.windows() / "SETUP.INF");
    fs::copy_file(disk / "BIN" / "BINXZ.EXE", wine.windows() / "BINXZ.EXE");
    return wine.run("'C:\\windows\\BINXZ.EXE' AEKDB 'A:\\' 'C:\\windows\\SETUP.INF' "
                    "'C:\\windows\\BINXZ.EXE' /S\necho \"exit $?\"");
}

// windowsDir has to be spelt as system.reg spells it, with doubled backslashes and escapes for
// characters outside ASCII, since it goes unchanged into the line compared below.
void DiskUnderWine::expectInstalled(const fs::path& dir, const std::string& windowsDir) {
    for (const std::string& file : diskFiles) {
        SCOPED_TRACE(file);
        // A missing file ends this function but not the test that called it.
        ASSERT_TRUE(fs::exists(dir / file));
        EXPECT_EQ(readFile(dir / file), readFile(disk / file));
    }
    EXPECT_EQ(readFile(dir / "UNINSTAL.EXE"), readFile(disk / "BIN" / "BINXZ.EXE"));
    EXPECT_TRUE(fs::exists(dir / "UNINSTAL.LST"));
    for (const char* link : {"Quintavera.lnk", "globrain.lnk"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(fs::exists(wine.commonMenu() / "Quintavera" / link));
    }
    std::vector<std::string> found = registryEntry(wine.prefix);
    EXPECT_TRUE(contains(found, "\"DisplayName\"=\"Quintavera\"")) << found.size();
    EXPECT_TRUE(
        contains(found, "\"UninstallString\"=\"\\\"" + windowsDir + "\\\\UNINSTAL.EXE\\\" /U\""))
        << (found.empty() ? std::string("no entry") : found[0]);
}

} // namespace installer::testing
