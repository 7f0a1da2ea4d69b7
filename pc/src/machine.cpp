// The machine's lifetime and what needs several of its devices: the event
// pump, the waits, the host's input and the delivery of the input script.
// Each device's services live beside it (clock.cpp, video.cpp, ...).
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
        std::unique_ptr<Backend> window = makeWindowBackend(settings);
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

// The input script the settings give, as steps; a script that cannot be
// read or is malformed ends the program before it starts.
script::Player loadScript(const Settings& settings, bool virtualClock) {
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
        return script::Player(script::parse(text), settings.hasScript || virtualClock);
    } catch (const script::Error& e) {
        std::fprintf(stderr, "%s: %s: %s\n", settings.title.c_str(), name.c_str(), e.what());
        std::exit(2);
    }
}

} // namespace

Machine::Impl::Impl(const Settings& s)
    : settings(s), backend(makeBackend(settings)), clock(settings) {
    script = loadScript(settings, clock.isVirtual());
}

Machine::Impl::~Impl() {
    shutDown();
    signals.restore();
}

void Machine::Impl::shutDown() {
    if (shutDownDone) return;
    shutDownDone = true;
    speaker.finish();
    if (printer.endJob().code != 0)
        std::fprintf(stderr, "%s: the last print job failed\n", settings.title.c_str());
    video.closePicture();
    speaker.closeLog();
    announcer.finish();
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
    speaker.advance();
    video.presentIfDue();
    printer.idle(clock.nowUs());
    announcer.idle();
    inPump = false;
}

void Machine::Impl::idleWait(std::uint64_t wantedUs) {
    if (nested()) return;
    pump();
    if (keyboard.passTyped()) return;
    if (script.active() && scriptStep()) return;
    const std::uint64_t now = clock.nowUs();
    std::uint64_t until = clock.timeOfTick(clock.currentTick() + 1);
    // A script's steps come a tick apart, unless it waits.
    if (wantedUs > until && mayOversleep() && (!script.active() || script.waiting())) {
        // The virtual clock jumps at most a second at a time, so that a
        // loop nobody feeds still sees time pass.
        until = clock.isVirtual() ? std::min(wantedUs, now + 1000000) : wantedUs;
    }
    if (script.waiting()) until = std::min(until, std::max(script.waitUntilUs(), now));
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
// the buffer is taken by the tick hook, a print job has its time-outs, and
// speech hands over its next sentence once the one before has gone.
bool Machine::Impl::mayOversleep() const {
    return keyboard.empty() && !keyboard.typedAhead() && !printer.busy() && !announcer.busy();
}

bool Machine::Impl::scriptStep() {
    bool ended = false;
    const script::Step* step = script.due(clock.nowUs(), !keyboard.empty(), ended);
    if (ended) scriptEnded();
    if (!step) return false;
    deliver(*step, script.repeat());
    script.delivered();
    return true;
}

void Machine::Impl::deliver(const script::Step& step, unsigned repeat) {
    switch (step.kind) {
    case script::Step::Key:
    case script::Step::Type: {
        const script::Step::Press press = step.press(repeat);
        keyboard.setScriptShift(press.modifiers);
        keyboard.push(press.code);
        ++inputSerial;
        break;
    }
    case script::Step::Mouse:
        keyboard.setScriptShift(0);
        mouse.move(step.x, step.y);
        mouse.setButtons(step.buttonsAfter(repeat));
        ++inputSerial;
        if (mouse.present()) script.mouseDelivered();
        break;
    case script::Step::Wait:
        script.startWait(clock.nowUs() + static_cast<std::uint64_t>(step.ms) * 1000);
        break;
    case script::Step::Snap:
        if (!video.snapshot(step.text))
            std::fprintf(stderr, "%s: script line %d: cannot write %s\n", settings.title.c_str(),
                         step.line, step.text.c_str());
        break;
    case script::Step::Close:
        closeFlag = true;
        ++inputSerial;
        break;
    }
}

void Machine::Impl::scriptEnded() {
    if (scriptEndThrows) throw ScriptEnded{};
    speaker.finish();
    announcer.finish();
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
