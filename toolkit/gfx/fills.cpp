// Filled disc, flood fill and filled polygon.
#include "toolkit/gfx/gfx.h"
#include "toolkit/gfx/kit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvl::gfx {

using namespace kit;

namespace {

// Largest w with w * w <= v (v >= 0).
std::int64_t isqrt(std::int64_t v) {
    std::int64_t w = 0;
    for (std::int64_t bit = std::int64_t{1} << 30; bit > 0; bit >>= 1) {
        const std::int64_t t = w + bit;
        if (t * t <= v) w = t;
    }
    return w;
}

// Fills the pixels x0..x1 of row y, limited to r.
template <class W> void span(const Surface& s, const GfxRect& r, int y, int x0, int x1, W write) {
    if (y < r.miny || y > r.maxy) return;
    x0 = std::max(x0, r.minx);
    x1 = std::min(x1, r.maxx);
    if (x0 <= x1) write.span(s.row(y) + x0, x1 - x0 + 1);
}

} // namespace

void gfxCircle(int radius) {
    const Surface s = activeSurface();
    if (!s.pixels || radius < 0 || radius > (1 << 24)) return;
    const State& st = state();
    const std::int64_t cx = st.x, cy = st.y, r = radius;
    const std::int64_t top = std::max<std::int64_t>(cy - r, st.clip.miny);
    const std::int64_t bottom = std::min<std::int64_t>(cy + r, st.clip.maxy);
    withWrite([&](auto write) {
        for (std::int64_t y = top; y <= bottom; ++y) {
            const std::int64_t dy = y - cy;
            const std::int64_t w = isqrt(r * r + r - dy * dy);
            const std::int64_t x0 = std::max<std::int64_t>(cx - w, st.clip.minx);
            const std::int64_t x1 = std::min<std::int64_t>(cx + w, st.clip.maxx);
            if (x0 <= x1)
                write.span(s.row(static_cast<int>(y)) + x0, static_cast<int>(x1 - x0 + 1));
        }
    });
}

// Scanline seed fill: each popped seed grows to the whole run of its row,
// and the runs above and below that touch it are pushed as new seeds.
void gfxPaint(int x, int y) {
    const Surface s = activeSurface();
    const GfxRect c = state().clip;
    if (!s.pixels || x < c.minx || x > c.maxx || y < c.miny || y > c.maxy) return;
    struct Seed {
        int x, y;
    };
    static std::vector<Seed> stack; // kept between calls: no allocation once it has grown
    withWrite([&](auto write) {
        const std::uint8_t target = s.row(y)[x];
        // A fill that would not change the colour would never end.
        if (write.result(target) == target) return;
        stack.clear();
        stack.push_back({x, y});
        while (!stack.empty()) {
            const Seed seed = stack.back();
            stack.pop_back();
            std::uint8_t* row = s.row(seed.y);
            if (row[seed.x] != target) continue;
            int l = seed.x, r = seed.x;
            while (l > c.minx && row[l - 1] == target)
                --l;
            while (r < c.maxx && row[r + 1] == target)
                ++r;
            write.span(row + l, r - l + 1);
            for (int ny = seed.y - 1; ny <= seed.y + 1; ny += 2) {
                if (ny < c.miny || ny > c.maxy) continue;
                const std::uint8_t* next = s.row(ny);
                for (int nx = l; nx <= r; ++nx) {
                    if (next[nx] != target) continue;
                    stack.push_back({nx, ny});
                    while (nx < r && next[nx + 1] == target)
                        ++nx;
                }
            }
        }
    });
}

namespace {

struct Interval {
    int from, to;
};
struct Crossing {
    double at;  // for sorting only
    int ceilX;  // first pixel at or right of the crossing
    int floorX; // last pixel at or left of it
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Even-odd interior of the closed outline, sampled at pixel centres with
// each edge counted on its rows [lower y, upper y), joined with the pixels of
// the edges drawn as the kit's lines; every pixel is written once per call.
void gfxPolygonFill(const int* points, int* /*work*/, int n) {
    const Surface s = activeSurface();
    if (!s.pixels || !points || n < 1) return;
    const GfxRect c = state().clip;
    static std::vector<LineRaster> edges;
    static std::vector<Crossing> crossings;
    static std::vector<Interval> intervals;
    edges.clear();
    int ymin = points[1], ymax = points[1];
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        edges.emplace_back(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1]);
        ymin = std::min(ymin, points[2 * i + 1]);
        ymax = std::max(ymax, points[2 * i + 1]);
    }
    const int top = std::max(ymin, c.miny), bottom = std::min(ymax, c.maxy);
    withWrite([&](auto write) {
        for (int y = top; y <= bottom; ++y) {
            crossings.clear();
            intervals.clear();
            for (const LineRaster& e : edges) {
                const std::int64_t ey1 = e.y0 + e.sy * e.ady;
                const std::int64_t lo = std::min(e.y0, ey1), hi = std::max(e.y0, ey1);
                if (y < lo || y > hi) continue;
                // The edge's own pixels on this row.
                const std::int64_t k = e.sy > 0 ? y - e.y0 : e.y0 - y;
                std::int64_t a, b;
                if (e.xMajor) {
                    a = e.firstStepAt(k);
                    b = e.lastStepAt(k);
                } else {
                    a = b = e.ady == 0 ? 0 : k;
                }
                auto xAt = [&](std::int64_t i) {
                    if (e.xMajor) return e.x0 + e.sx * i;
                    const std::int64_t m = (2 * i * e.adx + e.ady) / (2 * e.ady);
                    return e.x0 + e.sx * m;
                };
                if (a <= b) {
                    const std::int64_t xa = xAt(a), xb = xAt(b);
                    intervals.push_back(
                        {static_cast<int>(std::min(xa, xb)), static_cast<int>(std::max(xa, xb))});
                }
                // The crossing of the outline through the pixel centres.
                if (y == hi || e.ady == 0) continue;
                const std::int64_t num = (y - e.y0) * (e.sx * e.adx), den = e.sy * e.ady;
                // x = x0 + num / den, den may be negative
                const std::int64_t n2 = den < 0 ? -num : num, d2 = den < 0 ? -den : den;
                const std::int64_t fl = floorDiv(n2, d2);
                const std::int64_t ce = fl * d2 == n2 ? fl : fl + 1;
                crossings.push_back({static_cast<double>(e.x0) + static_cast<double>(n2) / d2,
                                     static_cast<int>(e.x0 + ce), static_cast<int>(e.x0 + fl)});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& p, const Crossing& q) { return p.at < q.at; });
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                if (crossings[i].ceilX <= crossings[i + 1].floorX)
                    intervals.push_back({crossings[i].ceilX, crossings[i + 1].floorX});
            std::sort(intervals.begin(), intervals.end(),
                      [](const Interval& p, const Interval& q) { return p.from < q.from; });
            // Merge overlapping and touching runs, then fill each once.
            std::size_t i = 0;
            while (i < intervals.size()) {
                Interval run = intervals[i++];
                while (i < intervals.size() && intervals[i].from <= run.to + 1)
                    run.to = std::max(run.to, intervals[i++].to);
                span(s, c, y, run.from, run.to, write);
            }
        }
    });
}

} // namespace kvl::gfx
