// The program's end on SIGTERM, SIGHUP and SIGINT: the handlers, the pipe
// every wait watches so that a signal ends it, the program's termination
// hook and the holds that make such an end wait.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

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
    int wakeFd() const; // readable once a signal came; -1 without handlers
    void drainWakeFd();

    void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
    // The hook, once: it is dropped as it is taken.
    std::function<void()> takeHook();
    void hold() { ++holds_; }
    // True when the last hold went with a signal pending: the end is due.
    bool release() { return --holds_ == 0 && pending(); }
    bool held() const { return holds_ > 0; }

  private:
    std::function<void()> hook_;
    int holds_ = 0;
    bool installed_ = false;
};

} // namespace pc
