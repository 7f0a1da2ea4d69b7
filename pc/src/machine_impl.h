// The machine's state: shared by the services (machine.cpp with the pump and
// the script, clock.cpp, video.cpp, input.cpp, dos.cpp, printer.cpp) and the
// test hooks (testing.cpp). Nothing outside pc/ includes this.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/backend.h"
#include "pc/src/clock.h"
#include "pc/src/dos.h"
#include "pc/src/keyboard.h"
#include "pc/src/mouse.h"
#include "pc/src/printer.h"
#include "pc/src/script.h"
#include "pc/src/signals.h"
#include "pc/src/speaker.h"
#include "pc/src/video.h"
#include "pc/testing.h"

#include <array>
#include <cstdio>
#include <vector>

namespace pc {

struct Machine::Impl final : HostInput {
    explicit Impl(const Settings& s);
    ~Impl();

    Settings settings;
    std::unique_ptr<Backend> backend;
    bool scriptEndThrows = false;
    bool shutDownDone = false;

    Clock clock;
    bool inPump = false;
    bool nested() const { return inPump || clock.inHook(); }

    Mouse mouse;
    Video video{settings, *backend, clock, mouse};
    std::uint64_t lastPollUs = 0; // when the backend was last polled

    Keyboard keyboard;
    std::uint64_t inputSerial = 0; // counts every input that arrives

    // A script's mouse event not yet followed by a wait for input (see
    // scriptStep).
    bool mouseUnseen = false;

    Speaker speaker{settings, *backend, clock};

    Dos dos{settings};

    // ---- printer
    Printer printer{settings.printer};

    // ---- window
    bool closeFlag = false;

    EndSignals signals{settings.endOnSignals};
    [[noreturn]] void endBySignal();
    void shutDown(); // what destruction does; once

    // ---- script
    std::vector<script::Step> steps;
    std::size_t nextStep = 0;
    unsigned stepRepeats = 0; // times the next step was delivered already (a repeated key)
    bool scriptActive = false;
    bool waiting = false;
    std::uint64_t waitUntilUs = 0;
    bool scriptStep(); // true when it delivered something
    void deliver(const script::Step& step);
    [[noreturn]] void scriptEnded();

    // ---- the pump and waiting
    void pump();
    // Until input or the next tick; a caller that needs no time before
    // wantedUs lets it sleep that long when nothing else needs the ticks.
    void idleWait(std::uint64_t wantedUs = 0);
    bool mayOversleep() const;
    void sleepUntil(std::uint64_t us); // real clock: block on the backend
    std::uint64_t hostPolls = 0;       // times the backend was polled
    std::uint64_t hostWaits = 0;

    // HostInput
    void key(std::uint16_t code) override;
    void mouseMoved(int x, int y) override;
    void mouseButton(int buttonBit, bool down, int x, int y) override;
    void modifiers(std::uint8_t shiftState) override;
    void closeRequested() override;
};

Machine::Impl& current();

} // namespace pc
