// Text, character cells, palette, modes and kit state, time, sound, mouse.
#include "fixture.h"

#include "pc/testkit/testkit.h"

#include <cstring>

namespace {

// Whether the ink of text s (n characters, font height h) drawn with its
// top-left at (left, top) covers pixel (x, y).
bool ink(const char* s, int n, int h, int left, int top, int x, int y) {
    if (x < left || x >= left + 8 * n || y < top || y >= top + h) return false;
    const unsigned char c = static_cast<unsigned char>(s[(x - left) / 8]);
    // A glyph is h bytes, one per row, with its leftmost pixel in the top bit.
    return pc::romFont(h)[c * h + (y - top)] & (0x80 >> ((x - left) % 8));
}

// Mismatches between page 0 and the text drawn in colour 5 over colour 9.
int textMismatches(const char* s, int h, int left, int top) {
    const int n = static_cast<int>(std::strlen(s));
    // The whole page is compared, so a stray pixel far from the text counts too. The caller must
    // have filled the page with colour 9 first.
    const std::uint8_t* p = pc::page(0);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += p[y * 640 + x] != (ink(s, n, h, left, top, x, y) ? 5 : 9);
    return wrong;
}

} // namespace

TEST_F(GfxTest, JustifiedTextInEachFontHeight) {
    for (int h : {8, 14, 16}) {
        for (int jx = -1; jx <= 1; ++jx) {
            for (int jy = -1; jy <= 1; ++jy) {
                gfxSetMode(18);
                gfxSetColor(9);
                gfxFillRect({0, 639, 0, 479});
                gfxSetClip({0, 0, 0, 0}); // text ignores the clip region
                gfxSetFontHeight(h);
                gfxJustify(jx, jy);
                gfxSetColor(5);
                gfxMove(200, 100);
                gfxPrint("Ab#", 3);
                // Three characters are 24 pixels wide, so the left edge is 200, 188 or 177; from
                // 177 the text ends exactly on the cursor's column 200.
                const int left = jx < 0 ? 200 : jx == 0 ? 200 - 12 : 200 - 24 + 1;
                // With height 16 the top row is 85, 93 or 100; from 85 the bottom row is the
                // cursor's row 100.
                const int top = jy < 0 ? 100 - h + 1 : jy == 0 ? 100 - h / 2 + 1 : 100;
                EXPECT_EQ(textMismatches("Ab#", h, left, top), 0)
                    << "height " << h << " justify " << jx << "," << jy;
                const auto found = pc::testkit::findText(pc::testkit::pagePicture(0), "Ab#", h,
                                                         {150, 70, 250, 130});
                ASSERT_TRUE(found) << h << " " << jx << "," << jy;
                EXPECT_EQ(found->x, left);
                EXPECT_EQ(found->y, top);
                // The cursor advances by 3 * 8 from 200 whatever the justification.
                EXPECT_EQ(gfxGetX(), 224);
                EXPECT_EQ(gfxGetY(), 100);
            }
        }
    }
}

TEST_F(GfxTest, TextIsClippedToTheScreenAtEveryEdge) {
    // Start positions that cut the text at each edge: x = -13 hides the first character and five
    // columns of the second, and (639, 479) leaves one pixel on the screen.
    struct Case {
        int x, y, h;
    } cases[] = {{-5, 3, 16},   {-13, 300, 8},  {630, 200, 14},
                 {300, -6, 16}, {300, 470, 16}, {639, 479, 8}};
    for (const Case& c : cases) {
        gfxSetMode(18);
        gfxSetColor(9);
        gfxFillRect({0, 639, 0, 479});
        gfxSetFontHeight(c.h);
        // Makes the cursor the text's top-left corner, so c.x and c.y can serve as left and top
        // below.
        gfxJustify(-1, 1);
        gfxSetColor(5);
        gfxMove(c.x, c.y);
        gfxPrint("WMW", 3);
        EXPECT_EQ(textMismatches("WMW", c.h, c.x, c.y), 0) << c.x << "," << c.y;
    }
}

TEST_F(GfxTest, CharacterCellsAreEightWideAndAsHighAsTheFont) {
    const int cells[][3] = {{0, 0, 0}, {3, 24, 48}, {-1, -8, -16}};
    for (const auto& c : cells) {
        EXPECT_EQ(gfxColToX(c[0]), c[1]);
        EXPECT_EQ(gfxRowToY(c[0]), c[2]);
    }
    // Each entry is a pixel with its column and row at font height 16. Negative pixels round down,
    // not towards zero: -17 is column -3 and row -2.
    const int back[][3] = {{23, 2, 1}, {24, 3, 1},   {31, 3, 1},
                           {32, 4, 2}, {-1, -1, -1}, {-17, -3, -2}};
    for (const auto& b : back) {
        EXPECT_EQ(gfxXToCol(b[0]), b[1]) << b[0];
        EXPECT_EQ(gfxYToRow(b[0]), b[2]) << b[0];
    }
    // Rows follow the font: 14 and 8 pixels.
    gfxSetFontHeight(14);
    EXPECT_EQ(gfxRowToY(1), 14);
    EXPECT_EQ(gfxYToRow(27), 1);
    gfxSetFontHeight(8);
    EXPECT_EQ(gfxRowToY(3), 24);
    EXPECT_EQ(gfxYToRow(-1), -1);
    gfxSetFontHeight(12); // not a ROM font: ignored
    EXPECT_EQ(gfxGetFontHeight(), 8);
}

TEST_F(GfxTest, DacRegistersTakeSixBitTriples) {
    // The low six bits of a byte count, so 0xFF acts as 63 and 0x40 as 0. They are widened to
    // eight bits: 32 reads back as 0x82 and 1 as 0x04.
    const std::uint8_t rgb[] = {63, 0, 0, 0, 32, 63, 0xFF, 0x40, 1};
    gfxSetDac(4, 3, rgb);
    EXPECT_EQ(pc::colourRgb(4), 0xFF0000u);
    EXPECT_EQ(pc::colourRgb(5), 0x0082FFu);
    EXPECT_EQ(pc::colourRgb(6), 0xFF0004u);
    gfxSetDac(15, 2, rgb); // register 16 does not exist
    EXPECT_EQ(pc::colourRgb(15), 0xFF0000u);
}

TEST_F(GfxTest, ModesAndResetRestoreTheKitState) {
    EXPECT_EQ(gfxGetMode(), 18);
    EXPECT_EQ(gfxMaxX(), 639);
    EXPECT_EQ(gfxMaxY(), 479);
    EXPECT_EQ(gfxTestMode(18, 1), 1);
    EXPECT_EQ(gfxTestMode(18, 3), 0);
    // Justification and box depth are not checked here; the text and the box drawn further down
    // show their defaults.
    auto expectDefaults = [] {
        EXPECT_EQ(gfxGetColor(), 15);
        EXPECT_EQ(gfxGetX(), 0);
        EXPECT_EQ(gfxGetY(), 0);
        const GfxRect c = gfxGetClip();
        EXPECT_EQ(c.minx, 0);
        EXPECT_EQ(c.maxx, 639);
        EXPECT_EQ(c.miny, 0);
        EXPECT_EQ(c.maxy, 479);
        EXPECT_EQ(gfxGetPage(), 0);
        EXPECT_EQ(gfxGetVisualPage(), 0);
        EXPECT_EQ(gfxGetHiddenPage(), 1);
        EXPECT_EQ(gfxGetFunction(), 0);
        EXPECT_EQ(gfxGetFontHeight(), 16);
    };
    expectDefaults();
    auto disturb = [] {
        gfxSetColor(3);
        gfxMove(5, 6);
        gfxSetClip({-10, 20, 30, 900});
        gfxSetPage(1);
        gfxSetVisualPage(1);
        gfxSetHiddenPage(0);
        gfxSetFunction(3);
        gfxSetFontHeight(8);
        gfxJustify(1, 1);
        gfxSetBoxDepth(4, 4);
    };
    disturb();
    const GfxRect c = gfxGetClip();
    EXPECT_EQ(c.minx, 0) << "the clip region is kept inside the screen";
    EXPECT_EQ(c.maxy, 479);
    // Lands on page 1 although the clip region starts at row 30, since gfxFillRect ignores it.
    // These 100 pixels must survive both resets.
    gfxFillRect({0, 9, 0, 9});
    gfxReset();
    expectDefaults();
    EXPECT_EQ(count(1, 3), 100) << "pages untouched";
    disturb();
    // Mode -1 restores the state as gfxReset does, without clearing page 1.
    gfxSetMode(-1);
    expectDefaults();
    EXPECT_EQ(count(1, 3), 100);
    // Justification (-1, -1) and box depth 1 are back too.
    gfxMove(10, 30);
    gfxPrint("x", 1);
    EXPECT_TRUE(pc::testkit::findText(pc::testkit::pagePicture(0), "x", 16, {10, 15, 17, 30}));
    gfxBox({100, 110, 100, 110});
    // Two full rows of 11 pixels and two sides of 9 between them.
    EXPECT_EQ(count(0, 15, 100, 100, 110, 110), 40);

    gfxSetMode(16);
    EXPECT_EQ(gfxMaxY(), 349);
    EXPECT_EQ(gfxGetClip().maxy, 349);
    gfxSetMode(3);
    EXPECT_EQ(gfxGetMode(), 3);
    EXPECT_EQ(gfxMaxX(), 79);
    EXPECT_EQ(gfxMaxY(), 24);
    // No pages in text mode: drawing does nothing, and does not fail.
    gfxFillRect({0, 9, 0, 9});
    gfxMove(5, 5);
    gfxLineTo(50, 50);
    gfxCircle(10);
    gfxPaint(1, 1);
    gfxPrint("text", 4);
    // gfxLineTo left the cursor at 50 and gfxPrint added 4 * 8, though nothing was drawn.
    EXPECT_EQ(gfxGetX(), 82);
}

// A plain TEST, because the fixture would set mode 18 on a machine that has a display.
TEST(GfxNoDisplay, NoModeIsAvailable) {
    pc::Settings s = pc::testing::headlessSettings();
    s.video = pc::VideoBackend::None;
    pc::testing::HeadlessMachine m(s);
    EXPECT_EQ(gfxTestMode(18, 1), 0);
}

TEST_F(GfxTest, SoundAndWaitsTakeTheirTicks) {
    pc::testing::recordTones();
    const auto t0 = pc::ticks();
    gfxWaitTicks(5);
    EXPECT_EQ(pc::ticks() - t0, 5u);
    gfxWaitTicks(0);
    gfxWaitTicks(-3);
    EXPECT_EQ(pc::ticks() - t0, 5u);
    gfxSound(440, 3);
    EXPECT_EQ(pc::ticks() - t0, 8u);
    const auto tones = pc::testing::tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].hz, 440u);
    // At 18.2 ticks a second, three ticks are about 165 ms; the tone may fall short by less than
    // one tick.
    EXPECT_GT(tones[0].durationMs, 2 * 1000 / 18.2);
    EXPECT_LE(tones[0].durationMs, 3 * 1000 / 18.2 + 1);
    gfxSound(0, 2); // silent
    EXPECT_EQ(pc::ticks() - t0, 10u);
    // Frequency 0 waits its two ticks but records no tone.
    EXPECT_EQ(pc::testing::tones().size(), 1u);
}

TEST_F(GfxTest, MouseInitReportsTheButtonsOrMinusOne) {
    EXPECT_EQ(gfxMouseInit(), 3);
    pc::Settings s = pc::testing::headlessSettings();
    s.mouse = false;
    // Built while the fixture's machine still exists; the next gfxMouseInit answers for this one.
    pc::testing::HeadlessMachine noMouse(s);
    EXPECT_EQ(gfxMouseInit(), -1);
}
