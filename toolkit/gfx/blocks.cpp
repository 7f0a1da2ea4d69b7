// Page-to-page copies and image blocks. None of them uses the clip region or
// the drawing function: they copy pixels as they are.
#include "toolkit/gfx/gfx.h"
#include "toolkit/gfx/kit.h"

#include <algorithm>
#include <cstring>

namespace kvl::gfx {

using namespace kit;

namespace {

int floorTo8(int v) {
    return v >= 0 ? v & ~7 : -((-v + 7) & ~7);
}

// Copies the w x h block whose top-left is (sx, sy) on page `from` to the
// block whose top-left is (tx, ty) on page `to`, keeping only what lies on
// the screen at both ends. Overlapping blocks on one page copy correctly.
void copyBlock(int from, int sx, int sy, int w, int h, int to, int tx, int ty) {
    const Surface a = surface(from), b = surface(to);
    if (!a.pixels || !b.pixels || w <= 0 || h <= 0) return;
    // Cut what lies off the screen at either end, moving the other end alike.
    auto cut = [](int& s, int& t, int& len, int limit) {
        const int lead = std::max({0, -s, -t});
        s += lead;
        t += lead;
        len -= lead;
        len = std::min({len, limit - s, limit - t});
    };
    cut(sx, tx, w, a.width);
    cut(sy, ty, h, a.height);
    if (w <= 0 || h <= 0) return;
    const bool upward = a.pixels == b.pixels && ty > sy;
    for (int i = 0; i < h; ++i) {
        const int row = upward ? h - 1 - i : i;
        std::memmove(b.row(ty + row) + tx, a.row(sy + row) + sx, static_cast<std::size_t>(w));
    }
}

void copyRect(const GfxRect& r, int from, int to) {
    copyBlock(from, r.minx, r.miny, r.maxx - r.minx + 1, r.maxy - r.miny + 1, to, r.minx, r.miny);
}

} // namespace

void gfxSaveRect(const GfxRect& r) {
    copyRect(r, state().page, state().hidden);
}
void gfxRestoreRect(const GfxRect& r) {
    copyRect(r, state().hidden, state().page);
}

void gfxTransfer(const GfxRect& r, int x, int y, int from, int to) {
    if (empty(r)) return;
    const int minx = floorTo8(r.minx), maxx = floorTo8(r.maxx) + 7;
    const int h = r.maxy - r.miny + 1;
    copyBlock(from, minx, r.miny, maxx - minx + 1, h, to, floorTo8(x), y - h + 1);
}

int gfxImageSize(int width, int height) {
    return width > 0 && height > 0 ? width * height : 0;
}

namespace {

// Visits the rows of a width x height block whose lower-left corner is the
// cursor, bottom row first, as (buffer row, screen row, first column, last
// column) for the part on the screen.
template <class F> void forBlockRows(const Surface& s, int width, int height, F&& f) {
    if (!s.pixels || width <= 0 || height <= 0) return;
    const int x = state().x, y = state().y;
    const int c0 = std::max(0, -x), c1 = std::min(width - 1, s.width - 1 - x);
    if (c0 > c1) return;
    for (int i = 0; i < height; ++i) {
        const int sy = y - i;
        if (sy < 0) break;
        if (sy < s.height) f(i, sy, c0, c1);
    }
}

} // namespace

void gfxGetImage(std::uint8_t* buffer, int width, int height) {
    if (!buffer) return;
    const Surface s = activeSurface();
    forBlockRows(s, width, height, [&](int i, int sy, int c0, int c1) {
        std::memcpy(buffer + static_cast<std::size_t>(i) * width + c0, s.row(sy) + state().x + c0,
                    static_cast<std::size_t>(c1 - c0 + 1));
    });
}

void gfxPutImage(const std::uint8_t* buffer, int width, int height) {
    if (!buffer) return;
    const Surface s = activeSurface();
    forBlockRows(s, width, height, [&](int i, int sy, int c0, int c1) {
        std::memcpy(s.row(sy) + state().x + c0, buffer + static_cast<std::size_t>(i) * width + c0,
                    static_cast<std::size_t>(c1 - c0 + 1));
    });
}

void gfxDisplayRuns(const std::uint8_t* map, int runs, int width) {
    const Surface s = activeSurface();
    if (!s.pixels || !map || runs <= 0 || width <= 0) return;
    const int left = state().x;
    const int c0 = std::max(left, 0), c1 = std::min(left + width - 1, s.width - 1);
    int y = state().y, col = 0; // col: position in the current row
    for (int i = 0; i < runs && y >= 0; ++i) {
        const std::uint8_t colour = map[2 * i] & 15;
        int count = map[2 * i + 1];
        while (count > 0 && y >= 0) {
            const int n = std::min(count, width - col);
            if (y < s.height) {
                const int a = std::max(left + col, c0), b = std::min(left + col + n - 1, c1);
                if (a <= b) std::memset(s.row(y) + a, colour, static_cast<std::size_t>(b - a + 1));
            }
            count -= n;
            col += n;
            if (col == width) {
                col = 0;
                --y;
            }
        }
    }
}

} // namespace kvl::gfx
