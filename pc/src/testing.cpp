// The test hooks: a library of their own (pc_testing), linked by the tests
// and the benchmarks only.
#include "pc/testing.h"

#include "pc/src/machine_impl.h"

#ifdef PC_BUILD_TREE_WINDOW_MODULE
namespace {
// Tests run from a folder of their own, not beside the module.
[[maybe_unused]] const bool kModuleNamed =
    (pc::setBuildTreeWindowModule(PC_BUILD_TREE_WINDOW_MODULE), true);
} // namespace
#endif

namespace pc::testing {

Settings headlessSettings(const std::string& script) {
    Settings s;
    s.video = VideoBackend::Headless;
    s.clock = ClockKind::Virtual;
    s.scriptText = script;
    s.hasScript = true;
    s.printer = "PRN.TXT";
    s.title = "test";
    return s;
}

std::string scriptError(const std::string& text) {
    try {
        script::parse(text);
    } catch (const script::Error& e) {
        return e.what();
    }
    return {};
}

HeadlessMachine::HeadlessMachine(const std::string& script)
    : HeadlessMachine(headlessSettings(script)) {}

HeadlessMachine::HeadlessMachine(const Settings& settings) : machine_(settings) {
    // The script constructor delegates here, so this holds for both.
    machine_.setScriptEndThrows(true);
}

void hostKey(std::uint16_t code) {
    current().key(code);
}

void hostMouseMove(int x, int y) {
    current().mouseMoved(x, y);
}

void hostMouseButton(int buttonBit, bool down) {
    Machine::Impl& m = current();
    m.mouseButton(buttonBit, down, m.mouse.x(), m.mouse.y());
}

void hostClose() {
    current().closeRequested();
}

void advanceMs(unsigned ms) {
    delayMs(ms);
}

std::uint64_t hostWaits() {
    return current().hostWaits;
}

void recordTones(std::size_t capacity) {
    current().speaker.record(capacity);
}

std::vector<Tone> tones() {
    Machine::Impl& m = current();
    m.speaker.advance(); // what is due by now has sounded
    return m.speaker.recorded();
}

SpeakerCounts speakerCounts() {
    return current().speaker.counts();
}

} // namespace pc::testing

namespace pc::testing {

const std::uint32_t* prepareFrame() {
    return current().video.prepareFrame();
}

void presentNow() {
    current().video.presentIfChanged();
}

} // namespace pc::testing
