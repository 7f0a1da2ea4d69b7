// The program's start: its identity, the process-wide settings the switches
// set, the switch parser and the texts printed when the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Identity of the program, as the version texts and the about box show it.
extern const char* const kProductName;     // "Quintavera"
extern const char* const kProductVersion;  // "1.00"
extern const char* const kProductRevision; // "(Rev 3)"
extern const char* const kProgramBaseName; // "QUINTAV"
extern const char* const kAuthorCredit;    // credit line of the program
extern const char* const kToolkitCredit;   // credit line of the toolkit
extern const char* const kMakerNotice;     // notice line of the maker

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

// Process-wide settings, set before the event loop starts.
extern std::string programDirectory; // ends with its separator; file names are appended
extern std::int16_t soundEnabled;
extern std::int16_t forceVga;
extern std::int16_t exitMessage;
// ("/NOMOUSE" sets the toolkit's kvl::mouseOff.)
// Back to the start-up values, kvl::mouseOff included.
void resetEntrySettings();

// One argument, compared whole and regardless of case with each switch.
// True when the switch ends the program (exitMessage then tells why).
bool parseSwitch(std::string_view argument);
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

// The text of an exit message code; empty for none.
std::string exitMessageText(int code);
// The exit routine: prints the text of exitMessage on standard output and
// frees the program directory. Registered before anything else so that it
// runs after every other clean-up.
void printExitMessage();
