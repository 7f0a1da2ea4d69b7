// Pages, page transfers, save and restore, image blocks and run images.
#include "fixture.h"

// Both pages start out as colour 0, so the full count of zeros on page 0 shows that neither the
// fill nor the text reached it. The page drawn on and the page shown are separate settings: each
// changes here without moving the other.
TEST_F(GfxTest, DrawingOnPage1LeavesPage0Alone) {
    EXPECT_EQ(gfxGetPage(), 0);
    EXPECT_EQ(gfxGetVisualPage(), 0);
    gfxSetPage(1);
    gfxSetColor(12);
    gfxFillRect({0, 639, 0, 479});
    gfxMove(100, 100);
    gfxPrint("page", 4);
    EXPECT_EQ(count(0, 0), 640 * 480);
    // The text is drawn in the fill's own colour 12, so it cannot lower this count.
    EXPECT_EQ(count(1, 12), 640 * 480);
    EXPECT_EQ(pc::visiblePage(), 0);
    gfxSetVisualPage(1);
    EXPECT_EQ(pc::visiblePage(), 1);
    EXPECT_EQ(gfxGetPage(), 1);
    gfxSetPage(2); // no such page
    EXPECT_EQ(gfxGetPage(), 1);
}

TEST_F(GfxTest, TransferMovesWhole8PixelColumns) {
    // x and y name the bottom-left corner of the destination. In the first case source columns 10
    // to 20 widen to 8 to 23, x = 35 rounds down to 32, and the four rows 5 to 8 land on 27 to 30.
    // In the third, -3 to 2 widens to -8 to 7; the off-screen column is dropped, so column 0
    // arrives at 96 + 8 = 104.
    struct Case {
        GfxRect r;
        int x, y;
        int srcX, dstX, w; // columns expected to arrive on page 1
        int srcY, dstY, h;
    } cases[] = {
        {{10, 20, 5, 8}, 35, 30, 8, 32, 16, 5, 27, 4},
        {{16, 23, 0, 0}, 8, 0, 16, 8, 8, 0, 0, 1},
        {{-3, 2, 0, 3}, 100, 10, 0, 104, 8, 0, 7, 4},                // left of the screen
        {{630, 639, 470, 479}, 636, 479, 624, 632, 8, 470, 470, 10}, // right of it
        {{0, 7, 0, 9}, 0, 5, 0, 0, 8, 4, 0, 6},                      // above it
    };
    for (const Case& c : cases) {
        // Setting the mode for each case gives the empty page 1 that the comparison needs, since
        // pixels outside the expected block must be 0.
        gfxSetMode(18);
        pattern(0);
        gfxSetClip({300, 301, 300, 301}); // ignored
        gfxSetFunction(3);                // ignored
        gfxTransfer(c.r, c.x, c.y, 0, 1);
        int wrong = 0, copied = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in = x >= c.dstX && x < c.dstX + c.w && y >= c.dstY && y < c.dstY + c.h;
                const int want = in ? pixel(0, x - c.dstX + c.srcX, y - c.dstY + c.srcY) : 0;
                wrong += pixel(1, x, y) != want;
                copied += in;
            }
        EXPECT_EQ(wrong, 0) << c.r.minx << ".." << c.r.maxx << " to " << c.x << "," << c.y;
        // Guards the table itself: an expected block reaching past the screen would be counted
        // short here.
        EXPECT_EQ(copied, c.w * c.h);
    }
    // Overlapping, on one page: as if through a buffer.
    gfxSetMode(18);
    pattern(0);
    const auto before = pageCopy(0);
    // The bottom-left corner (8, 14) puts source rows 0 to 9 on rows 5 to 14, over part of the
    // source, so the result is checked against the copy taken beforehand.
    gfxTransfer({0, 31, 0, 9}, 8, 14, 0, 0);
    int wrong = 0;
    for (int y = 5; y <= 14; ++y)
        for (int x = 8; x <= 39; ++x)
            wrong += pixel(0, x, y) != before[(y - 5) * 640 + x - 8];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixel(0, 7, 14), before[14 * 640 + 7]);
    gfxTransfer({9, 5, 0, 3}, 100, 10, 0, 1); // empty
    EXPECT_EQ(count(1, 0), 640 * 480);
}

TEST_F(GfxTest, SaveAndRestoreCopyExactlyTheRectangle) {
    pattern(0);
    const auto picture = pageCopy(0);
    gfxSetClip({0, 0, 0, 0}); // ignored
    // Saving copies from the current page 0 to the same place on hidden page 1; restoring goes the
    // other way.
    gfxSaveRect({3, 12, 4, 6});
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool in = x >= 3 && x <= 12 && y >= 4 && y <= 6;
            wrong += pixel(1, x, y) != (in ? pixel(0, x, y) : 0);
        }
    EXPECT_EQ(wrong, 0);
    gfxSetColor(0);
    // The one-pixel clip region is still set, and the check after the restore holds only if this
    // fill clears the whole page in spite of it.
    gfxFillRect({0, 639, 0, 479});
    gfxRestoreRect({3, 12, 4, 6});
    wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool in = x >= 3 && x <= 12 && y >= 4 && y <= 6;
            wrong += pixel(0, x, y) != (in ? picture[y * 640 + x] : 0);
        }
    EXPECT_EQ(wrong, 0);

    // The hidden page can be another one: from page 1 to page 0.
    gfxSetMode(18);
    pattern(1);
    gfxSetPage(1);
    gfxSetHiddenPage(0);
    // Only columns 0 to 2 and rows 470 to 479 of this rectangle are on the screen, so at most 30
    // pixels of page 0 can change.
    gfxSaveRect({-5, 2, 470, 500});
    EXPECT_EQ(pageArt(0, 0, 470, 3, 10), pageArt(1, 0, 470, 3, 10));
    EXPECT_EQ(count(0, 0, 3, 0, 639, 479) + count(0, 0, 0, 0, 2, 469), 637 * 480 + 3 * 470);
}

TEST_F(GfxTest, ImagesGoBottomUpFromTheCursorAndClipToTheScreenOnly) {
    const std::uint8_t block[12] = {1, 2, 3, 4,  5,  6,
                                    7, 8, 9, 10, 11, 12}; // 4 x 3, bottom row first
    EXPECT_EQ(gfxImageSize(4, 3), 12);
    EXPECT_EQ(gfxImageSize(0, 3), 0);
    gfxSetClip({0, 0, 0, 0}); // ignored
    gfxSetFunction(3);        // ignored
    pattern(0);
    gfxMove(10, 20);
    gfxPutImage(block, 4, 3);
    EXPECT_EQ(pageArt(0, 10, 18, 4, 3), "9ABC/5678/1234");
    std::uint8_t back[12] = {};
    gfxGetImage(back, 4, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 12),
              std::vector<std::uint8_t>(block, block + 12));
    EXPECT_EQ(gfxGetX(), 10);

    // Partly off the top-left corner: only the part on the screen is put.
    gfxSetMode(18);
    // The block covers columns -2 to 1 and rows -1 to 1, which leaves the right halves of its
    // lower two rows.
    gfxMove(-2, 1);
    gfxPutImage(block, 4, 3);
    EXPECT_EQ(pageArt(0, 0, 0, 3, 3), "78./34./...");
    EXPECT_EQ(count(0, 0), 640 * 480 - 4);

    // Off the bottom-right corner: the bytes of missing pixels are kept.
    pattern(0);
    std::uint8_t got[8];
    // The pattern holds values below 16, so 0xEE cannot be mistaken for a pixel that was read.
    std::fill(got, got + 8, 0xEE);
    // Row 480 is below the screen, so the first four bytes stay; the second row is row 479, where
    // only columns 638 and 639 exist.
    gfxMove(638, 480);
    gfxGetImage(got, 4, 2);
    const std::vector<std::uint8_t> want = {0xEE,
                                            0xEE,
                                            0xEE,
                                            0xEE,
                                            static_cast<std::uint8_t>(pixel(0, 638, 479)),
                                            static_cast<std::uint8_t>(pixel(0, 639, 479)),
                                            0xEE,
                                            0xEE};
    EXPECT_EQ(std::vector<std::uint8_t>(got, got + 8), want);
}

TEST_F(GfxTest, DisplayRunsFillRowsUpward) {
    // Pairs of colour and length, cut into rows of three and carried over row ends: two 1s and one
    // 2 fill the bottom row, the other three 2s the next. Length 0 draws nothing, and 0x15 shows
    // as colour 5.
    const std::uint8_t runs[] = {1, 2, 2, 4, 3, 0, 4, 3, 0x15, 1};
    gfxSetClip({0, 0, 0, 0}); // ignored
    gfxSetFunction(3);        // ignored
    gfxMove(5, 10);
    gfxDisplayRuns(runs, 5, 3);
    EXPECT_EQ(pageArt(0, 4, 6, 5, 6), "...../.5.../.444./.222./.112./.....");
    EXPECT_EQ(gfxGetX(), 5);
    EXPECT_EQ(gfxGetY(), 10);

    gfxSetMode(18);
    const std::uint8_t edge[] = {6, 7};
    gfxMove(-1, 0);
    // Seven pixels from column -1 make rows of 3, 3 and 1; only two pixels of the bottom row are
    // on the screen.
    gfxDisplayRuns(edge, 1, 3);
    EXPECT_EQ(count(0, 6), 2);
    EXPECT_EQ(pageArt(0, 0, 0, 3, 1), "66.");
}
