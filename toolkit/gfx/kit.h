// Inside the graphics kit: its state, the page surfaces and the pixel
// operations shared by the drawing files. Not for callers of the kit.
#pragma once

#include "toolkit/gfx/gfx.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvl::gfx::kit {

struct State {
    int color = 15;
    int function = 0;
    int x = 0, y = 0;
    GfxRect clip; // already limited to the screen; may be empty
    int page = 0;
    int hidden = 1;
    int justX = -1, justY = -1;
    int fontHeight = 16;
    int boxH = 1, boxV = 1;
};

State& state();

// A video page as rows of one byte per pixel; pixels is null when the page
// does not exist (text mode).
struct Surface {
    std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    std::uint8_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * width; }
};

Surface surface(int page);
inline Surface activeSurface() {
    return surface(state().page);
}
GfxRect screenRect(); // the whole screen; empty in text mode

inline bool empty(const GfxRect& r) {
    return r.minx > r.maxx || r.miny > r.maxy;
}
inline GfxRect intersect(const GfxRect& a, const GfxRect& b) {
    return {a.minx > b.minx ? a.minx : b.minx, a.maxx < b.maxx ? a.maxx : b.maxx,
            a.miny > b.miny ? a.miny : b.miny, a.maxy < b.maxy ? a.maxy : b.maxy};
}

// The write functions of gfxSetFunction, one type each, so that the loops
// over pixels are compiled once per function without a call per pixel.
struct Replace {
    std::uint8_t c;
    void operator()(std::uint8_t& p) const { p = c; }
    void span(std::uint8_t* p, int n) const { std::memset(p, c, static_cast<std::size_t>(n)); }
    std::uint8_t result(std::uint8_t) const { return c; }
};
struct And {
    std::uint8_t c;
    void operator()(std::uint8_t& p) const { p &= c; }
    void span(std::uint8_t* p, int n) const {
        for (int i = 0; i < n; ++i)
            p[i] &= c;
    }
    std::uint8_t result(std::uint8_t old) const { return old & c; }
};
struct Or {
    std::uint8_t c;
    void operator()(std::uint8_t& p) const { p |= c; }
    void span(std::uint8_t* p, int n) const {
        for (int i = 0; i < n; ++i)
            p[i] |= c;
    }
    std::uint8_t result(std::uint8_t old) const { return old | c; }
};
struct Xor {
    std::uint8_t c;
    void operator()(std::uint8_t& p) const { p ^= c; }
    void span(std::uint8_t* p, int n) const {
        for (int i = 0; i < n; ++i)
            p[i] ^= c;
    }
    std::uint8_t result(std::uint8_t old) const { return old ^ c; }
};

// Calls f with the write operation of the current function and colour.
template <class F> void withWrite(F&& f) {
    const State& s = state();
    const auto c = static_cast<std::uint8_t>(s.color & 15);
    switch (s.function) {
    case 1:
        f(And{c});
        break;
    case 2:
        f(Or{c});
        break;
    case 3:
        f(Xor{c});
        break;
    default:
        f(Replace{c});
        break;
    }
}

// Fills the rows and columns of r (already inside the surface) with the
// current function and colour.
void fillArea(const Surface& s, const GfxRect& r);

// The kit's straight lines: Bresenham from (x0, y0) to (x1, y1), both ends
// included. Along the major axis step i (0..length) the minor coordinate is
// the start's plus floor((2 i minor + major) / (2 major)), so a tie steps
// early. Coordinates are widened to 64 bits so no input overflows.
struct LineRaster {
    std::int64_t x0, y0;
    int sx, sy;
    std::int64_t adx, ady;
    bool xMajor;
    LineRaster(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by);
    std::int64_t length() const { return xMajor ? adx : ady; }
    std::int64_t major() const { return xMajor ? adx : ady; }
    std::int64_t minor() const { return xMajor ? ady : adx; }
    // The first step whose minor offset is at least k (k >= 0), and the last
    // step whose offset is at most k; clamped to 0..length.
    std::int64_t firstStepAt(std::int64_t k) const;
    std::int64_t lastStepAt(std::int64_t k) const;
    // The steps whose pixel lies in r, as [lo, hi]; lo > hi when none.
    void stepsInside(const GfxRect& r, std::int64_t& lo, std::int64_t& hi) const;

    // Calls plot(offset, i) for the pixels inside r in order of i, offset
    // being y * rowBytes + x.
    template <class Plot> void forEach(const GfxRect& r, int rowBytes, Plot&& plot) const {
        std::int64_t lo, hi;
        stepsInside(r, lo, hi);
        if (lo > hi) return;
        const std::int64_t big = major(), small = minor();
        if (big == 0) {
            plot(static_cast<std::ptrdiff_t>(y0 * rowBytes + x0), std::int64_t{0});
            return;
        }
        const std::int64_t num = 2 * lo * small + big;
        const std::int64_t k = num / (2 * big);
        std::int64_t rem = num % (2 * big);
        const std::int64_t x = x0 + sx * (xMajor ? lo : k), y = y0 + sy * (xMajor ? k : lo);
        auto at = static_cast<std::ptrdiff_t>(y * rowBytes + x);
        const std::ptrdiff_t along = xMajor ? sx : std::ptrdiff_t{sy} * rowBytes;
        const std::ptrdiff_t across = xMajor ? std::ptrdiff_t{sy} * rowBytes : sx;
        for (std::int64_t i = lo; i <= hi; ++i) {
            plot(at, i);
            at += along;
            rem += 2 * small;
            if (rem >= 2 * big) {
                rem -= 2 * big;
                at += across;
            }
        }
    }
};

} // namespace kvl::gfx::kit
