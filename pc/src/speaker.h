// The PC speaker: the program's tones through the tone scheduler to the
// backend, the sound log of what the scheduler decided, and the recorder a
// test may install.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/backend.h"
#include "pc/src/clock.h"
#include "pc/src/tone_scheduler.h"
#include "pc/testing.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>

namespace pc {

class Speaker final : ToneScheduler::Output {
  public:
    // Opens the sound log settings.soundLog names, if any.
    Speaker(const Settings& settings, Backend& backend, const Clock& clock);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void on(unsigned hz); // 0: off
    void off();
    void setMinimum(unsigned minimumMs, unsigned maxDelayMs); // see setSpeakerMinimum
    // From the event pump: hands over the tones due.
    void advance() { scheduler_.advance(clock_.nowUs()); }
    // When the machine must wake for advance; ToneScheduler::kNever if not.
    std::uint64_t dueUs() const { return scheduler_.dueUs(); }
    // The end of the program: the tone on stops, and what was decided is
    // logged.
    void finish();
    void flushLog();
    void closeLog();

    // For in-process tests: the last `capacity` tones that sounded, from now
    // on.
    void record(std::size_t capacity);
    std::vector<testing::Tone> recorded() const;
    testing::SpeakerCounts counts() const;

  private:
    void toneBegin(unsigned hz, std::uint64_t startUs) override;
    void toneEnd(std::uint64_t lengthUs) override;
    void toneSounded(const ScheduledTone& tone) override;

    Backend& backend_;
    const Clock& clock_;
    ToneScheduler scheduler_{*this};
    std::FILE* log_ = nullptr;
    struct Recording {
        std::size_t capacity;
        std::deque<testing::Tone> tones;
    };
    std::unique_ptr<Recording> recording_;
};

} // namespace pc
