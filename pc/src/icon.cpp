/*
 * Draws a square icon by asking the caller's function for colours at points of the unit square and
 * averaging 16 samples per pixel, which smooths the edges.
 */
#include "pc/icon.h"

namespace pc {

std::vector<std::uint32_t>
drawIcon(int size, const std::function<std::uint32_t(double x, double y)>& colourAt) {
    constexpr int kSamples = 4;
    constexpr unsigned kCount = kSamples * kSamples;
    if (size <= 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) *
                                      static_cast<std::size_t>(size));
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            unsigned r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid: at size 32 the first x is 0.125
                    // / 32 and the last 31.875 / 32, never 0 or 1.
                    const std::uint32_t c = colourAt((px + (sx + 0.5) / kSamples) / size,
                                                     (py + (sy + 0.5) / kSamples) / size);
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                }
            pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(px)] =
                (r / kCount) << 16 | (g / kCount) << 8 | b / kCount;
        }
    return pixels;
}

} // namespace pc
