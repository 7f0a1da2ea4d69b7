// The real window: SDL2 video, keyboard, mouse and a square-wave speaker.
// This is the only file of the project that sees SDL.
#include "pc/src/backend.h"

#include "pc/pc.h"
#include "pc/src/keys.h"
#include "pc/src/x11_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {
namespace {

// A 640x480 picture needs no GPU: the window's own surface (shared memory
// with the X server) starts in a millisecond where loading a GL driver takes
// a fifth of a second and a hundred megabytes. SDL_FRAMEBUFFER_ACCELERATION
// in the environment still wins.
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

std::uint8_t biosShift(SDL_Keymod mod) {
    std::uint8_t s = 0;
    if (mod & KMOD_RSHIFT) s |= keys::kRightShift;
    if (mod & KMOD_LSHIFT) s |= keys::kShift;
    if (mod & KMOD_CTRL) s |= keys::kCtrl;
    if (mod & KMOD_LALT) s |= keys::kAlt; // the right Alt is AltGr: it types
    if (mod & KMOD_NUM) s |= keys::kNumLock;
    if (mod & KMOD_CAPS) s |= keys::kCapsLock;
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

// The X server's connection, watched directly: SDL's pump reads the
// connection, the keyboard state and more, about 130 us each time, while a
// look at the socket costs a system call. It also opens the window's shared
// picture. Empty where the window system is not X11 (SDL's own waiting and
// window surface are used then).
class XConnection {
  public:
    void attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        // SDL loaded the library itself; it is only looked up here.
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) return;
        queued_ = reinterpret_cast<decltype(queued_)>(dlsym(lib, "XEventsQueued"));
        flush_ = reinterpret_cast<decltype(flush_)>(dlsym(lib, "XFlush"));
        dlclose(lib); // SDL keeps it loaded
        if (!queued_ || !flush_) return;
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        fd_ = ConnectionNumber(info.info.x11.display);
#else
        (void)window;
#endif
    }
    void detach() {
        fd_ = -1;
    }
    bool attached() const {
        return fd_ >= 0;
    }

    // A picture of width x height for the window (see X11Picture::open).
    std::unique_ptr<X11Picture> openPicture(int width, int height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (attached()) return X11Picture::open(display_, window_, width, height);
#else
        (void)width;
        (void)height;
#endif
        return nullptr;
    }

    // Whether events wait in the socket or were read already.
    bool pending() const {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (queued_(display_, QueuedAlready) > 0) return true;
#endif
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Sends what is buffered, then blocks until the server says something,
    // timeoutMs passes or a signal arrives.
    void wait(int timeoutMs, int wakeFd) const {
#if defined(SDL_VIDEO_DRIVER_X11)
        flush_(display_);
        if (queued_(display_, QueuedAlready) > 0) return;
#endif
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        ::poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
    }

  private:
    int fd_ = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display_ = nullptr;
    Window window_ = 0;
    int (*queued_)(Display*, int) = nullptr;
    int (*flush_)(Display*) = nullptr;
#endif
};

// SDL's pump also runs its own timers (a new window's focus arrives 200 ms
// after the server's word): after the server said something, the pump runs
// once more this much later.
constexpr Uint64 kFollowUpPumpMs = 500;
// While tones play the device is looked at this often, to rest it once they
// have ended.
constexpr Uint64 kPlayingCheckMs = 100;
constexpr Uint64 kAudioRestMs = 2000; // rest before the device is closed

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
            // Shown with the first frame: a blank window is never seen.
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
            if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            const std::string& title =
                settings_.windowTitle.empty() ? settings_.title : settings_.windowTitle;
            window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, flags);
            if (!window_) {
                error_ = SDL_GetError();
                return false;
            }
            x_.attach(window_);
            if (!openX11Picture() && !SDL_GetWindowSurface(window_)) {
                error_ = SDL_GetError();
                x_.detach();
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                return false;
            }
        }
        if (width != width_ || height != height_) {
            width_ = width;
            height_ = height;
            shown_ = nullptr;
            laidOut_ = false;
        }
        return true;
    }

    void closePicture() override {
        picture_.reset();
        x11Wanted_ = false;
        x_.detach();
        if (blankCursor_) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(blankCursor_);
            blankCursor_ = nullptr;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        settledIn_ = false;
        surface_ = nullptr;
        windowShown_ = false;
        laidOut_ = false;
        shown_ = nullptr;
        width_ = height_ = 0;
    }

    void present(const std::uint32_t* rgb, int firstRow, int rowCount) override {
        if (!window_ || firstRow < 0 || rowCount <= 0 || firstRow + rowCount > height_) return;
        shown_ = rgb;
        if (!windowShown_) {
            SDL_ShowWindow(window_);
            windowShown_ = true;
            laidOut_ = false;
        }
        if (!laidOut_) {
            redrawAll();
        } else {
            draw(firstRow, rowCount);
        }
    }

    void poll(HostInput& input) override {
        // After the first frame, the work it need not wait for: the icon
        // (drawn) and the pointer (hidden; the window was till now).
        if (windowShown_ && !settledIn_) {
            setIcon();
            hidePointer();
            settledIn_ = true;
        }
        SDL_Event e;
        if (x_.attached()) {
            // Pumped only when the server said something or SDL's timers are
            // due: an idle tick costs a look at the socket.
            const Uint64 now = SDL_GetTicks64();
            const bool spoke = x_.pending();
            if (spoke || (followUp_ && now - lastPumpMs_ >= kFollowUpPumpMs)) {
                SDL_PumpEvents();
                lastPumpMs_ = now;
                followUp_ = spoke;
            }
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
                handle(e, input);
        } else {
            while (SDL_PollEvent(&e))
                handle(e, input);
        }
        input.modifiers(biosShift(SDL_GetModState()));
        pauseWhenDrained();
    }

    void wait(int timeoutMs, int wakeFd) override {
        timeoutMs = ownLimit(timeoutMs);
        if (timeoutMs <= 0) return;
        if (!x_.attached()) {
            // SDL's own wait cannot watch wakeFd: a signal is seen this late.
            constexpr int kFallbackMs = 250;
            SDL_WaitEventTimeout(nullptr, std::min(timeoutMs, kFallbackMs));
            return;
        }
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        x_.wait(timeoutMs, wakeFd);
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
        if (!window_ || !laidOut_) return;
        // The centre of the pixel, back through the layout and the points
        // the window counts in.
        const int ly = logicalRowOfMode(y, height_);
        const int px = originX_ + (2 * x + 1) * outW_ / 1280;
        const int py = originY_ + (2 * ly + 1) * outH_ / 960;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const int wx = surfaceW_ > 0 ? px * ww / surfaceW_ : px;
        const int wy = surfaceH_ > 0 ? py * wh / surfaceH_ : py;
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

  private:
    // The program draws its own pointer. The system's is replaced by a
    // transparent one: hiding it makes X11 build a blank bitmap cursor,
    // which the cursor library first looks for in every cursor theme, tens
    // of milliseconds before the first frame.
    void hidePointer() {
        if (!blankCursor_) {
            if (SDL_Surface* s =
                    SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
                SDL_FillRect(s, nullptr, 0); // alpha 0
                blankCursor_ = SDL_CreateColorCursor(s, 0, 0);
                SDL_FreeSurface(s);
            }
        }
        if (blankCursor_)
            SDL_SetCursor(blankCursor_);
        else
            SDL_ShowCursor(SDL_DISABLE);
    }

    void setIcon() {
        const int n = settings_.windowIconSize;
        if (n <= 0 || !settings_.windowIcon) return;
        std::vector<std::uint32_t> pixels = settings_.windowIcon(n);
        if (pixels.size() != static_cast<std::size_t>(n) * n) return;
        // SDL only reads the pixels, and copies them for the window.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), n, n, 32, n * 4,
                                                               SDL_PIXELFORMAT_RGB888);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    // The picture is always shown as a 4:3 screen of 640x480 logical pixels:
    // at the largest integer scale that fits, centred, or shrunk in a window
    // smaller than that. Each window pixel shows the mode pixel under its
    // centre.
    bool layOut() {
        if (fitPicture()) {
            surfaceW_ = picture_->width();
            surfaceH_ = picture_->height();
        } else {
            surface_ = SDL_GetWindowSurface(window_);
            if (!surface_) return false;
            surfaceW_ = surface_->w;
            surfaceH_ = surface_->h;
        }
        const int s = std::min(surfaceW_ / 640, surfaceH_ / 480);
        if (s >= 1) {
            outW_ = 640 * s;
            outH_ = 480 * s;
        } else {
            outW_ = std::max(1, std::min(surfaceW_, surfaceH_ * 4 / 3));
            outH_ = std::max(1, std::min(surfaceH_, outW_ * 3 / 4));
        }
        originX_ = (surfaceW_ - outW_) / 2;
        originY_ = (surfaceH_ - outH_) / 2;
        scaleX_ = outW_ % width_ == 0 ? outW_ / width_ : 0;
        columnOf_.resize(static_cast<std::size_t>(outW_));
        for (int x = 0; x < outW_; ++x)
            columnOf_[x] = static_cast<int>((2LL * x + 1) * width_ / (2LL * outW_));
        rowOf_.resize(static_cast<std::size_t>(outH_));
        for (int y = 0; y < outH_; ++y)
            rowOf_[y] = modeY(static_cast<int>((2LL * y + 1) * 480 / (2LL * outH_)));
        direct_ = picture_ || surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
                  surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (!direct_) rowBuffer_.resize(static_cast<std::size_t>(outW_));
        laidOut_ = true;
        return true;
    }

    // After a resize or an exposure of a new surface: the bars once, the
    // whole picture, the whole window.
    void redrawAll() {
        if (!shown_ || !layOut()) return;
        if (picture_) {
            clearBars();
            paint(0, height_);
            finishPicture();
            return;
        }
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        paint(0, height_);
        SDL_UpdateWindowSurface(window_);
    }

    void draw(int firstRow, int rowCount) {
        SDL_Rect r;
        if (!paint(firstRow, rowCount, &r)) return;
        if (picture_)
            finishPicture();
        else if (SDL_UpdateWindowSurfaceRects(window_, &r, 1) != 0)
            laidOut_ = false;
    }

    // The X11 picture in place of SDL's window surface, where it can be had:
    // SDL waits for the server after each update, so a picture put in bands
    // lets the server copy one while the next is converted. A window that
    // asks SDL for acceleration (SDL_FRAMEBUFFER_ACCELERATION) keeps SDL's.
    bool openX11Picture() {
        x11Wanted_ = !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_FALSE);
        return fitPicture();
    }

    // The picture at the window's size, made again when that changed; false
    // where none can be had, and SDL's surface is used from then on.
    bool fitPicture() {
        if (!x11Wanted_) return false;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (!picture_ || picture_->width() != w || picture_->height() != h) {
            picture_.reset();
            picture_ = x_.openPicture(w, h);
            x11Wanted_ = picture_ != nullptr;
        }
        return x11Wanted_;
    }

    // Waits for the server to take what was put; where it refused, SDL's
    // window surface takes over from the next whole redraw, which is now.
    void finishPicture() {
        if (picture_->finish()) return;
        picture_.reset();
        x11Wanted_ = false;
        laidOut_ = false;
        redrawAll();
    }

    // The picture's borders black, and sent, after a layout.
    void clearBars() {
        const int w = surfaceW_, h = surfaceH_;
        auto row = [&](int y) {
            return picture_->pixels() + static_cast<std::ptrdiff_t>(y) * picture_->pitch();
        };
        for (int y = 0; y < h; ++y) {
            if (y < originY_ || y >= originY_ + outH_) {
                std::memset(row(y), 0, static_cast<std::size_t>(w) * 4);
            } else {
                std::memset(row(y), 0, static_cast<std::size_t>(originX_) * 4);
                std::memset(row(y) + static_cast<std::ptrdiff_t>(originX_ + outW_) * 4, 0,
                            static_cast<std::size_t>(w - originX_ - outW_) * 4);
            }
        }
        picture_->put(0, 0, w, originY_);
        picture_->put(0, originY_ + outH_, w, h - originY_ - outH_);
        picture_->put(0, originY_, originX_, outH_);
        picture_->put(originX_ + outW_, originY_, w - originX_ - outW_, outH_);
    }

    // Converts mode rows [firstRow, firstRow + rowCount) into the surface;
    // the window rectangle they cover goes to changed.
    bool paint(int firstRow, int rowCount, SDL_Rect* changed = nullptr) {
        const auto y0 = static_cast<int>(std::lower_bound(rowOf_.begin(), rowOf_.end(), firstRow) -
                                         rowOf_.begin());
        const auto y1 = static_cast<int>(
            std::lower_bound(rowOf_.begin(), rowOf_.end(), firstRow + rowCount) - rowOf_.begin());
        if (y0 >= y1) return false;
        Uint8* pixels = nullptr;
        int pitch = 0, bpp = 4;
        if (picture_) {
            pixels = picture_->pixels();
            pitch = picture_->pitch();
        } else {
            if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
            pixels = static_cast<Uint8*>(surface_->pixels);
            pitch = surface_->pitch;
            bpp = surface_->format->BytesPerPixel;
        }
        const auto rowBytes = static_cast<std::size_t>(outW_) * bpp;
        auto rowAt = [&](int y) {
            return pixels + static_cast<std::ptrdiff_t>(originY_ + y) * pitch +
                   static_cast<std::ptrdiff_t>(originX_) * bpp;
        };
        // Half a megabyte a band: enough to be worth a request, few enough
        // rows that the last band's copy is short.
        const int bandRows = std::max(16, (1 << 19) / std::max(1, static_cast<int>(rowBytes)));
        int bandStart = y0;
        const Uint8* previous = nullptr;
        int previousRow = -1;
        for (int y = y0; y < y1;) {
            Uint8* dst = rowAt(y);
            const int row = rowOf_[y];
            int n = 1; // window rows written by this step
            if (row == previousRow) {
                std::memcpy(dst, previous, rowBytes);
            } else if (direct_ && scaleX_ == 2) {
                // The rows that repeat this one are written with it, from
                // the same registers, instead of copied back out of memory.
                std::uint32_t* rows[4];
                n = 0;
                do {
                    rows[n] = reinterpret_cast<std::uint32_t*>(rowAt(y + n));
                    ++n;
                } while (n < 4 && y + n < y1 && rowOf_[y + n] == row);
                doubleRow(shown_ + static_cast<std::size_t>(row) * width_, rows, n);
                previous = reinterpret_cast<Uint8*>(rows[n - 1]);
            } else {
                const std::uint32_t* src = shown_ + static_cast<std::size_t>(row) * width_;
                if (direct_) {
                    expandRow(src, reinterpret_cast<std::uint32_t*>(dst));
                } else {
                    expandRow(src, rowBuffer_.data());
                    SDL_ConvertPixels(outW_, 1, SDL_PIXELFORMAT_RGB888, rowBuffer_.data(),
                                      outW_ * 4, surface_->format->format, dst, pitch);
                }
                previous = dst;
            }
            previousRow = row;
            y += n;
            if (picture_ && (y - bandStart >= bandRows || y == y1)) {
                picture_->put(originX_, originY_ + bandStart, outW_, y - bandStart);
                bandStart = y;
            }
        }
        if (!picture_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (changed) *changed = SDL_Rect{originX_, originY_ + y0, outW_, y1 - y0};
        return true;
    }

    // Each pixel twice across, into n rows at once. Where the rows are
    // aligned the stores bypass the cache: the X server reads them next,
    // from another core.
    void doubleRow(const std::uint32_t* src, std::uint32_t* const* rows, int n) const {
        int x = 0;
#if defined(__SSE2__)
        bool aligned = true;
        for (int r = 0; r < n; ++r)
            aligned = aligned && reinterpret_cast<std::uintptr_t>(rows[r]) % 16 == 0;
        if (aligned) {
            x = doubleVectors<true>(src, rows, n);
            _mm_sfence();
        } else {
            x = doubleVectors<false>(src, rows, n);
        }
#endif
        for (; x < width_; ++x)
            for (int r = 0; r < n; ++r)
                rows[r][2 * x] = rows[r][2 * x + 1] = src[x];
    }

#if defined(__SSE2__)
    // Four pixels at a time; returns how many columns were done.
    template <bool kStream>
    int doubleVectors(const std::uint32_t* src, std::uint32_t* const* rows, int n) const {
        int x = 0;
        for (; x + 4 <= width_; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i halves[2] = {_mm_unpacklo_epi32(v, v), _mm_unpackhi_epi32(v, v)};
            for (int r = 0; r < n; ++r)
                for (int h = 0; h < 2; ++h) {
                    auto* to = reinterpret_cast<__m128i*>(rows[r] + 2 * x + 4 * h);
                    if constexpr (kStream)
                        _mm_stream_si128(to, halves[h]);
                    else
                        _mm_storeu_si128(to, halves[h]);
                }
        }
        return x;
    }
#endif

    void expandRow(const std::uint32_t* src, std::uint32_t* dst) const {
        switch (scaleX_) {
        case 1:
            std::memcpy(dst, src, static_cast<std::size_t>(width_) * 4);
            return;
        case 2: {
            int x = 0;
#if defined(__SSE2__)
            for (; x + 4 <= width_; x += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x), _mm_unpacklo_epi32(v, v));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x + 4),
                                 _mm_unpackhi_epi32(v, v));
            }
#endif
            for (; x < width_; ++x)
                dst[2 * x] = dst[2 * x + 1] = src[x];
            return;
        }
        case 0:
            for (int x = 0; x < outW_; ++x)
                dst[x] = src[columnOf_[x]];
            return;
        default:
            for (int x = 0; x < width_; ++x)
                std::fill_n(dst + x * scaleX_, scaleX_, src[x]);
            return;
        }
    }

    // A window position (in the points events count in) as logical pixels.
    void logicalOfWindow(int wx, int wy, int& lx, int& ly) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const long long px = ww > 0 ? static_cast<long long>(wx) * surfaceW_ / ww : wx;
        const long long py = wh > 0 ? static_cast<long long>(wy) * surfaceH_ / wh : wy;
        lx = static_cast<int>(std::clamp((px - originX_) * 640 / std::max(1, outW_), 0LL, 639LL));
        ly = static_cast<int>(std::clamp((py - originY_) * 480 / std::max(1, outH_), 0LL, 479LL));
    }

    int modeY(int logicalY) const {
        return modeRowOfLogical(logicalY, height_);
    }

    void handle(const SDL_Event& e, HostInput& input) {
        switch (e.type) {
        case SDL_QUIT:
            input.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closeRequested();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) laidOut_ = false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && windowShown_) {
                if (!laidOut_) {
                    redrawAll();
                } else if (picture_) {
                    picture_->put(0, 0, surfaceW_, surfaceH_);
                    finishPicture();
                } else {
                    SDL_UpdateWindowSurface(window_);
                }
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowShown_) redrawAll();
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
                const std::uint16_t code = keys::keyOfText(nextCodePoint(p), pendingScan_);
                if (!code) continue;
                input.key(code);
                pendingScan_ = 0;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!laidOut_) break;
            int lx = 0, ly = 0;
            logicalOfWindow(e.motion.x, e.motion.y, lx, ly);
            input.mouseMoved(lx, modeY(ly));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
            if (!bit || !laidOut_) break;
            int lx = 0, ly = 0;
            logicalOfWindow(e.button.x, e.button.y, lx, ly);
            input.mouseButton(bit, e.type == SDL_MOUSEBUTTONDOWN, lx, modeY(ly));
            break;
        }
        default:
            break;
        }
    }

    void keyDown(const SDL_Keysym& ks, HostInput& input) {
        if ((ks.mod & KMOD_ALT) && ks.scancode == SDL_SCANCODE_RETURN) {
            toggleFullscreen();
            return;
        }
        keys::HostKey host;
        host.usage = static_cast<std::uint16_t>(ks.scancode); // SDL's scan codes are USB usages
        host.shiftState = biosShift(static_cast<SDL_Keymod>(ks.mod));
        host.letter = ks.sym >= 'a' && ks.sym <= 'z' ? static_cast<char>(ks.sym) : 0;
        const keys::BiosKey bios = keys::translate(host);
        dropText_ = bios.ignoresText;
        if (bios.code) input.key(bios.code);
        // A key that types gets its character from the text input that
        // follows; a hot key's text is dropped.
        if (bios.textScan)
            pendingScan_ = bios.textScan;
        else if (host.shiftState & (keys::kAlt | keys::kCtrl))
            pendingScan_ = 0;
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

    // How long a wait may last for the backend's own timers: the pump that
    // follows the server's word, and the sound device's rest and closing.
    int ownLimit(int timeoutMs) const {
        const Uint64 now = SDL_GetTicks64();
        Uint64 limit = timeoutMs > 0 ? static_cast<Uint64>(timeoutMs) : 0;
        auto by = [&](Uint64 due) { limit = std::min(limit, due > now ? due - now : 0); };
        if (followUp_ && x_.attached()) by(lastPumpMs_ + kFollowUpPumpMs);
        if (audio_) by(paused_ ? pausedAt_ + kAudioRestMs : now + kPlayingCheckMs);
        return static_cast<int>(limit);
    }

    // The device rests while nothing is queued, and is closed after two
    // seconds of rest: a paused device still has a thread feeding it
    // silence dozens of times a second. The next tone opens it again.
    void pauseWhenDrained() {
        if (!audio_) return;
        if (paused_) {
            if (SDL_GetTicks64() - pausedAt_ >= kAudioRestMs) {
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
    SDL_Surface* surface_ = nullptr;      // the window's; SDL replaces it after a resize
    std::unique_ptr<X11Picture> picture_; // in place of surface_ where it can be had
    bool x11Wanted_ = false;              // the picture works: remade at a new size
    bool windowShown_ = false;
    bool laidOut_ = false; // the layout below fits surface_ or picture_
    int width_ = 0, height_ = 0;
    const std::uint32_t* shown_ = nullptr; // the last frame presented (see present)
    int surfaceW_ = 0, surfaceH_ = 0;
    int originX_ = 0, originY_ = 0, outW_ = 0, outH_ = 0; // the picture in the surface
    int scaleX_ = 0;                                      // window pixels per mode column, 0 odd
    bool direct_ = false; // the surface takes 0xRRGGBB words as they are
    std::vector<int> columnOf_, rowOf_;
    std::vector<std::uint32_t> rowBuffer_;
    XConnection x_;
    Uint64 lastPumpMs_ = 0;
    SDL_Cursor* blankCursor_ = nullptr;
    bool settledIn_ = false; // the window has its icon and pointer
    bool followUp_ = false;  // a pump is due kFollowUpPumpMs after the last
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
