// The speaker and its services.
#include "pc/src/speaker.h"

#include "pc/src/machine_impl.h"

#include <cerrno>
#include <cstring>

namespace pc {

// ================================================================ the speaker

Speaker::Speaker(const Settings& settings, Backend& backend, const Clock& clock)
    : backend_(backend), clock_(clock) {
    if (settings.soundLog.empty()) return;
    // A log that cannot be opened is reported and leaves log_ null; the speaker still works, and
    // the later log steps are skipped.
    log_ = fopenToWrite(settings.soundLog, "w");
    if (!log_)
        std::fprintf(stderr, "%s: cannot write the sound log %s: %s\n", settings.title.c_str(),
                     settings.soundLog.c_str(), std::strerror(errno));
}

Speaker::~Speaker() {
    closeLog();
}

void Speaker::on(unsigned hz) {
    // Zero hz needs no prepared tone. The clock is read after this call, so on a running clock the
    // time it takes falls before the switch-on time.
    if (hz != 0) backend_.prepareTone();
    scheduler_.on(hz, clock_.nowUs());
}

void Speaker::off() {
    scheduler_.off(clock_.nowUs());
}

void Speaker::setMinimum(unsigned minimumMs, unsigned maxDelayMs) {
    // Milliseconds become microseconds, widened first: 5,000,000 ms times 1000 would overflow a
    // 32-bit unsigned.
    scheduler_.setMinimum(static_cast<std::uint64_t>(minimumMs) * 1000,
                          static_cast<std::uint64_t>(maxDelayMs) * 1000);
}

void Speaker::finish() {
    scheduler_.finish(clock_.nowUs());
    flushLog();
}

void Speaker::toneBegin(unsigned hz, std::uint64_t startUs) {
    backend_.toneBegin(hz, startUs);
}

void Speaker::toneEnd(std::uint64_t lengthUs) {
    backend_.toneEnd(lengthUs);
}

void Speaker::toneSounded(const ScheduledTone& tone) {
    // The millisecond fields round down, so a tone of 1999 us is logged as 1 ms; the exact
    // microseconds go along into the recording.
    const testing::Tone t{tone.startUs / 1000, tone.hz,      tone.lengthUs / 1000,
                          tone.switchedOn,     tone.startUs, tone.lengthUs};
    if (log_) {
        std::fprintf(log_, "%llu %u %llu\n", static_cast<unsigned long long>(t.startMs), t.hz,
                     static_cast<unsigned long long>(t.durationMs));
        // Flushed tone by tone, so the log holds what has sounded even if the process ends without
        // closing it.
        std::fflush(log_);
    }
    if (recording_) {
        if (recording_->tones.size() == recording_->capacity) recording_->tones.pop_front();
        if (recording_->capacity > 0) recording_->tones.push_back(t);
    }
}

void Speaker::record(std::size_t capacity) {
    // A second call starts over: the earlier recording and its tones are dropped.
    recording_ = std::make_unique<Recording>(Recording{capacity, {}});
}

std::vector<testing::Tone> Speaker::recorded() const {
    if (!recording_) return {};
    return {recording_->tones.begin(), recording_->tones.end()};
}

testing::SpeakerCounts Speaker::counts() const {
    const ToneScheduler::Counts& c = scheduler_.counts();
    return {c.switchedOn, c.sounded, c.droppedSteps, c.droppedOwn, c.longestWaitUs};
}

void Speaker::flushLog() {
    if (log_) std::fflush(log_);
}

void Speaker::closeLog() {
    if (log_) std::fclose(log_);
    // Null marks the log as closed, so a repeated call, such as the destructor's, does nothing and
    // later tones are not written.
    log_ = nullptr;
}

// ================================================================ services

void speakerOn(unsigned hz) {
    current().speaker.on(hz);
}

void speakerOff() {
    current().speaker.off();
}

void setSpeakerMinimum(unsigned minimumMs, unsigned maxDelayMs) {
    current().speaker.setMinimum(minimumMs, maxDelayMs);
}

} // namespace pc
