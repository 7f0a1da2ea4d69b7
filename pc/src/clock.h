// The BIOS clock: timer ticks from the time of day the machine started, on
// the virtual clock of the tests or the host's real one, and the timer-tick
// hook.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace pc {

class Clock {
  public:
    // Starts the clock: the virtual one at settings.startTime, the real one
    // at the host's time of day.
    explicit Clock(const Settings& settings);

    bool isVirtual() const { return virtual_; }
    std::uint64_t nowUs() const; // since the start
    std::uint32_t tickAt(std::uint64_t us) const;
    std::uint64_t timeOfTick(std::uint32_t tick) const; // first instant of that tick
    std::uint32_t currentTick() const { return tickAt(nowUs()); }
    DateTime dateTime() const;

    // Virtual clock only: moves time to us, a tick at a time, running the
    // hook for each.
    void advanceTo(std::uint64_t us);
    // Runs the hook once for every tick that passed since it last ran (at
    // most ten seconds' worth); never re-entered.
    void runTicks();
    bool inHook() const { return inHook_; }
    void setHook(std::function<void()> hook);

  private:
    bool virtual_ = true;
    std::uint64_t virtualUs_ = 0; // elapsed virtual time
    std::chrono::steady_clock::time_point realStart_;
    std::uint64_t startOfDayUs_ = 0; // time of day at start, from local midnight
    int startDays_ = 0;              // civil day number of the start date
    std::uint32_t lastHookTick_ = 0;
    std::function<void()> hook_;
    bool inHook_ = false;
};

// Civil dates as day numbers (days since 1970-01-01).
int daysFromCivil(int year, int month, int day);

} // namespace pc
