#include "pc/src/sdl/audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pc {
namespace {

// While tones play the device is looked at this often, to rest it once they
// have ended.
constexpr Uint64 kPlayingCheckMs = 100;
constexpr Uint64 kAudioRestMs = 2000; // rest before the device is closed

// Standard error sent to /dev/null while it lives: the sound library writes
// a screenful there when a machine has no sound card.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

bool audioDriverBuiltIn(const char* name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (std::strcmp(SDL_GetAudioDriver(i), name) == 0) return true;
    return false;
}

} // namespace

void SdlAudio::prepare() {
    if (!tried_) open();
}

void SdlAudio::toneBegin(unsigned hz, std::uint64_t startUs) {
    prepare();
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    queue_.begin(hz, startUs);
    SDL_UnlockAudioDevice(device_);
    if (paused_) {
        SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
    }
}

void SdlAudio::toneEnd(std::uint64_t lengthUs) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    queue_.end(lengthUs);
    SDL_UnlockAudioDevice(device_);
}

// A paused device still has a thread feeding it silence dozens of times a
// second: after its rest it is closed, and the next tone opens it again.
void SdlAudio::restWhenDrained() {
    if (!device_) return;
    if (paused_) {
        if (SDL_GetTicks64() - pausedAt_ >= kAudioRestMs) {
            close();
            tried_ = false;
        }
        return;
    }
    SDL_LockAudioDevice(device_);
    const bool drained = queue_.empty();
    SDL_UnlockAudioDevice(device_);
    if (drained) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
        pausedAt_ = SDL_GetTicks64();
    }
}

bool SdlAudio::nextCheck(Uint64 now, Uint64& dueMs) const {
    if (!device_) return false;
    dueMs = paused_ ? pausedAt_ + kAudioRestMs : now + kPlayingCheckMs;
    return true;
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    // Runs with the device locked.
    static_cast<SdlAudio*>(self)->queue_.fill(reinterpret_cast<std::int16_t*>(stream),
                                              len / static_cast<int>(sizeof(std::int16_t)));
}

// Opened at the first tone, not before: a program that never sounds never
// touches the sound system. The sound server's drivers come first;
// SDL_AUDIODRIVER, when set, decides alone.
void SdlAudio::open() {
    tried_ = true;
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    const bool userChose = asked && *asked;
    {
        QuietStderr quiet;
        if (userChose || !(tryDriver("pipewire") || tryDriver("pulseaudio"))) tryDriver(nullptr);
    }
    if (!device_ && !silenceSaid_) {
        silenceSaid_ = true;
        std::fprintf(stderr, "%s: no sound device, running silent\n", programName_.c_str());
    }
}

bool SdlAudio::tryDriver(const char* driver) {
    if (driver && !audioDriverBuiltIn(driver)) return false;
    if (SDL_AudioInit(driver) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_AudioQuit();
        return false;
    }
    queue_.setSampleRate(have.freq > 0 ? have.freq : 44100);
    // The device's thread fills a buffer ahead of playing it, and a sound
    // server may take two at once.
    queue_.setLatency(2 * (have.samples > 0 ? have.samples : want.samples));
    return true;
}

void SdlAudio::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_AudioQuit();
    }
    device_ = 0;
    queue_.clear(); // the callback has stopped with the device
}

} // namespace pc
