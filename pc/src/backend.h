// What a host offers the machine: a picture, host input and a speaker. The
// machine owns time, the BIOS buffers and the drivers; a backend only moves
// pixels and events across.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <memory>
#include <string>

namespace pc {

struct Settings;

// What a wait watches besides the host: the machine's wake-up, which a
// signal that asks the program to end sets. A descriptor that turns
// readable, or on Windows an event handle; kNoWake where there is none.
#ifdef _WIN32
using WakeHandle = void*;
inline constexpr WakeHandle kNoWake = nullptr;
#else
using WakeHandle = int;
inline constexpr WakeHandle kNoWake = -1;
#endif

// Where a backend reports host input.
class HostInput {
  public:
    virtual void key(std::uint16_t code) = 0;
    virtual void mouseMoved(int x, int y) = 0; // mode pixels
    virtual void mouseButton(int buttonBit, bool down, int x, int y) = 0;
    virtual void modifiers(std::uint8_t shiftState) = 0;
    virtual void closeRequested() = 0;

  protected:
    ~HostInput() = default;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows a picture of width x height mode pixels (the window opens at the
    // first call); false with error() set when no display can be opened.
    virtual bool openPicture(int width, int height) = 0;
    virtual void closePicture() = 0; // back to text mode
    // One frame, 0xRRGGBB per pixel (or, for a backend whose pixels are
    // canvasBytes(), bytes R, G, B, 255 in memory), mode size, of which only
    // rows [firstRow, firstRow + rowCount) differ from the frame presented
    // before. The frame stays readable, unchanged, until the next present or
    // openPicture: a backend redraws its window from it.
    virtual void present(const std::uint32_t* rgb, int firstRow, int rowCount) = 0;
    // Whether present's frame comes in a canvas's byte order, built so from
    // the palette rather than converted pixel by pixel afterwards.
    virtual bool canvasBytes() const { return false; }
    // Hands pending host events to input; never blocks.
    virtual void poll(HostInput& input) = 0;
    // Blocks until a host event is pending, timeoutMs passed or wake is set:
    // the machine's signal handler sets it, so that a signal ends a long
    // wait even when it came just before the wait.
    virtual void wait(int timeoutMs, WakeHandle wake) = 0;
    // The speaker's tones as the machine decided them: each begins at
    // startUs of the machine's time (never before the one before has ended,
    // and perhaps later than now), until toneEnd gives its whole length,
    // at once or later. A backend plays them where they lie, a fixed
    // latency behind the machine.
    virtual void toneBegin(unsigned hz, std::uint64_t startUs) = 0;
    virtual void toneEnd(std::uint64_t lengthUs) = 0;
    // Before the program switches a tone on: a backend opens its sound
    // device here, so that opening it takes none of the tone's time.
    virtual void prepareTone() {}
    virtual void warpMouse(int x, int y) = 0;
    // Announcements, for a host whose own screen reader is to say them (the
    // browser page's live region): whether it takes them, and one sentence,
    // UTF-8, that interrupts what is being said when assertive.
    virtual bool announces() const { return false; }
    virtual void announce(const std::string& /*utf8*/, bool /*assertive*/) {}
    virtual bool hasDisplay() const = 0;
    virtual std::string error() const = 0;
};

// A mode of fewer rows is shown stretched over the window's 480 logical
// rows. A logical row belongs to the mode row under its centre, and the
// pointer is put on a mode row through the logical row under that row's
// centre, so a position the driver sets reads back unchanged.
inline int modeRowOfLogical(int logicalY, int modeHeight) {
    if (modeHeight <= 0 || modeHeight == 480) return logicalY;
    return (2 * logicalY + 1) * modeHeight / 960;
}
inline int logicalRowOfMode(int y, int modeHeight) {
    if (modeHeight <= 0 || modeHeight == 480) return y;
    return (2 * y + 1) * 480 / (2 * modeHeight);
}

std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeNoneBackend();
// The window of this build: SDL's (a module loaded at the first call), the
// page's canvas in the browser build, or null in a build without one.
std::unique_ptr<Backend> makeWindowBackend(const Settings& settings);
// Whether the window backend could open a display here, for a window of
// `settings`; why not when it cannot.
bool windowDisplayAvailable(const Settings& settings, std::string* why);
// The build tree's window module, for the tests and benchmarks that run from
// elsewhere in it: only the test hooks name it (before main), so that no
// installed program looks into a build tree.
void setBuildTreeWindowModule(const char* path);

} // namespace pc
