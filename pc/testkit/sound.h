// For tests of every room that listen to the sound device itself: SDL's disk
// audio driver writes what the device plays to a file (44100 samples a
// second, mono, 16 bits), compared with what the speaker says it sounded.
#pragma once

#include "pc/testing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace pc::testkit {

// While it lives, a machine with a window plays through SDL's disk driver,
// with SDL's dummy video driver for the window. The driver writes into a
// pipe at `path`, read as it comes: a device that closes and opens again
// (after two seconds of silence) adds to what was played rather than
// starting the file anew.
class DiskAudio {
  public:
    static constexpr int kRate = 44100;
    explicit DiskAudio(std::string path);
    // A machine with a window, on the real clock.
    static Settings machineSettings();
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;
    // What was played, once the machine has ended.
    std::vector<std::int16_t> samples();

  private:
    void read();
    void stop();

    std::string path_;
    int pipe_ = -1;
    int wake_[2] = {-1, -1};
    std::string bytes_;
    std::thread reader_;
};

// How what the device played differs from the tones the speaker sounded;
// empty when it does not. Each run of tones (less than 5 ms apart) is a
// stretch of sound between silences: as long as the run to within two
// samples, and where each tone lies, a square wave of its pitch (its
// changes between high and low within 2 of twice its waves).
std::string differences(const std::vector<std::int16_t>& samples,
                        const std::vector<testing::Tone>& tones);

} // namespace pc::testkit
