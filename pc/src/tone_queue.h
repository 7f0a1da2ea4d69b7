// The speaker's tones as an audio stream takes them: square waves at the
// starts and for the lengths the speaker decided, placed on the stream as
// they lie in the machine's time, a fixed latency later. The latency keeps
// the stream from rendering past the program's present, so a tone still on
// when a buffer is filled ends where its length says once it is known, also
// in the first buffers after the device opens. A tone that follows another
// without a gap goes on from the other's phase (a sweep glides instead of
// clicking); after silence a tone starts at the top of its wave. Plain
// samples, apart from any sound system; the caller locks it against the
// stream's thread.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <deque>

namespace pc {

class ToneQueue {
  public:
    static constexpr std::int16_t kLevel = 2500; // the square wave's height

    void setSampleRate(int samplesPerSecond) { rate_ = samplesPerSecond; }
    int sampleRate() const { return rate_; }
    // At least as many samples as the stream fills ahead of playing them.
    void setLatency(int samples) {
        latency_ = samples > 0 ? static_cast<std::uint64_t>(samples) : 0;
    }
    // A tone from startUs of the machine's time, after those begun before.
    // The first after silence is placed the latency after what the stream
    // has filled so far; the others where their start lies from its start.
    void begin(unsigned hz, std::uint64_t startUs);
    // Ends the tone begun last with its whole length (it may have played
    // longer already, while open: then it ends at once).
    void end(std::uint64_t lengthUs);
    // The next samples of the stream.
    void fill(std::int16_t* out, int samples);
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }

  private:
    struct Tone {
        unsigned hz;
        std::uint64_t startUs;
        std::uint64_t from; // stream samples [from, to)
        std::uint64_t to;   // once ended
        bool ended;
    };
    std::uint64_t sampleAt(std::uint64_t us) const;

    std::deque<Tone> queue_;
    int rate_ = 44100;
    std::uint64_t latency_ = 0;
    std::uint64_t filled_ = 0; // samples of the stream so far
    std::uint64_t anchorUs_ = 0, anchorSample_ = 0;
    bool sounding_ = false; // the last sample filled was a tone's
    unsigned phase_ = 0;
};

} // namespace pc
