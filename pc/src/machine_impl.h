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
#include "pc/src/keyboard.h"
#include "pc/src/mouse.h"
#include "pc/src/printer.h"
#include "pc/src/script.h"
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

    // ---- video
    int mode = kTextMode;
    int width = 0, height = 0;
    std::array<std::vector<std::uint8_t>, kPages> pages;
    int visible = 0;
    std::array<std::array<std::uint8_t, 3>, 16> dac{};
    std::array<std::uint8_t, 16> ega{};
    unsigned paletteVersion = 0;
    // presentation
    bool pictureOpen = false;
    std::vector<std::uint8_t> presentedPage;
    std::vector<std::uint32_t> frame;
    unsigned presentedPalette = ~0u;
    unsigned presentedPointer = ~0u; // the mouse's pointer version presented
    int presentedVisible = -1;
    std::uint64_t lastPresentCheckUs = 0;
    std::uint64_t lastPresentUs = 0; // when a frame last went to the window
    std::uint64_t lastFullCompareUs = 0;
    bool pagesTouched = true; // page() was called since the last comparison
    std::uint64_t lastPollUs = 0;
    bool framesWanted = false;
    bool framePresented = false;

    void resetPalette();
    void presentIfChanged();
    bool pictureStateChanged() const;
    // Before a wait of the real clock: presents what changed, at most about
    // 60 times a second; a change that must wait its turn shortens the wait
    // (until) to that turn.
    void presentBeforeWait(std::uint64_t& until);
    // Converts rows [firstRow, firstRow + rowCount) of the shown page into out
    // (mode size), the pointer over them when withPointer.
    void buildFrame(std::vector<std::uint32_t>& out, bool withPointer, int firstRow,
                    int rowCount) const;
    void buildFrame(bool withPointer);             // the whole of frame
    int pointerRowsTop = 0, pointerRowsBottom = 0; // where the presented pointer lies
    std::uint32_t rgbOf(int index) const;

    Keyboard keyboard;
    std::uint64_t inputSerial = 0; // counts every input that arrives

    Mouse mouse;
    // A script's mouse event not yet followed by a wait for input (see
    // scriptStep).
    bool mouseUnseen = false;

    // ---- speaker
    unsigned toneHz = 0;             // the tone the program has on, 0 none
    std::uint64_t toneStartUs = 0;   // when it sounds (later than switched on when queued)
    bool toneAudible = false;        // false when it came too late for the queue
    std::uint64_t soundEndUs = 0;    // when the tones that sounded or wait to sound end
    std::uint64_t toneMinimumUs = 0; // see setSpeakerMinimum
    std::uint64_t toneMaxDelayUs = 0;
    std::FILE* soundLog = nullptr;
    std::vector<testing::Tone> tones; // kept for in-process tests
    void endTone();

    // ---- DOS
    CriticalErrorHandler criticalHandler;
    ExtendedError lastError;

    // ---- printer
    Printer printer{settings.printer};

    // ---- window
    bool closeFlag = false;
    bool noWindowSaid = false;
    void sayWhyNoWindow(); // once, when no window could be opened

    // ---- ending on signals
    std::function<void()> terminationHook;
    int terminationHolds = 0;
    bool handlersInstalled = false;
    void installSignalHandlers();
    void restoreSignalHandlers();
    [[noreturn]] void endBySignal();
    bool signalPending() const;
    int wakeFd() const; // readable once a signal came; -1 without handlers
    void drainWakeFd();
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
