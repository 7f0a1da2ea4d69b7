// The window's picture as the scaler lays it out and paints it, without SDL.
#include "pc/src/backend.h"
#include "pc/src/scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(Scaler, LaysThePictureOutAtTheLargestWholeScaleThatFitsCentred) {
    struct Case {
        int surfaceW, surfaceH;
        int originX, originY, outW, outH;
    } cases[] = {
        {640, 480, 0, 0, 640, 480},        {1280, 960, 0, 0, 1280, 960},
        {1600, 1200, 160, 120, 1280, 960}, {800, 480, 80, 0, 640, 480},
        {1000, 500, 180, 10, 640, 480},    {1920, 1080, 320, 60, 1280, 960},
        {320, 240, 0, 0, 320, 240},        {400, 600, 0, 150, 400, 300},
        {700, 300, 150, 0, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surfaceW << "x" << c.surfaceH);
        pc::Scaler s;
        s.layOut(640, 480, c.surfaceW, c.surfaceH);
        EXPECT_EQ(s.originX(), c.originX);
        EXPECT_EQ(s.originY(), c.originY);
        EXPECT_EQ(s.outWidth(), c.outW);
        EXPECT_EQ(s.outHeight(), c.outH);
    }
}

// A frame whose every pixel differs from its neighbours.
std::vector<std::uint32_t> testFrame(int w, int h) {
    std::vector<std::uint32_t> f(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(y << 12 | x);
    return f;
}

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct Surface {
    int w, h, pitchWords, offsetWords; // offsetWords 1: rows not 16-byte aligned
    std::vector<std::uint32_t> words;
    Surface(int width, int height, int offset)
        : w(width), h(height), pitchWords(width + 4), offsetWords(offset),
          words(static_cast<std::size_t>(pitchWords) * height + 4, kUntouched) {}
    std::uint8_t* pixels() { return reinterpret_cast<std::uint8_t*>(words.data() + offsetWords); }
    std::uint32_t at(int x, int y) const {
        return words[static_cast<std::size_t>(offsetWords) +
                     static_cast<std::size_t>(y) * pitchWords + x];
    }
};

// Every surface pixel of the picture shows the mode pixel under its centre;
// the bars are left alone. Each way of writing rows: whole scales (the
// doubler aligned and not), other scales, a shrunk window, the 350-line
// mode stretched, and a surface of another format.
TEST(Scaler, EachPixelShowsTheModePixelUnderItsCentre) {
    struct Case {
        const char* what;
        int modeH, surfaceW, surfaceH, offset;
        bool converted;
    } cases[] = {
        {"scale 1", 480, 640, 480, 0, false},
        {"scale 2, aligned rows", 480, 1280, 960, 0, false},
        {"scale 2, unaligned rows, bars", 480, 1300, 1000, 1, false},
        {"scale 3", 480, 1920, 1440, 0, false},
        {"shrunk", 480, 500, 375, 0, false},
        {"350 lines at scale 2", 350, 1280, 960, 0, false},
        {"350 lines at scale 1", 350, 640, 480, 1, false},
        {"converted, scale 2", 480, 1280, 960, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> frame = testFrame(640, c.modeH);
        pc::Scaler s;
        s.layOut(640, c.modeH, c.surfaceW, c.surfaceH);
        Surface surface(c.surfaceW, c.surfaceH, c.offset);
        pc::Scaler::Target target;
        target.pixels = surface.pixels();
        target.pitch = surface.pitchWords * 4;
        int converted = 0;
        if (c.converted) {
            target.convert = [&](const std::uint32_t* row, std::uint8_t* dst) {
                ++converted;
                for (int x = 0; x < s.outWidth(); ++x) {
                    const std::uint32_t v = ~row[x];
                    std::memcpy(dst + 4 * x, &v, 4);
                }
            };
        }
        int y0 = 0, y1 = 0;
        s.rowsShowing(0, c.modeH, y0, y1);
        ASSERT_EQ(y0, 0);
        ASSERT_EQ(y1, s.outHeight());
        s.paint(frame.data(), y0, y1, target);
        EXPECT_EQ(converted, c.converted ? c.modeH : 0); // a repeated row is copied
        int wrong = 0;
        for (int y = 0; y < c.surfaceH; ++y)
            for (int x = 0; x < c.surfaceW; ++x) {
                const int px = x - s.originX(), py = y - s.originY();
                std::uint32_t want = kUntouched;
                if (px >= 0 && px < s.outWidth() && py >= 0 && py < s.outHeight()) {
                    const int mx = static_cast<int>((2LL * px + 1) * 640 / (2LL * s.outWidth()));
                    const int ly = static_cast<int>((2LL * py + 1) * 480 / (2LL * s.outHeight()));
                    want = frame[static_cast<std::size_t>(pc::modeRowOfLogical(ly, c.modeH)) * 640 +
                                 mx];
                    if (c.converted) want = ~want;
                }
                if (surface.at(x, y) != want && ++wrong <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << surface.at(x, y)
                                  << " instead of " << want;
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A change of a few mode rows writes only the surface rows that show them,
// and a picture in bands is handed on whole, band after band.
TEST(Scaler, PaintsOnlyTheRowsAskedForInBands) {
    const std::vector<std::uint32_t> frame = testFrame(640, 480);
    pc::Scaler s;
    s.layOut(640, 480, 1280, 960);
    int y0 = 0, y1 = 0;
    s.rowsShowing(100, 10, y0, y1);
    EXPECT_EQ(y0, 200);
    EXPECT_EQ(y1, 220);
    Surface surface(1280, 960, 0);
    pc::Scaler::Target target;
    target.pixels = surface.pixels();
    target.pitch = surface.pitchWords * 4;
    s.paint(frame.data(), y0, y1, target);
    for (int y : {0, 199, 220, 959})
        EXPECT_EQ(surface.at(5, y), kUntouched) << y;
    EXPECT_EQ(surface.at(5, 200), frame[100 * 640 + 2]);
    EXPECT_EQ(surface.at(5, 219), frame[109 * 640 + 2]);

    struct Band {
        int x, y, w, h;
    };
    std::vector<Band> bands;
    target.band = [&](int x, int y, int w, int h) { bands.push_back({x, y, w, h}); };
    s.paint(frame.data(), 0, 960, target);
    ASSERT_GT(bands.size(), 1u);
    int next = 0;
    for (const Band& b : bands) {
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.w, 1280);
        EXPECT_EQ(b.y, next);
        EXPECT_LE(b.h * 1280 * 4, (1 << 19) + 3 * 1280 * 4); // about half a megabyte
        next = b.y + b.h;
    }
    EXPECT_EQ(next, 960);
}

// The pointer put on a mode pixel is read back on it wherever the picture
// is not shrunk; positions off the picture are its nearest edge.
TEST(Scaler, MousePositionsMapBothWays) {
    struct Case {
        int modeH, surfaceW, surfaceH;
    } cases[] = {{480, 640, 480}, {480, 1600, 1200}, {350, 1280, 960},
                 {350, 640, 480}, {480, 1000, 500},  {350, 1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.modeH << " lines in " << c.surfaceW << "x" << c.surfaceH);
        pc::Scaler s;
        s.layOut(640, c.modeH, c.surfaceW, c.surfaceH);
        for (int y = 0; y < c.modeH; y += 7)
            for (int x = 0; x < 640; x += 13) {
                int px = 0, py = 0, bx = -1, by = -1;
                s.surfacePixelOf(x, y, px, py);
                s.modePixelOf(px, py, bx, by);
                ASSERT_EQ(bx, x) << y;
                ASSERT_EQ(by, y) << x;
            }
        int x = -1, y = -1;
        s.modePixelOf(-50, -50, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        s.modePixelOf(c.surfaceW + 50, c.surfaceH + 50, x, y);
        EXPECT_EQ(x, 639);
        EXPECT_EQ(y, c.modeH - 1);
    }
}

} // namespace
