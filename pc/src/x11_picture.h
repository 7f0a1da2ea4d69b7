// A window's picture in memory the X server shares, put in bands without
// waiting for each: the server copies one band while the next is converted,
// and finish() waits once for all of them. The SDL window backend uses it in
// place of SDL's window surface, whose every update waits for the server.
#pragma once

#include <cstdint>
#include <memory>

namespace pc {

class X11Picture {
  public:
    // A picture of width x height for the window, or nullptr where one
    // cannot be had (no shared memory with the server: a remote display, a
    // visual other than 24-bit colour); the caller falls back then.
    // display is the window's Display*.
    static std::unique_ptr<X11Picture> open(void* display, unsigned long window, int width,
                                            int height);
    ~X11Picture();
    X11Picture(const X11Picture&) = delete;
    X11Picture& operator=(const X11Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of 0x00RRGGBB words, pitch() bytes apart.
    std::uint8_t* pixels() const { return pixels_; }
    int pitch() const { return pitch_; }

    // Sends the rectangle to the window; returns at once.
    void put(int x, int y, int w, int h);
    // Waits until the server has copied all that was put; false when the
    // server refused a put (the caller falls back).
    bool finish();

  private:
    struct Impl;
    explicit X11Picture(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0, pitch_ = 0;
    std::uint8_t* pixels_ = nullptr;
};

} // namespace pc
