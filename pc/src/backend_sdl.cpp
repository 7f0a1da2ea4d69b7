// The real window: SDL2 video, keyboard, mouse and a square-wave speaker.
// This is the only file of the project that sees SDL.
#include "pc/src/backend.h"

#include "pc/pc.h"
#include "pc/src/keys.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace pc {
namespace {

// SDL's scan codes are the USB HID usages of the keys.
std::uint8_t pcScan(SDL_Scancode sc, bool keypadTypes) {
    // Keypad 5 gives a code only when it types.
    if (sc == SDL_SCANCODE_KP_5 && !keypadTypes) return 0;
    return keys::scanOfUsage(static_cast<std::uint16_t>(sc));
}

// A 640x480 picture needs no GPU: the software renderer starts in a
// millisecond where loading a GL driver takes a fifth of a second and a
// hundred megabytes. SDL_RENDER_DRIVER in the environment still wins.
// Signals are the machine's: SDL would turn SIGINT and SIGTERM into a close
// request, which a program may answer with a question.
void setHints() {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Standard error sent to /dev/null while it lives: the sound library writes
// a screenful there when a machine has no sound card.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

bool isKeypadDigit(SDL_Scancode sc) {
    return (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) || sc == SDL_SCANCODE_KP_PERIOD;
}

// The character a keypad digit key types (isKeypadDigit).
char keypadChar(SDL_Scancode sc) {
    if (sc == SDL_SCANCODE_KP_PERIOD) return '.';
    if (sc == SDL_SCANCODE_KP_0) return '0';
    return static_cast<char>('1' + (sc - SDL_SCANCODE_KP_1));
}

std::uint8_t biosShift(SDL_Keymod mod) {
    std::uint8_t s = 0;
    if (mod & KMOD_RSHIFT) s |= 0x01;
    if (mod & KMOD_LSHIFT) s |= 0x02;
    if (mod & KMOD_CTRL) s |= 0x04;
    if (mod & KMOD_LALT) s |= 0x08;
    if (mod & KMOD_NUM) s |= 0x20;
    if (mod & KMOD_CAPS) s |= 0x40;
    return s;
}

// Decodes one UTF-8 sequence; advances p.
std::uint32_t nextCodePoint(const unsigned char*& p) {
    std::uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    while (extra-- > 0 && (*p & 0xC0) == 0x80)
        c = c << 6 | (*p++ & 0x3F);
    return c;
}

class SdlBackend final : public Backend {
  public:
    explicit SdlBackend(const Settings& s) : settings_(s) {
        setHints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        videoUp_ = true;
        SDL_StartTextInput();
    }

    ~SdlBackend() override {
        closeAudio();
        closePicture();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool hasDisplay() const override { return videoUp_; }
    std::string error() const override { return error_; }

    bool openPicture(int width, int height) override {
        if (!videoUp_) return false;
        if (!window_) {
            // The largest scale that fits the desktop's usable area.
            SDL_Rect usable{0, 0, 640, 480};
            const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
            int fit = std::max(1, std::min(usable.w / 640, usable.h / 480));
            if (fit > 1 && 480 * fit > usable.h - 32) --fit; // room for the title bar
            int scale = settings_.scale;
            if (scale <= 0) {
                scale = fit;
            } else if (known && scale > fit && !settings_.fullscreen) {
                std::fprintf(stderr,
                             "%s: PC_SCALE=%d does not fit the screen's %dx%d; using scale %d\n",
                             settings_.title.c_str(), scale, usable.w, usable.h, fit);
                scale = fit;
            }
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            const std::string& title =
                settings_.windowTitle.empty() ? settings_.title : settings_.windowTitle;
            window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, flags);
            if (!window_) {
                error_ = SDL_GetError();
                return false;
            }
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_) {
                error_ = SDL_GetError();
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                return false;
            }
            // The picture is always shown as a 4:3 screen of 640x480.
            SDL_RenderSetLogicalSize(renderer_, 640, 480);
            SDL_ShowCursor(SDL_DISABLE);
        }
        if (!texture_ || width != width_ || height != height_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture_) {
                error_ = SDL_GetError();
                return false;
            }
            // 350 rows stretched to 480 look better smoothed; 480 rows stay sharp.
            SDL_SetTextureScaleMode(texture_,
                                    height == 480 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            width_ = width;
            height_ = height;
        }
        return true;
    }

    void closePicture() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void present(const std::uint32_t* rgb) override {
        if (!texture_) return;
        SDL_UpdateTexture(texture_, nullptr, rgb, width_ * 4);
        render();
    }

    void poll(HostInput& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e, input);
        input.modifiers(biosShift(SDL_GetModState()));
        pauseWhenDrained();
    }

    void wait(int timeoutMs) override {
        if (timeoutMs > 0) SDL_WaitEventTimeout(nullptr, timeoutMs);
    }

    void toneBegin(unsigned hz) override {
        if (!audioTried_) openAudio();
        if (!audio_) return;
        SDL_LockAudioDevice(audio_);
        queue_.push_back({hz, 0, 0, false});
        SDL_UnlockAudioDevice(audio_);
        if (paused_) {
            SDL_PauseAudioDevice(audio_, 0);
            paused_ = false;
        }
    }

    void toneEnd(std::uint64_t lengthUs) override {
        if (!audio_) return;
        SDL_LockAudioDevice(audio_);
        // The tone begun last; the callback never drops a tone still open.
        if (!queue_.empty() && !queue_.back().ended) {
            queue_.back().ended = true;
            queue_.back().samples = lengthUs * static_cast<std::uint64_t>(sampleRate_) / 1000000;
        }
        SDL_UnlockAudioDevice(audio_);
    }

    void warpMouse(int x, int y) override {
        if (!window_ || !renderer_) return;
        const float ly = static_cast<float>(logicalRowOfMode(y, height_));
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, ly + 0.5f, &wx, &wy);
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

  private:
    void render() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{0, 0, 640, 480};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    int modeY(int logicalY) const { return modeRowOfLogical(logicalY, height_); }

    void handle(const SDL_Event& e, HostInput& input) {
        switch (e.type) {
        case SDL_QUIT:
            input.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closeRequested();
            if ((e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                texture_)
                render();
            break;
        case SDL_KEYDOWN:
            keyDown(e.key.keysym, input);
            break;
        case SDL_TEXTINPUT: {
            // X11 types the letter of Alt+X or the digit of Ctrl+1 too; the
            // BIOS gave the key's own code only, which keyDown sent.
            if (dropText_) {
                dropText_ = false;
                break;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(e.text.text);
            while (*p) {
                const std::uint8_t c = keys::cp437FromUnicode(nextCodePoint(p));
                if (!c) continue;
                std::uint8_t scan = pendingScan_;
                if (!scan) {
                    const keys::Key* k = keys::byChar(static_cast<char>(c), nullptr);
                    scan = k ? k->scan : 0;
                }
                input.key(static_cast<std::uint16_t>(scan << 8 | c));
                pendingScan_ = 0;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            input.mouseMoved(e.motion.x, modeY(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
            if (bit)
                input.mouseButton(bit, e.type == SDL_MOUSEBUTTONDOWN, e.button.x,
                                  modeY(e.button.y));
            break;
        }
        default:
            break;
        }
    }

    void keyDown(const SDL_Keysym& ks, HostInput& input) {
        const Uint16 mod = ks.mod;
        const bool alt = mod & KMOD_LALT;
        const bool ctrl = mod & KMOD_CTRL;
        const bool shift = mod & KMOD_SHIFT;
        const bool numLock = mod & KMOD_NUM;
        if ((mod & KMOD_ALT) && ks.scancode == SDL_SCANCODE_RETURN) {
            toggleFullscreen();
            return;
        }
        // The keypad's digits type with Num Lock or Shift, not both. Their
        // code is made here: X11 sends no text for some of these states.
        const bool keypad = isKeypadDigit(ks.scancode);
        const bool keypadTypes = keypad && numLock != shift;
        dropText_ = alt || ctrl || keypad;
        const std::uint8_t scan = pcScan(ks.scancode, keypadTypes);
        if (!scan) return;
        const keys::Key* key = keys::byScan(scan);
        if (!key) return;
        if (alt || ctrl) {
            // Hot keys follow the letter printed on the key, whatever the layout.
            if (key->typesText && ks.sym >= 'a' && ks.sym <= 'z') {
                const keys::Key* byLetter = keys::byChar(static_cast<char>(ks.sym), nullptr);
                if (byLetter) key = byLetter;
            }
            const std::uint8_t m = alt ? keys::kAlt : keys::kCtrl;
            if (const std::uint16_t code = keys::codeFor(*key, m)) input.key(code);
            pendingScan_ = 0;
            return;
        }
        if (keypadTypes) {
            input.key(static_cast<std::uint16_t>(scan << 8 | keypadChar(ks.scancode)));
            return;
        }
        if (key->typesText) {
            pendingScan_ = scan; // the character follows as text input
            return;
        }
        if (const std::uint16_t code = keys::codeFor(*key, shift ? keys::kShift : 0))
            input.key(code);
    }

    void toggleFullscreen() {
        if (!window_) return;
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    static void audioCallback(void* self, Uint8* stream, int len) {
        static_cast<SdlBackend*>(self)->fill(reinterpret_cast<Sint16*>(stream),
                                             len / static_cast<int>(sizeof(Sint16)));
    }

    // Runs with the device locked. Plays the queued tones one after the
    // other, each from the start of its wave, then silence.
    void fill(Sint16* out, int samples) {
        const auto rate = static_cast<unsigned>(sampleRate_);
        std::uint64_t i = 0;
        const auto n = static_cast<std::uint64_t>(samples);
        while (i < n) {
            if (queue_.empty()) {
                std::fill(out + i, out + n, Sint16{0});
                return;
            }
            QueuedTone& t = queue_.front();
            if (t.ended && t.played >= t.samples) {
                queue_.pop_front();
                continue;
            }
            if (t.played == 0) phase_ = 0;
            const std::uint64_t part = t.ended ? std::min(n - i, t.samples - t.played) : n - i;
            for (std::uint64_t k = 0; k < part; ++k) {
                phase_ = (phase_ + t.hz) % rate;
                out[i++] = phase_ * 2 < rate ? 2500 : -2500;
            }
            t.played += part;
        }
    }

    // The device rests while nothing is queued, and is closed after two
    // seconds of rest: a paused device still has a thread feeding it
    // silence dozens of times a second. The next tone opens it again.
    void pauseWhenDrained() {
        if (!audio_) return;
        if (paused_) {
            if (SDL_GetTicks64() - pausedAt_ >= 2000) {
                closeAudio();
                audioTried_ = false;
            }
            return;
        }
        SDL_LockAudioDevice(audio_);
        const bool drained = queue_.empty();
        SDL_UnlockAudioDevice(audio_);
        if (drained) {
            SDL_PauseAudioDevice(audio_, 1);
            paused_ = true;
            pausedAt_ = SDL_GetTicks64();
        }
    }

    // Opened at the first tone, not before: a program that never sounds
    // never touches the sound system. The sound server's drivers come first;
    // SDL_AUDIODRIVER, when set, decides alone.
    void openAudio() {
        audioTried_ = true;
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        const bool userChose = asked && *asked;
        {
            QuietStderr quiet;
            if (userChose || !(tryAudio("pipewire") || tryAudio("pulseaudio"))) tryAudio(nullptr);
        }
        if (!audio_ && !silenceSaid_) {
            silenceSaid_ = true;
            std::fprintf(stderr, "%s: no sound device, running silent\n", settings_.title.c_str());
        }
    }

    bool tryAudio(const char* driver) {
        if (driver && !audioDriverBuiltIn(driver)) return false;
        if (SDL_AudioInit(driver) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlBackend::audioCallback;
        want.userdata = this;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ == 0) {
            SDL_AudioQuit();
            return false;
        }
        sampleRate_ = have.freq > 0 ? have.freq : 44100;
        return true;
    }

    static bool audioDriverBuiltIn(const char* name) {
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
            if (std::strcmp(SDL_GetAudioDriver(i), name) == 0) return true;
        return false;
    }

    void closeAudio() {
        if (audio_) {
            SDL_CloseAudioDevice(audio_);
            SDL_AudioQuit();
        }
        audio_ = 0;
        queue_.clear(); // the callback has stopped with the device
    }

    const Settings settings_;
    std::string error_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::uint8_t pendingScan_ = 0;
    bool dropText_ = false; // the text of an Alt or Ctrl key that follows
    bool audioTried_ = false;
    SDL_AudioDeviceID audio_ = 0;
    struct QueuedTone {
        unsigned hz;
        std::uint64_t samples; // its whole length, once ended
        std::uint64_t played;
        bool ended;
    };
    std::deque<QueuedTone> queue_; // under the device's lock
    bool paused_ = true;           // as SDL opens a device
    Uint64 pausedAt_ = 0;
    bool silenceSaid_ = false;
    unsigned phase_ = 0; // owned by the audio callback
    int sampleRate_ = 44100;
};

} // namespace

} // namespace pc

// The module's entry points, found by backend_sdl_loader.cpp.
extern "C" {

pc::Backend* pcSdlMakeBackend(const pc::Settings* settings) {
    return new pc::SdlBackend(*settings);
}

bool pcSdlDisplayAvailable(std::string* why) {
    // Stays initialised: the backend that follows reuses the connection.
    pc::setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (why) *why = SDL_GetError();
    return false;
}
}
