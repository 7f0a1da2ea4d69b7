// The graphics kit's main operations on a 640x480 page.
#include "pc/testing.h"
#include "toolkit/gfx/gfx.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace kvl::gfx;

namespace {

// Members are built before the constructor body runs, so the headless machine exists by the time
// the mode is set. Each benchmark makes its own Screen ahead of its loop, which keeps this setup
// out of the timing.
struct Screen {
    pc::testing::HeadlessMachine machine;
    Screen() { gfxSetMode(18); }
};

} // namespace

static void FillPage(benchmark::State& state) {
    Screen s;
    int c = 0;
    for (auto _ : state) {
        gfxSetColor(c++ & 15);
        gfxFillRect({0, 639, 0, 479});
    }
}
BENCHMARK(FillPage)->Unit(benchmark::kMicrosecond);

static void ThousandLines(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            gfxSetColor(i & 15);
            // The remainders keep both ends on the 640x480 page while spreading them about: i = 20
            // runs from (100, 380) to (80, 60).
            gfxMove((i * 37) % 640, (i * 91) % 480);
            gfxLineTo((i * 53 + 300) % 640, (i * 17 + 200) % 480);
        }
    }
}
BENCHMARK(ThousandLines)->Unit(benchmark::kMicrosecond);

static void ScreenOfText(benchmark::State& state) {
    Screen s;
    const std::string row(80, 'W');
    for (auto _ : state) {
        for (int r = 0; r < 30; ++r) {
            gfxSetColor(r & 15);
            // Row 0 is placed at y = 15 and row 29 at y = 479, the page's last line.
            gfxMove(0, r * 16 + 15);
            gfxPrint(row.c_str(), 80);
        }
    }
}
BENCHMARK(ScreenOfText)->Unit(benchmark::kMicrosecond);

static void FloodFillDisc(benchmark::State& state) {
    Screen s;
    gfxSetColor(3);
    gfxFillRect({0, 639, 0, 479});
    gfxSetColor(0);
    gfxMove(320, 240);
    gfxCircle(140); // a disc 280 pixels across, on another colour
    int c = 1;
    for (auto _ : state) {
        gfxSetColor(c);
        gfxPaint(320, 240);
        // Colours 1 and 2 alternate, so each fill has a disc of another colour to repaint, and
        // neither equals the surrounding 3.
        c = c == 1 ? 2 : 1;
    }
}
BENCHMARK(FloodFillDisc)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
