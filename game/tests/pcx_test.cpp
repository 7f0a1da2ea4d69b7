/*
 * Checks the PCX decoder and encoder on pictures made in memory. Whole pictures go through
 * encodePcx and back, while header() builds files by hand for layouts and faults that need exact
 * bytes. decodePcx and pcxPalette must refuse the same bad headers, but a good header with missing
 * data still gives a picture of full size, marked as not complete. The last tests cover the
 * conversion of colours to EGA register values.
 */
#include "game/gfx/pcx.h"

#include <gtest/gtest.h>

#include <random>

namespace game::gfx {
namespace {

// All 16 colours differ, and red rises while green falls, so exchanged entries or channels would
// be noticed. Entry 1 is (17, 238, 85).
std::array<Rgb, 16> somePalette() {
    std::array<Rgb, 16> p;
    for (int i = 0; i < 16; ++i)
        p[i] = {static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 17),
                static_cast<std::uint8_t>(i * 85 % 256)};
    return p;
}

// Every third stretch of 97 pixels is noise; the rest keeps one value for up to 333 pixels. The
// same seed gives the same picture.
std::vector<std::uint8_t> somePicture(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    // Long runs and noise, so that both kinds of encoding appear.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i / 97) % 3 == 0 ? random() % 16 : (i / 333) % 16);
    return pixels;
}

TEST(Pcx, DecodesWhatItEncodes) {
    // Widths of 37 and 1 do not fill their last byte, so the unused bits must not turn into
    // pixels.
    for (auto [w, h] : {std::pair{640, 350}, {37, 5}, {1, 1}, {16, 3}}) {
        const auto pixels = somePicture(w, h, static_cast<unsigned>(w * h));
        const auto file = encodePcx(w, h, pixels, somePalette());
        const auto image = decodePcx(file);
        ASSERT_TRUE(image) << w << "x" << h;
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->height, h);
        EXPECT_TRUE(image->complete);
        EXPECT_EQ(image->pixels, pixels) << w << "x" << h;
        EXPECT_EQ(image->palette, somePalette());
        EXPECT_EQ(pcxPalette(file), somePalette());
    }
}

// The window starts at 0 and its last column and row are stored, each one less than the size, low
// byte first. A width of 641 is stored as 640 = 0x0280, that is 0x80 and then 0x02.
std::vector<std::uint8_t> header(int w, int h, int bpp, int planes, int bytesPerLine) {
    std::vector<std::uint8_t> d(kPcxHeaderSize, 0);
    d[0] = 0x0A;
    d[1] = 5;
    d[2] = 1;
    d[3] = static_cast<std::uint8_t>(bpp);
    d[8] = static_cast<std::uint8_t>(w - 1);
    d[9] = static_cast<std::uint8_t>((w - 1) >> 8);
    d[10] = static_cast<std::uint8_t>(h - 1);
    d[11] = static_cast<std::uint8_t>((h - 1) >> 8);
    d[65] = static_cast<std::uint8_t>(planes);
    d[66] = static_cast<std::uint8_t>(bytesPerLine);
    d[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    return d;
}

TEST(Pcx, RunsMayCrossLineEnds) {
    // One plane of 16x2: a single run of four 0xF0 bytes covers both lines.
    auto d = header(16, 2, 1, 1, 2);
    // The two top bits mark a run and the other six give its length: 0xC4 is four copies of the
    // next byte, which is two lines of two bytes.
    d.push_back(0xC4);
    d.push_back(0xF0);
    const auto image = decodePcx(d);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->complete);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(image->pixels[y * 16 + x], (x % 8) < 4 ? 1 : 0) << x << "," << y;
}

TEST(Pcx, PackedNibblesAndFewerPlanes) {
    auto packed = header(4, 1, 4, 1, 2);
    // Each byte holds two pixels, the high half first: 0x12 gives 1 and 2, 0xAF gives 10 and 15.
    packed.insert(packed.end(), {0x12, 0xAF});
    const auto a = decodePcx(packed);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixels, (std::vector<std::uint8_t>{1, 2, 10, 15}));

    auto twoPlanes = header(8, 1, 1, 2, 1);
    // Plane 0 is 11110000 and adds 1, plane 1 is 00111100 and adds 2. The third pixel has both
    // bits and becomes 3, the fifth only the second and becomes 2.
    twoPlanes.insert(twoPlanes.end(), {0xC1, 0xF0, 0x3C}); // plane 0 (as a run: 0xF0 is
                                                           // a run mark), then plane 1
    const auto b = decodePcx(twoPlanes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixels, (std::vector<std::uint8_t>{1, 1, 3, 3, 2, 2, 0, 0}));
}

TEST(Pcx, RefusesHeadersOfOtherPictures) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    // Changes one byte of a header that is otherwise good, so the refusal can come from that byte
    // alone.
    auto bad = [](std::size_t at, std::uint8_t v) {
        auto d = header(16, 2, 1, 4, 2);
        d[at] = v;
        return d;
    };
    auto reversed = header(16, 2, 1, 4, 2);
    reversed[4] = 50; // xmin beyond xmax
    // 16 pixels need two bytes a line, so one is too short. The picture 641 wide has 82 bytes a
    // line, enough for its width, so it is refused for its size only.
    const Case cases[] = {
        {"too short", std::vector<std::uint8_t>(100, 0x0A)},
        {"not a PCX file", bad(0, 0x0B)},
        {"unknown encoding", bad(2, 2)},
        {"256 colours", bad(3, 8)},
        {"five planes", bad(65, 5)},
        {"no planes", bad(65, 0)},
        {"lines too short", bad(66, 1)},
        {"reversed window", reversed},
        {"wider than the screen", header(641, 2, 1, 4, 82)},
        {"taller than the screen", header(16, 351, 1, 4, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decodePcx(c.data)) << c.what;
        EXPECT_FALSE(pcxPalette(c.data)) << c.what;
    }
}

TEST(Pcx, ACutFileGivesWhatItHolds) {
    const auto pixels = somePicture(40, 12, 3);
    const auto file = encodePcx(40, 12, pixels, somePalette());
    // Tries every length, so cuts in the middle of a run are covered as well. From the full header
    // on, the size of the picture does not depend on how much data follows.
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const auto image = decodePcx(std::span(file.data(), n));
        ASSERT_EQ(static_cast<bool>(image), n >= kPcxHeaderSize) << n;
        if (!image) continue;
        EXPECT_EQ(image->complete, n == file.size()) << n;
        EXPECT_EQ(image->pixels.size(), pixels.size());
    }
}

TEST(Pcx, PaletteToEgaRegisters) {
    struct Case {
        Rgb rgb;
        std::uint8_t ega;
    };
    // Each channel has four levels: 0xAA sets its low bit (blue 1, green 2, red 4), 0x55 its high
    // bit (8, 16, 32) and 0xFF both. (0xAA, 0x55, 0) is 4 + 16 = 20. (0x50, 0xB0, 0xF0) is taken
    // as (0x55, 0xAA, 0xFF), which gives 32 + 2 + 9 = 43.
    const Case cases[] = {
        {{0, 0, 0}, 0},           {{0, 0, 0xAA}, 1},        {{0, 0xAA, 0}, 2},
        {{0xAA, 0, 0}, 4},        {{0xAA, 0x55, 0}, 20},    {{0xAA, 0xAA, 0xAA}, 7},
        {{0x55, 0x55, 0x55}, 56}, {{0x55, 0x55, 0xFF}, 57}, {{0xFF, 0xFF, 0xFF}, 63},
        {{0xFF, 0, 0}, 36},       {{0x50, 0xB0, 0xF0}, 43}, // nearest levels 1, 2, 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(egaValue(c.rgb), c.ega);
        EXPECT_EQ(egaValue(egaColour(c.ega)), c.ega);
    }
}

TEST(Pcx, Version3FilesShowTheStandardColours) {
    auto d = header(8, 1, 1, 4, 1);
    // Version 3 means that the file carries no palette. The palette bytes of this header are all
    // zero, so reading them would give black for every colour.
    d[1] = 3;
    const auto p = pcxPalette(d);
    ASSERT_TRUE(p);
    EXPECT_EQ(egaValue((*p)[6]), 20); // brown
    EXPECT_EQ(egaValue((*p)[15]), 63);
}

} // namespace
} // namespace game::gfx
