// Where the window system is not X11 (Windows): the SDL window never has a
// shared picture and keeps SDL's own surface.
#include "pc/src/x11_picture.h"

namespace pc {

struct X11Picture::Impl {};

X11Picture::X11Picture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Picture::~X11Picture() = default;

std::unique_ptr<X11Picture> X11Picture::open(void*, unsigned long, int, int) {
    return nullptr;
}

void X11Picture::put(int, int, int, int) {}

bool X11Picture::finish() {
    return false;
}

} // namespace pc
