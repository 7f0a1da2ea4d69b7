// The real window: SDL2 video, with the input (sdl/input.cpp) and the
// speaker (sdl/audio.cpp) of this module. Only pc/src/sdl/ sees SDL.
#include "pc/src/backend.h"

#include "pc/pc.h"
#include "pc/src/scaler.h"
#include "pc/src/sdl/audio.h"
#include "pc/src/sdl/input.h"
#include "pc/src/x11_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#ifdef _WIN32
#include "pc/src/sdl/messages_win32.h"
#else
#include <dlfcn.h>
#include <poll.h>
#endif

namespace pc {
namespace {

bool haveVariable(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
}

// The video drivers of a window system the user sees: Windows' own there.
const char* visibleDrivers() {
#ifdef _WIN32
    return "windows";
#else
    return haveVariable("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
#endif
}

// A 640x480 picture needs no GPU: the window's own surface (shared memory
// with the X server) starts in a millisecond where loading a GL driver takes
// a fifth of a second and a hundred megabytes. SDL_FRAMEBUFFER_ACCELERATION
// in the environment still wins.
// Only a window system the user can see: where none answers, SDL would take
// its offscreen driver, and the program would run in a window nobody sees
// or can close. SDL_VIDEODRIVER in the environment still chooses.
// Signals are the machine's: SDL would turn SIGINT and SIGTERM into a close
// request, which a program may answer with a question.
// The class is read when the video starts, from the environment only; one
// the user set stays.
void setHints(const Settings& settings) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // (An empty SDL_VIDEODRIVER would have SDL try every driver.)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, visibleDrivers(),
                            haveVariable("SDL_VIDEODRIVER") ? SDL_HINT_DEFAULT : SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!settings.windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", settings.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.windowClass.c_str(), 0);
    }
}

// Why no window system answered, in the user's terms.
std::string whyNoDisplay() {
#ifdef _WIN32
    return SDL_GetError();
#endif
    if (haveVariable("SDL_VIDEODRIVER")) return SDL_GetError();
    std::string why;
    if (haveVariable("DISPLAY"))
        why = std::string("no X server answers at DISPLAY=") + SDL_getenv("DISPLAY");
    if (haveVariable("WAYLAND_DISPLAY"))
        why += std::string(why.empty() ? "" : ", and ") +
               "no Wayland compositor answers at WAYLAND_DISPLAY=" + SDL_getenv("WAYLAND_DISPLAY");
    return why.empty() ? SDL_GetError() : why;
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
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
#else
        return false;
#endif
    }

    // Sends what is buffered, then blocks until the server says something,
    // timeoutMs passes or a signal arrives.
    void wait(int timeoutMs, WakeHandle wake) const {
#if defined(SDL_VIDEO_DRIVER_X11)
        flush_(display_);
        if (queued_(display_, QueuedAlready) > 0) return;
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
        ::poll(p, wake >= 0 ? 2 : 1, timeoutMs);
#else
        (void)timeoutMs;
        (void)wake;
#endif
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

// On Windows the thread's message queue, which SDL's pump empties, is
// watched together with the wake-up.
#ifdef _WIN32
constexpr bool kWaitsOnMessages = true;
#else
constexpr bool kWaitsOnMessages = false;
void waitForMessages(int, WakeHandle) {}
#endif

// SDL's pump also runs its own timers (a new window's focus arrives 200 ms
// after the server's word): after the server said something, the pump runs
// once more this much later.
constexpr Uint64 kFollowUpPumpMs = 500;

class SdlBackend final : public Backend {
  public:
    explicit SdlBackend(const Settings& s) : settings_(s), audio_(s.title) {
        setHints(s);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = whyNoDisplay();
            return;
        }
        videoUp_ = true;
        SDL_StartTextInput();
    }

    ~SdlBackend() override {
        audio_.close();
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
        input.modifiers(SdlInput::shiftState());
        audio_.restWhenDrained();
    }

    void wait(int timeoutMs, WakeHandle wake) override {
        timeoutMs = ownLimit(timeoutMs);
        if (timeoutMs <= 0) return;
        if (kWaitsOnMessages) {
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) waitForMessages(timeoutMs, wake);
            return;
        }
        if (!x_.attached()) {
            // SDL's own wait cannot watch wake: a signal is seen this late.
            constexpr int kFallbackMs = 250;
            SDL_WaitEventTimeout(nullptr, std::min(timeoutMs, kFallbackMs));
            return;
        }
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        x_.wait(timeoutMs, wake);
    }

    void toneBegin(unsigned hz, std::uint64_t startUs) override { audio_.toneBegin(hz, startUs); }
    void prepareTone() override { audio_.prepare(); }
    void toneEnd(std::uint64_t lengthUs) override { audio_.toneEnd(lengthUs); }

    void warpMouse(int x, int y) override {
        if (!window_ || !laidOut_) return;
        // The centre of the pixel, back through the layout and the points
        // the window counts in.
        int px = 0, py = 0;
        scaler_.surfacePixelOf(x, y, px, py);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const int surfaceW = scaler_.surfaceWidth(), surfaceH = scaler_.surfaceHeight();
        const int wx = surfaceW > 0 ? px * ww / surfaceW : px;
        const int wy = surfaceH > 0 ? py * wh / surfaceH : py;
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

    // The picture's layout in the window's pixels (see Scaler).
    bool layOut() {
        int surfaceW = 0, surfaceH = 0;
        if (fitPicture()) {
            surfaceW = picture_->width();
            surfaceH = picture_->height();
        } else {
            surface_ = SDL_GetWindowSurface(window_);
            if (!surface_) return false;
            surfaceW = surface_->w;
            surfaceH = surface_->h;
        }
        scaler_.layOut(width_, height_, surfaceW, surfaceH);
        direct_ = picture_ || surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
                  surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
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
        const int w = scaler_.surfaceWidth(), h = scaler_.surfaceHeight();
        const int originX = scaler_.originX(), originY = scaler_.originY();
        const int outW = scaler_.outWidth(), outH = scaler_.outHeight();
        auto row = [&](int y) {
            return picture_->pixels() + static_cast<std::ptrdiff_t>(y) * picture_->pitch();
        };
        for (int y = 0; y < h; ++y) {
            if (y < originY || y >= originY + outH) {
                std::memset(row(y), 0, static_cast<std::size_t>(w) * 4);
            } else {
                std::memset(row(y), 0, static_cast<std::size_t>(originX) * 4);
                std::memset(row(y) + static_cast<std::ptrdiff_t>(originX + outW) * 4, 0,
                            static_cast<std::size_t>(w - originX - outW) * 4);
            }
        }
        picture_->put(0, 0, w, originY);
        picture_->put(0, originY + outH, w, h - originY - outH);
        picture_->put(0, originY, originX, outH);
        picture_->put(originX + outW, originY, w - originX - outW, outH);
    }

    // Converts mode rows [firstRow, firstRow + rowCount) into the surface;
    // the window rectangle they cover goes to changed.
    bool paint(int firstRow, int rowCount, SDL_Rect* changed = nullptr) {
        int y0 = 0, y1 = 0;
        scaler_.rowsShowing(firstRow, rowCount, y0, y1);
        if (y0 >= y1) return false;
        Scaler::Target target;
        if (picture_) {
            target.pixels = picture_->pixels();
            target.pitch = picture_->pitch();
            target.band = [this](int x, int y, int w, int h) { picture_->put(x, y, w, h); };
        } else {
            if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
            target.pixels = static_cast<std::uint8_t*>(surface_->pixels);
            target.pitch = surface_->pitch;
            target.bytesPerPixel = surface_->format->BytesPerPixel;
        }
        if (!direct_) {
            target.convert = [this](const std::uint32_t* row, std::uint8_t* dst) {
                const int w = scaler_.outWidth();
                SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, row, w * 4,
                                  surface_->format->format, dst, surface_->pitch);
            };
        }
        scaler_.paint(shown_, y0, y1, target);
        if (!picture_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (changed)
            *changed =
                SDL_Rect{scaler_.originX(), scaler_.originY() + y0, scaler_.outWidth(), y1 - y0};
        return true;
    }

    void handle(const SDL_Event& e, HostInput& input) {
        if (input_.handle(e, input, window_, scaler_, laidOut_)) return;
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
                    picture_->put(0, 0, scaler_.surfaceWidth(), scaler_.surfaceHeight());
                    finishPicture();
                } else {
                    SDL_UpdateWindowSurface(window_);
                }
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowShown_) redrawAll();
            break;
        default:
            break;
        }
    }

    // How long a wait may last for the backend's own timers: the pump that
    // follows the server's word, and the sound device's rest and closing.
    int ownLimit(int timeoutMs) const {
        const Uint64 now = SDL_GetTicks64();
        Uint64 limit = timeoutMs > 0 ? static_cast<Uint64>(timeoutMs) : 0;
        auto by = [&](Uint64 due) { limit = std::min(limit, due > now ? due - now : 0); };
        if (followUp_ && x_.attached()) by(lastPumpMs_ + kFollowUpPumpMs);
        if (Uint64 due = 0; audio_.nextCheck(now, due)) by(due);
        return static_cast<int>(limit);
    }

    const Settings settings_;
    std::string error_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;      // the window's; SDL replaces it after a resize
    std::unique_ptr<X11Picture> picture_; // in place of surface_ where it can be had
    bool x11Wanted_ = false;              // the picture works: remade at a new size
    bool windowShown_ = false;
    bool laidOut_ = false; // scaler_ fits surface_ or picture_
    int width_ = 0, height_ = 0;
    const std::uint32_t* shown_ = nullptr; // the last frame presented (see present)
    Scaler scaler_;
    bool direct_ = false; // the surface takes 0xRRGGBB words as they are
    XConnection x_;
    Uint64 lastPumpMs_ = 0;
    SDL_Cursor* blankCursor_ = nullptr;
    bool settledIn_ = false; // the window has its icon and pointer
    bool followUp_ = false;  // a pump is due kFollowUpPumpMs after the last
    SdlInput input_;
    SdlAudio audio_;
};

} // namespace

} // namespace pc

// The module's entry points, found by backend_sdl_loader.cpp.
extern "C" {

pc::Backend* pcSdlMakeBackend(const pc::Settings* settings) {
    return new pc::SdlBackend(*settings);
}

bool pcSdlDisplayAvailable(const pc::Settings* settings, std::string* why) {
    // Stays initialised: the backend that follows reuses the connection.
    pc::setHints(*settings);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (why) *why = pc::whyNoDisplay();
    return false;
}
}
