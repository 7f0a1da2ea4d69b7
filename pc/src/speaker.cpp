// The speaker and its services.
#include "pc/src/speaker.h"

#include "pc/src/machine_impl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {

// ================================================================ the speaker

Speaker::Speaker(const Settings& settings, Backend& backend, const Clock& clock)
    : backend_(backend), clock_(clock) {
    if (settings.soundLog.empty()) return;
    log_ = fopenToWrite(settings.soundLog, "w");
    if (!log_)
        std::fprintf(stderr, "%s: cannot write the sound log %s: %s\n", settings.title.c_str(),
                     settings.soundLog.c_str(), std::strerror(errno));
}

Speaker::~Speaker() {
    closeLog();
}

void Speaker::off() {
    if (hz_ == 0) return;
    const unsigned hz = hz_;
    hz_ = 0;
    if (!audible_) return;
    // Off when the program says so, but never before the minimum.
    const std::uint64_t endUs = std::max(clock_.nowUs(), startUs_ + minimumUs_);
    const std::uint64_t lengthUs = endUs - startUs_;
    soundEndUs_ = endUs;
    backend_.toneEnd(lengthUs);
    testing::Tone t{startUs_ / 1000, hz, lengthUs / 1000};
    tones_.push_back(t);
    if (log_) {
        std::fprintf(log_, "%llu %u %llu\n", static_cast<unsigned long long>(t.startMs), t.hz,
                     static_cast<unsigned long long>(t.durationMs));
        std::fflush(log_);
    }
}

void Speaker::on(unsigned hz) {
    if (hz == 0) {
        off();
        return;
    }
    if (hz_ == hz) return;
    off();
    const std::uint64_t now = clock_.nowUs();
    hz_ = hz;
    // Behind the tones still to sound, unless that is too far behind.
    startUs_ = std::max(now, soundEndUs_);
    audible_ = startUs_ - now <= maxDelayUs_;
    if (audible_) backend_.toneBegin(hz);
}

void Speaker::setMinimum(unsigned minimumMs, unsigned maxDelayMs) {
    minimumUs_ = static_cast<std::uint64_t>(minimumMs) * 1000;
    maxDelayUs_ = static_cast<std::uint64_t>(maxDelayMs) * 1000;
}

void Speaker::flushLog() {
    if (log_) std::fflush(log_);
}

void Speaker::closeLog() {
    if (log_) std::fclose(log_);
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
