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

// Checks the program's start-up at two levels. The parsing and path helpers are called directly
// with tables of inputs, while the order of the start-up steps is checked by starting the built
// QUINTAV in a child process and comparing its exit status and output. Those runs mostly go
// through runQuintav, which builds the child's environment and arguments, forks, drains both pipes
// and then collects the status. The expected texts are shared constants compared byte for byte, so
// a change of wording in the program has to be made here too.
extern char** environ;

namespace {

// Expected both from /VER and from --version, though the program answers the two at different
// stages of its start.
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

// Leaves out /KVLVER, which the program accepts all the same; the switch test also checks that the
// printed text doesn't name it.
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

// Ends with a newline, whereas the VGA text below has none; the exact comparison makes that
// difference count.
const std::string kDosText = "This program requires DOS 3.3 or higher\n";
const std::string kVgaText = "This program requires VGA graphics.  If you have VGA and\n"
                             "you get this message, use the /V command line switch.";

struct ProcessResult {
    // Stays -1 when the pipes can't be made, a value no finished child yields: those give 0 to
    // 255, or 128 plus a signal number.
    int status = -1;
    std::string out, err;
};

// Runs QUINTAV with the arguments; env entries override (an empty value
// removes the variable).
ProcessResult runQuintav(const std::vector<std::string>& args,
                         std::map<std::string, std::string> env = {}) {
    const std::string program = fixtures::binDir() + "/QUINTAV";
    // An empty PC_VIDEO from the caller counts as given, so headless isn't filled in and the
    // variable is then removed. That is how a test reaches the real window system.
    if (!env.count("PC_VIDEO")) env["PC_VIDEO"] = "headless";
    // emplace leaves a caller's value alone. Otherwise the empty value removes the variable, so a
    // setting in the developer's shell can't change the result.
    env.emplace("PC_SCRIPT", "");
    env.emplace("PC_DOS_VERSION", "");

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited entries are dropped if their name is in env, even when the value there is
        // empty. The child therefore never sees a variable twice, and the loop below adds back
        // just those with a value.
        if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) envText.push_back(name + "=" + value);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The pointers lead into envText's own strings, so envText must be complete before this loop
    // and must outlive the execve call.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0) return {};
    if (pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        // After dup2 the child needs descriptors 1 and 2 alone. A copy of a write end left open
        // under another number would stay open in the program it becomes.
        for (int fd : {out[0], out[1], err[0], err[1]})
            close(fd);
        // A program that never ends fails the test rather than hangs it.
        alarm(20);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve fails. _exit skips the parent's exit handlers and stdio buffers,
        // which the fork copied and which would otherwise be run and flushed twice.
        _exit(127);
    }
    // The parent must give up its write ends, or read would never report end of file and the loops
    // below would wait forever.
    close(out[1]);
    close(err[1]);
    ProcessResult run;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its own code; a death by signal gives 128 plus the signal, as shells do.
    // The alarm's SIGALRM, number 14 on Linux, would show as 142.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace

// Near misses such as /NOMOUSEX, /VERSION and VER without its slash must change nothing, which
// rules out matching by prefix. /V changes nothing here either, since forceVgaGiven looks for it
// separately.
TEST(ParseSwitch, ComparesWholeArgumentsRegardlessOfCase) {
    struct Case {
        const char* argument;
        // The expected return value: true for the rows that also set a message, false where
        // parsing would go on to the next argument.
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
        // The mouse flag is a toolkit global, not part of ProgramState, so a fresh state doesn't
        // reset it and one row would leak into the next.
        kvl::mouseOff = false;
        EXPECT_EQ(parseSwitch(state, c.argument), c.ends) << c.argument;
        EXPECT_EQ(state.exitMessage, c.message) << c.argument;
        EXPECT_EQ(state.soundEnabled, c.sound) << c.argument;
        EXPECT_EQ(kvl::mouseOff, c.noMouse) << c.argument;
    }
    kvl::mouseOff = false;
}

TEST(Entry, ProgramDirectoryAndVersionTest) {
    // The separator stays on the result, so a file name can be appended directly. Both kinds of
    // slash count, and a bare name gives an empty directory.
    EXPECT_EQ(directoryOf("C:\\TOOLS\\QUINTAV.EXE"), "C:\\TOOLS\\");
    EXPECT_EQ(directoryOf("/opt/disk/bin/QUINTAV"), "/opt/disk/bin/");
    EXPECT_EQ(directoryOf("QUINTAV"), "");
    const char* argv[] = {"QUINTAV", "/NOSOUND", "/v"};
    EXPECT_TRUE(forceVgaGiven(3, argv));
    // With a count of 2 the /v at index 2 lies outside the arguments and must not be seen.
    EXPECT_FALSE(forceVgaGiven(2, argv));
    const char* self[] = {"/V"};
    EXPECT_FALSE(forceVgaGiven(1, self)); // the program's own path is no argument
    // The major number decides first: 2.99 fails although 99 exceeds 30, and 4.0 passes although 0
    // doesn't. The minor number matters only for major 3.
    EXPECT_FALSE(dosVersionSufficient(2, 99));
    EXPECT_FALSE(dosVersionSufficient(3, 20));
    EXPECT_TRUE(dosVersionSufficient(3, 30));
    EXPECT_TRUE(dosVersionSufficient(4, 0));
}

TEST(Entry, ProgramDirectoryIsTheExecutablesNotTheWorkingOne) {
    const std::string expected =
        std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    const auto cwd = std::filesystem::current_path();
    // With the working directory moved to the root and a misleading relative path passed in,
    // neither can produce the expected answer by accident.
    std::filesystem::current_path("/");
    EXPECT_EQ(runningProgramDirectory("elsewhere/QUINTAV"), expected);
    // The working directory belongs to the whole process, so it is put back for later tests. The
    // check above is an EXPECT, which lets a failure still reach this line.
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
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
    EXPECT_EQ(runQuintav({"/?"}).out.find("KVLVER"), std::string::npos);
}

// The order of the tests shows in the row where both fail: DOS 3.10 with no display prints the DOS
// text, so the version is tested first. Both tests also come before /VER and /? are answered.
TEST(QuintavProcess, EnvironmentErrorsEndWithStatusOne) {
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
        // The label reads the first entry of env, so no row may leave it empty. The map is sorted
        // by name, which puts PC_DOS_VERSION ahead of PC_VIDEO.
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.env.begin()->second;
        EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.env.begin()->second;
    }
}

TEST(Entry, HelpNamesTheProgramAsStartedAndEverySwitch) {
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with this line. The directory is cut from the name.
    EXPECT_EQ(optionsHelpText("/usr/bin/quintav").rfind("Usage: quintav [SWITCH]...\n", 0), 0u);
    EXPECT_EQ(optionsHelpText("").rfind("Usage: QUINTAV [SWITCH]...\n", 0), 0u);
    const std::string help = optionsHelpText("QUINTAV");
    // The trailing spaces matter: without one, "/V" would be found inside "/VER" and prove
    // nothing.
    for (const char* named : {"/?, /H ", "/V ", "/NOMOUSE ", "/NOSOUND ", "/VER ", "/KVLVER ",
                              "--help ", "--version ", "PRN.TXT", "PC_PRINTER", "quintav(6)"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
    std::size_t start = 0;
    // Each pass measures one line without its newline, so 79 characters is the longest allowed.
    // Text after the last newline isn't measured.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
}

// The display below answers nobody: a program that looked for a window
// would say so on stderr or never end.
TEST(QuintavProcess, HelpAndVersionAnswerBeforeAnyTest) {
    const std::map<std::string, std::string> deadDisplay = {
        {"PC_VIDEO", ""}, {"DISPLAY", ":199"}, {"WAYLAND_DISPLAY", ""}};
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool help; // else the version text
    } cases[] = {
        {{"--help"}, deadDisplay, true},
        {{"--version"}, deadDisplay, false},
        {{"/NOSOUND", "--version", "--help"}, deadDisplay, false}, // the first of the two
        {{"/VER", "--help"}, deadDisplay, true},                   // before the switches
        {{"--version"}, {{"PC_DOS_VERSION", "3.10"}, {"PC_VIDEO", "none"}}, false},
    };
    for (const Case& c : cases) {
        const ProcessResult run = runQuintav(c.args, c.env);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(run.status, 0);
        // Standard error must be empty because a failed attempt to open a window would be reported
        // there.
        EXPECT_EQ(run.err, "");
        if (c.help)
            EXPECT_EQ(run.out.rfind("Usage: QUINTAV [SWITCH]...\n", 0), 0u) << run.out;
        else
            EXPECT_EQ(run.out, kVersionText);
    }
    // Whole words, in their case: anything else is an argument the program
    // ignores, and the display test comes first.
    for (const char* other : {"--HELP", "-help", "--versions"}) {
        // With no display, an ignored argument ends in the VGA text and status 1, while one taken
        // for --help or --version would end with 0.
        const ProcessResult run = runQuintav({other}, {{"PC_VIDEO", "none"}});
        EXPECT_EQ(run.status, 1) << other;
        EXPECT_EQ(run.out, kVgaText) << other;
    }
}

// No window system answers: one line says so and how to go on, and the
// program ends as without a VGA, rather than running in a window nobody sees.
TEST(QuintavProcess, ADisplayThatAnswersNobodyIsSaidAtOnce) {
    // SDL_VIDEODRIVER is removed too, so that a driver chosen in the tester's environment can't
    // avoid the dead X display.
    const ProcessResult run = runQuintav(
        {},
        {{"PC_VIDEO", ""}, {"DISPLAY", ":199"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, kVgaText);
    // What follows the line is the sanitizers' word on system libraries.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "QUINTAV: no window can be opened: the window system cannot be reached (no X "
              "server answers at DISPLAY=:199). Set DISPLAY to a running X server, or run "
              "without a window with PC_VIDEO=headless and an input script in PC_SCRIPT.");
    // The search starts at 1 to step over the message's own beginning; a second match would mean
    // the program had reported something more.
    EXPECT_EQ(run.err.find("QUINTAV:", 1), std::string::npos) << run.err;
}

TEST(QuintavProcess, HelpThatCannotBeWrittenFails) {
    const std::string program = fixtures::binDir() + "/QUINTAV";
    // Writes to /dev/full fail as on a full disk, so the program has to notice the error and not
    // end with 0. The quotes keep a path with spaces in one piece.
    const std::string command = "'" + program + "' --help > /dev/full 2> /dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
}

TEST(Entry, MenuEntryCarriesTheWindowsClass) {
    // The entry's desktop id is the class as well: Wayland docks match by it.
    const std::string entry = pc::testkit::readText(pc::testkit::sourceDir() / "packaging" /
                                                    (std::string(kWindowClass) + ".desktop"));
    ASSERT_FALSE(entry.empty()) << kWindowClass << ".desktop";
    // The newlines on both sides make this match a whole line, so a longer class that merely
    // begins with the same name doesn't pass.
    EXPECT_NE(entry.find("\nStartupWMClass=" + std::string(kWindowClass) + "\n"),
              std::string::npos);
}
