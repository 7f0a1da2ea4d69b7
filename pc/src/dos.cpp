// The speaker and the DOS services.
#include "pc/src/machine_impl.h"

#include <algorithm>
#include <cstdio>

namespace pc {

// ================================================================ speaker

void Machine::Impl::endTone() {
    if (toneHz == 0) return;
    const unsigned hz = toneHz;
    toneHz = 0;
    if (!toneAudible) return;
    // Off when the program says so, but never before the minimum.
    const std::uint64_t endUs = std::max(clock.nowUs(), toneStartUs + toneMinimumUs);
    const std::uint64_t lengthUs = endUs - toneStartUs;
    soundEndUs = endUs;
    backend->toneEnd(lengthUs);
    testing::Tone t{toneStartUs / 1000, hz, lengthUs / 1000};
    tones.push_back(t);
    if (soundLog) {
        std::fprintf(soundLog, "%llu %u %llu\n", static_cast<unsigned long long>(t.startMs), t.hz,
                     static_cast<unsigned long long>(t.durationMs));
        std::fflush(soundLog);
    }
}

void speakerOn(unsigned hz) {
    Machine::Impl& m = current();
    if (hz == 0) {
        speakerOff();
        return;
    }
    if (m.toneHz == hz) return;
    m.endTone();
    const std::uint64_t now = m.clock.nowUs();
    m.toneHz = hz;
    // Behind the tones still to sound, unless that is too far behind.
    m.toneStartUs = std::max(now, m.soundEndUs);
    m.toneAudible = m.toneStartUs - now <= m.toneMaxDelayUs;
    if (m.toneAudible) m.backend->toneBegin(hz);
}

void speakerOff() {
    current().endTone();
}

void setSpeakerMinimum(unsigned minimumMs, unsigned maxDelayMs) {
    Machine::Impl& m = current();
    m.toneMinimumUs = static_cast<std::uint64_t>(minimumMs) * 1000;
    m.toneMaxDelayUs = static_cast<std::uint64_t>(maxDelayMs) * 1000;
}

// ================================================================ DOS

DosVersion dosVersion() {
    const Settings& s = current().settings;
    return {s.dosMajor, s.dosMinor};
}

void setCriticalErrorHandler(CriticalErrorHandler handler) {
    current().criticalHandler = std::move(handler);
}

ExtendedError extendedError() {
    return current().lastError;
}

void setExtendedError(const ExtendedError& e) {
    current().lastError = e;
}

} // namespace pc
