// The program's start: its identity, the switch parser (which sets parts of
// the program state) and the texts printed when the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace survey {

struct ProgramState;

// Identity of the program, as the version texts and the about box show it.
extern const char* const kProductName;     // "Quintavera"
extern const char* const kProductVersion;  // "1.00"
extern const char* const kProductRevision; // "(Rev 3)"
extern const char* const kProgramBaseName; // "QUINTAV"
extern const char* const kAuthorCredit;    // credit line of the program
extern const char* const kToolkitCredit;   // credit line of the toolkit
extern const char* const kMakerNotice;     // notice line of the maker
// The class of the program's window (X11) and its application id (Wayland):
// the desktop id of its menu entry, whose StartupWMClass says the same, so
// that docks match the window to the entry.
extern const char* const kWindowClass; // "org.quintavera.quintav"

// The program's colours: 6-bit red, green, blue of DAC registers 0..15.
extern const std::array<std::uint8_t, 16 * 3> surveyPalette;

// Codes of exitMessage.
enum ExitMessage : std::int16_t {
    kNoMessage = 0,
    kProgramVersion = 1,
    kUsageHelp = 2,
    kDosTooOld = 3,
    kNoVga = 4,
    kToolkitVersion = 6,
};

// The graphics mode the program runs in: 640x480, 16 colours, two pages.
constexpr int kVgaMode = 18;

// One argument, compared whole and regardless of case with each switch.
// True when the switch ends the program (state.exitMessage then tells why).
// "/NOMOUSE" sets the toolkit's kvl::mouseOff.
bool parseSwitch(ProgramState& state, std::string_view argument);
// Whether "/V" occurs among the arguments (argv[1..]).
bool forceVgaGiven(int argc, const char* const* argv);

// DOS 3.30 or later: the minor version in hundredths, as DOS reports it.
bool dosVersionSufficient(int major, int minor);

// The path up to and including its last separator ('/' or '\'); empty when
// it has none.
std::string directoryOf(std::string_view path);
// The directory of the running executable (from /proc/self/exe, else from
// argv0).
std::string runningProgramDirectory(const char* argv0);

// "--help" and "--version", the system's convention beside the switches:
// the first of the two among the arguments is answered before anything else
// (DOS, the display, the switches) is looked at. The text to print, or empty
// when neither is given.
std::string optionAnswer(int argc, const char* const* argv);
// What "--help" prints for a program started as `programName` (argv[0]).
std::string optionsHelpText(std::string_view programName);

// The text of an exit message code; empty for none.
std::string exitMessageText(int code);
// The exit routine: prints the text of an exit message code on standard
// output. Called last, after the platform and the toolkit have cleaned up.
void printExitMessage(int code);

} // namespace survey
