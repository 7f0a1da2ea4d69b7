// The speaker's sound through SDL's audio device: a ToneQueue fed to the
// device's stream. Part of the SDL window module.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/src/tone_queue.h"

#include <SDL.h>
#include <cstdint>
#include <string>

namespace pc {

class SdlAudio {
  public:
    explicit SdlAudio(std::string programName) : programName_(std::move(programName)) {}
    ~SdlAudio() { close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // See Backend::prepareTone, toneBegin and toneEnd.
    void prepare();
    void toneBegin(unsigned hz, std::uint64_t startUs);
    void toneEnd(std::uint64_t lengthUs);
    // From each poll: the device rests while nothing is queued, and is closed
    // after two seconds of rest.
    void restWhenDrained();
    // When the device next wants a look (SDL_GetTicks64 time); false while
    // it is closed.
    bool nextCheck(Uint64 now, Uint64& dueMs) const;
    void close();

  private:
    static void callback(void* self, Uint8* stream, int len);
    void open();
    bool tryDriver(const char* driver);

    const std::string programName_;
    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    ToneQueue queue_;    // under the device's lock
    bool paused_ = true; // as SDL opens a device
    Uint64 pausedAt_ = 0;
    bool silenceSaid_ = false;
};

} // namespace pc
