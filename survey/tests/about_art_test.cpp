// The about box's pictures as makeruns made them: their runs fill their
// rectangles exactly, in palette colours, and they have the sizes the box's
// layout was drawn for.
#include "survey/about_art.h"

#include <gtest/gtest.h>

TEST(AboutArt, RunsFillThePicturesExactly) {
    struct Case {
        const char* name;
        const kvl::RunImage& image;
        kvl::Point size;
    } cases[] = {{"picture", survey::aboutPicture, {200, 60}},
                 {"logo", survey::aboutLogo, {100, 100}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.image.size, c.size) << c.name;
        ASSERT_NE(c.image.runs, nullptr) << c.name;
        long pixels = 0;
        int colours = 0;
        bool seen[16] = {};
        for (int i = 0; i < c.image.count; ++i) {
            const int colour = c.image.runs[2 * i], count = c.image.runs[2 * i + 1];
            EXPECT_LT(colour, 16) << c.name << " run " << i;
            EXPECT_GT(count, 0) << c.name << " run " << i;
            if (colour < 16 && !seen[colour]) {
                seen[colour] = true;
                ++colours;
            }
            pixels += count;
        }
        EXPECT_EQ(pixels, long{c.size.x} * c.size.y) << c.name;
        EXPECT_GE(colours, 5) << c.name; // a picture, not a fill
    }
}
