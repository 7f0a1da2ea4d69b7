// A headless machine in the kit's mode and small helpers to look at pages.
#pragma once

#include "pc/pc.h"
#include "pc/testing.h"
#include "pc/testkit/testkit.h"
#include "toolkit/gfx/gfx.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kvl::gfx;

// A block of a page as text ('.' for colour 0, rows joined by '/').
using pc::testkit::pageArt;

class GfxTest : public ::testing::Test {
  protected:
    void SetUp() override { gfxSetMode(18); }

    static int pixel(int page, int x, int y) { return pc::page(page)[y * 640 + x]; }
    static void setPixel(int page, int x, int y, int c) {
        pc::page(page)[y * 640 + x] = static_cast<std::uint8_t>(c);
    }
    static int count(int page, int colour, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
        const std::uint8_t* p = pc::page(page);
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += p[y * 640 + x] == colour;
        return n;
    }
    static std::vector<std::uint8_t> pageCopy(int page) {
        return {pc::page(page), pc::page(page) + 640 * 480};
    }
    // Fills a page with a picture where every pixel differs from its
    // neighbours, so that misplaced copies show.
    static void pattern(int page) {
        std::uint8_t* p = pc::page(page);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                p[y * 640 + x] = static_cast<std::uint8_t>((x * 3 + y * 7) % 16);
    }

    // Draws with `draw` on page 1 with the whole screen as clip region and
    // on page 0 with `clip`; returns the pixels where page 0 is not page 1
    // cut to the clip region.
    static int clippedMismatches(const GfxRect& clip, const std::function<void()>& draw) {
        gfxSetPage(1);
        draw();
        gfxSetPage(0);
        gfxSetClip(clip);
        draw();
        gfxSetClip({0, 639, 0, 479});
        const std::uint8_t* p0 = pc::page(0);
        const std::uint8_t* p1 = pc::page(1);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in =
                    x >= clip.minx && x <= clip.maxx && y >= clip.miny && y <= clip.maxy;
                wrong += p0[y * 640 + x] != (in ? p1[y * 640 + x] : 0);
            }
        return wrong;
    }

    pc::testing::HeadlessMachine machine;
};
