// The PC the programs were written for, as a small service layer: video pages
// and palette, BIOS keyboard, timer ticks, mouse driver, speaker, DOS services
// and the printer device. One Machine is current at a time; the free functions
// below act on it. Nothing of the host window system shows through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// ---------------------------------------------------------------- settings

enum class VideoBackend { Sdl, Headless, None };

// The printer's file when PC_PRINTER names none, in the current folder. On
// Windows PRN, whatever its extension, is the printer device itself.
#ifdef _WIN32
inline constexpr const char* kDefaultPrinterFile = "PRINTOUT.TXT";
#else
inline constexpr const char* kDefaultPrinterFile = "PRN.TXT";
#endif
enum class ClockKind { Virtual, Real };

struct Settings {
    VideoBackend video = VideoBackend::Headless;
    ClockKind clock = ClockKind::Virtual;
    std::string scriptPath; // PC_SCRIPT
    std::string scriptText; // a script given in-process (tests); used when scriptPath is empty
    bool hasScript = false; // a script drives input (either of the two above)
    std::string startTime = "2000-01-03T09:00:00"; // PC_TIME, start of the virtual clock
    std::string printer = kDefaultPrinterFile;     // PC_PRINTER
    std::string soundLog;                          // PC_SOUND_LOG
    std::string announceLog;                       // PC_ANNOUNCE_LOG
    bool speech = false;                           // PC_SPEECH: announcements spoken
    int dosMajor = 6, dosMinor = 22;               // PC_DOS_VERSION
    bool mouse = true;                             // PC_MOUSE
    int scale = 0;                                 // PC_SCALE, 0: fit the screen
    bool fullscreen = false;                       // PC_FULLSCREEN
    std::string title = "PC";                      // the program's name, for messages
    std::string windowTitle;                       // the window's title; the name when empty
    // The window's class (X11) and application id (Wayland), which the
    // desktop matches to the program's menu entry; the executable's name when
    // empty.
    std::string windowClass;
    // Draws the window's icon, size x size pixels of 0xRRGGBB; called only
    // once a window shows, so that a run without one never draws it.
    std::function<std::vector<std::uint32_t>(int size)> windowIcon;
    int windowIconSize = 0;
    bool endOnSignals = false; // SIGTERM, SIGHUP and SIGINT end the program (see below)
    // Why no window can be opened, when that made the choice "none" (said
    // once on standard error when the program asks for a graphics mode).
    std::string noWindowReason;
    std::string firstFrameLog; // PC_FIRST_FRAME_LOG: for start-up measurements

    // Reads the PC_* environment variables. A malformed value is reported on
    // standard error and the default kept. The program's end on signals is
    // on.
    static Settings fromEnvironment(std::string_view programName, std::string_view windowTitle = {},
                                    std::string_view windowClass = {});
    // The same from other variables: `variable` gives a value or null.
    static Settings fromVariables(std::string_view programName,
                                  const std::function<const char*(const char*)>& variable,
                                  std::string_view windowClass = {});
    // The same from NAME=value lines.
    static Settings fromText(std::string_view programName, std::string_view text);
};

// Thrown (in-process) or turned into exit status 124 (programs) when the
// input script is exhausted and the program waits for input again.
struct ScriptEnded {
    int status = 124;
};

// ---------------------------------------------------------------- machine

class Machine;

// The current machine. Programs create one in main; tests create their own.
Machine& machine();
bool haveMachine();

// Owns the whole emulated PC and its backend. Creating one makes it current;
// destroying it restores the previous one.
class Machine {
  public:
    explicit Machine(const Settings& settings);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const Settings& settings() const;

    // What happens when the script is exhausted: by default the process
    // ends with status 124; tests may make it throw ScriptEnded instead.
    void setScriptEndThrows(bool throws);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
    Machine* previous_ = nullptr;
};

// ---------------------------------------------------------------- video

constexpr int kTextMode = 3;   // 80x25 text: no picture, the window closes
constexpr int kEgaMode = 0x10; // 640x350, 16 colours, two pages (EGA palette registers)
constexpr int kVgaMode = 0x12; // 640x480, 16 colours, two pages (DAC registers)

// Whether a mode is available with at least that many pages. False under the
// "none" backend, as on a PC without a VGA.
bool videoModeAvailable(int mode, int pages);
// Sets a BIOS video mode. Graphics modes clear both pages. When no display
// can be opened the program is ended with a one-line message and status 1.
void setVideoMode(int mode);
int videoMode();
int screenWidth();  // 640 in both graphics modes, 0 in text mode
int screenHeight(); // 480 or 350, 0 in text mode
constexpr int kPages = 2;
// Pixels of a page, one byte per pixel (colour index 0..15), rows of
// screenWidth() bytes. Valid until the next mode change. Ask for the pointer
// again for every drawing operation: presenting looks for changes only after
// page() was called (and once a second otherwise).
std::uint8_t* page(int p);
void setVisiblePage(int p);
int visiblePage();

// 6-bit DAC registers (VGA mode): colour index i shows DAC register i.
void setDac(int index, int red, int green, int blue);
void getDac(int index, int& red, int& green, int& blue);
// EGA palette registers (EGA mode): colour index i shows the 64-colour EGA
// value in register i (bits: 0 blue, 1 green, 2 red, 3 secondary blue,
// 4 secondary green, 5 secondary red).
void setPaletteRegister(int index, int egaValue);
int paletteRegister(int index);
// The RGB (0xRRGGBB) a colour index shows with the current palette.
std::uint32_t colourRgb(int index);

// A VGA port write; accepted, it has no effect on this platform.
void outPort(std::uint16_t port, std::uint16_t value);

// Writes the shown page (without the mouse pointer) as an 8-bit RGB PNG.
bool snapshot(const std::string& path);

// ---------------------------------------------------------------- keyboard

// BIOS key code: scan code x 256 + character.
bool keyWaiting();         // INT 16h fn 1; blocks briefly when polled with nothing pending
std::uint16_t peekKey();   // the waiting key (0 when none)
std::uint16_t readKey();   // INT 16h fn 0; waits for a key
std::uint8_t shiftState(); // INT 16h fn 2: 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt
void flushKeys();
void setTypematic(int delay, int rate); // INT 16h fn 3 sub 5: accepted
// Puts a key into the BIOS buffer as if typed; false when the buffer is full.
bool stuffKey(std::uint16_t code);

// ---------------------------------------------------------------- clock

constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// BIOS tick count: 18.2 a second, 32-bit, rising steadily from the time of
// day the program started (it does not return to 0 at midnight).
std::uint32_t ticks();
// Milliseconds since the machine started.
std::uint64_t elapsedMs();
void delayMs(unsigned ms);
// Waits until the tick count has advanced by n (the hook runs meanwhile).
void waitTicks(unsigned n);
struct DateTime {
    int year, month, day, weekday; // weekday 0 = Sunday
    int hour, minute, second, hundredths;
};
DateTime now();
// The day of a date as a number: days since 1970-01-01.
int dayNumber(int year, int month, int day);
// The timer-tick hook: called once for every tick that passes, from inside
// the layer's event pump, never re-entered. An empty function removes it.
void setTickHook(std::function<void()> hook);
// Lets the layer block until input arrives or the next tick is due; the call
// for poll loops that have nothing to do.
void idle();
// Like idle(), for a caller that needs nothing from the clock before the tick
// count reaches tick: the layer may sleep through the ticks in between (the
// tick hook catches up on waking). Returns when input arrives, that tick is
// due, or sooner.
void idleUntilTick(std::uint32_t tick);
// The same with no tick to wake for: a caller that waits for input only.
void idleUntilInput();

// ---------------------------------------------------------------- mouse driver

// INT 33h fn 0: resets the driver (pointer hidden, handler dropped, ranges
// full screen). Returns false when no mouse driver answers.
bool mouseReset(int* buttons = nullptr);
void mouseShow(); // fn 1: the driver's own counter; visible when it reaches 0
void mouseHide(); // fn 2
bool mouseVisible();
struct MouseState {
    int x = 0, y = 0;
    int buttons = 0; // bit 0 left, 1 right, 2 middle
};
MouseState mouseState();                 // fn 3; blocks briefly when polled with nothing new
void mouseSetPosition(int x, int y);     // fn 4
void mouseSetRangeX(int minX, int maxX); // fn 7
void mouseSetRangeY(int minY, int maxY); // fn 8
void mouseSetGraphicsCursor(int hotX, int hotY, const std::uint16_t screenMask[16],
                            const std::uint16_t cursorMask[16]); // fn 9
void mouseSetRatio(int mickeysX, int mickeysY);                  // fn 15, stored
void mouseGetRatio(int& mickeysX, int& mickeysY);
// Condition bits given to the handler.
constexpr std::uint16_t kMouseMoved = 0x01, kLeftPressed = 0x02, kLeftReleased = 0x04,
                        kRightPressed = 0x08, kRightReleased = 0x10, kMiddlePressed = 0x20,
                        kMiddleReleased = 0x40;
using MouseHandler = std::function<void(std::uint16_t condition, int buttons, int x, int y)>;
// fn 0Ch: the handler is called from the event pump for every event whose
// condition bits meet the mask; never re-entered.
void mouseSetHandler(std::uint16_t mask, MouseHandler handler);

// ---------------------------------------------------------------- speaker

void speakerOn(unsigned hz);
void speakerOff();
// For programs that switch tones on and off around a moment's drawing, which
// today takes no audible time. With a minimum set, the tones wait their turn
// in the audio stream without holding the program up:
// - a tone kept on minimumMs or longer sounds as long as it is on;
// - a tone on its own switched off (or to another pitch) sooner sounds
//   minimumMs;
// - a sweep, short tones switched on within minimumMs of each other with
//   pitches less than a quarter tone apart, sounds every step in order, a
//   few milliseconds each (its first tone is a tone on its own).
// No tone waits more than maxDelayMs: the waiting sweep steps shorten, then
// the oldest go, and only when none are left does a new tone go. 0, the
// default, plays every tone exactly as long as it is on. The sound log
// records what sounds.
void setSpeakerMinimum(unsigned minimumMs, unsigned maxDelayMs);

// ---------------------------------------------------------------- DOS

struct DosVersion {
    int major, minor;
};
DosVersion dosVersion();
// Critical-error actions, as INT 24h answers them.
enum class CriticalAction { Ignore = 0, Retry = 1, Abort = 2, Fail = 3 };
// INT 24h: error word (low byte: the DOS error 0..0Ch), device word (bit 15
// set for a character device). The handler may run a whole dialog.
using CriticalErrorHandler =
    std::function<CriticalAction(std::uint16_t error, std::uint16_t device)>;
void setCriticalErrorHandler(CriticalErrorHandler handler);
// INT 21h fn 59h: the extended error information of the last failure.
struct ExtendedError {
    int code = 0, errorClass = 0, action = 0, locus = 0;
};
ExtendedError extendedError();
// Records a failure as the extended error information (for the program's
// own file operations that want DOS's view of a failure).
void setExtendedError(const ExtendedError& e);

// ---------------------------------------------------------------- printer

// PRN: writes one byte. On failure the critical-error handler is asked, as
// DOS does for a character device; when it answers fail, errno is set and
// false is returned. No write waits longer than the printer time-out (3 s):
// a destination that cannot be opened in that time is not ready, one that
// takes no more output is a write fault.
bool printerPut(std::uint8_t byte);
// Ends the current print job: the output is flushed, a piped command is
// given end of input and has the time-out to finish with status 0; when it
// fails or is still running (it is then stopped) the job is a write fault,
// the handler is asked as for printerPut, and Retry runs the command again
// with the whole job. False (errno set) when the job failed.
bool printerEndJob();
// The BIOS printer time-out byte (0040:0078).
std::uint8_t printerTimeout();
void setPrinterTimeout(std::uint8_t value);

// ---------------------------------------------------------------- host files

// Every file written on the host (the printer's, the logs, snapshots, the
// programs' saves) refuses a symbolic link that anyone could have planted:
// in a folder that is sticky and writable by everyone, a link is followed
// only when it belongs to the user or to the folder's owner. That is the
// kernel's rule for protected links (fs.protected_symlinks), kept here
// whatever the machine's setting, for every link on the way, folders too.
//
// The real folder that holds the file `path` names, open for the *at calls
// (openat, renameat...), with the file's name in it in `name`: every link on
// the way is followed and checked, the file's own too, so `name` is no link
// (or nothing yet). The caller closes it. -1 with errno when it cannot be
// reached; EACCES for a link refused, EINVAL for a link of /proc to what a
// process has open (/dev/stdout), which no file can be put beside. POSIX
// hosts only: Windows has no sticky folders.
#ifndef _WIN32
int openFolderOf(const std::string& path, std::string& name);
#endif

// ---------------------------------------------------------------- ending

// With Settings::endOnSignals, SIGTERM, SIGHUP and SIGINT end the program
// with status 0 at its next call into the layer (a wait is cut short): the
// termination hook runs first, to do what the program does when it ends
// normally, then the machine shuts down as a destroyed one does (silence,
// the print job ended, the window closed). A SIGHUP or SIGINT that was
// ignored when the program started stays ignored.
void setTerminationHook(std::function<void()> hook);
// While one lives, such an end waits: for work that must not be cut short,
// such as writing a save file. It comes when the last one goes.
class TerminationHold {
  public:
    TerminationHold();
    ~TerminationHold();
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
};

// ---------------------------------------------------------------- window

// Set when the user closes the window (or a script says "close").
bool closeRequested();
void clearCloseRequest();

// ---------------------------------------------------------------- announcements

// How an announcement meets one still being said: a polite one waits for it,
// an assertive one interrupts it (and the polite ones still waiting are
// dropped).
enum class Politeness { Polite, Assertive };
// Hands one sentence, in code page 437 as the program draws it, to whoever
// listens: the announcement log (PC_ANNOUNCE_LOG), speech (PC_SPEECH) and
// the browser page's live region. Control characters read as spaces. Never
// waits; without a machine it does nothing.
void announce(std::string_view text, Politeness politeness = Politeness::Polite);
// Whether anything listens. Announcements cost nothing when nothing does:
// a program builds their texts only when this is true.
bool announcing();

// ---------------------------------------------------------------- fonts

// The ROM character sets, code page 437: 256 glyphs of `height` rows, one
// byte per row, bit 7 the leftmost pixel.
const std::uint8_t* romFont(int height); // 8, 14 or 16; null otherwise

} // namespace pc
