// For tests: a headless machine with a fresh toolkit session on it, the two
// together for as long as the guard lives. The session starts afresh once
// the machine is made; the input hooks come off the machine before it goes,
// and the session is left fresh for whatever comes next.
#pragma once

#include "pc/testing.h"
#include "toolkit/core/event.h"
#include "toolkit/core/session.h"

#include <string>

namespace kvl::testkit {

class ToolkitMachine {
  public:
    // The script (text, not a path) drives input as under PC_SCRIPT.
    explicit ToolkitMachine(const std::string& script = {}) : machine_(script) { resetToolkit(); }
    explicit ToolkitMachine(const pc::Settings& settings) : machine_(settings) { resetToolkit(); }
    ~ToolkitMachine() {
        removeInput();
        resetToolkit();
    }
    ToolkitMachine(const ToolkitMachine&) = delete;
    ToolkitMachine& operator=(const ToolkitMachine&) = delete;

    pc::Machine& machine() { return machine_.machine(); }

  private:
    pc::testing::HeadlessMachine machine_;
};

} // namespace kvl::testkit
