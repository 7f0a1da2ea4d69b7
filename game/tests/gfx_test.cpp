/*
 * Runs Graphics, ImageKit and the speaker calls on a headless machine and compares what they leave
 * behind: page pixels, palette registers, recorded tones and ticks. Corners are inclusive on a 640
 * x 350 page, so most expected counts are a clipped width times a clipped height. A picture of a
 * page is a snapshot, fetched again after further drawing.
 */
#include "game/gfx/graphics.h"
#include "game/gfx/image_kit.h"
#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"
#include "pc/testing.h"
#include "pc/testkit/testkit.h"

#include <gtest/gtest.h>

namespace game::gfx {
namespace {

using pc::testkit::countColour;
using pc::testkit::pagePicture;
using pc::testkit::Region;

struct Screen : ::testing::Test {
    // Declared before g, so that the machine exists when g is made and opened, and outlives it.
    pc::testing::HeadlessMachine machine;
    Graphics g;
    void SetUp() override { ASSERT_TRUE(g.open()); }
};

TEST_F(Screen, BarsIncludeBothCornersAndAreClipped) {
    g.setFillSolid(5);
    g.bar(10, 20, 12, 21);
    auto p = pagePicture(0);
    // Columns 10 to 12 and rows 20 to 21 make 3 x 2 = 6 pixels; the same count within the region
    // shows that none lies outside.
    EXPECT_EQ(countColour(p, 5), 6);
    EXPECT_EQ(countColour(p, 5, {10, 20, 12, 21}), 6);
    g.setFillSolid(6);
    g.bar(630, 340, 700, 400); // off the bottom right
    g.bar(-5, -5, 1, 1);
    p = pagePicture(0);
    // Of the first bar x 630 to 639 and y 340 to 349 remain, of the second x and y 0 to 1.
    EXPECT_EQ(countColour(p, 6), 10 * 10 + 2 * 2);
    g.setFillEmpty();
    g.bar(0, 0, 639, 349);
    EXPECT_EQ(countColour(pagePicture(0), 0), 640 * 350);
}

TEST_F(Screen, LinesEndOnBothPoints) {
    g.setColour(3);
    g.line(100, 10, 100, 20);
    g.line(5, 5, 9, 7);
    const auto p = pagePicture(0);
    // Rows 10 to 20 are 11 pixels. The region keeps out the slanted line, which has the same
    // colour.
    EXPECT_EQ(countColour(p, 3, {100, 10, 100, 20}), 11);
    EXPECT_EQ(p.at(5, 5), 3u);
    EXPECT_EQ(p.at(9, 7), 3u);
}

TEST_F(Screen, ImageBlocksSaveAndPutWithClipping) {
    g.setFillSolid(9);
    g.bar(0, 0, 1, 1);
    g.setFillSolid(4);
    g.bar(2, 0, 3, 1);
    const ImageBlock block = g.getImage(0, 0, 3, 1);
    EXPECT_EQ(Graphics::imageSize(0, 0, 3, 1), 8u);
    EXPECT_EQ(block.pixels, (std::vector<std::uint8_t>{9, 9, 4, 4, 9, 9, 4, 4}));
    g.putImage(-2, 348, block); // only the right half of the top row shows
    auto p = pagePicture(0);
    EXPECT_EQ(p.at(0, 348), 4u);
    EXPECT_EQ(p.at(1, 349), 4u);
    // Block columns 2 and 3 land on x 0 and 1, in rows 348 and 349: 2 x 2 pixels. The region
    // leaves out the source bar at the top.
    EXPECT_EQ(countColour(p, 4, {0, 340, 639, 349}), 4);
    g.putImage(638, 100, block);
    p = pagePicture(0);
    EXPECT_EQ(p.at(638, 100), 9u);
    EXPECT_EQ(p.at(639, 101), 9u);
    // Off the screen reads as 0.
    const ImageBlock edge = g.getImage(638, -1, 641, 0);
    EXPECT_EQ(edge.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Screen, TextStandsOnItsBottomLine) {
    g.setColour(14);
    g.setTextStyle(TextFont::Small, 5); // without a font file: the 8x8 font
    g.outTextXY(100, 60, "H I");
    EXPECT_EQ(g.textWidth("H I"), 24);
    EXPECT_EQ(g.textHeight("W"), 8);
    const auto found = pc::testkit::findText(pagePicture(0), "H I", 8);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->x, 100);
    // y 60 is the last of the eight rows, so the first is 60 - 7 = 53.
    EXPECT_EQ(found->y, 53);
    EXPECT_EQ(found->ink, 14u);
    // Only the glyphs' pixels are drawn.
    EXPECT_EQ(countColour(pagePicture(0), 0, {100, 53, 123, 60}) +
                  countColour(pagePicture(0), 14, {100, 53, 123, 60}),
              24 * 8);
}

TEST_F(Screen, PagesAreDrawnAndShownApartAndPageZeroCopiesOntoOne) {
    g.setActivePage(1);
    g.setFillSolid(2);
    g.bar(0, 0, 9, 9);
    EXPECT_EQ(g.getPixel(5, 5), 2);
    EXPECT_EQ(countColour(pagePicture(0), 2), 0);
    EXPECT_EQ(countColour(pagePicture(1), 2), 100);
    g.setVisualPage(1);
    EXPECT_EQ(pc::visiblePage(), 1);
    g.setActivePage(0);
    g.setFillSolid(7);
    g.bar(600, 300, 639, 349);
    g.copyPage0To1();
    // The copy replaces the whole page, so the square drawn on page 1 before is gone.
    EXPECT_EQ(countColour(pagePicture(1), 2), 0);
    EXPECT_EQ(countColour(pagePicture(1), 7), 40 * 50);
    EXPECT_EQ(g.getPixel(-1, 0), 0);
}

TEST_F(Screen, TheKitSetsAPicturesPaletteAndDrawsItOnAPage) {
    std::array<Rgb, 16> palette{};
    for (int i = 0; i < 16; ++i)
        palette[i] = egaColour(static_cast<std::uint8_t>(63 - i));
    std::vector<std::uint8_t> pixels(20 * 10, 3);
    pixels[0] = 12;
    const auto lib =
        buildLibrary({{"other.pcx", {1, 2, 3}}, {"pic.pcx", encodePcx(20, 10, pixels, palette)}});
    ImageKit kit(g);
    kit.useLibrary(lib);
    // The library holds the name in small letters; the lookup ignores case.
    ASSERT_TRUE(kit.setPaletteOf("PIC.PCX"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pc::paletteRegister(i), 63 - i);
    ASSERT_TRUE(kit.draw("pic.pcx", 1, 630, 345));
    const auto p = pagePicture(1);
    EXPECT_EQ(p.at(630, 345), 12u);
    // Clipping leaves 10 columns and 5 rows; one of those 50 pixels has colour 12.
    EXPECT_EQ(countColour(p, 3), 10 * 5 - 1);
    EXPECT_EQ(countColour(pagePicture(0), 3), 0);
    // What is not there, or not a picture, draws nothing and keeps the palette.
    EXPECT_FALSE(kit.draw("none.pcx", 0, 0, 0));
    EXPECT_FALSE(kit.draw("other.pcx", 0, 0, 0));
    EXPECT_FALSE(kit.setPaletteOf("other.pcx"));
    EXPECT_EQ(pc::paletteRegister(0), 63);
    kit.useLibrary({}); // the library could not be read
    EXPECT_FALSE(kit.draw("pic.pcx", 0, 0, 0));
}

TEST(Speaker, TonesAndPausesGoToTheMachine) {
    pc::testing::HeadlessMachine machine;
    pc::testing::recordTones();
    const std::uint32_t start = tickCount();
    toneOn(440);
    pause(110);
    toneOff();
    const auto tones = pc::testing::tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].hz, 440u);
    EXPECT_EQ(tones[0].durationMs, 110u);
    // A tick lasts about 55 ms, so the pause of 110 ms takes two.
    EXPECT_EQ(tickCount() - start, 2u);
}

} // namespace
} // namespace game::gfx
