// The program's end on SIGTERM, SIGHUP and SIGINT (on Windows the console's
// Ctrl+C, Ctrl+Break, close, log-off and shut-down): the handlers, the
// wake-up every wait watches so that a signal ends it, the program's
// termination hook and the holds that make such an end wait. signals.cpp
// is the POSIX side, signals_win32.cpp the Windows one.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/src/backend.h"

#include <functional>

namespace pc {

class EndSignals {
  public:
    // Installs the handlers when asked to (a SIGHUP or SIGINT that was
    // ignored stays ignored).
    explicit EndSignals(bool install);
    ~EndSignals() { restore(); }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
    void restore(); // the handlers there were before

    // A signal came that asks the program to end.
    bool pending() const;
    WakeHandle wake() const; // set once a signal came; kNoWake without handlers
    void drainWake();

    void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
    // The hook, once: it is dropped as it is taken.
    std::function<void()> takeHook() {
        std::function<void()> hook = std::move(hook_);
        hook_ = nullptr;
        return hook;
    }
    void hold() { ++holds_; }
    // True when the last hold went with a signal pending: the end is due.
    bool release() { return --holds_ == 0 && pending(); }
    bool held() const { return holds_ > 0; }

  private:
    std::function<void()> hook_;
    int holds_ = 0;
    bool installed_ = false;
};

// Sleeps ms milliseconds, or less when wake is set first (the caller looks
// at why it woke).
void sleepOrWake(int ms, WakeHandle wake);

} // namespace pc
