// The whole present in a window: the machine's conversion of the changed
// rows and the window backend's work to the X server, at PC_SCALE. Prints
// the median microseconds of three kinds of change:
//   full     every row (a new screen)
//   band     16 rows (a line of text, a menu's highlight)
//   pointer  the pointer moved by a few pixels
//
//   present_window [COUNT]   (DISPLAY set, PC_SCALE as wanted)
#include "pc/pc.h"
#include "pc/testing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long medianUs(std::vector<long long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Change> long long timePresents(int count, Change change) {
    std::vector<long long> us;
    for (int i = 0; i < count; ++i) {
        change(i);
        const auto a = std::chrono::steady_clock::now();
        pc::testing::presentNow();
        const auto b = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(b - a).count());
    }
    return medianUs(us);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    pc::Settings s = pc::Settings::fromEnvironment("present_window");
    s.video = pc::VideoBackend::Sdl;
    s.clock = pc::ClockKind::Real;
    pc::Machine machine(s);
    if (!pc::videoModeAvailable(pc::kVgaMode, 1)) return 1;
    pc::setVideoMode(pc::kVgaMode);
    pc::mouseReset();
    pc::mouseShow();
    std::uint8_t* p = pc::page(0);
    for (int i = 0; i < 640 * 480; ++i)
        p[i] = static_cast<std::uint8_t>(i / 640 / 8 % 16);
    pc::testing::presentNow(); // the window appears
    const long long full =
        timePresents(count, [](int i) { std::memset(pc::page(0), (i % 15) + 1, 640 * 480); });
    const long long band = timePresents(
        count, [](int i) { std::memset(pc::page(0) + 640 * 200, i % 2 ? 3 : 12, 640 * 16); });
    const long long pointer =
        timePresents(count, [](int i) { pc::testing::hostMouseMove(300 + i % 8 * 4, 240); });
    std::printf("full %lld\nband %lld\npointer %lld\n", full, band, pointer);
    return 0;
}
