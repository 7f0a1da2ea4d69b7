/*
 * Holds the program's identity texts and palette, and interprets the command line. Switches with a
 * slash go through parseSwitch, which either changes a setting or stores an exit code whose text
 * exitMessageText builds and printExitMessage writes. The options --help and --version take
 * another path: optionAnswer returns their finished text directly. /V is looked for separately by
 * forceVgaGiven, so the display test can be decided apart from the other switches.
 */
#include "survey/entry.h"

#include "survey/program_state.h"

#include "pc/pc.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/version.h"

#include <cstdarg>
#include <cstdio>

namespace survey {

const char* const kProductName = "Quintavera";
const char* const kProductVersion = "1.00";
const char* const kProductRevision = "(Rev 3)";
// Used in the usage text's syntax line, and in the --help text when the program's own name is
// empty.
const char* const kProgramBaseName = "QUINTAV";
const char* const kAuthorCredit = "Written by the Quintavera project";
const char* const kToolkitCredit = "KVL VGA Library by the Quintavera project";
const char* const kMakerNotice =
    "Copyright (C) the Quintavera project. Free software under the GNU GPL.";
const char* const kWindowClass = "org.quintavera.quintav";

// Entry n takes the three bytes from 3 * n on, so entry 2 is 63, 20, 12.
const std::array<std::uint8_t, 16 * 3> surveyPalette = {
    0,  0, 0,  42, 0,  12, 63, 20, 12, 61, 52, 23, 0,  35, 0,  0,  0,  42, 37, 63, 12, 63, 40, 35,
    28, 4, 26, 18, 15, 22, 33, 33, 34, 49, 50, 51, 13, 28, 33, 18, 44, 48, 24, 63, 63, 63, 63, 63,
};

namespace {

// Only the argument is raised to capitals, so name must be given in capitals: "/nosound" matches
// "/NOSOUND". The lengths must agree too, which keeps "/VER" from passing as "/V".
bool sameSwitch(std::string_view argument, std::string_view name) {
    if (argument.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = argument[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i]) return false;
    }
    return true;
}

// Declared apart from the definition because GCC does not take the attribute there; it makes the
// compiler check the arguments against the format.
void appendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void appendFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring call below uses up args, so the writing call needs its own copy, taken
    // beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A formatting error or an empty result leaves out unchanged.
    if (n > 0) {
        const std::size_t at = out.size();
        // One character more than the text gives vsnprintf room for its terminating null, which
        // the second resize removes. Adding 5 characters to 7 goes to 13 and then back to 12.
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(&out[at], static_cast<std::size_t>(n) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
}

} // namespace

// Answers true when the program should print the message in state.exitMessage and end, false when
// it should go on. An unknown switch is passed over, as is /V, which forceVgaGiven handles.
bool parseSwitch(ProgramState& state, std::string_view argument) {
    if (sameSwitch(argument, "/NOMOUSE")) {
        kvl::mouseOff = true;
    } else if (sameSwitch(argument, "/VER")) {
        state.exitMessage = kProgramVersion;
        return true;
    } else if (sameSwitch(argument, "/KVLVER")) {
        state.exitMessage = kToolkitVersion;
        return true;
    } else if (sameSwitch(argument, "/NOSOUND")) {
        state.soundEnabled = false;
    } else if (sameSwitch(argument, "/?") || sameSwitch(argument, "/H")) {
        state.exitMessage = kUsageHelp;
        return true;
    }
    return false;
}

bool forceVgaGiven(int argc, const char* const* argv) {
    // Starts at 1, as argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        if (sameSwitch(argv[i], "/V")) return true;
    return false;
}

bool dosVersionSufficient(int major, int minor) {
    // DOS reports version 3.3 as major 3, minor 30, so 3.20 fails while 3.30 and 4.0 pass.
    return major > 3 || (major == 3 && minor >= 30);
}

// The last separator is kept, so a file name can be appended directly: "data/quintav" gives
// "data/". A bare name gives an empty string, which leaves the appended name relative to the
// current folder.
std::string directoryOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string optionsHelpText(std::string_view programName) {
    const std::size_t slash = programName.find_last_of('/');
    if (slash != std::string_view::npos) programName.remove_prefix(slash + 1);
    // Reached with an empty argv[0] or with a name that ends in a slash.
    if (programName.empty()) programName = kProgramBaseName;
    std::string out = "Usage: ";
    out.append(programName);
    out += " [SWITCH]...\n";
    appendFormat(out, "%s %s %s, a career-interest survey: rate work activities\n", kProductName,
                 kProductVersion, kProductRevision);
    out += "and see which job areas and careers suit you.\n"
           "\n"
           "Switches, in any case, each with its '/' and apart by spaces:\n"
           "  /?, /H      print the program's short usage text and exit\n"
           "  /V          start without the test for a VGA display\n"
           "  /NOMOUSE    do not use the mouse\n"
           "  /NOSOUND    start with the speaker's clicks off\n"
           "  /VER        print the program's version and exit\n"
           "  /KVLVER     print the windowing toolkit's version and exit (/? does not\n"
           "              list it)\n"
           "  --help      print this help and exit\n"
           "  --version   print the program's version and exit\n"
           "\n";
    appendFormat(out, "Printed reports are added to the file %s in the current folder;\n",
                 pc::kDefaultPrinterFile);
    out += "PC_PRINTER names another file, a device or a |command instead.\n";
#ifdef _WIN32
    out += "The README of the Quintavera disk tells the rest.\n";
#else
    out += "The manual page quintav(6) tells the rest.\n";
#endif
    return out;
}

// The first of the two options on the line decides, and they must be in small letters, unlike the
// slash switches. An empty answer means that neither was given.
std::string optionAnswer(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return optionsHelpText(argc > 0 && argv[0] ? argv[0] : "");
        if (argument == "--version") return exitMessageText(kProgramVersion);
    }
    return {};
}

// A code without a case gives an empty text, so printExitMessage then writes nothing.
std::string exitMessageText(int code) {
    std::string out;
    switch (code) {
    case kProgramVersion:
        appendFormat(out, "%s\nVersion %s     %s\n", kProductName, kProductVersion,
                     kProductRevision);
        appendFormat(out, "%s\n%s\n\n", kAuthorCredit, kMakerNotice);
        break;
    case kToolkitVersion:
        appendFormat(out, "%s\nVersion %s     %s\n", kProductName, kProductVersion,
                     kProductRevision);
        appendFormat(out, "%s\n", kAuthorCredit);
        appendFormat(out, "KVL VGA Library Version %d.%d (Rev %d)\n", kvlVersionMajor(),
                     kvlVersionMinor(), kvlVersionRevision());
        appendFormat(out, "%s\n%s\n\n", kToolkitCredit, kMakerNotice);
        break;
    case kUsageHelp:
        appendFormat(out, "%s v%s\n", kProductName, kProductVersion);
        appendFormat(out, "%s\n%s", kAuthorCredit, kMakerNotice);
        out += "\nSyntax:\n";
        appendFormat(out, "%s [/<switch>]\n\n", kProgramBaseName);
        out += "Switch      What it does\n"
               "/?,H        This Information\n"
               "/V          Force VGA graphics\n"
               "/NOMOUSE    Don't use the Mouse\n"
               "/NOSOUND    Suppress program sounds\n"
               "/VER        Print Program Version Information\n\n"
               "Each switch must include a '/' and multiple switches\n"
               "must be separated by at least one space.\n\n";
        break;
    case kDosTooOld:
        out = "This program requires DOS 3.3 or higher\n";
        break;
    case kNoVga:
        out = "This program requires VGA graphics.  If you have VGA and\n"
              "you get this message, use the /V command line switch.";
        break;
    default:
        break;
    }
    return out;
}

void printExitMessage(int code) {
    const std::string text = exitMessageText(code);
    // Written by length and not as a format, so a percent sign in the text would come out
    // unchanged.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace survey
