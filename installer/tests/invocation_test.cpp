// The installer's command lines, the launcher's copies it may remove, and
// the path rules both rest on.
#include "installer/invocation.h"

#include "installer/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace installer {
namespace {

using Args = std::vector<std::string>;

// Every line here must parse. ASSERT_TRUE stops the test on a refusal, because the lines after it
// dereference the result, and it prints the parser's error.
TEST(Invocation, ReadsTheLaunchersLinesAndTheSwitches) {
    std::string error;
    // The four plain words are read by position: the marker AEKDB, the disk's folder, the script's
    // copy, the installer's copy. The switch is given in lower case and still sets silent.
    auto floppy = parseInvocation(
        {"AEKDB", "A:\\", "C:\\WINDOWS\\2SETUP.INF", "C:\\WINDOWS\\BINXZ.EXE", "/s"}, error);
    ASSERT_TRUE(floppy) << error;
    EXPECT_EQ(floppy->mode, Invocation::Mode::Install);
    EXPECT_TRUE(floppy->silent);
    EXPECT_EQ(floppy->diskDir, "A:\\");
    EXPECT_EQ(floppy->scriptCopy, "C:\\WINDOWS\\2SETUP.INF");
    EXPECT_EQ(floppy->installerCopy, "C:\\WINDOWS\\BINXZ.EXE");

    // The switch may stand before the marker, and a folder with blanks arrives as one argument.
    // With only two plain words the line is still whole, and scriptCopy stays empty.
    auto disk =
        parseInvocation({"/D=D:\\Mes programmes\\Quintavera", "AEKDB", "D:\\My Disk\\"}, error);
    ASSERT_TRUE(disk) << error;
    EXPECT_FALSE(disk->silent);
    EXPECT_EQ(disk->folder, "D:\\Mes programmes\\Quintavera");
    EXPECT_EQ(disk->diskDir, "D:\\My Disk\\");
    EXPECT_EQ(disk->scriptCopy, "");

    // No arguments at all is a valid start, not an error; diskDir is then empty.
    auto bare = parseInvocation({}, error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(bare->diskDir, "");

    // The number after /W= is kept as text, so "412" is compared as a string.
    auto remove = parseInvocation({"/U=C:\\Program Files\\Quintavera", "/W=412", "/S"}, error);
    ASSERT_TRUE(remove) << error;
    EXPECT_EQ(remove->mode, Invocation::Mode::Uninstall);
    EXPECT_EQ(remove->uninstallDir, "C:\\Program Files\\Quintavera");
    EXPECT_EQ(remove->waitFor, "412");

    // Under /CLEAN a plain word needs no marker before it and goes to files.
    auto clean = parseInvocation({"/CLEAN", "/W=88", "C:\\WINDOWS\\SETUP.INF"}, error);
    ASSERT_TRUE(clean) << error;
    EXPECT_EQ(clean->mode, Invocation::Mode::Clean);
    EXPECT_EQ(clean->files, Args{"C:\\WINDOWS\\SETUP.INF"});
}

// Each row must be refused, with its phrase somewhere in the error. The marker counts only in
// capitals, and the launcher's copies come as a pair: AEKDB with a disk and one copy is refused,
// while two or four plain words pass in the test above.
TEST(Invocation, RefusesWhatNoneOfItsStartersSays) {
    struct Case {
        Args args;
        const char* says;
    } cases[] = {
        {{"/X"}, "Unknown option /X"},
        {{"A:\\"}, "started by SETUP.EXE"},
        {{"AEKDB"}, "started by SETUP.EXE"},
        {{"AEKDB", "A:\\", "C:\\WINDOWS\\SETUP.INF"}, "started by SETUP.EXE"},
        {{"aekdb", "A:\\"}, "started by SETUP.EXE"},
        {{"/D=Quintavera", "AEKDB", "A:\\"}, "/D= names no folder"},
        {{"/D=C:\\", "AEKDB", "A:\\"}, "/D= names no folder"},
        {{"/U=C:\\..\\WINDOWS"}, "/U= names no installation"},
        {{"/U", "C:\\x"}, "/U takes no other arguments"},
        {{"/W=12a", "/U"}, "/W= takes a handle's number"},
        {{"/CLEAN", "C:\\WINDOWS\\SETUP.INF"}, "/CLEAN needs /W="},
        {{"/CLEAN", "/U", "/W=1"}, "do not go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string error;
        EXPECT_FALSE(parseInvocation(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Of nine names two survive. Three digits before the name pass (997binxz.exe), but four digits or
// a letter do not (1234SETUP.INF, x1SETUP.INF). A subfolder, a ".." step or another drive rules a
// name out even when its last part fits.
TEST(Invocation, RemovesOnlyTheLaunchersCopiesInTheWindowsFolder) {
    Args named = {"C:\\WINDOWS\\SETUP.INF",
                  "C:\\WINDOWS\\997binxz.exe",
                  "C:\\WINDOWS\\1234SETUP.INF",
                  "C:\\WINDOWS\\SYSTEM\\SETUP.INF",
                  "C:\\WINDOWS\\WIN.INI",
                  "C:\\WINDOWS\\..\\SETUP.INF",
                  "D:\\WINDOWS\\BINXZ.EXE",
                  "C:\\windows\\x1SETUP.INF",
                  "C:\\WINDOWS\\SETUP.INF\\BINXZ.EXE"};
    // The folder is given in lower case with a closing backslash, yet matches C:\WINDOWS. The
    // result keeps the order and spelling of the names passed in.
    EXPECT_EQ(launcherCopies("c:\\windows\\", named),
              (Args{"C:\\WINDOWS\\SETUP.INF", "C:\\WINDOWS\\997binxz.exe"}));
}

TEST(Paths, TellSafeNamesAndFolders) {
    struct Case {
        const char* path;
        bool relative; // isSafeRelative
        bool folder;   // isInstallFolder
    } cases[] = {
        {"QUINTAV.EXE", true, false},
        {"DATA\\Größe.dat", true, false},
        {"..\\x", false, false},
        {"a\\.\\b", false, false},
        {"a\\\\b", false, false},
        {"a:b", false, false},
        {"nul.txt", false, false},
        {"COM1", false, false},
        {"COM10", true, false},
        {"trailing.", false, false},
        {"C:\\Program Files\\Quintavera", false, true},
        {"C:\\Program Files\\Quintavera\\", false, true},
        {"C:\\Users\\Jürgen Weiß\\Programme\\Quintavera", false, true},
        {"C:\\", false, false},
        {"C:", false, false},
        {"C:Quintavera", false, false},
        {"C:\\Program Files\\..\\WINDOWS", false, false},
        {"C:\\a*b", false, false},
        {"\\\\server\\share", false, false},
        {"\\\\server\\share\\Quintavera", false, true},
        {"\\\\?\\C:\\x", false, false},
        {"\\Quintavera", false, false},
    };
    // Each path goes through both checks, so a row also pins that a relative name is no install
    // folder and the reverse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(paths::isSafeRelative(c.path), c.relative);
        EXPECT_EQ(paths::isInstallFolder(c.path), c.folder);
    }
    EXPECT_TRUE(
        paths::isInside("c:\\program files\\quintavera\\A", "C:\\Program Files\\Quintavera\\"));
    // A common beginning is not enough: QuintaveraX starts with the folder's whole text but is its
    // neighbour, so the match has to end at a separator.
    EXPECT_FALSE(
        paths::isInside("C:\\Program Files\\QuintaveraX", "C:\\Program Files\\Quintavera"));
    // A closing backslash does not count as a level, and the drive's root keeps its own. Above the
    // root comes the empty string.
    EXPECT_EQ(paths::parent("C:\\Program Files\\"), "C:\\");
    EXPECT_EQ(paths::parent("C:\\"), "");
    EXPECT_EQ(paths::join("A:\\", "BIN\\BINXZ.EXE"), "A:\\BIN\\BINXZ.EXE");
    EXPECT_EQ(paths::join("C:\\WINDOWS", "SETUP.INF"), "C:\\WINDOWS\\SETUP.INF");
}

} // namespace
} // namespace installer
