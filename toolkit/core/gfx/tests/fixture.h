// A headless machine in the kit's mode and small helpers to look at pages.
#pragma once

#include "pc/pc.h"
#include "pc/testing.h"
#include "toolkit/core/gfx/gfx.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class GfxTest : public ::testing::Test {
  protected:
    void SetUp() override { gfxSetMode(18); }

    static int pixel(int page, int x, int y) { return pc::page(page)[y * 640 + x]; }
    static void setPixel(int page, int x, int y, int c) {
        pc::page(page)[y * 640 + x] = static_cast<std::uint8_t>(c);
    }
    // The w x h block at (x, y) of a page, one character a pixel: '.' for
    // colour 0, else the hexadecimal colour; rows joined by '/'.
    static std::string art(int page, int x, int y, int w, int h) {
        std::string s;
        for (int r = 0; r < h; ++r) {
            if (r) s += '/';
            for (int c = 0; c < w; ++c) {
                const int v = pixel(page, x + c, y + r);
                s += v ? "0123456789ABCDEF"[v] : '.';
            }
        }
        return s;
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

    pc::testing::HeadlessMachine machine;
};
