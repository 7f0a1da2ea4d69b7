// The speaker and the DOS services.
#include "pc/src/machine_impl.h"

#include <cstdio>

namespace pc {

// ================================================================ speaker

void Machine::Impl::endTone() {
    if (toneHz == 0) return;
    const std::uint64_t now = nowUs();
    testing::Tone t{toneStartUs / 1000, toneHz, (now - toneStartUs) / 1000};
    tones.push_back(t);
    if (soundLog) {
        std::fprintf(soundLog, "%llu %u %llu\n", static_cast<unsigned long long>(t.startMs), t.hz,
                     static_cast<unsigned long long>(t.durationMs));
        std::fflush(soundLog);
    }
    toneHz = 0;
}

void speakerOn(unsigned hz) {
    Machine::Impl& m = current();
    if (hz == 0) {
        speakerOff();
        return;
    }
    if (m.toneHz == hz) return;
    m.endTone();
    m.toneHz = hz;
    m.toneStartUs = m.nowUs();
    m.backend->tone(hz);
}

void speakerOff() {
    Machine::Impl& m = current();
    if (m.toneHz == 0) return;
    m.endTone();
    m.backend->tone(0);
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
