// Points, lines, dashed lines, rectangles, boxes and the drawing functions.
#include "fixture.h"

namespace {

struct LineCase {
    int x0, y0, x1, y1;
    // Rows run from the top and are separated by slashes; a hash marks a drawn pixel and a dot an
    // untouched one.
    const char* art; // the 6 x 5 block at (10, 10)
};

} // namespace

// The first two cases join the same ends in opposite directions and cover different pixels. From
// (10, 10), step 1 has offset (4 + 4) / 8 = 1, so row 11 holds x = 11 and 12; from (14, 12) the
// same early step puts x = 13 and 12 there.
TEST_F(GfxTest, LinesAreBresenhamWithBothEndsAndHalfwayStepsEarly) {
    const LineCase cases[] = {
        {10, 10, 14, 12, "#...../.##.../...##./....../......"},
        {14, 12, 10, 10, "##..../..##../....#./....../......"}, // the other way round
        {10, 10, 11, 14, "#...../#...../.#..../.#..../.#...."},
        {10, 10, 15, 10, "######/....../....../....../......"},
        {12, 14, 12, 10, "..#.../..#.../..#.../..#.../..#..."},
        {14, 10, 10, 14, "....#./...#../..#.../.#..../#....."},
        {11, 11, 11, 11, "....../.#..../....../....../......"},
    };
    for (const LineCase& c : cases) {
        gfxSetMode(18);
        gfxSetColor(1);
        gfxMove(c.x0, c.y0);
        gfxLineTo(c.x1, c.y1);
        std::string got = pageArt(0, 10, 10, 6, 5);
        // The lines use colour 1, so its digit is turned into the mark used by the expected
        // pictures.
        for (char& ch : got)
            ch = ch == '1' ? '#' : ch;
        EXPECT_EQ(got, c.art) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(gfxGetX(), c.x1);
        EXPECT_EQ(gfxGetY(), c.y1);
        // The picture covers only the block, so comparing the count on the whole page with the
        // count inside it catches stray pixels elsewhere.
        EXPECT_EQ(count(0, 1), count(0, 1, 10, 10, 15, 14)) << "pixels outside the block";
    }
}

TEST_F(GfxTest, ClippedLinesAreTheFullLinesCutToTheClipRegion) {
    // Each line is drawn across the whole screen on page 1 and with a small
    // clip region on page 0; inside the region the two agree, outside it
    // page 0 stays empty. Ends far off the screen and every direction.
    const int lines[][4] = {
        {-50, -20, 700, 500},    {639, 0, 0, 440},     {300, -100000, 310, 100000},
        {-4000, 203, 5000, 207}, {255, 190, 330, 240}, {330, 240, 255, 190},
        {250, 200, 250, 260},    {200, 220, 400, 220}, {-2000000000, 0, 2000000000, 400}};
    // Columns 240..320 and rows 195..235, in the order minx, maxx, miny, maxy. The line with ends
    // at two thousand million is limited to 2^24 on both sides, and this symmetry still takes it
    // through row 200 near x = 0.
    const GfxRect clip{240, 320, 195, 235};
    for (const auto& l : lines) {
        gfxSetMode(18);
        EXPECT_EQ(clippedMismatches(clip,
                                    [&] {
                                        gfxSetColor(7);
                                        gfxMove(l[0], l[1]);
                                        gfxLineTo(l[2], l[3]);
                                    }),
                  0)
            << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
        // Two empty regions would also agree, so each line must leave at least one pixel inside
        // the region.
        EXPECT_GT(count(0, 7, clip.minx, clip.miny, clip.maxx, clip.maxy), 0)
            << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
    }
}

TEST_F(GfxTest, LineRelAndPointsRespectTheClipRegion) {
    gfxSetColor(3);
    // The region is the 4 x 4 square from (5, 5) to (8, 8). The first two points sit on its
    // inclusive corners, the next three miss it by one pixel, and the last two are off the region
    // altogether, one with negative coordinates and one beyond the last column.
    gfxSetClip({5, 8, 5, 8});
    gfxPoint(5, 5);
    gfxPoint(8, 8);
    gfxPoint(4, 6);
    gfxPoint(9, 6);
    gfxPoint(6, 9);
    gfxPoint(-1, -1);
    gfxPoint(700, 10);
    EXPECT_EQ(count(0, 3), 2);
    EXPECT_EQ(pixel(0, 5, 5), 3);
    EXPECT_EQ(pixel(0, 8, 8), 3);
    gfxMove(2, 7);
    gfxLineRel(10, 0);
    // The picture starts at x = 3, so the visible columns 5..8 appear at positions 2..5. The
    // cursor must still reach 12, not stop at the edge of the region.
    EXPECT_EQ(pageArt(0, 3, 7, 8, 1), "..3333..");
    EXPECT_EQ(gfxGetX(), 12);
    EXPECT_EQ(gfxGetY(), 7);
}

// Twenty pixels are more than one pattern, so the cases also show it repeating: 0x8001 sets steps
// 0, 15 and 16, where the last bit of one round touches the first bit of the next.
TEST_F(GfxTest, DashedLinesTakeBit15ForTheFirstPixelAndRestartEachCall) {
    struct Case {
        std::uint16_t pattern;
        int dx;
        const char* art; // 20 pixels of row 3 from x = 2
    } cases[] = {
        {0xF0F0, 19, "4444....4444....4444"},
        {0x8001, 19, "4..............44..."},
        {0xCCCC, 19, "44..44..44..44..44.."},
        {0xFFFF, 5, "444444.............."},
    };
    for (const Case& c : cases) {
        gfxSetMode(18);
        gfxSetColor(4);
        gfxMove(2, 3);
        gfxDashRel(c.dx, 0, c.pattern);
        EXPECT_EQ(pageArt(0, 2, 3, 20, 1), c.art) << std::hex << c.pattern;
        EXPECT_EQ(gfxGetX(), 2 + c.dx);
    }
    // Leftwards the pattern still starts at the cursor; a second call starts
    // again at bit 15.
    gfxSetMode(18);
    gfxSetColor(4);
    gfxMove(21, 3);
    // Draws steps 0 and 1 at x = 21 and 20, then leaves the cursor at 12. The second call draws 12
    // and 11, which are positions 10 and 9 in a picture that starts at x = 2.
    gfxDashRel(-9, 0, 0xC000);
    gfxDashRel(-9, 0, 0xC000);
    EXPECT_EQ(pageArt(0, 2, 3, 20, 1), ".........44.......44");
}

TEST_F(GfxTest, RectanglesClippedAndUnclipped) {
    gfxSetClip({2, 5, 2, 5});
    gfxSetColor(9);
    gfxFillRectClipped({0, 9, 0, 9});
    // The 10 x 10 rectangle is cut to the 4 x 4 clip region, giving 16 pixels; the unclipped fill
    // below ignores that region and covers all 100.
    EXPECT_EQ(count(0, 9), 16);
    EXPECT_EQ(count(0, 9, 2, 2, 5, 5), 16);
    gfxSetColor(10);
    gfxFillRect({0, 9, 0, 9});
    EXPECT_EQ(count(0, 10), 100);
    gfxFillRect({-5, 2, 470, 600}); // off the screen's corner
    // Only columns 0..2 and rows 470..479 of that rectangle are on the screen, hence 3 x 10.
    EXPECT_EQ(count(0, 10, 0, 460, 10, 479), 3 * 10);
    gfxSetColor(11);
    // One rectangle is empty by its columns, 7 to 6, the other by its rows, 9 to 3, so that each
    // half of the emptiness test is used.
    gfxFillRect({7, 6, 0, 9}); // empty
    gfxFillRectClipped({4, 4, 9, 3});
    EXPECT_EQ(count(0, 11), 0);
}

TEST_F(GfxTest, BoxSidesFollowTheBoxDepth) {
    struct Case {
        int h, v;
        const char* art; // 8 x 6 box at (1, 1), shown with a margin of 1
    } cases[] = {
        {1, 1,
         "........../.########./.#......#./.#......#./.#......#./.#......#./.########./.........."},
        {2, 3,
         "........../.########./.########./.###..###./.###..###./.########./.########./.........."},
        {4, 5,
         "........../.########./.########./.########./.########./.########./.########./.........."},
    };
    for (const Case& c : cases) {
        // A pixel written twice looks the same under replace but goes back to 0 under
        // exclusive-or, so overlapping bands would show as holes in the second run.
        for (int f : {0, 3}) {
            gfxSetMode(18);
            gfxSetColor(6);
            gfxSetFunction(f); // exclusive-or writes each pixel once: the same outline
            gfxSetBoxDepth(c.h, c.v);
            gfxBox({1, 8, 1, 6});
            std::string got = pageArt(0, 0, 0, 10, 8);
            for (char& ch : got)
                ch = ch == '6' ? '#' : ch;
            EXPECT_EQ(got, c.art) << c.h << "x" << c.v << " function " << f;
        }
    }
    gfxSetMode(18);
    gfxSetColor(6);
    // The region starts at row 3 and so removes the top of the box at row 1. The sides from row 3
    // and the bottom at row 6 remain, with no new edge along row 3.
    gfxSetClip({0, 639, 3, 479});
    gfxBox({1, 8, 1, 6});
    EXPECT_EQ(pageArt(0, 0, 2, 10, 6),
              "........../.6......6./.6......6./.6......6./.66666666./..........");
}

// Since a ^ c ^ c = a, two equal passes cancel, provided each shape touches the same pixels both
// times. For that reason the cursor is set again before each group of shapes that starts from it.
// The point shared by the two joined lines is written twice in a pass, which is still an even
// number in total.
TEST_F(GfxTest, ExclusiveOrTwiceRestoresThePicture) {
    pattern(0);
    const auto before = pageCopy(0);
    const int tri[] = {100, 100, 180, 130, 120, 190};
    gfxSetFunction(3);
    for (int pass = 0; pass < 2; ++pass) {
        gfxSetColor(13);
        gfxMove(10, 10);
        gfxLineTo(200, 77);
        gfxLineTo(5, 300);
        gfxMove(40, 40);
        gfxDashRel(100, 0, 0xF0F0);
        gfxDashRel(0, 50, 0xF0F0);
        gfxPoint(3, 3);
        gfxFillRectClipped({50, 90, 60, 70});
        gfxFillRect({630, 700, 470, 500});
        gfxSetBoxDepth(2, 3);
        gfxBox({300, 350, 300, 340});
        gfxMove(400, 200);
        gfxCircle(30);
        gfxPolygonFill(tri, nullptr, 3);
        gfxMove(200, 400);
        gfxPrint("Xor", 3);
        // Without this check the test would also pass if no shape drew anything.
        if (pass == 0) {
            EXPECT_NE(pageCopy(0), before);
        }
    }
    EXPECT_EQ(pageCopy(0), before);
    // And exclusive-or really combines: 5 ^ 3 = 6.
    gfxSetMode(18);
    // The mode change has put the function back to replace, so this point stores a plain 5 for the
    // exclusive-or below to combine with.
    gfxSetColor(5);
    gfxPoint(1, 1);
    gfxSetFunction(3);
    gfxSetColor(3);
    gfxPoint(1, 1);
    EXPECT_EQ(pixel(0, 1, 1), 6);
    gfxSetFunction(7); // not a function: ignored
    EXPECT_EQ(gfxGetFunction(), 3);
}
