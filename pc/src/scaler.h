// The picture of a video mode in a window's pixels: always a 4:3 screen of
// 640x480 logical pixels, at the largest integer scale that fits, centred,
// or shrunk in a window smaller than that; each window pixel shows the mode
// pixel under its centre (a mode of fewer rows is stretched over the 480).
// Plain arithmetic and copying, apart from any window system.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

class Scaler {
  public:
    // Lays out a mode of modeWidth x modeHeight on a surface of
    // surfaceWidth x surfaceHeight pixels.
    void layOut(int modeWidth, int modeHeight, int surfaceWidth, int surfaceHeight);

    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }
    // Where the picture lies in the surface; the rest are black bars.
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int outWidth() const { return outW_; }
    int outHeight() const { return outH_; }

    // The mode pixel under a surface pixel (clamped to the picture), and the
    // surface pixel at the centre of a mode pixel: a position the driver
    // sets reads back unchanged.
    void modePixelOf(long long px, long long py, int& x, int& y) const;
    void surfacePixelOf(int x, int y, int& px, int& py) const;

    // The picture's rows [y0, y1) that show mode rows [firstRow, firstRow +
    // rowCount); empty when none does.
    void rowsShowing(int firstRow, int rowCount, int& y0, int& y1) const;

    // Where paint writes.
    struct Target {
        std::uint8_t* pixels = nullptr; // the surface's first row
        int pitch = 0;                  // bytes from one row to the next
        int bytesPerPixel = 4;
        // For a surface that does not take 0xRRGGBB words: converts one row
        // of outWidth() of them into its format at dst. Null: it takes them.
        std::function<void(const std::uint32_t* row, std::uint8_t* dst)> convert;
        // Called with each band of about half a megabyte written, as a
        // surface rectangle (x, y, w, h), so that it can go on its way while
        // the next is converted. Null: no bands.
        std::function<void(int x, int y, int w, int h)> band;
    };
    // Writes the picture's rows [y0, y1) (see rowsShowing) from frame, the
    // mode's 0xRRGGBB pixels.
    void paint(const std::uint32_t* frame, int y0, int y1, const Target& target);

  private:
    void expandRow(const std::uint32_t* src, std::uint32_t* dst) const;
    void doubleRow(const std::uint32_t* src, std::uint32_t* const* rows, int n) const;
    template <bool kStream>
    int doubleVectors(const std::uint32_t* src, std::uint32_t* const* rows, int n) const;

    int width_ = 0, height_ = 0; // the mode's
    int surfaceW_ = 0, surfaceH_ = 0;
    int originX_ = 0, originY_ = 0, outW_ = 0, outH_ = 0;
    int scaleX_ = 0; // surface pixels per mode column, 0 when not whole
    std::vector<int> columnOf_, rowOf_;
    std::vector<std::uint32_t> rowBuffer_;
};

} // namespace pc
