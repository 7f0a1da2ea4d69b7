// Presenting a page: palette conversion and the pointer overlay of a whole
// 640x480 picture, as the window backend gets it.
#include "pc/pc.h"
#include "pc/testing.h"

#include <benchmark/benchmark.h>

static void PresentFullPage(benchmark::State& state) {
    pc::testing::HeadlessMachine m;
    pc::setVideoMode(pc::kVgaMode);
    std::uint8_t* p = pc::page(0);
    for (int i = 0; i < 640 * 480; ++i)
        p[i] = static_cast<std::uint8_t>(i * 7 % 16);
    pc::mouseReset();
    pc::mouseShow();
    for (auto _ : state)
        benchmark::DoNotOptimize(pc::testing::prepareFrame());
}
BENCHMARK(PresentFullPage)->Unit(benchmark::kMicrosecond);
