// setup as a program on this host, through the POSIX Windows layer: scratch
// folders stand for the drives and a shell script for the installer.
#include "setup/tests/fake_api.h"
#include "setup/tests/host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct SetupProgram : ::testing::Test {
    ScratchDir scratch;
    fs::path floppy, hard, record, runtime;

    SetupProgram() {
        fs::path root = fs::canonical(scratch.path());
        floppy = root / "floppy";
        hard = root / "hard";
        record = root / "record";
        runtime = root / "runtime";
        fs::create_directories(hard / "WINDOWS");
        fs::create_directories(runtime);
    }

    // Puts a copy of setup into the folder, named as on the disk.
    fs::path placeSetup(const fs::path& folder) {
        const char* bin = std::getenv("DISK_BIN");
        fs::path program = fs::path(bin != nullptr ? bin : "bin") / "setup";
        fs::create_directories(folder);
        fs::copy_file(program, folder / "SETUP.EXE", fs::copy_options::overwrite_existing);
        fs::permissions(folder / "SETUP.EXE", fs::perms(0755));
        return folder / "SETUP.EXE";
    }

    ProcessResult run(const fs::path& program, std::vector<std::string> args,
                      std::map<std::string, std::string> env = {}, const fs::path& cwd = {}) {
        ProcessOptions options;
        options.cwd = cwd.string();
        options.dropPrefixes = {"WIN_"};
        options.env = {{"WIN_DRIVE_A", floppy.string()},
                       {"WIN_DRIVE_C", hard.string()},
                       {"XDG_RUNTIME_DIR", runtime.string()},
                       {"SETUP_TEST_RECORD", record.string()}};
        for (auto& [name, value] : env)
            options.env[name] = value;
        args.insert(args.begin(), program.string());
        return runProcess(args, options);
    }

    std::vector<std::string> recorded() {
        EXPECT_TRUE(waitForFile(record, 10000)) << "the installer did not start";
        return readLines(record);
    }
};

TEST_F(SetupProgram, FromTheFloppyItCopiesBothFilesAndStartsTheCopy) {
    fs::path setup = placeSetup(floppy);
    std::string script = asText(pattern(20000, 1));
    std::string installer = std::string(kRecorder) + "# " + asText(pattern(40000, 2)) + "\n";
    writeFile(floppy / "SETUP.INF", script);
    writeFile(floppy / "BIN" / "BINXZ.EXE", installer, fs::perms(0755));
    // Taken whatever its case: the script's copy becomes 0SETUP.INF.
    writeFile(hard / "WINDOWS" / "setup.inf", "older");

    mode_t mask = ::umask(022);
    ::umask(mask);
    ProcessResult result = run(setup, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");

    EXPECT_EQ(recorded(), (std::vector<std::string>{(hard / "WINDOWS" / "BINXZ.EXE").string(),
                                                    "AEKDB", floppy.string() + "/",
                                                    (hard / "WINDOWS" / "0SETUP.INF").string(),
                                                    (hard / "WINDOWS" / "BINXZ.EXE").string()}));
    EXPECT_EQ(readFile(hard / "WINDOWS" / "0SETUP.INF"), script);
    EXPECT_EQ(readFile(hard / "WINDOWS" / "BINXZ.EXE"), installer);
    EXPECT_EQ(readFile(hard / "WINDOWS" / "setup.inf"), "older");
    EXPECT_EQ(fs::status(hard / "WINDOWS" / "BINXZ.EXE").permissions(), fs::perms(0777 & ~mask));
}

TEST_F(SetupProgram, WithoutAWindowsDriveTheCopyFailsAndIsReported) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "SETUP.INF", "script");
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {}, {{"WIN_DRIVE_C", ""}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [stop]\nThere was an error copying files to your C:\\WINDOWS "
                          "subdirectory. Please correct the problem and run Setup again.\n");
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(SetupProgram, VersionBoxUnlessTheInstallerRuns) {
    fs::path setup = placeSetup(floppy);
    writeFile(floppy / "BIN" / "BINXZ.EXE", kRecorder, fs::perms(0755));
    ProcessResult result = run(setup, {"/VER"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Setup [information]\nVersion 1.01\nrev. 3\n");

    // A live installer registered its class: setup only brings it forward.
    writeFile(runtime / "win-classes" / "BINCODE", std::to_string(::getpid()));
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
    ProcessResult result = run(setup, {}, {}, disk);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"BIN/BINXZ.EXE", "AEKDB", disk.string() + "/"}));
    EXPECT_FALSE(fs::exists(hard / "WINDOWS" / "BINXZ.EXE"));
}

TEST_F(SetupProgram, AFileTheHostCannotRunGoesToTheExecWithProgram) {
    fs::path disk = hard / "DISK";
    fs::path setup = placeSetup(disk);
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
    EXPECT_EQ(recorded(), (std::vector<std::string>{runner.string(), "BIN/BINXZ.EXE", "AEKDB",
                                                    disk.string() + "/"}));
}

} // namespace
} // namespace setup::testing
