// What the toolkit core's tests share: a fresh headless machine in 640x480
// with a fresh toolkit session, a minimal application, and a view that
// records what reaches it.
#pragma once

#include "pc/testkit/testkit.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/testkit/toolkit_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvltest {

// A machine of its own for each test, in the survey's video mode.
class ToolkitTest : public ::testing::Test {
  protected:
    explicit ToolkitTest(const std::string& script = {})
        : machine_(std::make_unique<kvl::testkit::ToolkitMachine>(script)) {
        kvl::setVideoMode(18, 0);
    }
    // Starts over with a machine driven by this script.
    void useScript(const std::string& script) {
        machine_.reset();
        machine_ = std::make_unique<kvl::testkit::ToolkitMachine>(script);
        kvl::setVideoMode(18, 0);
    }
    static pc::testkit::Picture screen() { return pc::testkit::pagePicture(0); }

  private:
    std::unique_ptr<kvl::testkit::ToolkitMachine> machine_;
};

class TestApp : public kvl::Application {
  public:
    const char* titleHint() override { return "Test title"; }
};

// One delivery seen by a Recorder.
struct Seen {
    std::string who;
    std::uint16_t what;
    std::uint16_t code; // command or key code
    int phase;          // the owner's routing phase, -1 without an owner
};

// Logs every event handed to it; clears the events whose kinds are in
// `consumes`.
class Recorder : public kvl::View {
  public:
    Recorder(std::string who, std::vector<Seen>& log, std::uint16_t viewOptions = 0,
             kvl::Point at = {0, 0}, kvl::Point extent = {50, 50})
        : View(at, extent, 7), who_(std::move(who)), log_(log) {
        options = viewOptions;
        eventMask |= kvl::ev::key;
    }
    void handleEvent(kvl::Event& event) override {
        const int ph = owner ? owner->phase : -1;
        const std::uint16_t code = event.what == kvl::ev::key ? event.keyCode : event.command;
        log_.push_back({who_, event.what, code, ph});
        View::handleEvent(event);
        if (event.what & consumes) clearEvent(event);
    }
    void draw() override { ++draws; }

    std::uint16_t consumes = 0;
    int draws = 0;

  private:
    std::string who_;
    std::vector<Seen>& log_;
};

inline kvl::Event keyEvent(std::uint16_t code, std::uint8_t shift = 0) {
    kvl::Event e;
    e.what = kvl::ev::key;
    e.keyCode = code;
    e.shift = shift;
    return e;
}

inline kvl::Event commandEvent(std::uint16_t command, std::uint16_t kind = kvl::ev::command) {
    kvl::Event e;
    e.what = kind;
    e.command = command;
    return e;
}

inline kvl::Event mouseEvent(std::uint16_t condition, kvl::Point where, int buttons = 1) {
    kvl::Event e;
    e.what = kvl::ev::mouse;
    e.condition = condition;
    e.buttons = static_cast<std::uint16_t>(buttons);
    e.where = where;
    return e;
}

inline const kvl::FrameColours kColours{15, 10, 15, 1, 0};

} // namespace kvltest
