// Filled discs, flood fills and filled polygons.
#include "fixture.h"

TEST_F(GfxTest, SmallDiscsHaveTheirPixelCounts) {
    const int expected[] = {1, 9, 21, 37, 69};
    for (int r = 0; r < 5; ++r) {
        gfxSetMode(18);
        gfxSetColor(2);
        gfxMove(20, 20);
        gfxCircle(r);
        EXPECT_EQ(count(0, 2), expected[r]) << "radius " << r;
        EXPECT_EQ(count(0, 2, 20 - r, 20 - r, 20 + r, 20 + r), expected[r]) << "radius " << r;
    }
    gfxSetMode(18);
    gfxSetColor(2);
    gfxMove(3, 3);
    gfxCircle(2);
    EXPECT_EQ(pageArt(0, 0, 0, 7, 7), "......./..222../.22222./.22222./.22222./..222../.......");
    gfxCircle(-1);
    EXPECT_EQ(count(0, 2), 21);
    EXPECT_EQ(gfxGetX(), 3);
}

TEST_F(GfxTest, DiscsAreSymmetricSpan2RPlus1AndClip) {
    for (int r : {5, 17, 140}) {
        for (int f : {0, 3}) {
            gfxSetMode(18);
            gfxSetColor(7);
            gfxSetFunction(f); // exclusive-or must give the same disc
            gfxMove(300, 240);
            gfxCircle(r);
            int wrong = 0;
            for (int dy = -r - 1; dy <= r + 1; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const int v = pixel(0, 300 + dx, 240 + dy);
                    wrong += v != pixel(0, 300 - dx, 240 + dy) ||
                             v != pixel(0, 300 + dx, 240 - dy) || v != pixel(0, 300 + dy, 240 + dx);
                }
            EXPECT_EQ(wrong, 0) << "radius " << r;
            EXPECT_EQ(count(0, 7, 0, 240, 639, 240), 2 * r + 1) << "radius " << r;
            EXPECT_EQ(count(0, 7, 300, 0, 300, 479), 2 * r + 1) << "radius " << r;
            EXPECT_EQ(count(0, 7), count(0, 7, 300 - r, 240 - r, 300 + r, 240 + r));
        }
    }
    gfxSetMode(18);
    EXPECT_EQ(clippedMismatches({250, 330, 100, 250},
                                [] {
                                    gfxSetColor(7);
                                    gfxMove(300, 240);
                                    gfxCircle(140);
                                }),
              0);
    EXPECT_GT(count(0, 7), 0);
}

TEST_F(GfxTest, FloodFillStopsAtBordersAndTheClipRegion) {
    // Inside a box outline.
    gfxSetColor(1);
    gfxBox({10, 20, 10, 20});
    gfxSetColor(2);
    gfxPaint(15, 15);
    EXPECT_EQ(count(0, 2), 81);
    EXPECT_EQ(count(0, 2, 11, 11, 19, 19), 81);
    EXPECT_EQ(gfxGetX(), 0);

    // A diagonal line is a tight border for the 4-connected region.
    gfxSetMode(18);
    gfxSetClip({0, 9, 0, 9});
    gfxSetColor(1);
    gfxMove(0, 9);
    gfxLineTo(9, 0);
    gfxSetColor(2);
    gfxPaint(0, 0);
    EXPECT_EQ(count(0, 2), 45);
    EXPECT_EQ(count(0, 0, 0, 0, 9, 9), 45);

    // A serpentine: walls open alternately at the bottom and at the top,
    // so the fill has to turn down and up again; the clip region bounds it.
    gfxSetMode(18);
    gfxSetColor(1);
    for (int i = 0; i < 7; ++i) {
        const int x = 5 + 5 * i;
        gfxMove(x, i % 2 ? 2 : -5);
        gfxLineTo(x, i % 2 ? 30 : 18);
    }
    const int walls = count(0, 1, 0, 0, 40, 20);
    EXPECT_EQ(walls, 7 * 19);
    gfxSetClip({0, 40, 0, 20});
    gfxSetColor(4);
    gfxPaint(0, 0);
    EXPECT_EQ(count(0, 4), 41 * 21 - walls);

    // Nothing happens for a seed outside the clip region or a fill that
    // would not change the colour.
    gfxPaint(50, 5);
    EXPECT_EQ(count(0, 4, 41, 0, 639, 479), 0);
    gfxSetClip({0, 639, 0, 479});
    gfxSetColor(0);
    const auto before = pageCopy(0);
    gfxPaint(300, 300);
    EXPECT_EQ(pageCopy(0), before);
}

TEST_F(GfxTest, FloodFillThroughExclusiveOr) {
    gfxSetColor(5);
    gfxFillRect({0, 9, 0, 9});
    gfxSetFunction(3);
    gfxSetColor(3);
    gfxPaint(4, 4);
    EXPECT_EQ(count(0, 6), 100);
    EXPECT_EQ(count(0, 0, 0, 0, 20, 20), 21 * 21 - 100);
}

TEST_F(GfxTest, FloodFillColoursOneSectorOfADividedDisc) {
    // The shape of the results map: a rimmed disc cut into twelve sectors.
    const int cx = 320, cy = 240;
    gfxSetColor(0);
    gfxFillRect({0, 639, 0, 479});
    gfxMove(cx, cy);
    gfxCircle(140);
    gfxSetColor(13);
    gfxCircle(138);
    gfxSetColor(0);
    const int ends[][2] = {{140, 0}, {0, 140}, {121, 70}, {70, 121}, {70, -121}, {-121, 70}};
    for (const auto& e : ends) {
        gfxMove(cx + e[0], cy + e[1]);
        gfxLineTo(cx - e[0], cy - e[1]);
    }
    const int disc = count(0, 13);
    const int seeds[][2] = {{-100, -50}, {-90, -80}, {-11, -110}, {5, -75},
                            {45, -40},   {70, -10},  {70, 10},    {45, 40},
                            {5, 75},     {-11, 110}, {-90, 80},   {-100, 50}};
    gfxSetColor(3);
    gfxPaint(cx + seeds[0][0], cy + seeds[0][1]);
    const int sector = count(0, 3);
    EXPECT_GT(sector, disc / 14);
    EXPECT_LT(sector, disc / 10);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(pixel(0, cx + seeds[i][0], cy + seeds[i][1]), 13) << i;
    for (int i = 1; i < 12; ++i)
        gfxPaint(cx + seeds[i][0], cy + seeds[i][1]);
    EXPECT_LT(count(0, 13), 20) << "all twelve sectors coloured, at most crumbs at the centre";
    EXPECT_EQ(count(0, 3, 0, 0, 639, cy - 141) + count(0, 3, 0, cy + 141, 639, 479), 0);
}

TEST_F(GfxTest, PolygonsFillTheirEvenOddInsideAndTheirEdges) {
    const int triangle[] = {1, 1, 7, 1, 1, 7};
    gfxSetColor(8);
    gfxPolygonFill(triangle, nullptr, 3);
    EXPECT_EQ(pageArt(0, 0, 0, 9, 9), "........./.8888888./.888888../.88888.../.8888..../.888...../"
                                      ".88....../.8......./.........");

    // A rectangle's outline gives the rectangle.
    gfxSetMode(18);
    const int rect[] = {10, 10, 20, 10, 20, 15, 10, 15};
    gfxSetColor(8);
    gfxPolygonFill(rect, nullptr, 4);
    EXPECT_EQ(count(0, 8), 11 * 6);
    EXPECT_EQ(count(0, 8, 10, 10, 20, 15), 11 * 6);

    // A chevron: the row of its inner vertex is filled from that vertex to
    // the tip, the vertex counted once.
    gfxSetMode(18);
    const int chevron[] = {1, 1, 11, 6, 1, 11, 5, 6};
    gfxSetColor(8);
    gfxPolygonFill(chevron, nullptr, 4);
    EXPECT_EQ(pageArt(0, 0, 6, 13, 1), ".....8888888.");

    // A five-pointed star drawn in one stroke: even-odd leaves the centre
    // out, the points are filled, and exclusive-or writes each pixel once.
    const int star[] = {100, 50, 129, 140, 52, 85, 148, 85, 71, 140};
    for (int f : {0, 3}) {
        gfxSetMode(18);
        gfxSetColor(8);
        gfxSetFunction(f);
        gfxPolygonFill(star, nullptr, 5);
        EXPECT_EQ(pixel(0, 100, 100), 0);
        EXPECT_EQ(pixel(0, 100, 60), 8);
        EXPECT_EQ(pixel(0, 60, 87), 8);
        EXPECT_EQ(pixel(0, 100, 50), 8);
        EXPECT_EQ(pixel(0, 71, 140), 8);
        EXPECT_EQ(pixel(0, 100, 49), 0);
        EXPECT_GT(count(0, 8), 1000);
    }
    const int withXor = count(0, 8);
    gfxSetMode(18);
    gfxSetColor(8);
    gfxPolygonFill(star, nullptr, 5);
    EXPECT_EQ(count(0, 8), withXor);

    gfxSetMode(18);
    EXPECT_EQ(clippedMismatches({80, 120, 60, 130},
                                [&] {
                                    gfxSetColor(8);
                                    gfxPolygonFill(star, nullptr, 5);
                                }),
              0);
}

TEST_F(GfxTest, PolygonsOfOneAndTwoVertices) {
    const int one[] = {5, 5};
    const int two[] = {1, 1, 5, 3};
    gfxSetColor(9);
    gfxPolygonFill(one, nullptr, 1);
    EXPECT_EQ(count(0, 9), 1);
    EXPECT_EQ(pixel(0, 5, 5), 9);
    gfxSetMode(18);
    gfxSetColor(9);
    gfxPolygonFill(two, nullptr, 2);
    // The line there (1,1 2,2 3,2 4,3 5,3) and back (5,3 4,2 3,2 2,1 1,1).
    EXPECT_EQ(pageArt(0, 0, 0, 7, 5), "......./.99..../..999../....99./.......");
    gfxPolygonFill(two, nullptr, 0);
    gfxPolygonFill(nullptr, nullptr, 3);
}
