#include "pc/pc.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

int pixels(const std::uint8_t* font, int height, int code) {
    int n = 0;
    for (int row = 0; row < height; ++row)
        n += __builtin_popcount(font[code * height + row]);
    return n;
}

} // namespace

TEST(Fonts, EveryHeightHasCodePage437) {
    for (int h : {8, 14, 16}) {
        const std::uint8_t* font = pc::romFont(h);
        ASSERT_NE(font, nullptr) << h;
        // Only NUL, space and the no-break space are blank.
        for (int c = 0; c < 256; ++c) {
            const bool blank = c == 0x00 || c == 0x20 || c == 0xFF;
            EXPECT_EQ(pixels(font, h, c) == 0, blank) << "height " << h << " code " << c;
        }
        // Triangles pointing right and left, up and down, mirror each other;
        // the line drawing dash fills whole rows; the check mark is small.
        EXPECT_EQ(pixels(font, h, 0x10), pixels(font, h, 0x11)) << h;
        EXPECT_EQ(pixels(font, h, 0x1E), pixels(font, h, 0x1F)) << h;
        EXPECT_GT(pixels(font, h, 0x10), 10) << h;
        EXPECT_EQ(pixels(font, h, 0xC4) % 8, 0) << h;
        EXPECT_GE(pixels(font, h, 0xC4), 8) << h;
        // The check mark (a radical sign) starts at the top right and reaches
        // the left half lower down.
        const std::uint8_t* check = font + 0xFB * h;
        int top = 0;
        while (top < h && !check[top])
            ++top;
        ASSERT_LT(top, h) << h;
        EXPECT_EQ(check[top] & 0xF0, 0) << h;
        bool leftLater = false;
        for (int r = top + 1; r < h; ++r)
            leftLater |= (check[r] & 0xE0) != 0;
        EXPECT_TRUE(leftLater) << h;
    }
    EXPECT_EQ(pc::romFont(12), nullptr);
}

TEST(Fonts, CentYenAndGuillemetAreThoseOfCodePage437) {
    auto inkRows = [](const std::uint8_t* glyph, int h) {
        std::vector<std::uint8_t> rows;
        for (int r = 0; r < h; ++r)
            if (glyph[r]) rows.push_back(glyph[r]);
        return rows;
    };
    auto mirrored = [](std::uint8_t b) {
        std::uint8_t m = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) m |= static_cast<std::uint8_t>(0x80 >> i);
        return m;
    };
    for (int h : {8, 14, 16}) {
        const std::uint8_t* font = pc::romFont(h);
        // The yen sign is mirror-symmetric (the Nordic O-slash is not).
        for (std::uint8_t row : inkRows(font + 0x9D * h, h))
            EXPECT_EQ(row, mirrored(row)) << h;
        // The right guillemet points right: its middle row lies right of its
        // first (the currency sign's rows do not move).
        auto g = inkRows(font + 0xAF * h, h);
        ASSERT_GE(g.size(), 3u) << h;
        EXPECT_LT(g[g.size() / 2], g.front()) << h;
        // The cent sign's stroke sticks out above its bowl in the middle columns.
        auto c = inkRows(font + 0x9B * h, h);
        ASSERT_FALSE(c.empty()) << h;
        EXPECT_EQ(c.front() & ~0x18, 0) << h;
    }
}
