#include "pc/src/backend.h"

#include <gtest/gtest.h>

// The 350-line mode in the window's 480 logical rows: every mode row is
// reached, in order, and a pointer the driver puts on a row reads back on it.
TEST(WindowRows, StretchedRowsMapBothWaysWithoutDrift) {
    for (int height : {350, 480}) {
        int previous = 0;
        for (int logical = 0; logical < 480; ++logical) {
            const int row = pc::modeRowOfLogical(logical, height);
            ASSERT_GE(row, previous) << height << " " << logical;
            ASSERT_LE(row, previous + 1) << height << " " << logical;
            previous = row;
        }
        EXPECT_EQ(previous, height - 1);
        for (int y = 0; y < height; ++y) {
            const int logical = pc::logicalRowOfMode(y, height);
            ASSERT_LT(logical, 480);
            EXPECT_EQ(pc::modeRowOfLogical(logical, height), y) << height;
        }
    }
}
