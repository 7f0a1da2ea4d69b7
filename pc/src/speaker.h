// The PC speaker: the tone the program has on, handed to the backend as a
// queue of tones, with the minimum a short tone sounds and the sound log.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/backend.h"
#include "pc/src/clock.h"
#include "pc/testing.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pc {

class Speaker {
  public:
    // Opens the sound log settings.soundLog names, if any.
    Speaker(const Settings& settings, Backend& backend, const Clock& clock);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void on(unsigned hz); // 0: off
    void off();
    void setMinimum(unsigned minimumMs, unsigned maxDelayMs); // see setSpeakerMinimum
    void flushLog();
    void closeLog();
    // What sounded, for in-process tests.
    const std::vector<testing::Tone>& tones() const { return tones_; }

  private:
    Backend& backend_;
    const Clock& clock_;
    unsigned hz_ = 0;              // the tone the program has on, 0 none
    std::uint64_t startUs_ = 0;    // when it sounds (later than switched on when queued)
    bool audible_ = false;         // false when it came too late for the queue
    std::uint64_t soundEndUs_ = 0; // when the tones that sounded or wait to sound end
    std::uint64_t minimumUs_ = 0;
    std::uint64_t maxDelayUs_ = 0;
    std::FILE* log_ = nullptr;
    std::vector<testing::Tone> tones_;
};

} // namespace pc
