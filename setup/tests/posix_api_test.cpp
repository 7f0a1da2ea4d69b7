// The POSIX Windows layer in the test process: drive mapping, files and the
// window-class registry.
#include "setup/launcher.h"
#include "setup/posix/posix_api.h"
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

namespace setup::testing {
namespace {
namespace fs = std::filesystem;

// Two host folders stand in for drives A and C. Their names are in mixed case on purpose, such as
// Windows/setup.inf, because the tests reach them by upper-case or lower-case Windows paths.
struct PosixLayer : ::testing::Test {
    ScratchDir scratch;
    std::string a, c;
    posix::Settings settings;

    PosixLayer() {
        // The temporary directory may itself lie behind a link. The layer works with resolved
        // folders, so the expected paths have to be resolved as well.
        a = fs::canonical(scratch.path()).string() + "/floppy";
        c = fs::canonical(scratch.path()).string() + "/hard";
        writeFile(a + "/SETUP.INF", "script");
        writeFile(c + "/Windows/setup.inf", "older script");
        fs::create_directories(a + "/BIN");
        fs::create_directories(fs::path(c) / "ab");
        // The index is the drive letter counted from A, so 0 is A, 2 is C and 3, used by some
        // tests, is D.
        settings.drives[0] = a;
        settings.drives[2] = c + "/"; // a trailing slash is no matter
        // The folder is not made here: the layer makes it at the first FindWindow, and a test that
        // writes a registration creates it through writeFile.
        settings.classDir = (scratch / "classes").string();
    }
};

// A path is matched name by name against what is on the disk, so WINDOWS finds Windows while the
// absent 0SETUP.INF keeps its spelling. A .. at the top of a drive goes nowhere. A drive without a
// folder gives no host path at all, and a path without a drive letter just has its slashes turned.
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
    // Drive D lies inside drive A, so BIN/BINXZ.EXE is on both and must be named by the closer
    // one, as D:\BINXZ.EXE.
    settings.drives[3] = a + "/BIN";
    posix::PathMap map(settings.drives);
    // A host path outside the drives has no letter to take and just gets its slashes turned.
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
    // With room for four characters, three and the terminating null are stored. The result equals
    // the buffer size, and that is how a caller can tell that the path was cut.
    EXPECT_EQ(api.GetModuleFileName(0, path, 4), 4);
    EXPECT_STREQ(path, "A:\\");
    EXPECT_EQ(api.GetWindowsDirectory(path, sizeof path), 6u);
    EXPECT_STREQ(path, "C:\\WIN");
    // When the buffer is too small the result is the size needed, 6 characters and the null. A
    // result not below the given size therefore means failure.
    EXPECT_EQ(api.GetWindowsDirectory(path, 6), 7u);
}

TEST_F(PosixLayer, FilesOnMappedDrives) {
    posix::PosixApi api(settings);
    win::OFSTRUCT info;
    // The mask is fixed so that the mode checked below doesn't depend on who runs the test: 0777
    // without 027 is 0750. It belongs to the whole process, so it is put back at once.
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
    // Seeking returns the new position from the start of the file, so a seek to the end gives the
    // size.
    EXPECT_EQ(api._llseek(in, 0, win::FILE_END), 6);
    EXPECT_EQ(api._llseek(in, 2, win::FILE_BEGIN), 2);
    char bytes[8] = {};
    // Four bytes are left after position 2. The array starts out zeroed, which ends the text for
    // the comparison below.
    EXPECT_EQ(api._lread(in, bytes, 8), 4u);
    EXPECT_STREQ(bytes, "cdef");
    EXPECT_EQ(api._lread(in, bytes, 8), 0u);
    EXPECT_EQ(api._lclose(in), 0);

    EXPECT_NE(api.OpenFile("C:\\WINDOWS\\SETUP.INF", info, win::OF_EXIST), win::HFILE_ERROR);
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\0SETUP.INF", info, win::OF_EXIST), win::HFILE_ERROR);
    // A name that is absent on a mapped drive gives 2, and a drive that isn't mapped gives 3.
    EXPECT_EQ(info.nErrCode, 2);
    EXPECT_EQ(api.OpenFile("D:\\SETUP.INF", info, win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 3);

    EXPECT_NE(api.OpenFile("C:\\WINDOWS\\NEW.BIN", info, win::OF_DELETE), win::HFILE_ERROR);
    EXPECT_FALSE(fs::exists(c + "/Windows/NEW.BIN"));
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\NEW.BIN", info, win::OF_DELETE), win::HFILE_ERROR);
}

// A registration is a file named after the class that holds the process id in decimal, and the id
// serves as the window handle. The test feeds in ids of a live and a dead process, text that is no
// number, and class names that are no plain file name.
TEST_F(PosixLayer, FindWindowSeesOnlyLiveRegisteredClasses) {
    posix::PosixApi api(settings);
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);

    writeFile(settings.classDir + "/BINCODE", std::to_string(::getpid()) + "\n");
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), static_cast<win::HWND>(::getpid()));
    EXPECT_EQ(api.FindWindow("OTHER", nullptr), 0u);

    // A child that has ended and been waited for supplies an id that no longer runs. Without the
    // wait it would linger as a zombie, and its id would still count as existing.
    pid_t gone = ::fork();
    // _exit leaves the child without running the test program's exit handlers a second time.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    writeFile(settings.classDir + "/BINCODE", std::to_string(gone));
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);

    writeFile(settings.classDir + "/BINCODE", "not a number");
    EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);
    // A valid registration with a live id, one level above the class folder. It can be refused
    // only because of the path in the class name.
    writeFile(scratch / "ESCAPED", std::to_string(::getpid()));
    EXPECT_EQ(api.FindWindow("../ESCAPED", nullptr), 0u);
    EXPECT_EQ(api.FindWindow("", nullptr), 0u);
}

// The launcher looks for a free name with OF_EXIST and then creates it, so a name must count as
// taken even when its file can't be opened: a link to nothing, a file without permissions, a pipe.
TEST_F(PosixLayer, AnythingHoldingANameTakesIt) {
    posix::PosixApi api(settings);
    win::OFSTRUCT info;
    fs::path windows = fs::path(c) / "Windows";
    fs::create_symlink(windows / "nowhere", windows / "DANGLING.INF");
    writeFile(windows / "LOCKED.INF", "secret", fs::perms::none);
    ::mkfifo((windows / "PIPE.INF").c_str(), 0600);
    for (const char* name : {"DANGLING.INF", "LOCKED.INF", "PIPE.INF"}) {
        std::string path = std::string("C:\\WINDOWS\\") + name;
        EXPECT_NE(api.OpenFile(path.c_str(), info, win::OF_EXIST), win::HFILE_ERROR) << name;
        // A create never replaces what is there, nor writes through a link.
        EXPECT_EQ(api.OpenFile(path.c_str(), info, win::OF_CREATE | win::OF_WRITE),
                  win::HFILE_ERROR)
            << name;
    }
    // Had a create followed the dangling link, its target would exist now.
    EXPECT_FALSE(fs::exists(windows / "nowhere"));
    EXPECT_EQ(readFile(windows / "setup.inf"), "older script");
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\SETUP.INF", info, win::OF_CREATE | win::OF_WRITE),
              win::HFILE_ERROR);
    EXPECT_EQ(readFile(windows / "setup.inf"), "older script");
}

TEST_F(PosixLayer, OnlyPlainFilesOpenForReading) {
    posix::PosixApi api(settings);
    win::OFSTRUCT info;
    fs::path windows = fs::path(c) / "Windows";
    // Checked here, because without the pipe the open below would fail for lack of a file and
    // prove nothing.
    ASSERT_EQ(::mkfifo((windows / "PIPE.INF").c_str(), 0600), 0);
    auto start = std::chrono::steady_clock::now();
    // A pipe with no writer would block an ordinary open for ever.
    EXPECT_EQ(api.OpenFile("C:\\WINDOWS\\PIPE.INF", info, win::OF_READ), win::HFILE_ERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    settings.drives[3] = "/dev";
    posix::PosixApi devices(settings);
    EXPECT_EQ(devices.OpenFile("D:\\zero", info, win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(devices.OpenFile("D:\\", info, win::OF_READ), win::HFILE_ERROR);
    // A plain file reads as before, and blocks again as a file should.
    win::HFILE file = api.OpenFile("C:\\WINDOWS\\SETUP.INF", info, win::OF_READ);
    ASSERT_NE(file, win::HFILE_ERROR);
    char bytes[16] = {};
    EXPECT_EQ(api._lread(file, bytes, sizeof bytes), 12u);
    EXPECT_STREQ(bytes, "older script");
    api._lclose(file);
}

// Anyone who can write to the class folder could claim that an installer is running. The layer
// therefore reads it only if it is a real directory, owned by the user and closed to writing by
// group and others.
TEST_F(PosixLayer, TheClassRegistryIsBelievedOnlyInTheUsersOwnFolder) {
    std::string pid = std::to_string(::getpid());
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> arrange;
        bool believed;
    } cases[] = {
        {"made by the layer", [](const fs::path&) {}, true},
        {"others may write",
         [](const fs::path& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms(0777));
         },
         false},
        {"group may write",
         [](const fs::path& dir) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms(0770));
         },
         false},
        {"a link to a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir.string() + "-real");
             fs::permissions(dir.string() + "-real", fs::perms(0700));
             fs::create_directory_symlink(dir.string() + "-real", dir);
         },
         false},
        {"a file", [](const fs::path& dir) { writeFile(dir, "x"); }, false},
    };
    int round = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new name for each case, so that no folder, link or file is left over from the one
        // before.
        fs::path dir = scratch / ("classes" + std::to_string(round++));
        k.arrange(dir);
        settings.classDir = dir.string();
        posix::PosixApi api(settings);
        // The first look makes the folder when there is none.
        EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);
        // is_directory follows the link, so that case gets a valid registration too. It must be
        // refused because of the folder and not because the entry is missing.
        if (fs::is_directory(dir)) writeFile(dir / "BINCODE", pid);
        EXPECT_EQ(api.FindWindow("BINCODE", nullptr) != 0, k.believed);
        if (k.believed) {
            // The folder that the layer made itself is open to its owner alone.
            EXPECT_EQ(fs::status(dir).permissions(), fs::perms(0700));
        }
    }
    // Someone else's folder: only root can make one to try.
    if (::geteuid() == 0) {
        fs::path dir = scratch / "theirs";
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms(0700));
        writeFile(dir / "BINCODE", pid);
        // The registration is written before the folder is given away. Its mode is the accepted
        // 0700, which leaves the owner as the reason for the refusal.
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        settings.classDir = dir.string();
        posix::PosixApi api(settings);
        EXPECT_EQ(api.FindWindow("BINCODE", nullptr), 0u);
    }
}

// The launcher decides by its module path whether it was started from a floppy. If a link named
// SETUP.EXE on the floppy were followed to real/setup, that would be lost, so links in the folder
// part are resolved and the last name is kept.
TEST_F(PosixLayer, TheModulePathIsThePathSetupWasStartedBy) {
    fs::path root = fs::canonical(scratch.path());
    fs::path program = root / "real" / "setup";
    writeFile(program, "#!/bin/sh\n", fs::perms(0755));
    fs::create_directory_symlink(root / "floppy", root / "media");
    fs::create_symlink(program, root / "floppy" / "SETUP.EXE");
    std::string cwd = fs::current_path().string();
    // The relative paths below start from here: ../SETUP.EXE is the link in the floppy folder. The
    // old directory is restored later, since it belongs to the whole process and this one is
    // removed with the scratch folder.
    fs::current_path(root / "floppy" / "BIN");
    // getenv points into the environment, which the next setenv may change, so the value is copied
    // first. The new PATH starts with a folder that doesn't exist, and the search for a bare
    // SETUP.EXE has to go on to the second entry.
    const char* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (root / "nothing").string().append(":").append(a).c_str(), 1);
    struct Case {
        std::string startedAs, module;
    } cases[] = {
        // A link on the floppy stays on the floppy.
        {(root / "floppy" / "SETUP.EXE").string(), a + "/SETUP.EXE"},
        {"../SETUP.EXE", a + "/SETUP.EXE"},
        {"./../BIN/../SETUP.EXE", a + "/SETUP.EXE"},
        // The folder's own links are resolved, as the drive map resolves them.
        {(root / "media" / "SETUP.EXE").string(), a + "/SETUP.EXE"},
        {"SETUP.EXE", a + "/SETUP.EXE"},
        {program.string(), program.string()},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(posix::modulePathFrom(k.startedAs.c_str()), k.module) << k.startedAs;
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::current_path(cwd);
    // Passes the result on through the drive map: started through the media link, the program
    // still ends up on drive A.
    settings.modulePath = posix::modulePathFrom((root / "media" / "SETUP.EXE").c_str());
    posix::PosixApi api(settings);
    char path[64];
    api.GetModuleFileName(0, path, sizeof path);
    EXPECT_STREQ(path, "A:\\SETUP.EXE");
}

// Backslashes are literal unless a quote follows them. Before a quote each pair gives one
// backslash, and an odd one left over makes the quote literal. Quotes may start inside a word, so
// ab"c d"e is the single word abc de, and a doubled quote inside quotes gives one quote.
TEST(PosixCommandLine, SplitsAsTheWindowsRunTimeDoes) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"C:\\WINDOWS\\BINXZ.EXE AEKDB A:\\ C:\\WINDOWS\\SETUP.INF",
         {"C:\\WINDOWS\\BINXZ.EXE", "AEKDB", "A:\\", "C:\\WINDOWS\\SETUP.INF"}},
        {"  a \t b  ", {"a", "b"}},
        {"\"C:\\MY WIN\\BINXZ.EXE\" AEKDB", {"C:\\MY WIN\\BINXZ.EXE", "AEKDB"}},
        {"\"A:\\MY DISK\\\\\" x", {"A:\\MY DISK\\", "x"}},
        {"a\\\\b \\\"c", {"a\\\\b", "\"c"}},
        {"\"\" x", {"", "x"}},
        {"ab\"c d\"e", {"abc de"}},
        {"\"open to the end", {"open to the end"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"", {}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(posix::splitCommandLine(k.line.c_str()), k.words) << k.line;
    }
    // What the launcher quotes comes back whole.
    for (std::string word : {"C:\\MY WINDOWS\\", "A:\\", "with \"quotes\" \\\"", "tab\there\\\\"}) {
        // The word is put in twice so that a badly closed first one would swallow the second and
        // change the result.
        std::string line = quoteArgument(word) + " " + quoteArgument(word);
        EXPECT_EQ(posix::splitCommandLine(line.c_str()), (std::vector<std::string>{word, word}))
            << line;
    }
}

TEST(PosixStrings, WsprintfNeverWritesPastItsBuffer) {
    char line[8];
    EXPECT_EQ(win::wsprintf(line, sizeof line, "%s\\%s", "AB", "CD"), 5);
    EXPECT_STREQ(line, "AB\\CD");
    // The text needs nine characters and the buffer holds seven and the null. The result is then
    // -1 instead of a length, and the buffer still ends in a null.
    EXPECT_EQ(win::wsprintf(line, sizeof line, "%s %s", "ABCD", "EFGH"), -1);
    EXPECT_EQ(line[7], '\0');
    EXPECT_EQ(win::lstrlen("SETUP.INF"), 9);
    EXPECT_EQ(win::lstrlen(nullptr), 0);
}

} // namespace
} // namespace setup::testing
