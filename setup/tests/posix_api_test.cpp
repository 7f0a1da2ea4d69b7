// The POSIX Windows layer in the test process: drive mapping, files and the
// window-class registry.
#include "setup/posix/posix_api.h"
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace setup::testing {
namespace {
namespace fs = std::filesystem;

struct PosixLayer : ::testing::Test {
    ScratchDir scratch;
    std::string a, c;
    posix::Settings settings;

    PosixLayer() {
        a = fs::canonical(scratch.path()).string() + "/floppy";
        c = fs::canonical(scratch.path()).string() + "/hard";
        writeFile(a + "/SETUP.INF", "script");
        writeFile(c + "/Windows/setup.inf", "older script");
        fs::create_directories(a + "/BIN");
        fs::create_directories(fs::path(c) / "ab");
        settings.drives[0] = a;
        settings.drives[2] = c + "/"; // a trailing slash is no matter
        settings.classDir = (scratch / "classes").string();
    }
};

TEST_F(PosixLayer, WindowsPathsMapToHostPaths) {
    posix::PathMap map(settings.drives);
    struct Case {
        std::string windows;
        std::optional<std::string> host;
    } cases[] = {
        {"A:\\", a + "/"},
        {"a:\\setup.inf", a + "/SETUP.INF"},
        {"A:\\BIN\\", a + "/BIN/"},
        // Existing names match in any case, new ones keep theirs.
        {"C:\\WINDOWS\\SETUP.INF", c + "/Windows/setup.inf"},
        {"C:\\WINDOWS\\0SETUP.INF", c + "/Windows/0SETUP.INF"},
        {"C:/windows//./SETUP.INF", c + "/Windows/setup.inf"},
        // Nothing leaves the drive's folder.
        {"C:\\..\\..\\etc\\passwd", c + "/etc/passwd"},
        {"C:\\WINDOWS\\..\\AB", c + "/ab"},
        {"D:\\SETUP.EXE", std::nullopt},
        {"NO-SUCH\\BINXZ.EXE", "NO-SUCH/BINXZ.EXE"},
        {"\\usr\\bin\\", "/usr/bin/"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(map.toHost(k.windows), k.host) << k.windows;
    }
}

TEST_F(PosixLayer, HostPathsMapToTheDeepestDrive) {
    settings.drives[3] = a + "/BIN";
    posix::PathMap map(settings.drives);
    auto backslashed = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    struct Case {
        std::string host, windows;
    } cases[] = {
        {a + "/SETUP.EXE", "A:\\SETUP.EXE"},
        {a, "A:\\"},
        {a + "/BIN/BINXZ.EXE", "D:\\BINXZ.EXE"},
        {c + "/Windows/setup.inf", "C:\\Windows\\setup.inf"},
        // A folder whose name only begins like a drive's is not on it.
        {a + "x/SETUP.EXE", backslashed(a + "x/SETUP.EXE")},
        {"/usr/bin/setup", "\\usr\\bin\\setup"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(map.toWindows(k.host), k.windows) << k.host;
    }
}

TEST_F(PosixLayer, ModuleAndWindowsDirectoryComeFromTheSettings) {
    settings.modulePath = a + "/SETUP.EXE";
    settings.windowsDir = "C:\\WIN";
    posix::PosixApi api(settings);
    char path[64];
    EXPECT_EQ(api.GetModuleFileName(0, path, sizeof path), 12);
    EXPECT_STREQ(path, "A:\\SETUP.EXE");
    EXPECT_EQ(api.GetModuleFileName(0, path, 4), 4);
    EXPECT_STREQ(path, "A:\\");
    EXPECT_EQ(api.GetWindowsDirectory(path, sizeof path), 6u);
    EXPECT_STREQ(path, "C:\\WIN");
    EXPECT_EQ(api.GetWindowsDirectory(path, 6), 7u);
}

TEST_F(PosixLayer, FilesOnMappedDrives) {
    posix::PosixApi api(settings);
    win::OFSTRUCT info;
    mode_t old = ::umask(027);
    win::HFILE out = api.OpenFile("C:\\WINDOWS\\NEW.BIN", info, win::OF_CREATE | win::OF_WRITE);
    ::umask(old);
    ASSERT_NE(out, win::HFILE_ERROR);
    EXPECT_EQ(api._lwrite(out, "abcdef", 6), 6u);
    EXPECT_EQ(api._lclose(out), 0);
    // Runnable by its owner and group, as far as the umask lets it.
    EXPECT_EQ(fs::status(c + "/Windows/NEW.BIN").permissions(), fs::perms(0750));

    win::HFILE in = api.OpenFile("c:\\windows\\new.bin", info, win::OF_READ);
    ASSERT_NE(in, win::HFILE_ERROR);
    EXPECT_EQ(api._llseek(in, 0, win::FILE_END), 6);
    EXPECT_EQ(api._llseek(in, 2, win::FILE_BEGIN), 2);
    char bytes[8] = {};
    EXPECT_EQ(api._lread(in, bytes, 8), 4u);
    EXPECT_STREQ(bytes, "cdef");
    EXPECT_EQ(api._lread(in, bytes, 8), 0u);
    EXPECT_EQ(api._lclose(in), 0);

    EXPECT_NE(api.OpenFile("C:\\WINDOWS\\SETUP.INF", info, win::OF_EXIST), win::HFILE_ERROR);
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\0SETUP.INF", info, win::OF_EXIST), win::HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 2);
    EXPECT_EQ(api.OpenFile("D:\\SETUP.INF", info, win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 3);

    EXPECT_NE(api.OpenFile("C:\\WINDOWS\\NEW.BIN", info, win::OF_DELETE), win::HFILE_ERROR);
    EXPECT_FALSE(fs::exists(c + "/Windows/NEW.BIN"));
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\NEW.BIN", info, win::OF_DELETE), win::HFILE_ERROR);
}

TEST_F(PosixLayer, FindWindowSeesOnlyLiveRegisteredClasses) {
    posix::PosixApi api(settings);
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);

    writeFile(settings.classDir + "/BINCODE", std::to_string(::getpid()) + "\n");
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), static_cast<win::HWND>(::getpid()));
    EXPECT_EQ(api.FindWindow("OTHER", nullptr), 0u);

    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    writeFile(settings.classDir + "/BINCODE", std::to_string(gone));
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);

    writeFile(settings.classDir + "/BINCODE", "not a number");
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);
    writeFile(scratch / "ESCAPED", std::to_string(::getpid()));
    EXPECT_EQ(api.FindWindow("../ESCAPED", nullptr), 0u);
    EXPECT_EQ(api.FindWindow("", nullptr), 0u);
}

TEST(PosixStrings, WsprintfNeverWritesPastItsBuffer) {
    char line[8];
    EXPECT_EQ(win::wsprintf(line, sizeof line, "%s\\%s", "AB", "CD"), 5);
    EXPECT_STREQ(line, "AB\\CD");
    EXPECT_EQ(win::wsprintf(line, sizeof line, "%s %s", "ABCD", "EFGH"), -1);
    EXPECT_EQ(line[7], '\0');
    EXPECT_EQ(win::lstrlen("SETUP.INF"), 9);
    EXPECT_EQ(win::lstrlen(nullptr), 0);
}

} // namespace
} // namespace setup::testing
