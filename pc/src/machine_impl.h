// The machine as the devices make it up: each owns its state (the clock,
// video, keyboard, mouse, speaker, DOS, the printer, the announcements, the
// end on signals and the input script), and the machine wires them
// together. machine.cpp holds the few things that need several: the event
// pump, the waits, the host's input and the script's delivery. Nothing
// outside pc/ includes this.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/announcer.h"
#include "pc/src/backend.h"
#include "pc/src/clock.h"
#include "pc/src/dos.h"
#include "pc/src/files.h"
#include "pc/src/keyboard.h"
#include "pc/src/mouse.h"
#include "pc/src/printer.h"
#include "pc/src/script.h"
#include "pc/src/signals.h"
#include "pc/src/speaker.h"
#include "pc/src/video.h"

#include <cstdint>
#include <memory>

namespace pc {

struct Machine::Impl final : HostInput {
    explicit Impl(const Settings& s);
    ~Impl();

    Settings settings;
    std::unique_ptr<Backend> backend;
    // The devices, in the order they start (the clock once the backend is
    // up: a window system's start is not the program's time).
    Clock clock;
    Mouse mouse;
    Video video{settings, *backend, clock, mouse};
    Keyboard keyboard;
    Speaker speaker{settings, *backend, clock};
    Dos dos{settings};
    Printer printer{settings.printer};
    Announcer announcer{settings, *backend}; // the log, speech and the page
    EndSignals signals{settings.endOnSignals};
    script::Player script; // loaded last: a bad script ends the program there

    bool scriptEndThrows = false;
    bool closeFlag = false;        // the window was closed (or the script said so)
    std::uint64_t inputSerial = 0; // counts every input that arrives

    // The event pump: host events, the tick hook, presenting and the print
    // job's time-outs; never re-entered, and not run from the tick hook.
    void pump();
    bool nested() const { return inPump || clock.inHook(); }
    // Until input or the next tick; a caller that needs no time before
    // wantedUs lets it sleep that long when nothing else needs the ticks.
    void idleWait(std::uint64_t wantedUs = 0);
    bool mayOversleep() const;
    void sleepUntil(std::uint64_t us); // real clock: block on the backend
    bool inPump = false;
    std::uint64_t lastPollUs = 0; // when the backend was last polled
    std::uint64_t hostPolls = 0;  // times it was
    std::uint64_t hostWaits = 0;  // times the machine blocked on it

    bool scriptStep(); // true when it delivered something
    void deliver(const script::Step& step, unsigned repeat);
    [[noreturn]] void scriptEnded();

    [[noreturn]] void endBySignal();
    void shutDown(); // what destruction does; once
    bool shutDownDone = false;

    // HostInput
    void key(std::uint16_t code) override;
    void mouseMoved(int x, int y) override;
    void mouseButton(int buttonBit, bool down, int x, int y) override;
    void modifiers(std::uint8_t shiftState) override;
    void closeRequested() override;
};

Machine::Impl& current();

} // namespace pc
