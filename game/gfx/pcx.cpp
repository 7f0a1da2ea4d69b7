/*
 * Converts between PCX bytes and pictures of one byte per pixel, and between RGB colours and EGA
 * register values. The palette reader and the decoder both start with the same header check, so
 * the code behind it can index the header and size its buffers without testing again. Decoding
 * gathers one scan line of all planes, turns it into colour indices once it is full, and clears it
 * for the next. Encoding goes the other way, plane by plane, and relies on its caller for matching
 * sizes and pixels.
 */
#include "game/gfx/pcx.h"

#include <algorithm>

namespace game::gfx {
namespace {

constexpr std::uint8_t kManufacturer = 0x0A;

unsigned word(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | static_cast<unsigned>(d[at + 1]) << 8;
}

void putWord(std::vector<std::uint8_t>& out, std::size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct Header {
    int width = 0, height = 0;
    int bitsPerPixel = 0, planes = 0;
    std::size_t bytesPerLine = 0;
    bool encoded = false;
    int version = 0;
};

std::optional<Header> readHeader(std::span<const std::uint8_t> d) {
    if (d.size() < kPcxHeaderSize || d[0] != kManufacturer || d[2] > 1) return std::nullopt;
    Header h;
    h.version = d[1];
    h.encoded = d[2] == 1;
    h.bitsPerPixel = d[3];
    h.planes = d[65];
    h.bytesPerLine = word(d, 66);
    const unsigned xmin = word(d, 4), ymin = word(d, 6), xmax = word(d, 8), ymax = word(d, 10);
    // The corners are inclusive, so 0 to 639 makes a width of 640. Testing their order first keeps
    // the unsigned subtraction from wrapping.
    if (xmax < xmin || ymax < ymin) return std::nullopt;
    h.width = static_cast<int>(xmax - xmin + 1);
    h.height = static_cast<int>(ymax - ymin + 1);
    if (h.width > kPcxMaxWidth || h.height > kPcxMaxHeight) return std::nullopt;
    const bool planar = h.bitsPerPixel == 1 && h.planes >= 1 && h.planes <= 4;
    const bool packed = h.bitsPerPixel == 4 && h.planes == 1;
    if (!planar && !packed) return std::nullopt;
    // Bytes that hold pixels, rounded up: 10 pixels of 1 bit need (10 + 7) / 8 = 2. As the width
    // is at least 1, the test below also rules out a bytesPerLine of 0, by which the decoder
    // divides.
    const std::size_t needed = (static_cast<std::size_t>(h.width) * h.bitsPerPixel + 7) / 8;
    if (h.bytesPerLine < needed) return std::nullopt;
    return h;
}

// The default EGA colours, for version 3 files that carry no palette.
std::array<Rgb, 16> standardPalette() {
    static constexpr std::uint8_t kStandard[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                   56, 57, 58, 59, 60, 61, 62, 63};
    std::array<Rgb, 16> p;
    for (int i = 0; i < 16; ++i)
        p[i] = egaColour(kStandard[i]);
    return p;
}

} // namespace

std::optional<std::array<Rgb, 16>> pcxPalette(std::span<const std::uint8_t> data) {
    auto header = readHeader(data);
    if (!header) return std::nullopt;
    if (header->version == 3) return standardPalette();
    std::array<Rgb, 16> p;
    for (int i = 0; i < 16; ++i)
        p[i] = {data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]};
    return p;
}

std::optional<PcxImage> decodePcx(std::span<const std::uint8_t> data) {
    auto header = readHeader(data);
    if (!header) return std::nullopt;
    const Header& h = *header;
    PcxImage image;
    image.width = h.width;
    image.height = h.height;
    // The same header has just passed the check, so there is a palette to dereference.
    image.palette = *pcxPalette(data);

    // The scan lines of all planes follow one another, each bytesPerLine
    // long; runs may cross line ends, and a file that ends early leaves the
    // rest at 0. Of each plane's line only the bytes that hold pixels are
    // kept; the padding behind them is passed over.
    const std::size_t used = (static_cast<std::size_t>(h.width) * h.bitsPerPixel + 7) / 8;
    const std::size_t lineBytes = h.bytesPerLine * static_cast<std::size_t>(h.planes);
    const std::size_t total = lineBytes * static_cast<std::size_t>(h.height);
    std::vector<std::uint8_t> line(used * static_cast<std::size_t>(h.planes), 0);
    image.pixels.assign(static_cast<std::size_t>(h.width) * h.height, 0);
    auto finishLine = [&](int y) {
        std::uint8_t* dst = image.pixels.data() + static_cast<std::size_t>(y) * h.width;
        // The left pixel of a pair sits in the high half: 0x5A gives 5, then 10.
        if (h.bitsPerPixel == 4) {
            for (int x = 0; x < h.width; ++x)
                dst[x] = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        } else {
            // Each plane supplies one bit of the index: a pixel set in planes 0 and 2 becomes 1 +
            // 4 = 5. The OR depends on the pixels having been set to 0 beforehand.
            for (int plane = 0; plane < h.planes; ++plane) {
                const std::uint8_t* bits = line.data() + static_cast<std::size_t>(plane) * used;
                const auto bit = static_cast<std::uint8_t>(1 << plane);
                for (int x0 = 0; x0 < h.width; x0 += 8) {
                    const std::uint8_t b = bits[x0 / 8];
                    if (!b) continue;
                    for (int x = x0; x < x0 + 8 && x < h.width; ++x)
                        if (b & (0x80 >> (x - x0))) dst[x] |= bit;
                }
            }
        }
        // Without this, a last line that is cut short would show bytes of the line above it.
        std::fill(line.begin(), line.end(), 0);
    };
    std::size_t in = kPcxHeaderSize, out = 0;
    while (out < total && in < data.size()) {
        std::uint8_t b = data[in++];
        std::size_t count = 1;
        // In encoded data two set top bits mark a run: 0xC5 0x0F stands for five bytes of 0x0F.
        // Any other byte stands for itself, and a count of 0 writes nothing.
        if (h.encoded && (b & 0xC0) == 0xC0) {
            // A run mark without its value byte ends the decoding, and the picture counts as
            // incomplete.
            if (in >= data.size()) break;
            count = b & 0x3F;
            b = data[in++];
        }
        // Whatever a run holds beyond the picture is dropped. The rest is written in pieces that
        // stop where pixels or padding end: with 2 used bytes of 4 per plane line, a run of 6 from
        // offset 0 splits into 2 pixel bytes, 2 skipped ones and 2 in the next plane or line.
        for (count = std::min(count, total - out); count > 0;) {
            const std::size_t at = out % lineBytes;
            const std::size_t plane = at / h.bytesPerLine, offset = at % h.bytesPerLine;
            // Up to the end of the pixels or of the padding of this plane.
            std::size_t n = std::min(count, (offset < used ? used : h.bytesPerLine) - offset);
            if (offset < used)
                std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(plane * used + offset), n,
                            b);
            out += n;
            count -= n;
            // At a boundary out already counts the finished line, hence the minus 1.
            if (out % lineBytes == 0) finishLine(static_cast<int>(out / lineBytes) - 1);
        }
    }
    image.complete = out == total;
    // A line cut short shows what it got.
    if (!image.complete && out % lineBytes != 0) finishLine(static_cast<int>(out / lineBytes));
    return image;
}

std::vector<std::uint8_t> encodePcx(int width, int height, std::span<const std::uint8_t> pixels,
                                    const std::array<Rgb, 16>& palette) {
    std::vector<std::uint8_t> out(kPcxHeaderSize, 0);
    // Rounds up to whole 16-pixel units: a width of 17 gives 32 / 16 * 2 = 4 bytes, not 3.
    const unsigned bytesPerLine =
        static_cast<unsigned>((width + 15) / 16 * 2); // even, as the format asks
    out[0] = kManufacturer;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    // The first corner stays (0, 0) from the zero fill, so the last one is the size minus 1; width
    // and height must be at least 1.
    putWord(out, 8, static_cast<unsigned>(width - 1));
    putWord(out, 10, static_cast<unsigned>(height - 1));
    putWord(out, 12, 75);
    putWord(out, 14, 75);
    for (int i = 0; i < 16; ++i) {
        out[16 + 3 * i] = palette[i].r;
        out[17 + 3 * i] = palette[i].g;
        out[18 + 3 * i] = palette[i].b;
    }
    out[65] = 4;
    putWord(out, 66, bytesPerLine);
    putWord(out, 68, 1);
    std::vector<std::uint8_t> plane(bytesPerLine);
    for (int y = 0; y < height; ++y) {
        for (int p = 0; p < 4; ++p) {
            std::fill(plane.begin(), plane.end(), 0);
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<std::size_t>(y) * width + x] & (1 << p))
                    plane[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            // Runs end with the plane's line and at 63, the most that six bits can count.
            for (std::size_t i = 0; i < plane.size();) {
                std::size_t run = 1;
                while (i + run < plane.size() && run < 63 && plane[i + run] == plane[i])
                    ++run;
                // A single byte with both top bits set needs a count as well, or it would be read
                // as a run mark: 0xFF is written as 0xC1 0xFF.
                if (run > 1 || (plane[i] & 0xC0) == 0xC0)
                    out.push_back(static_cast<std::uint8_t>(0xC0 | run));
                out.push_back(plane[i]);
                i += run;
            }
        }
    }
    return out;
}

std::uint8_t egaValue(Rgb c) {
    // Rounds to the nearest of 0, 85, 170 and 255: 127 gives 169 / 85 = 1, 128 gives 170 / 85 = 2.
    auto level = [](std::uint8_t v) { return (v + 42) / 85; }; // 0..3
    // The level's high bit goes to the primary and its low bit to the secondary: full red is level
    // 3, so bits 2 and 5 are set, which makes 36.
    auto bits = [&](std::uint8_t v, int primary, int secondary) {
        const int l = level(v);
        return ((l >> 1) & 1) << primary | (l & 1) << secondary;
    };
    return static_cast<std::uint8_t>(bits(c.b, 0, 3) | bits(c.g, 1, 4) | bits(c.r, 2, 5));
}

// Undoes egaValue, a primary bit counting 170 and a secondary 85: value 20 has bits 2 and 4 set,
// giving red 170, green 85, blue 0.
Rgb egaColour(std::uint8_t v) {
    auto channel = [v](int primary, int secondary) {
        return static_cast<std::uint8_t>(((v >> primary) & 1) * 170 + ((v >> secondary) & 1) * 85);
    };
    return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

} // namespace game::gfx
