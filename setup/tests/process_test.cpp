// setup as a program on this host, through the POSIX Windows layer: scratch
// folders stand for the drives and a shell script for the installer.
#include "pc/testkit/files.h"
#include "setup/tests/fake_api.h"
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace setup::testing {
namespace {
namespace fs = std::filesystem;

// Records the path it was started under and its arguments, one a line, in
// the file named by SETUP_TEST_RECORD. It ends before any padding after it.
const char* const kRecorder = "#!/bin/sh\n"
                              "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                              "done; } > \"$SETUP_TEST_RECORD.part\"\n"
                              "mv \"$SETUP_TEST_RECORD.part\" \"$SETUP_TEST_RECORD\"\n"
                              "exit 0\n";

// Built from the iterator range, so a zero byte in the pattern stays in the string and does not
// end it.
std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The user setup runs as: this one, or when the tests run as root, nobody
// (root may read and replace anything, which hides what a user meets).
constexpr uid_t kNobody = 65534;

// The constructor lays out the folders, SetUp then settles which user setup runs as, and run()
// hands the folders to that user right before each start. A test can therefore write files before,
// between and after runs without caring who owns them. What setup did is read back from its error
// output, from the record file and from the folders.
struct SetupProgram : ::testing::Test {
    ScratchDir scratch;
    fs::path floppy, hard, record, runtime;
    // Holds the path of setpriv when the tests run as root and is empty otherwise. user(),
    // handOver() and run() all branch on it, so they agree on who setup's user is.
    std::string dropTo;
    // Left to root when the folders are handed to the user that runs setup.
    std::vector<fs::path> rootOwned;

    void SetUp() override {
        if (::geteuid() != 0) return;
        dropTo = findProgram({"setpriv"});
        if (dropTo.empty()) {
            GTEST_SKIP() << "The tests run as root and setpriv (util-linux) was not found to "
                            "run setup as an ordinary user; run them as a user instead.";
        }
    }

    // The uid of the setup process, which differs from the test's own when the tests run as root:
    // 65534 there, the test's effective uid elsewhere.
    uid_t user() const { return dropTo.empty() ? ::geteuid() : kNobody; }

    // Gives the scratch folder and what lies below it to the user setup runs as. Without this,
    // folders made by root could not be written by nobody, and the copies would fail for a reason
    // no test means.
    void handOver() {
        if (dropTo.empty()) return;
        // ASSERT_EQ returns from the lambda alone: a failed change marks the test as failed and
        // the walk goes on with the next entry.
        auto give = [&](const fs::path& path) {
            if (std::find(rootOwned.begin(), rootOwned.end(), path) == rootOwned.end()) {
                // lchown changes a link itself and not what it points to. One test links to the
                // built setup program outside the scratch folder, whose owner must stay as it is.
                ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
            }
        };
        // The iterator below yields what is inside the folder but not the folder itself.
        give(scratch.path());
        // By default the iterator does not descend into linked folders, so the walk stays inside
        // the scratch folder.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch.path()))
            give(entry.path());
    }

    SetupProgram() {
        // Resolved once here because the tests compare whole path strings; a temporary folder
        // reached through a link could otherwise be spelled in two ways.
        fs::path root = fs::canonical(scratch.path());
        floppy = root / "floppy";
        hard = root / "hard";
        record = root / "record";
        runtime = root / "runtime";
        // Only the drive C folders and the runtime folder are made here. The floppy folder comes
        // with placeSetup() or the test itself, and the record file must not exist beforehand, as
        // its presence shows that the recorder ran.
        fs::create_directories(hard / "WINDOWS");
        fs::create_directories(runtime);
    }

    // Puts a copy of setup into the folder, named as on the disk.
    fs::path placeSetup(const fs::path& folder) {
        const fs::path program = pc::testkit::builtFile("setup");
        fs::create_directories(folder);
        fs::copy_file(program, folder / "SETUP.EXE", fs::copy_options::overwrite_existing);
        fs::permissions(folder / "SETUP.EXE", fs::perms(0755));
        return folder / "SETUP.EXE";
    }

    // Starts the program with the fixture's drives and returns its result. With /ver as root the
    // full line is setpriv, --reuid=65534, --regid=65534, --clear-groups, the program, /ver.
    ProcessResult run(const fs::path& program, std::vector<std::string> args,
                      std::map<std::string, std::string> env = {}, const fs::path& cwd = {}) {
        ProcessOptions options;
        options.cwd = cwd.string();
        options.dropPrefixes = {"WIN_"};
        options.env = {{"WIN_DRIVE_A", floppy.string()},
                       {"WIN_DRIVE_C", hard.string()},
                       {"XDG_RUNTIME_DIR", runtime.string()},
                       {"SETUP_TEST_RECORD", record.string()}};
        // The test's entries come after the defaults and replace them. An empty value leaves the
        // variable set but empty, it does not remove it.
        for (auto& [name, value] : env)
            options.env[name] = value;
        // Both inserts go to the front, so the program has to be added before setpriv for setpriv
        // to end up first.
        args.insert(args.begin(), program.string());
        if (!dropTo.empty()) {
            args.insert(args.begin(), {dropTo, "--reuid=" + std::to_string(kNobody),
                                       "--regid=" + std::to_string(kNobody), "--clear-groups"});
        }
        // Done last, so that files the test wrote since the previous run are handed over as well.
        handOver();
        return runProcess(args, options);
    }

    // Waits up to ten seconds, since the end of setup does not show that the installer has
    // finished. The recorder moves its file into place when it is complete, so once the file
    // exists it can be read at once. EXPECT_TRUE is used because a function that returns a value
    // cannot use ASSERT_TRUE.
    std::vector<std::string> recorded() {
        EXPECT_TRUE(waitForFile(record, 10000)) << "the installer did not start";
        return readLines(record);
    }
};

TEST_F(SetupProgram, FromTheFloppyItCopiesBothFilesAndStartsTheCopy) {
    fs::path setup = placeSetup(floppy);
    std::string script = asText(pattern(20000, 1));
    // The two files differ in length and in how they begin, so copies that were swapped or cut
    // short would fail the comparisons below.
    std::string installer = std::string(kRecorder) + "# " + asText(pattern(40000, 2)) + "\n";
    writeFile(floppy / "SETUP.INF", script);
    writeFile(floppy / "BIN" / "BINXZ.EXE", installer, fs::perms(0755));
    // Taken whatever its case: the script's copy becomes 0SETUP.INF.
    writeFile(hard / "WINDOWS" / "setup.inf", "older");

    // The mask can only be read by setting it, so the second call puts the old value back before
    // setup inherits it.
    mode_t mask = ::umask(022);
    ::umask(mask);
    ProcessResult result = run(setup, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");

    // The first line is the path the recorder was started under, the other four are its arguments.
    // SETUP.INF was taken, so that copy has a leading 0, while BINXZ.EXE was free and keeps its
    // name.
    EXPECT_EQ(recorded(), (std::vector<std::string>{(hard / "WINDOWS" / "BINXZ.EXE").string(),
                                                    "AEKDB", floppy.string() + "/",
                                                    (hard / "WINDOWS" / "0SETUP.INF").string(),
                                                    (hard / "WINDOWS" / "BINXZ.EXE").string()}));
    EXPECT_EQ(readFile(hard / "WINDOWS" / "0SETUP.INF"), script);
    EXPECT_EQ(readFile(hard / "WINDOWS" / "BINXZ.EXE"), installer);
    EXPECT_EQ(readFile(hard / "WINDOWS" / "setup.inf"), "older");
    // The copy's mode follows from the mask and not from the source's 0755: a mask of 022 gives
    // 0755, one of 002 gives 0775.
    EXPECT_EQ(fs::status(hard / "WINDOWS" / "BINXZ.EXE").permissions(), fs::perms(0777 & ~mask));
}

TEST_F(SetupProgram, WithoutAWindowsDriveTheCopyFailsAndIsReported) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "SETUP.INF", "script");
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {}, {{"WIN_DRIVE_C", ""}});
    // The exit code is 0 even after a stop message, so only the error text tells this run from a
    // successful one.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [stop]\nThere was an error copying files to your C:\\WINDOWS "
                          "subdirectory. Please correct the problem and run Setup again.\n");
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(SetupProgram, VersionBoxUnlessTheInstallerRuns) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    // Upper case here and lower case below: the switch is taken in both.
    ProcessResult result = run(setup, {"/VER"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [information]\nVersion 1.01\nrev. 3\n");

    // A live installer registered its class: setup only brings it forward.
    writeFile(runtime / "win-classes" / "BINCODE", std::to_string(::getpid()));
    // The class file holds this test's own process id, which is sure to be alive during both runs.
    // The second, empty list is a plain start, which must then install nothing.
    for (std::vector<std::string> args : {std::vector<std::string>{"/ver"}, {}}) {
        result = run(setup, args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
    }
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(fs::exists(hard / "WINDOWS" / "SETUP.INF"));
}

TEST_F(SetupProgram, FromAHardDiskItStartsTheInstallerBesideIt) {
    fs::path disk = hard / "DISK";
    fs::path setup = placeSetup(disk);
    writeFile(disk / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    // The working folder matters here: the installer is started by the relative path
    // BIN/BINXZ.EXE, which the recorder reports unchanged.
    ProcessResult result = run(setup, {}, {}, disk);
    EXPECT_EQ(result.exitCode, 0);
    // Only the marker and the source folder are passed. The two paths of copies are absent, as
    // nothing was copied.
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"BIN/BINXZ.EXE", "AEKDB", disk.string() + "/"}));
    EXPECT_FALSE(fs::exists(hard / "WINDOWS" / "BINXZ.EXE"));
}

TEST_F(SetupProgram, AFileTheHostCannotRunGoesToTheExecWithProgram) {
    fs::path disk = hard / "DISK";
    fs::path setup = placeSetup(disk);
    // It has neither the execute permission nor a #! line, so the host refuses to start it.
    writeFile(disk / "BIN" / "BINXZ.EXE", "MZ not for this host", fs::perms(0644));
    fs::path runner = scratch / "runner";
    writeFile(runner, kRecorder, fs::perms(0755));

    // Without a runner the start fails, and a failed start is not reported.
    ProcessResult result = run(setup, {}, {}, disk);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(fs::exists(record));

    result = run(setup, {}, {{"WIN_EXEC_WITH", runner.string()}}, disk);
    EXPECT_EQ(result.exitCode, 0);
    // The runner sees the installer's path as its first argument, followed by the arguments the
    // installer would have had.
    EXPECT_EQ(recorded(), (std::vector<std::string>{runner.string(), "BIN/BINXZ.EXE", "AEKDB",
                                                    disk.string() + "/"}));
}

TEST_F(SetupProgram, NamesThatCannotBeReadOrLeadNowhereAreTaken) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "SETUP.INF", "script");
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    // Someone else's script that this user may not read, and a link to a
    // file that is not there (yet).
    writeFile(hard / "WINDOWS" / "SETUP.INF", "theirs", fs::perms(0600));
    // Two ways to an unreadable file: as root it stays root's with mode 0600, which shuts out
    // nobody; otherwise the user owns it and mode 0 shuts out even the owner. It must be listed
    // before run() hands the folders over.
    if (!dropTo.empty()) rootOwned.push_back(hard / "WINDOWS" / "SETUP.INF");
    ::chmod((hard / "WINDOWS" / "SETUP.INF").c_str(), dropTo.empty() ? 0 : 0600);
    // fs::exists follows links and would call this name free, yet a file created through it would
    // appear as planted.
    fs::create_symlink(scratch / "planted", hard / "WINDOWS" / "BINXZ.EXE");

    ProcessResult result = run(setup, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> args = recorded();
    // Stops the test here if the list is shorter, as the lines below index into it.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], (hard / "WINDOWS" / "0BINXZ.EXE").string());
    EXPECT_EQ(args[3], (hard / "WINDOWS" / "0SETUP.INF").string());
    EXPECT_EQ(readFile(hard / "WINDOWS" / "0SETUP.INF"), "script");
    // Shows that the copy was not written through the link.
    EXPECT_FALSE(fs::exists(scratch / "planted"));
    ::chmod((hard / "WINDOWS" / "SETUP.INF").c_str(), 0600);
    // Readable again for this user only because the mode was restored just before.
    EXPECT_EQ(readFile(hard / "WINDOWS" / "SETUP.INF"), "theirs");
}

TEST_F(SetupProgram, APipeAsTheScriptIsAFailedCopy) {
    fs::path setup = placeSetup(floppy);
    // Opening a pipe that has no writer normally blocks the reader, so this also checks that setup
    // comes back at all.
    ASSERT_EQ(::mkfifo((floppy / "SETUP.INF").c_str(), 0644), 0);
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [stop]\nThere was an error copying files to your C:\\WINDOWS "
                          "subdirectory. Please correct the problem and run Setup again.\n");
    // Neither a partial script nor the installer is left behind, although the installer itself
    // could have been copied.
    EXPECT_TRUE(fs::is_empty(hard / "WINDOWS"));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(SetupProgram, ALinkToSetupOnTheFloppyStartsFromTheFloppy) {
    const fs::path program = pc::testkit::builtFile("setup");
    fs::create_directories(floppy / "BIN");
    fs::create_symlink(program, floppy / "SETUP.EXE");
    writeFile(floppy / "SETUP.INF", "script");
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    // Started by a relative path, from the floppy's own folder.
    ProcessResult result = run("./SETUP.EXE", {}, {}, floppy);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> args = recorded();
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], (hard / "WINDOWS" / "BINXZ.EXE").string());
    // The source is the folder of the link, not the build folder that the link points to.
    EXPECT_EQ(args[2], floppy.string() + "/");
    EXPECT_EQ(readFile(hard / "WINDOWS" / "SETUP.INF"), "script");
}

TEST_F(SetupProgram, AModulePathTooLongForItsBufferInstallsNothing) {
    // Over 255 characters as a Windows path, each folder a legal host name.
    fs::path deep = floppy / std::string(100, 'D') / std::string(100, 'E') / std::string(60, 'F');
    // The Windows path has 275 characters: 3 for A:\, 100, 100 and 60 for the folders, 3
    // separators and 9 for SETUP.EXE.
    fs::path setup = placeSetup(deep);
    writeFile(deep / "SETUP.INF", "script");
    writeFile(deep / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [stop]\nUnable to install.\n");
    EXPECT_TRUE(fs::is_empty(hard / "WINDOWS"));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(SetupProgram, AWindowsDirectoryWithABlankStaysOneArgument) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "SETUP.INF", "script");
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    fs::path windows = hard / "MY WINDOWS";
    fs::create_directories(windows);
    // The program a line cut at the blank would start.
    writeFile(hard / "MY", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {}, {{"WIN_WINDIR", "C:\\MY WINDOWS"}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // A start cut at the blank would put the path of MY on the first line instead.
    EXPECT_EQ(recorded(), (std::vector<std::string>{
                              (windows / "BINXZ.EXE").string(), "AEKDB", floppy.string() + "/",
                              (windows / "SETUP.INF").string(), (windows / "BINXZ.EXE").string()}));
}

TEST_F(SetupProgram, WithoutARuntimeFolderTheRegistryIsAPrivateTemporaryFolder) {
    fs::path setup = placeSetup(floppy);
    fs::path tmp = scratch / "tmp";
    fs::create_directories(tmp);
    // Named after the user setup runs as, so win-classes-65534 when the tests run as root.
    fs::path classes = tmp / ("win-classes-" + std::to_string(user()));
    std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", tmp.string()}};

    ProcessResult result = run(setup, {"/ver"}, env);
    EXPECT_EQ(result.err, "Setup [information]\nVersion 1.01\nrev. 3\n");
    // symlink_status does not follow links, so a link to a folder would not pass.
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(classes)));
    EXPECT_EQ(fs::status(classes).permissions(), fs::perms(0700));
    struct stat info {};
    ASSERT_EQ(::stat(classes.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, user());

    // A live installer is believed there, and not once others may write.
    writeFile(classes / "BINCODE", std::to_string(::getpid()));
    result = run(setup, {"/ver"}, env);
    EXPECT_EQ(result.err, "");
    fs::permissions(classes, fs::perms(0777));
    // The class file is unchanged and its process still lives; the folder's mode alone brings the
    // version box back.
    result = run(setup, {"/ver"}, env);
    EXPECT_EQ(result.err, "Setup [information]\nVersion 1.01\nrev. 3\n");
}

} // namespace
} // namespace setup::testing
