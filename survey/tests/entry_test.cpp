// The entry, in-process where it is a table and as the running program where
// the order of the start-up steps matters.
#include "survey/entry.h"
#include "survey/program_state.h"
#include "survey/tests/fixtures.h"
#include "toolkit/core/globals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace survey;

// The test's own environment, the base of the one runQuintav builds; POSIX leaves this declaration
// to the program.
extern char** environ;

namespace {

// The process tests compare a run's whole output with these texts, so every line end counts,
// including the blank last line.
const std::string kVersionText = "Quintavera\n"
                                 "Version 1.00     (Rev 3)\n"
                                 "Written by the Quintavera project\n"
                                 "Copyright (C) the Quintavera project. Free software under the "
                                 "GNU GPL.\n"
                                 "\n";

const std::string kToolkitText = "Quintavera\n"
                                 "Version 1.00     (Rev 3)\n"
                                 "Written by the Quintavera project\n"
                                 "KVL VGA Library Version 1.47 (Rev 7)\n"
                                 "KVL VGA Library by the Quintavera project\n"
                                 "Copyright (C) the Quintavera project. Free software under the "
                                 "GNU GPL.\n"
                                 "\n";

const std::string kUsageText = "Quintavera v1.00\n"
                               "Written by the Quintavera project\n"
                               "Copyright (C) the Quintavera project. Free software under the "
                               "GNU GPL.\n"
                               "Syntax:\n"
                               "QUINTAV [/<switch>]\n"
                               "\n"
                               "Switch      What it does\n"
                               "/?,H        This Information\n"
                               "/V          Force VGA graphics\n"
                               "/NOMOUSE    Don't use the Mouse\n"
                               "/NOSOUND    Suppress program sounds\n"
                               "/VER        Print Program Version Information\n"
                               "\n"
                               "Each switch must include a '/' and multiple switches\n"
                               "must be separated by at least one space.\n"
                               "\n";

const std::string kDosText = "This program requires DOS 3.3 or higher\n";
// Unlike the other texts this one has no line end after its last sentence, and the exact
// comparison depends on that.
const std::string kVgaText = "This program requires VGA graphics.  If you have VGA and\n"
                             "you get this message, use the /V command line switch.";

// The status stays -1 when no pipe could be made. Only standard output is collected in `out`; what
// the program writes to standard error is not.
struct ProcessResult {
    int status = -1;
    std::string out;
};

// Runs QUINTAV with the arguments; env entries override (an empty value
// removes the variable).
ProcessResult runQuintav(const std::vector<std::string>& args,
                         std::map<std::string, std::string> env = {}) {
    const std::string program = fixtures::binDir() + "/QUINTAV";
    // The defaults apply only where the test gave no value of its own: a case that passes PC_VIDEO
    // as "none" keeps it, and emplace likewise leaves an existing PC_DOS_VERSION alone.
    if (!env.count("PC_VIDEO")) env["PC_VIDEO"] = "headless";
    env.emplace("PC_SCRIPT", "");
    env.emplace("PC_DOS_VERSION", "");

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name is what stands before the first '='. Inherited entries that `env` also names
        // are left out, so the child never gets two values for one variable.
        if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) envText.push_back(name + "=" + value);

    // The program's path takes place 0, as by convention, so the switches start at 1. The casts
    // only satisfy execve's signature, which does not write to the strings.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers lead into envText's strings, so envText must be complete by now: a later
    // push_back could move them.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return {};
    // Everything that allocates is done before the fork, which leaves the child only plain system
    // calls to make.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and buffered output
        // inherited from the test process, and 127 is a status no case expects.
        _exit(127);
    }
    // The parent must give up its own write end first, or the read below would never see the end
    // of the output and would wait forever.
    close(out[1]);
    ProcessResult run;
    char buffer[4096];
    // Reads until the program closes its output, and only then waits for it. In the opposite
    // order, a program that filled the pipe would block while the parent waited for its exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as 128 plus its number, for example 139 for signal 11, and so
    // cannot pass for the expected 0 or 1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace

TEST(ParseSwitch, ComparesWholeArgumentsRegardlessOfCase) {
    // `ends` is the value returned, the other columns are the state after the call. Near misses
    // such as "/NOMOUSEX" and "VER" must change nothing.
    struct Case {
        const char* argument;
        bool ends;
        std::int16_t message;
        bool sound, noMouse;
    } cases[] = {
        {"/VER", true, kProgramVersion, 1, 0},    {"/ver", true, kProgramVersion, 1, 0},
        {"/kvlVer", true, kToolkitVersion, 1, 0}, {"/?", true, kUsageHelp, 1, 0},
        {"/h", true, kUsageHelp, 1, 0},           {"/NoSound", false, kNoMessage, 0, 0},
        {"/nomouse", false, kNoMessage, 1, 1},    {"/NOMOUSEX", false, kNoMessage, 1, 0},
        {"/V", false, kNoMessage, 1, 0},          {"VER", false, kNoMessage, 1, 0},
        {"/VERSION", false, kNoMessage, 1, 0},    {"", false, kNoMessage, 1, 0},
    };
    for (const Case& c : cases) {
        ProgramState state;
        // The mouse flag is a global of the toolkit, not part of the fresh state, so one case's
        // "/nomouse" would otherwise carry over to the next.
        kvl::mouseOff = false;
        EXPECT_EQ(parseSwitch(state, c.argument), c.ends) << c.argument;
        EXPECT_EQ(state.exitMessage, c.message) << c.argument;
        EXPECT_EQ(state.soundEnabled, c.sound) << c.argument;
        EXPECT_EQ(kvl::mouseOff, c.noMouse) << c.argument;
    }
    kvl::mouseOff = false;
}

TEST(Entry, ProgramDirectoryAndVersionTest) {
    // The separator stays on the end, so a file name can be appended directly; a bare program name
    // gives an empty directory.
    EXPECT_EQ(directoryOf("C:\\TOOLS\\QUINTAV.EXE"), "C:\\TOOLS\\");
    EXPECT_EQ(directoryOf("/opt/disk/bin/QUINTAV"), "/opt/disk/bin/");
    EXPECT_EQ(directoryOf("QUINTAV"), "");
    const char* argv[] = {"QUINTAV", "/NOSOUND", "/v"};
    EXPECT_TRUE(forceVgaGiven(3, argv));
    // With a count of 2 the search must stop before "/v", which is at index 2 of the same array.
    EXPECT_FALSE(forceVgaGiven(2, argv));
    const char* self[] = {"/V"};
    EXPECT_FALSE(forceVgaGiven(1, self)); // the program's own path is no argument
    // The major number decides first: 2.99 fails despite its high minor number and 4.0 passes with
    // a zero. Within 3, the boundary tested is 30.
    EXPECT_FALSE(dosVersionSufficient(2, 99));
    EXPECT_FALSE(dosVersionSufficient(3, 20));
    EXPECT_TRUE(dosVersionSufficient(3, 30));
    EXPECT_TRUE(dosVersionSufficient(4, 0));
}

TEST(Entry, ProgramDirectoryIsTheExecutablesNotTheWorkingOne) {
    const std::string expected =
        std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    // From "/" neither the working directory nor the argument's "elsewhere/" could give the
    // expected path. The directory belongs to the whole process, so it is put back afterwards,
    // which a failed EXPECT does not prevent.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path("/");
    EXPECT_EQ(runningProgramDirectory("elsewhere/QUINTAV"), expected);
    std::filesystem::current_path(cwd);
}

TEST(QuintavProcess, SwitchesPrintTheirTexts) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"/VER"}, kVersionText},
        {{"/ver"}, kVersionText},
        {{"/KVLVER"}, kToolkitText},
        {{"/kvlver"}, kToolkitText},
        {{"/?"}, kUsageText},
        {{"/H"}, kUsageText},
        {{"/h"}, kUsageText},
        {{"/VER", "/NOSOUND"}, kVersionText},
        {{"/NOSOUND", "/VER"}, kVersionText},
        {{"/NOMOUSEX", "/nomouse", "/Ver"}, kVersionText},
        {{"/VER", "/?"}, kVersionText}, // the first ending switch ends it
        {{"/?", "/KVLVER"}, kUsageText},
        {{"extra", "/VERX", "/KvLvEr"}, kToolkitText},
    };
    for (const Case& c : cases) {
        const ProcessResult run = runQuintav(c.args);
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
    // The toolkit switch works but is not listed in the usage text. This holds the program to that
    // even if kUsageText is edited.
    EXPECT_EQ(runQuintav({"/?"}).out.find("KVLVER"), std::string::npos);
}

TEST(QuintavProcess, EnvironmentErrorsEndWithStatusOne) {
    // The cases also fix the order of the checks: with DOS 3.10 and no display the DOS text wins,
    // and both errors come before "/VER" or "/?" can print anything.
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int status;
        std::string out;
    } cases[] = {
        {{"/VER"}, {{"PC_DOS_VERSION", "3.20"}}, 1, kDosText},
        {{"/VER"}, {{"PC_DOS_VERSION", "3.10"}, {"PC_VIDEO", "none"}}, 1, kDosText},
        {{"/VER"}, {{"PC_DOS_VERSION", "2.11"}}, 1, kDosText},
        {{"/VER"}, {{"PC_DOS_VERSION", "3.30"}}, 0, kVersionText},
        {{"/VER"}, {{"PC_VIDEO", "none"}}, 1, kVgaText},
        {{"/?"}, {{"PC_VIDEO", "none"}}, 1, kVgaText},
        // "/V" anywhere skips the display test, before or after the others.
        {{"/V", "/VER"}, {{"PC_VIDEO", "none"}}, 0, kVersionText},
        {{"/NOSOUND", "/VER", "/v"}, {{"PC_VIDEO", "none"}}, 0, kVersionText},
        {{"/kvlver", "/V"}, {{"PC_VIDEO", "none"}}, 0, kToolkitText},
    };
    for (const Case& c : cases) {
        const ProcessResult run = runQuintav(c.args, c.env);
        // The label shows the value of the alphabetically first variable, PC_DOS_VERSION where
        // both are set. Each case therefore needs at least one variable, since begin() of an empty
        // map must not be dereferenced.
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.env.begin()->second;
        EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.env.begin()->second;
    }
}
