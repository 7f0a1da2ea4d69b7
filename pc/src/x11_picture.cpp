#include "pc/src/x11_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <bit>
#include <cstring>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace pc {
namespace {

// The libraries are SDL's, loaded by it; they are looked up, not linked, so
// that the module loads where SDL runs without X11.
struct XCalls {
    decltype(&XSync) sync = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XGetWindowAttributes) windowAttributes = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XDisplayString) displayString = nullptr;
    decltype(&XShmQueryExtension) shmQuery = nullptr;
    decltype(&XShmCreateImage) shmCreateImage = nullptr;
    decltype(&XShmAttach) shmAttach = nullptr;
    decltype(&XShmDetach) shmDetach = nullptr;
    decltype(&XShmPutImage) shmPutImage = nullptr;

    bool load() {
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        void* xext = dlopen("libXext.so.6", RTLD_LAZY);
        if (!x11 || !xext) return false;
        find(x11, sync, "XSync");
        find(x11, flush, "XFlush");
        find(x11, createGC, "XCreateGC");
        find(x11, freeGC, "XFreeGC");
        find(x11, windowAttributes, "XGetWindowAttributes");
        find(x11, setErrorHandler, "XSetErrorHandler");
        find(x11, displayString, "XDisplayString");
        find(xext, shmQuery, "XShmQueryExtension");
        find(xext, shmCreateImage, "XShmCreateImage");
        find(xext, shmAttach, "XShmAttach");
        find(xext, shmDetach, "XShmDetach");
        find(xext, shmPutImage, "XShmPutImage");
        // Both stay loaded for the process, as SDL keeps them.
        return sync && flush && createGC && freeGC && windowAttributes && setErrorHandler &&
               displayString && shmQuery && shmCreateImage && shmAttach && shmDetach && shmPutImage;
    }

    template <class F> static void find(void* lib, F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib, name));
    }
};

const XCalls* calls() {
    static const XCalls c = [] {
        XCalls loaded;
        if (!loaded.load()) loaded.sync = nullptr;
        return loaded;
    }();
    return c.sync ? &c : nullptr;
}

// Errors come back later than the request that caused them; while a check
// is made, this handler notes them instead of ending the program.
bool gRefused = false;
int noteError(Display*, XErrorEvent*) {
    gRefused = true;
    return 0;
}

// Waits for the server; whether it refused anything meanwhile.
bool syncRefused(const XCalls& x, Display* d) {
    gRefused = false;
    auto* before = x.setErrorHandler(&noteError);
    x.sync(d, False);
    x.setErrorHandler(before);
    return gRefused;
}

} // namespace

struct X11Picture::Impl {
    const XCalls& x;
    Display* display;
    Window window;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    bool removed = false; // the segment is marked to go when let go of

    Impl(const XCalls& calls, Display* d, Window w) : x(calls), display(d), window(w) {
        segment.shmid = -1;
        segment.shmaddr = reinterpret_cast<char*>(-1);
    }

    ~Impl() {
        if (attached) {
            x.shmDetach(display, &segment);
            x.sync(display, False);
        }
        if (image) {
            image->data = nullptr; // the segment's, not the image's
            XDestroyImage(image);
        }
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        if (segment.shmid >= 0 && !removed) shmctl(segment.shmid, IPC_RMID, nullptr);
        if (gc) x.freeGC(display, gc);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

std::unique_ptr<X11Picture> X11Picture::open(void* display, unsigned long window, int width,
                                             int height) {
    const XCalls* x = calls();
    auto* d = static_cast<Display*>(display);
    if (!x || !d || width <= 0 || height <= 0) return nullptr;
    // Shared memory needs the server on this machine.
    const char* name = x->displayString(d);
    if (!name || !(name[0] == ':' || std::strncmp(name, "unix:", 5) == 0)) return nullptr;
    if (!x->shmQuery(d)) return nullptr;
    XWindowAttributes a{};
    if (!x->windowAttributes(d, window, &a) || !a.visual) return nullptr;
    // 0x00RRGGBB words as they are: a depth-32 visual would take the zero
    // byte for transparency. Some servers (Xvfb) give windows a direct-colour
    // visual, whose default colour map passes the words through as SDL's
    // own surface relies on.
    const int kind = a.visual->c_class;
    if (a.depth != 24 || (kind != TrueColor && kind != DirectColor) ||
        a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
        a.visual->blue_mask != 0xFF)
        return nullptr;
    auto impl = std::make_unique<Impl>(*x, d, static_cast<Window>(window));
    impl->image = x->shmCreateImage(d, a.visual, 24, ZPixmap, nullptr, &impl->segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!impl->image) return nullptr;
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (impl->image->bits_per_pixel != 32 || impl->image->byte_order != hostOrder ||
        impl->image->bytes_per_line < width * 4)
        return nullptr;
    const auto bytes = static_cast<std::size_t>(impl->image->bytes_per_line) * height;
    impl->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (impl->segment.shmid < 0) return nullptr;
    impl->segment.shmaddr = static_cast<char*>(shmat(impl->segment.shmid, nullptr, 0));
    if (impl->segment.shmaddr == reinterpret_cast<char*>(-1)) return nullptr;
    impl->segment.readOnly = False;
    impl->image->data = impl->segment.shmaddr;
    x->shmAttach(d, &impl->segment);
    impl->attached = !syncRefused(*x, d);
    // Gone once both sides let go of it, however this process ends.
    shmctl(impl->segment.shmid, IPC_RMID, nullptr);
    impl->removed = true;
    if (!impl->attached) return nullptr;
    impl->gc = x->createGC(d, impl->window, 0, nullptr);
    if (!impl->gc) return nullptr;
    std::unique_ptr<X11Picture> p(new X11Picture(std::move(impl)));
    p->width_ = width;
    p->height_ = height;
    p->pitch_ = p->impl_->image->bytes_per_line;
    p->pixels_ = reinterpret_cast<std::uint8_t*>(p->impl_->segment.shmaddr);
    return p;
}

X11Picture::X11Picture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Picture::~X11Picture() = default;

void X11Picture::put(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return;
    Impl& i = *impl_;
    i.x.shmPutImage(i.display, i.window, i.gc, i.image, x, y, x, y, static_cast<unsigned>(w),
                    static_cast<unsigned>(h), False);
    i.x.flush(i.display);
}

bool X11Picture::finish() {
    return !syncRefused(impl_->x, impl_->display);
}

} // namespace pc
