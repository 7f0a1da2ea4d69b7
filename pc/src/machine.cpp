// The machine's lifetime, the event pump and the delivery of the input
// script; the services live beside it (clock, video, input, dos, printer).
#include "pc/src/machine_impl.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pc {
namespace {

Machine* gCurrent = nullptr;

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// ================================================================ machine

Machine& machine() {
    if (!gCurrent) {
        std::fprintf(stderr, "pc: no machine\n");
        std::abort();
    }
    return *gCurrent;
}

bool haveMachine() {
    return gCurrent != nullptr;
}

Machine::Impl& current() {
    return machine().impl();
}

Machine::Machine(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {
    previous_ = gCurrent;
    gCurrent = this;
}

Machine::~Machine() {
    impl_.reset();
    gCurrent = previous_;
}

const Settings& Machine::settings() const {
    return impl_->settings;
}

void Machine::setScriptEndThrows(bool throws) {
    impl_->scriptEndThrows = throws;
}

namespace {

// The backend the settings ask for; why there is no window goes into them.
std::unique_ptr<Backend> makeBackend(Settings& settings) {
    switch (settings.video) {
    case VideoBackend::Sdl: {
        std::unique_ptr<Backend> window = makeSdlBackend(settings);
        if (!window) {
            settings.noWindowReason = "this build has no window support";
            return makeNoneBackend();
        }
        if (!window->hasDisplay())
            settings.noWindowReason =
                "the window system cannot be started (" + window->error() + ")";
        return window;
    }
    case VideoBackend::Headless:
        return makeHeadlessBackend();
    case VideoBackend::None:
        break;
    }
    return makeNoneBackend();
}

} // namespace

// The clock starts once the backend is up: a window system's start is not
// the program's time.
Machine::Impl::Impl(const Settings& s)
    : settings(s), backend(makeBackend(settings)), clock(settings) {

    scriptActive = settings.hasScript || clock.isVirtual();
    std::string text = settings.scriptText;
    std::string name = "script";
    if (!settings.scriptPath.empty()) {
        bool ok = false;
        name = settings.scriptPath;
        text = readFile(settings.scriptPath, ok);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot read the input script %s\n", settings.title.c_str(),
                         settings.scriptPath.c_str());
            std::exit(2);
        }
    }
    try {
        steps = script::parse(text);
    } catch (const script::Error& e) {
        std::fprintf(stderr, "%s: %s: %s\n", settings.title.c_str(), name.c_str(), e.what());
        std::exit(2);
    }
}

Machine::Impl::~Impl() {
    shutDown();
    signals.restore();
}

void Machine::Impl::shutDown() {
    if (shutDownDone) return;
    shutDownDone = true;
    speaker.off();
    if (printer.endJob().code != 0)
        std::fprintf(stderr, "%s: the last print job failed\n", settings.title.c_str());
    video.closePicture();
    speaker.closeLog();
}

// ================================================================ ending

void Machine::Impl::endBySignal() {
    if (auto hook = signals.takeHook()) hook();
    shutDown();
    std::fflush(stdout);
    std::exit(0);
}

void setTerminationHook(std::function<void()> hook) {
    current().signals.setHook(std::move(hook));
}

TerminationHold::TerminationHold() {
    current().signals.hold();
}

TerminationHold::~TerminationHold() {
    Machine::Impl& m = current();
    if (m.signals.release()) m.endBySignal();
}

// ================================================================ clock

// ================================================================ the pump

void Machine::Impl::pump() {
    if (signals.pending() && !signals.held()) endBySignal();
    if (nested()) return;
    inPump = true;
    // Host events are fetched at most every 2 ms (and after every wait):
    // asking the window system costs system calls.
    const std::uint64_t pollNow = clock.nowUs();
    if (clock.isVirtual() || lastPollUs == 0 || pollNow - lastPollUs >= 2000) {
        lastPollUs = pollNow;
        ++hostPolls;
        backend->poll(*this);
    }
    clock.runTicks();
    video.presentIfDue();
    printer.idle(clock.nowUs());
    inPump = false;
}

void Machine::Impl::idleWait(std::uint64_t wantedUs) {
    if (nested()) return;
    pump();
    if (keyboard.passTyped()) return;
    if (scriptActive && scriptStep()) return;
    const std::uint64_t now = clock.nowUs();
    std::uint64_t until = clock.timeOfTick(clock.currentTick() + 1);
    // A script's steps come a tick apart, unless it waits.
    if (wantedUs > until && mayOversleep() && (!scriptActive || waiting)) {
        // The virtual clock jumps at most a second at a time, so that a
        // loop nobody feeds still sees time pass.
        until = clock.isVirtual() ? std::min(wantedUs, now + 1000000) : wantedUs;
    }
    if (waiting) until = std::min(until, std::max(waitUntilUs, now));
    if (clock.isVirtual()) {
        if (video.framesWanted()) video.presentIfChanged();
        clock.advanceTo(std::max(until, now + 1));
        return;
    }
    video.presentBeforeWait(until);
    // A long sleep ends with the first input; what else wakes the backend
    // (its own timers, an exposure) is handled and slept on.
    const std::uint64_t serial = inputSerial;
    do {
        sleepUntil(until);
        pump();
    } while (inputSerial == serial && !signals.pending() && clock.nowUs() < until);
}

// Sleeping through ticks is safe only while nothing needs them: a key in
// the buffer is taken by the tick hook, and a print job has its time-outs.
bool Machine::Impl::mayOversleep() const {
    return keyboard.empty() && !keyboard.typedAhead() && !printer.busy();
}

bool Machine::Impl::scriptStep() {
    if (waiting) {
        if (clock.nowUs() < waitUntilUs) return false;
        waiting = false;
    }
    if (!keyboard.empty()) return false; // what was delivered is not consumed yet
    // A mouse event has no buffer: the program has taken it in when it next
    // waits for input with nothing new, and that wait lets time pass. Sooner,
    // a click could end a tracking loop's press or land while the program is
    // still busy with the one before. A wait of the script is such a wait.
    const bool atEnd = nextStep >= steps.size();
    if (mouseUnseen && (atEnd || steps[nextStep].kind != script::Step::Wait)) {
        mouseUnseen = false;
        return false;
    }
    mouseUnseen = false;
    if (atEnd) scriptEnded();
    const script::Step& step = steps[nextStep];
    deliver(step);
    if (++stepRepeats >= step.count) {
        ++nextStep;
        stepRepeats = 0;
    }
    return true;
}

void Machine::Impl::deliver(const script::Step& step) {
    switch (step.kind) {
    case script::Step::Key:
        keyboard.setScriptShift(step.modifiers);
        keyboard.push(step.code);
        ++inputSerial;
        break;
    case script::Step::Mouse:
        keyboard.setScriptShift(0);
        mouse.move(step.x, step.y);
        mouse.setButtons(step.buttons);
        ++inputSerial;
        mouseUnseen = mouse.present();
        break;
    case script::Step::Wait:
        waiting = true;
        waitUntilUs = clock.nowUs() + static_cast<std::uint64_t>(step.ms) * 1000;
        break;
    case script::Step::Snap:
        if (!video.snapshot(step.file))
            std::fprintf(stderr, "%s: script line %d: cannot write %s\n", settings.title.c_str(),
                         step.line, step.file.c_str());
        break;
    case script::Step::Close:
        closeFlag = true;
        ++inputSerial;
        break;
    }
}

void Machine::Impl::scriptEnded() {
    if (scriptEndThrows) throw ScriptEnded{};
    speaker.off();
    speaker.flushLog();
    std::fflush(stdout);
    std::exit(124);
}

// ================================================================ HostInput

void Machine::Impl::key(std::uint16_t code) {
    keyboard.typed(code, hostPolls);
    ++inputSerial;
}

void Machine::Impl::mouseMoved(int x, int y) {
    mouse.move(x, y);
    ++inputSerial;
}

void Machine::Impl::mouseButton(int buttonBit, bool down, int x, int y) {
    mouse.move(x, y);
    mouse.setButtons(down ? (mouse.buttons() | buttonBit) : (mouse.buttons() & ~buttonBit));
    ++inputSerial;
}

void Machine::Impl::modifiers(std::uint8_t shiftState) {
    keyboard.setHostShift(shiftState);
}

void Machine::Impl::closeRequested() {
    closeFlag = true;
    ++inputSerial;
}

// ================================================================ window

bool closeRequested() {
    Machine::Impl& m = current();
    m.pump();
    return m.closeFlag;
}

void clearCloseRequest() {
    current().closeFlag = false;
}

} // namespace pc
