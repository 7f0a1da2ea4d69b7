// The launcher against the in-memory Windows layer.
#include "setup/launcher.h"
#include "setup/tests/fake_api.h"

#include <gtest/gtest.h>

#include <functional>

namespace setup::testing {
namespace {

// The value has no meaning to the fake. It is handed to runSetup and must turn up unchanged in the
// ExecCall.
constexpr int kShow = 7;
const char* const kScript = "A:\\SETUP.INF";
const char* const kInstaller = "A:\\BIN\\BINXZ.EXE";
// Holds the default Windows directory of FakeApi, so a test that compares with it must leave
// windowsDir alone.
const std::string kCopyError = "There was an error copying files to your C:\\WINDOWS subdirectory. "
                               "Please correct the problem and run Setup again.";

// A machine with the setup disk in drive A, which is where FakeApi puts the module by default.
// Tests that loop over cases assign a new FakeApi for each one and add the two disk files again,
// because the constructor runs once per test and not once per case.
struct Floppy : ::testing::Test {
    FakeApi api;

    Floppy() {
        // The script fits in one 16384-byte block while the installer needs three reads. The seeds
        // differ so that a mix-up of the two files shows in the contents.
        api.addFile(kScript, pattern(5000, 1));
        api.addFile(kInstaller, pattern(40000, 2));
        api.addFile("C:\\WINDOWS\\WIN.INI", pattern(10, 3));
    }

    // Zero is expected on failure too, so a test has to judge the outcome by the boxes, the
    // programs started and the files in api.
    void run(const char* arg = nullptr) { EXPECT_EQ(runSetup(api, 0x1234, arg, kShow), 0); }

    // The copy buffer is freed whatever happened, and no file stays open.
    void expectCleanedUp() const {
        EXPECT_EQ(api.liveBlocks(), 0);
        EXPECT_EQ(api.lockedBlocks(), 0);
        EXPECT_EQ(api.openFiles(), 0);
    }

    // Makes the base name and the first count - 1 numbered names taken.
    void takeNames(const std::string& baseName, int count) {
        for (int i = 0; i < count; ++i) {
            // The numbered names start at 0, one behind the loop counter. A count of 3 takes
            // SETUP.INF, 0SETUP.INF and 1SETUP.INF, which leaves 2SETUP.INF as the first free
            // name.
            std::string name = i == 0 ? baseName : std::to_string(i - 1) + baseName;
            api.addFile("C:\\WINDOWS\\" + name, pattern(3, 100u + static_cast<unsigned>(i)));
        }
    }
};

// The running installer is looked for before the argument is considered, so /ver shows no version
// box here. Comparing the whole call log also proves that no memory was allocated, no file opened
// and no program started.
TEST(LauncherInstallerRunning, OnlyBringsItsLastPopupToTheFront) {
    struct Case {
        const char* arg;
        bool iconic;
    } cases[] = {{nullptr, false}, {nullptr, true}, {"/ver", false}, {"/VER", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arg ? c.arg : "no argument") + (c.iconic ? ", iconic" : ""));
        FakeApi api;
        api.installerWindow = 5;
        api.installerPopup = 6;
        api.popupIconic = c.iconic;
        runSetup(api, 1, c.arg, kShow);
        std::vector<std::string> expected = {"FindWindow BINCODE -", "GetLastActivePopup 5",
                                             "BringWindowToTop 6", "IsIconic 6"};
        // An iconic popup needs one more call, since bringing it to the top doesn't open it.
        if (c.iconic) expected.push_back("ShowWindow 6 9");
        EXPECT_EQ(api.calls, expected);
    }
}

TEST(LauncherVersion, SlashVerInAnyCaseShowsTheVersionBoxAndNothingElse) {
    for (const char* arg : {"/ver", "/VER", "/vEr"}) {
        SCOPED_TRACE(arg);
        FakeApi api;
        runSetup(api, 1, arg, kShow);
        EXPECT_EQ(api.calls,
                  (std::vector<std::string>{"FindWindow BINCODE -", "GetFocus", "MessageBox"}));
        ASSERT_EQ(api.boxes.size(), 1u);
        EXPECT_EQ(api.boxes[0],
                  (MessageBoxCall{"Version 1.01\nrev. 3", "Setup", win::MB_ICONINFORMATION}));
    }
    // Anything else is no request for the version.
    for (const char* arg : {"", "/version", "ver", "-ver"}) {
        SCOPED_TRACE(arg);
        FakeApi api;
        // A module on drive C is started in place, so these cases need no files in the fake and
        // still end in one WinExec.
        api.modulePath = "C:\\DISK\\SETUP.EXE";
        runSetup(api, 1, arg, kShow);
        EXPECT_TRUE(api.boxes.empty());
        EXPECT_EQ(api.execs.size(), 1u);
    }
}

// The plain successful run from a floppy: both files are copied to the Windows directory and the
// copy of the installer is started. Its command line carries the launcher's directory, the copied
// script and the copied installer, in that order.
TEST_F(Floppy, NeitherFilePresentKeepsTheBaseNames) {
    run();
    ASSERT_EQ(api.execs.size(), 1u);
    EXPECT_EQ(api.execs[0], (ExecCall{"C:\\WINDOWS\\BINXZ.EXE AEKDB A:\\ C:\\WINDOWS\\SETUP.INF "
                                      "C:\\WINDOWS\\BINXZ.EXE",
                                      kShow}));
    EXPECT_EQ(api.file("C:\\WINDOWS\\SETUP.INF"), api.file(kScript));
    EXPECT_EQ(api.file("C:\\WINDOWS\\BINXZ.EXE"), api.file(kInstaller));
    EXPECT_TRUE(api.boxes.empty());
    // The wait cursor must be replaced by the arrow before the launcher ends.
    EXPECT_EQ(api.cursors, (std::vector<std::uintptr_t>{win::IDC_WAIT, win::IDC_ARROW}));
    // One buffer serves both copies, and its size is also the largest read that
    // CopiesInWholeBlocksThenTheRest expects.
    EXPECT_EQ(api.blocksAllocated, 1);
    EXPECT_NE(std::find(api.calls.begin(), api.calls.end(), "GlobalAlloc 2 16384"),
              api.calls.end());
    expectCleanedUp();
}

TEST_F(Floppy, CommandLineNamesTheLauncherAndWindowsDirectoriesWhole) {
    // Longer than any fixed line buffer sized for ordinary paths.
    std::string longDir = "D:\\" + std::string(200, 'W') + "\\WIN";
    struct Case {
        std::string module;
        std::string windowsDir;
        std::string expected;
    } cases[] = {
        {"B:\\DISK1\\SETUP.EXE", "D:\\WIN31",
         "D:\\WIN31\\BINXZ.EXE AEKDB B:\\DISK1\\ D:\\WIN31\\SETUP.INF D:\\WIN31\\BINXZ.EXE"},
        {"A:\\SETUP.EXE", longDir,
         longDir + "\\BINXZ.EXE AEKDB A:\\ " + longDir + "\\SETUP.INF " + longDir + "\\BINXZ.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module + " " + c.windowsDir);
        FakeApi fresh;
        std::string dir = c.module.substr(0, c.module.rfind('\\') + 1);
        fresh.addFile(dir + "SETUP.INF", pattern(10, 1));
        fresh.addFile(dir + "BIN\\BINXZ.EXE", pattern(10, 2));
        fresh.modulePath = c.module;
        fresh.windowsDir = c.windowsDir;
        runSetup(fresh, 1, nullptr, kShow);
        ASSERT_EQ(fresh.execs.size(), 1u);
        EXPECT_EQ(fresh.execs[0].commandLine, c.expected);
    }
}

// The script and the installer are numbered independently: three taken script names lead to
// 2SETUP.INF while the installer keeps its base name. The case with 998 taken names leaves
// 997SETUP.INF, the last name the launcher tries.
TEST_F(Floppy, TakenNamesAreSkippedAndLeftAlone) {
    struct Case {
        int scriptTaken, installerTaken;
        std::string scriptName, installerName;
    } cases[] = {
        {3, 0, "2SETUP.INF", "BINXZ.EXE"},
        {0, 2, "SETUP.INF", "1BINXZ.EXE"},
        {1, 1, "0SETUP.INF", "0BINXZ.EXE"},
        {998, 0, "997SETUP.INF", "BINXZ.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scriptName + " " + c.installerName);
        api = FakeApi{};
        api.addFile(kScript, pattern(5000, 1));
        api.addFile(kInstaller, pattern(40000, 2));
        takeNames("SETUP.INF", c.scriptTaken);
        takeNames("BINXZ.EXE", c.installerTaken);
        // Taken after the names are planted and before the run, so that any change to a file that
        // was already there shows up below.
        auto before = api.files;
        run();
        ASSERT_EQ(api.execs.size(), 1u);
        EXPECT_EQ(api.execs[0].commandLine, "C:\\WINDOWS\\" + c.installerName + " AEKDB A:\\ " +
                                                "C:\\WINDOWS\\" + c.scriptName + " C:\\WINDOWS\\" +
                                                c.installerName);
        EXPECT_EQ(api.file("C:\\WINDOWS\\" + c.scriptName), api.file(kScript));
        EXPECT_EQ(api.file("C:\\WINDOWS\\" + c.installerName), api.file(kInstaller));
        // Indexing adds an empty entry for a path that is gone, and the comparison with the old
        // contents then fails, as none of the planted files is empty.
        for (const auto& [path, data] : before)
            EXPECT_EQ(api.files[path], data) << path;
        // Exactly two new files: one script copy and one installer copy.
        EXPECT_EQ(api.files.size(), before.size() + 2);
    }
}

// Running out of names, or having a Windows directory of 303 characters, ends in the general
// message and not in the copy error. With 999 taken names the base name and 0 to 997 are all in
// use. When the installer's names run out, a free script name exists, yet no script copy may be
// left behind.
TEST_F(Floppy, WhenAllNamesAreTakenNothingIsCopiedOrStarted) {
    struct Case {
        const char* what;
        std::function<void(Floppy&)> arrange;
    } cases[] = {
        {"script names", [](Floppy& f) { f.takeNames("SETUP.INF", 999); }},
        {"installer names", [](Floppy& f) { f.takeNames("BINXZ.EXE", 999); }},
        {"no whole Windows directory",
         [](Floppy& f) { f.api.windowsDir = "C:\\" + std::string(300, 'X'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api = FakeApi{};
        api.addFile(kScript, pattern(5000, 1));
        api.addFile(kInstaller, pattern(40000, 2));
        c.arrange(*this);
        auto before = api.files;
        run();
        EXPECT_EQ(api.boxes,
                  (std::vector<MessageBoxCall>{{"Unable to install.", "Setup", win::MB_ICONSTOP}}));
        EXPECT_TRUE(api.execs.empty());
        EXPECT_EQ(api.files, before);
        // A run may give up before it touches the cursor. If it did change the cursor, the arrow
        // must be back.
        if (!api.cursors.empty()) {
            EXPECT_EQ(api.cursors.back(), win::IDC_ARROW);
        }
        expectCleanedUp();
    }
    // The 999th name is the last one tried.
    api = FakeApi{};
    // The disk files are not added back here. This part looks at the log of name tests alone, and
    // those need no source file.
    takeNames("SETUP.INF", 999);
    run();
    EXPECT_EQ(
        std::count(api.calls.begin(), api.calls.end(), "OpenFile exist C:\\WINDOWS\\997SETUP.INF"),
        1);
    EXPECT_EQ(
        std::count(api.calls.begin(), api.calls.end(), "OpenFile exist C:\\WINDOWS\\998SETUP.INF"),
        0);
}

// The size decides the reads: 40000 bytes are two blocks of 16384, together 32768, and a rest of
// 7232. An exact multiple such as 32768 has no rest, so no read of zero bytes follows, and an
// empty file is created without any read.
TEST_F(Floppy, CopiesInWholeBlocksThenTheRest) {
    struct Case {
        std::size_t size;
        std::vector<win::UINT> reads;
    } cases[] = {
        {0, {}},
        {1, {1}},
        {16383, {16383}},
        {16384, {16384}},
        {32768, {16384, 16384}},
        {40000, {16384, 16384, 7232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        api = FakeApi{};
        api.addFile(kScript, pattern(100, 1));
        api.addFile(kInstaller, pattern(c.size, 2));
        run();
        // For the empty installer no read is logged, and indexing the map then yields the empty
        // list that the case expects.
        EXPECT_EQ(api.reads[FakeApi::key(kInstaller)], c.reads);
        EXPECT_EQ(api.file("C:\\WINDOWS\\BINXZ.EXE"), api.file(kInstaller));
        EXPECT_EQ(api.execs.size(), 1u);
    }
}

// Goes through the steps of the two copies and breaks one at a time. The script is copied first,
// so a missing installer leaves the script copy to be removed, while a missing script leaves
// nothing. Once the installer's copy has been created, a failed read, write, seek or close means
// that both copies must go.
TEST_F(Floppy, AFailedCopyRemovesTheCopiesItMadeAndNamesTheWindowsDirectory) {
    // A script of that name is already there: its copy is 0SETUP.INF, and the
    // original must survive.
    const std::string scriptCopy = "C:\\WINDOWS\\0SETUP.INF";
    const std::string installerCopy = "C:\\WINDOWS\\BINXZ.EXE";
    // The order counts: the installer copy, made last, is deleted first.
    const std::vector<std::string> both = {installerCopy, scriptCopy};
    struct Case {
        const char* what;
        std::function<void(FakeApi&)> arrange;
        // Only what this run created is removed again.
        std::vector<std::string> deleted;
    } cases[] = {
        {"script missing", [](FakeApi& a) { a.files.erase(FakeApi::key(kScript)); }, {}},
        {"installer missing",
         [](FakeApi& a) { a.files.erase(FakeApi::key(kInstaller)); },
         {scriptCopy}},
        {"script copy cannot be created",
         [&](FakeApi& a) { a.createFails.insert(scriptCopy); },
         {}},
        {"installer copy cannot be written",
         [&](FakeApi& a) { a.writeFails.insert(installerCopy); }, both},
        {"installer cannot be read",
         [](FakeApi& a) { a.readFails.insert(FakeApi::key(kInstaller)); }, both},
        {"installer size unknown", [](FakeApi& a) { a.seekFails.insert(FakeApi::key(kInstaller)); },
         both},
        {"installer copy cannot be closed", [&](FakeApi& a) { a.closeFails.insert(installerCopy); },
         both},
        {"no copy buffer", [](FakeApi& a) { a.allocFails = true; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api = FakeApi{};
        api.addFile(kScript, pattern(5000, 1));
        api.addFile(kInstaller, pattern(40000, 2));
        // Occupies the base name, which is what pushes the script copy to 0SETUP.INF. The
        // installer's base name stays free.
        api.addFile("C:\\WINDOWS\\SETUP.INF", pattern(7, 9));
        c.arrange(api);
        // Must follow the planted fault, because two of the cases erase a source file and the
        // comparison below should not expect it back.
        auto before = api.files;
        run();
        EXPECT_EQ(api.boxes,
                  (std::vector<MessageBoxCall>{{kCopyError, "Setup", win::MB_ICONSTOP}}));
        EXPECT_TRUE(api.execs.empty());
        EXPECT_EQ(api.files, before);
        EXPECT_EQ(api.deletions(), c.deleted);
        EXPECT_EQ(api.cursors.back(), win::IDC_ARROW);
        expectCleanedUp();
    }
}

// The free-name test and the create are separate calls, so another program can take the name in
// between. The create then fails, and the launcher must treat the file as foreign: it reports the
// copy error and does not delete a file it did not create.
TEST_F(Floppy, ANameTakenBeforeTheCreateIsLeftToItsOwner) {
    for (const char* name : {"C:\\WINDOWS\\SETUP.INF", "C:\\WINDOWS\\BINXZ.EXE"}) {
        SCOPED_TRACE(name);
        api = FakeApi{};
        api.addFile(kScript, pattern(5000, 1));
        api.addFile(kInstaller, pattern(40000, 2));
        api.takenBeforeCreate.insert(name);
        run();
        EXPECT_EQ(api.boxes,
                  (std::vector<MessageBoxCall>{{kCopyError, "Setup", win::MB_ICONSTOP}}));
        EXPECT_TRUE(api.execs.empty());
        ASSERT_TRUE(api.hasFile(name));
        // The contents the fake gives to a file planted by takenBeforeCreate.
        EXPECT_EQ(api.file(name), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
        for (const std::string& deleted : api.deletions())
            EXPECT_NE(deleted, name);
        // The script copy made before the installer's name was taken goes.
        EXPECT_EQ(api.filesUnder("C:\\WINDOWS\\").size(), 1u);
        expectCleanedUp();
    }
}

// The first path has 3 + 242 + 10 = 255 characters and the second 313. A cut path would name the
// wrong directory, so the launcher gives up, on a floppy and on a hard disk alike.
TEST(LauncherModulePath, APathLongerThanItsBufferInstallsNothing) {
    // 255 characters fill the buffer with no room for the terminating null.
    for (std::string module : {"A:\\" + std::string(242, 'D') + "\\SETUP.EXE",
                               "C:\\" + std::string(300, 'D') + "\\SETUP.EXE"}) {
        SCOPED_TRACE(module.size());
        FakeApi api;
        api.modulePath = module;
        // The files really exist beside the launcher, so the refusal can't come from a missing
        // source file.
        api.addFile(module.substr(0, module.rfind('\\') + 1) + "SETUP.INF", pattern(10, 1));
        api.addFile(module.substr(0, module.rfind('\\') + 1) + "BIN\\BINXZ.EXE", pattern(10, 2));
        auto before = api.files;
        runSetup(api, 1, nullptr, kShow);
        EXPECT_EQ(api.boxes,
                  (std::vector<MessageBoxCall>{{"Unable to install.", "Setup", win::MB_ICONSTOP}}));
        EXPECT_TRUE(api.execs.empty());
        EXPECT_EQ(api.files, before);
        EXPECT_EQ(api.liveBlocks(), 0);
    }
    // One character shorter still fits.
    FakeApi api;
    // 3 + 241 + 10 = 254 characters. Drive C is started in place, so no files have to be added for
    // this run to succeed.
    api.modulePath = "C:\\" + std::string(241, 'D') + "\\SETUP.EXE";
    ASSERT_EQ(api.modulePath.size(), 254u);
    runSetup(api, 1, nullptr, kShow);
    EXPECT_EQ(api.execs.size(), 1u);
    EXPECT_TRUE(api.boxes.empty());
}

// Quoting is decided for each path on its own, so a blank in one leaves the others bare. Without
// the doubled backslash in "B:\DISK 1\\" the closing quote would be read as a literal one and the
// next path would run into this one. The last case starts in place and so has neither Windows
// path.
TEST(LauncherCommandLine, PathsWithBlanksAreQuotedAsWindowsReadsThem) {
    struct Case {
        std::string module, windowsDir, expected;
    } cases[] = {
        {"A:\\SETUP.EXE", "C:\\MY WIN",
         "\"C:\\MY WIN\\BINXZ.EXE\" AEKDB A:\\ \"C:\\MY WIN\\SETUP.INF\" \"C:\\MY "
         "WIN\\BINXZ.EXE\""},
        // The launcher directory ends in a backslash, doubled before the quote.
        {"B:\\DISK 1\\SETUP.EXE", "C:\\WINDOWS",
         "C:\\WINDOWS\\BINXZ.EXE AEKDB \"B:\\DISK 1\\\\\" C:\\WINDOWS\\SETUP.INF "
         "C:\\WINDOWS\\BINXZ.EXE"},
        {"C:\\PROGRAM FILES\\DISK\\SETUP.EXE", "C:\\WINDOWS",
         "BIN\\BINXZ.EXE AEKDB \"C:\\PROGRAM FILES\\DISK\\\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module + " " + c.windowsDir);
        FakeApi api;
        std::string dir = c.module.substr(0, c.module.rfind('\\') + 1);
        api.addFile(dir + "SETUP.INF", pattern(10, 1));
        api.addFile(dir + "BIN\\BINXZ.EXE", pattern(10, 2));
        api.modulePath = c.module;
        api.windowsDir = c.windowsDir;
        runSetup(api, 1, nullptr, kShow);
        ASSERT_EQ(api.execs.size(), 1u);
        EXPECT_EQ(api.execs[0].commandLine, c.expected);
    }
}

// A blank, a tab or a quote makes an argument quoted; anything else, even an empty one, comes back
// as it was. Backslashes are doubled only in front of a quote: in A\"B the one backslash becomes
// two, and a third escapes the quote itself.
TEST(LauncherCommandLine, QuoteArgument) {
    struct Case {
        std::string argument, quoted;
    } cases[] = {
        {"C:\\WINDOWS\\BINXZ.EXE", "C:\\WINDOWS\\BINXZ.EXE"},
        {"A:\\", "A:\\"},
        {"", ""},
        {"A:\\MY DISK\\", "\"A:\\MY DISK\\\\\""},
        {"TAB\tHERE", "\"TAB\tHERE\""},
        {"SAY \"HI\"", "\"SAY \\\"HI\\\"\""},
        {"A\\\"B", "\"A\\\\\\\"B\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteArgument(c.argument), c.quoted) << c.argument;
    }
}

// Away from a floppy the launcher starts the installer by a relative path and passes its own
// directory as the last word. There is no script path and no path for the installer's copy.
TEST(LauncherHardDisk, StartsTheInstallerBesideItWithoutCopying) {
    struct Case {
        std::string module;
        std::string expected;
    } cases[] = {
        {"C:\\DISK\\SETUP.EXE", "BIN\\BINXZ.EXE AEKDB C:\\DISK\\"},
        {"D:\\SETUP.EXE", "BIN\\BINXZ.EXE AEKDB D:\\"},
        // Only the upper-case letters are floppy drives.
        {"a:\\SETUP.EXE", "BIN\\BINXZ.EXE AEKDB a:\\"},
        {"\\\\SERVER\\DISK\\SETUP.EXE", "BIN\\BINXZ.EXE AEKDB \\\\SERVER\\DISK\\"},
        // No module path at all: no launcher directory either.
        {"", "BIN\\BINXZ.EXE AEKDB "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        FakeApi api;
        api.modulePath = c.module;
        runSetup(api, 1, nullptr, kShow);
        EXPECT_EQ(api.execs, (std::vector<ExecCall>{{c.expected, kShow}}));
        // The fake holds no files here, so the log has to show that the launcher doesn't even look
        // for any.
        for (const std::string& call : api.calls) {
            EXPECT_EQ(call.find("OpenFile"), std::string::npos) << call;
        }
        EXPECT_TRUE(api.boxes.empty());
        // The block is allocated although nothing is copied, so this path has to free it as well.
        EXPECT_EQ(api.blocksAllocated, 1);
        EXPECT_EQ(api.liveBlocks(), 0);
    }
}

// Blanks and tabs before the argument are skipped and the first one after it ends it. Quotes are
// removed and may hold blanks; one that is never closed runs to the end of the line. A null line
// counts as empty.
TEST(LauncherCommandLine, FirstArgument) {
    struct Case {
        const char* line;
        const char* first;
    } cases[] = {
        {nullptr, ""},         {"", ""},
        {"/ver", "/ver"},      {"  /VER  x", "/VER"},
        {"\t/ver\tx", "/ver"}, {"\"/ver\" x", "/ver"},
        {"\"a b", "a b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstArgument(c.line), c.first) << (c.line ? c.line : "null");
    }
}

} // namespace
} // namespace setup::testing
