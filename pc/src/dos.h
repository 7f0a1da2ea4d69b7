// DOS: its version, the critical-error handler (INT 24h) and the extended
// error information of the last failure.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"

#include <cstdint>

namespace pc {

class Dos {
  public:
    explicit Dos(const Settings& settings) : version_{settings.dosMajor, settings.dosMinor} {}

    DosVersion version() const { return version_; }
    void setCriticalErrorHandler(CriticalErrorHandler handler) { handler_ = std::move(handler); }
    // Asks the program's handler about a failure; Fail without one.
    CriticalAction criticalError(std::uint16_t error, std::uint16_t device) const {
        return handler_ ? handler_(error, device) : CriticalAction::Fail;
    }
    const ExtendedError& extendedError() const { return lastError_; }
    void setExtendedError(const ExtendedError& e) { lastError_ = e; }

  private:
    DosVersion version_;
    CriticalErrorHandler handler_;
    ExtendedError lastError_;
};

} // namespace pc
