// For tests: a headless machine with a fresh toolkit session on it, the two
// together for as long as the guard lives. The session and the graphics
// kit's state start afresh once the machine is made; the input hooks come
// off the machine before it goes, and the session is left fresh for
// whatever comes next.
#pragma once

#include "pc/testing.h"
#include "toolkit/core/event.h"
#include "toolkit/core/session.h"
#include "toolkit/gfx/gfx.h"

#include <string>

namespace kvl::testkit {

class ToolkitMachine {
  public:
    // The script (text, not a path) drives input as under PC_SCRIPT.
    explicit ToolkitMachine(const std::string& script = {}) : machine_(script) { start(); }
    explicit ToolkitMachine(const pc::Settings& settings) : machine_(settings) { start(); }
    ~ToolkitMachine() {
        removeInput();
        resetToolkit();
    }
    ToolkitMachine(const ToolkitMachine&) = delete;
    ToolkitMachine& operator=(const ToolkitMachine&) = delete;

    pc::Machine& machine() { return machine_.machine(); }

  private:
    static void start() {
        resetToolkit();
        gfx::gfxReset();
    }
    pc::testing::HeadlessMachine machine_;
};

} // namespace kvl::testkit
