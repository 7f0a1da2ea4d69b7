/*
 * Maps a video mode's pixels onto a larger or smaller surface and paints them there, nearest pixel
 * without blending. layOut must run first: it fixes the picture's size and origin and fills the
 * column and row tables that the other methods read, so a change of mode or surface needs it
 * again. rowsShowing turns changed mode rows into the range of picture rows that paint takes.
 * paint expands each mode row once and reuses the result for the rows that repeat it.
 */
#include "pc/src/scaler.h"

#include "pc/src/backend.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

void Scaler::layOut(int modeWidth, int modeHeight, int surfaceWidth, int surfaceHeight) {
    width_ = modeWidth;
    height_ = modeHeight;
    surfaceW_ = surfaceWidth;
    surfaceH_ = surfaceHeight;
    // The largest whole multiple of 640x480 that fits: 1920x1080 gives min(3, 2) = 2, a 1280x960
    // picture at origin 320,60. A smaller surface gets the largest 4:3 picture instead, at least
    // one pixel each way.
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
    // Zero means no whole multiple, and expandRow then goes by columnOf_: 1280 across is 4 for a
    // 320-pixel mode, 0 for 720. The mode width must not be zero.
    scaleX_ = outW_ % width_ == 0 ? outW_ / width_ : 0;
    columnOf_.resize(static_cast<std::size_t>(outW_));
    // Samples at pixel centres, hence 2x+1 over twice the width. From 720 to 1280, columns 0, 1
    // and 2 take source pixels 0, 0 and 1, and the last takes 719, so the index stays in range.
    for (int x = 0; x < outW_; ++x)
        columnOf_[x] = static_cast<int>((2LL * x + 1) * width_ / (2LL * outW_));
    rowOf_.resize(static_cast<std::size_t>(outH_));
    for (int y = 0; y < outH_; ++y)
        rowOf_[y] =
            modeRowOfLogical(static_cast<int>((2LL * y + 1) * 480 / (2LL * outH_)), height_);
}

// x comes back in 0 to 639 whatever the mode's width, while y is a row of the mode. Points in the
// border clamp to the nearest edge.
void Scaler::modePixelOf(long long px, long long py, int& x, int& y) const {
    x = static_cast<int>(std::clamp((px - originX_) * 640 / std::max(1, outW_), 0LL, 639LL));
    const int ly =
        static_cast<int>(std::clamp((py - originY_) * 480 / std::max(1, outH_), 0LL, 479LL));
    y = modeRowOfLogical(ly, height_);
}

// Takes x in the same 640 units and aims at the pixel's centre, so that modePixelOf leads back to
// the same x when the picture is at least 640 wide.
void Scaler::surfacePixelOf(int x, int y, int& px, int& py) const {
    const int ly = logicalRowOfMode(y, height_);
    px = originX_ + (2 * x + 1) * outW_ / 1280;
    py = originY_ + (2 * ly + 1) * outH_ / 960;
}

// The range is half open and counts from the picture's top, not the surface's. The binary search
// relies on rowOf_ never decreasing; y0 equals y1 when no picture row shows these mode rows.
void Scaler::rowsShowing(int firstRow, int rowCount, int& y0, int& y1) const {
    y0 =
        static_cast<int>(std::lower_bound(rowOf_.begin(), rowOf_.end(), firstRow) - rowOf_.begin());
    y1 = static_cast<int>(std::lower_bound(rowOf_.begin(), rowOf_.end(), firstRow + rowCount) -
                          rowOf_.begin());
}

void Scaler::paint(const std::uint32_t* frame, int y0, int y1, const Target& target) {
    const int bpp = target.bytesPerPixel;
    const int pitch = target.pitch;
    const bool direct = !target.convert;
    if (!direct) rowBuffer_.resize(static_cast<std::size_t>(outW_));
    const auto rowBytes = static_cast<std::size_t>(outW_) * bpp;
    auto rowAt = [&](int y) {
        return target.pixels + static_cast<std::ptrdiff_t>(originY_ + y) * pitch +
               static_cast<std::ptrdiff_t>(originX_) * bpp;
    };
    // Half a megabyte a band: enough to be worth a request, few enough
    // rows that the last band's copy is short.
    const int bandRows = std::max(16, (1 << 19) / std::max(1, static_cast<int>(rowBytes)));
    int bandStart = y0;
    const std::uint8_t* previous = nullptr;
    int previousRow = -1;
    for (int y = y0; y < y1;) {
        std::uint8_t* dst = rowAt(y);
        const int row = rowOf_[y];
        int n = 1; // surface rows written by this step
        // Copies from the target itself, perhaps from a band already handed over, so target.band
        // must leave the pixels in place.
        if (row == previousRow) {
            std::memcpy(dst, previous, rowBytes);
        } else if (direct && scaleX_ == 2) {
            // The rows that repeat this one are written with it, from
            // the same registers, instead of copied back out of memory.
            std::uint32_t* rows[4];
            n = 0;
            do {
                rows[n] = reinterpret_cast<std::uint32_t*>(rowAt(y + n));
                // The bounds are tested before rowOf_ is read. A fifth repeat falls to the copy
                // above in the next step.
                ++n;
            } while (n < 4 && y + n < y1 && rowOf_[y + n] == row);
            doubleRow(frame + static_cast<std::size_t>(row) * width_, rows, n);
            previous = reinterpret_cast<std::uint8_t*>(rows[n - 1]);
        } else {
            const std::uint32_t* src = frame + static_cast<std::size_t>(row) * width_;
            if (direct) {
                expandRow(src, reinterpret_cast<std::uint32_t*>(dst));
            } else {
                expandRow(src, rowBuffer_.data());
                target.convert(rowBuffer_.data(), dst);
            }
            previous = dst;
        }
        previousRow = row;
        y += n;
        // At 1280 pixels of 4 bytes a band is 102 rows, or up to three more, as a step can write
        // four. The last band may be shorter.
        if (target.band && (y - bandStart >= bandRows || y == y1)) {
            target.band(originX_, originY_ + bandStart, outW_, y - bandStart);
            bandStart = y;
        }
    }
}

// Each pixel twice across, into n rows at once. Where the rows are aligned
// the stores bypass the cache: the X server reads them next, from another
// core.
void Scaler::doubleRow(const std::uint32_t* src, std::uint32_t* const* rows, int n) const {
    int x = 0;
#if defined(__SSE2__)
    // One unaligned row sends all of them down the unaligned path, since a streaming store faults
    // on an address that is not a multiple of 16.
    bool aligned = true;
    for (int r = 0; r < n; ++r)
        aligned = aligned && reinterpret_cast<std::uintptr_t>(rows[r]) % 16 == 0;
    if (aligned) {
        x = doubleVectors<true>(src, rows, n);
        // Streaming stores are weakly ordered; the fence makes them visible before any later
        // store, such as one that announces the band.
        _mm_sfence();
    } else {
        x = doubleVectors<false>(src, rows, n);
    }
#endif
    for (; x < width_; ++x)
        for (int r = 0; r < n; ++r)
            rows[r][2 * x] = rows[r][2 * x + 1] = src[x];
}

// Four pixels at a time; returns how many columns were done.
template <bool kStream>
int Scaler::doubleVectors(const std::uint32_t* src, std::uint32_t* const* rows, int n) const {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width_; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Pixels a b c d become a a b b and c c d d.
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
#else
    (void)src;
    (void)rows;
    (void)n;
#endif
    return x;
}

void Scaler::expandRow(const std::uint32_t* src, std::uint32_t* dst) const {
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
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x + 4), _mm_unpackhi_epi32(v, v));
        }
#endif
        for (; x < width_; ++x)
            dst[2 * x] = dst[2 * x + 1] = src[x];
        return;
    }
    // No whole multiple: each output pixel looks up its source column.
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

} // namespace pc
