#include "pc/testing.h"
#include "pc/testkit/testkit.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Draws text the way a font renderer would: ink pixels only, over whatever
// is there.
void drawText(int x, int y, int h, int ink, const char* text) {
    const std::uint8_t* font = pc::romFont(h);
    std::uint8_t* p = pc::page(0);
    for (int i = 0; text[i]; ++i)
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < 8; ++c)
                if (font[static_cast<unsigned char>(text[i]) * h + r] & (0x80 >> c))
                    p[(y + r) * 640 + x + 8 * i + c] = static_cast<std::uint8_t>(ink);
}

} // namespace

TEST(TestKit, FindsTextWhateverItsColoursAndPlace) {
    pc::testing::HeadlessMachine m;
    pc::setVideoMode(pc::kVgaMode);
    // A striped background, so that the text's background is not uniform.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            pc::page(0)[y * 640 + x] = static_cast<std::uint8_t>(1 + x % 3);
    drawText(101, 37, 16, 14, "Next Question");
    drawText(300, 400, 8, 5, "a b");
    const auto pic = pc::testkit::pagePicture(0);

    auto found = pc::testkit::findText(pic, "Next Question", 16);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->x, 101);
    EXPECT_EQ(found->y, 37);
    EXPECT_EQ(found->ink, 14u);
    EXPECT_TRUE(pc::testkit::findText(pic, "Question", 16));
    EXPECT_TRUE(pc::testkit::findText(pic, "a b", 8));
    // Not in another font, not outside the region, not a different text.
    EXPECT_FALSE(pc::testkit::findText(pic, "Next Question", 14));
    EXPECT_FALSE(pc::testkit::findText(pic, "Next Question", 16, {0, 0, 300, 40}));
    EXPECT_FALSE(pc::testkit::findText(pic, "Next Questioh", 16));
    EXPECT_EQ(pc::testkit::findAllText(pic, "e", 16).size(), 2u);
    // The same on the RGB picture a snapshot gives.
    EXPECT_TRUE(pc::testkit::findText(pc::testkit::shownPicture(), "Next Question", 16));
    // "N" in the 8x16 font: its ink is the glyph's set bits.
    int bits = 0;
    for (int r = 0; r < 16; ++r)
        bits += __builtin_popcount(pc::romFont(16)['N' * 16 + r]);
    EXPECT_EQ(pc::testkit::countColour(pic, 14, {101, 37, 108, 52}), bits);
    // A picture smaller than one character holds no text (and is not read
    // beyond its end).
    pc::testkit::Picture tiny{4, 4, std::vector<std::uint32_t>(16, 0)};
    EXPECT_FALSE(pc::testkit::findText(tiny, "_", 16));
}
