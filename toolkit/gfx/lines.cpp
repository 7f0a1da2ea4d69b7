// Points, lines, dashed lines, rectangles and boxes.
#include "toolkit/gfx/gfx.h"
#include "toolkit/gfx/kit.h"

#include <algorithm>

namespace kvl::gfx {

namespace kit {

namespace {
// Clamping each coordinate to 2^24 either way keeps differences within 2^25, so products such as 2
// * lo * small stay near 2^51 and fit 64 bits.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 24;
std::int64_t limited(std::int64_t v) {
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}
std::int64_t abs64(std::int64_t v) {
    return v < 0 ? -v : v;
}
} // namespace

LineRaster::LineRaster(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    ax = limited(ax);
    ay = limited(ay);
    bx = limited(bx);
    by = limited(by);
    x0 = ax;
    y0 = ay;
    sx = bx >= ax ? 1 : -1;
    sy = by >= ay ? 1 : -1;
    adx = abs64(bx - ax);
    ady = abs64(by - ay);
    // Equal distances count as x-major. A single point has length 0, which forEach handles before
    // it would divide by 2 * big.
    xMajor = adx >= ady;
}

std::int64_t LineRaster::firstStepAt(std::int64_t k) const {
    if (k <= 0) return 0;
    const std::int64_t big = major(), small = minor();
    // Also catches small == 0, which would make the divisor below zero. length() + 1 means that
    // the offset is not reached.
    if (k > small) return length() + 1;
    // minor(i) >= k  <=>  2 i small + big >= 2 k big
    const std::int64_t num = (2 * k - 1) * big, den = 2 * small;
    // Division rounded up. From (1,1) to (5,3), big is 4 and small 2: k = 1 gives (4 + 3) / 4,
    // step 1, and k = 2 gives (12 + 3) / 4, step 3.
    return (num + den - 1) / den;
}

std::int64_t LineRaster::lastStepAt(std::int64_t k) const {
    if (k < 0) return -1;
    return firstStepAt(k + 1) - 1;
}

void LineRaster::stepsInside(const GfxRect& r, std::int64_t& lo, std::int64_t& hi) const {
    // Offsets along an axis from the start, in the direction of travel.
    auto offsets = [](std::int64_t start, int dir, int a, int b, std::int64_t& from,
                      std::int64_t& to) {
        if (dir > 0) {
            from = a - start;
            to = b - start;
        } else {
            // Going backwards, the far edge is met first: start 9 with edges 0 and 5 gives offsets
            // 4 to 9.
            from = start - b;
            to = start - a;
        }
    };
    std::int64_t majorLo, majorHi, minorLo, minorHi;
    if (xMajor) {
        offsets(x0, sx, r.minx, r.maxx, majorLo, majorHi);
        offsets(y0, sy, r.miny, r.maxy, minorLo, minorHi);
    } else {
        offsets(y0, sy, r.miny, r.maxy, majorLo, majorHi);
        offsets(x0, sx, r.minx, r.maxx, minorLo, minorHi);
    }
    lo = std::max({std::int64_t{0}, majorLo, firstStepAt(minorLo)});
    hi = std::min({length(), majorHi, lastStepAt(minorHi)});
    if (empty(r)) hi = lo - 1;
}

} // namespace kit

using namespace kit;

namespace {

void drawLine(int x0, int y0, int x1, int y1, std::uint16_t pattern) {
    const Surface s = activeSurface();
    if (!s.pixels) return;
    const LineRaster line(x0, y0, x1, y1);
    withWrite([&](auto write) {
        if (pattern == 0xFFFF) {
            line.forEach(state().clip, s.width,
                         [&](std::ptrdiff_t at, std::int64_t) { write(s.pixels[at]); });
        } else {
            line.forEach(state().clip, s.width, [&](std::ptrdiff_t at, std::int64_t i) {
                // The top bit belongs to step 0 and the pattern repeats every 16 steps. i counts
                // from the line's start, not from the clip edge, so clipping does not shift the
                // dashes.
                if (pattern & (0x8000u >> (i & 15))) write(s.pixels[at]);
            });
        }
    });
}

void lineFromCursor(int x, int y, std::uint16_t pattern) {
    State& st = state();
    drawLine(st.x, st.y, x, y, pattern);
    // The cursor moves even when nothing was drawn. Both ends of a line are plotted, so the joint
    // of two lines is written twice, which exclusive-or cancels.
    st.x = x;
    st.y = y;
}

} // namespace

void gfxLineTo(int x, int y) {
    lineFromCursor(x, y, 0xFFFF);
}
void gfxLineRel(int dx, int dy) {
    lineFromCursor(state().x + dx, state().y + dy, 0xFFFF);
}
void gfxDashRel(int dx, int dy, std::uint16_t pattern) {
    lineFromCursor(state().x + dx, state().y + dy, pattern);
}

void gfxPoint(int x, int y) {
    const GfxRect& c = state().clip;
    if (x < c.minx || x > c.maxx || y < c.miny || y > c.maxy) return;
    const Surface s = activeSurface();
    if (!s.pixels) return;
    withWrite([&](auto write) { write(s.row(y)[x]); });
}

// Limited to the screen alone; gfxFillRectClipped is the one that obeys the clip region.
void gfxFillRect(const GfxRect& r) {
    const Surface s = activeSurface();
    if (s.pixels) fillArea(s, intersect(r, screenRect()));
}

void gfxFillRectClipped(const GfxRect& r) {
    const Surface s = activeSurface();
    if (s.pixels) fillArea(s, intersect(r, state().clip));
}

void gfxBox(const GfxRect& r) {
    const Surface s = activeSurface();
    if (!s.pixels || empty(r)) return;
    const State& st = state();
    // Four bands that never overlap, so exclusive-or draws each pixel once;
    // sides thicker than half the box make it solid.
    const int topEnd = std::min(r.maxy, r.miny + st.boxH - 1);
    // With depth 1, a box from 10 to 20 gets rows 10 and 20 and side rows 11 to 19. With rows 0 to
    // 4 and depth 4, the bottom starts at 4 instead of 1, leaving no side rows.
    const int bottomStart = std::max(topEnd + 1, r.maxy - st.boxH + 1);
    const int leftEnd = std::min(r.maxx, r.minx + st.boxV - 1);
    const int rightStart = std::max(leftEnd + 1, r.maxx - st.boxV + 1);
    const GfxRect bands[4] = {{r.minx, r.maxx, r.miny, topEnd},
                              {r.minx, r.maxx, bottomStart, r.maxy},
                              {r.minx, leftEnd, topEnd + 1, bottomStart - 1},
                              {rightStart, r.maxx, topEnd + 1, bottomStart - 1}};
    for (const GfxRect& b : bands)
        fillArea(s, intersect(b, st.clip));
}

} // namespace kvl::gfx
