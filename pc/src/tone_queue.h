// The speaker's tones as an audio stream takes them: each begun tone sounds
// once those before it have ended, from the start of its wave, until its
// end gives its whole length; then silence. Plain samples, apart from any
// sound system; the caller locks it against the stream's thread.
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
    void begin(unsigned hz);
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
        std::uint64_t samples; // its whole length, once ended
        std::uint64_t played;
        bool ended;
    };
    std::deque<Tone> queue_;
    int rate_ = 44100;
    unsigned phase_ = 0;
};

} // namespace pc
