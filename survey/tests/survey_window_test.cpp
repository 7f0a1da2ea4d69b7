/*
 * Checks that the survey's seed comes from the machine's virtual clock: two seconds change it, and
 * a fresh machine repeats it.
 */
#include "survey/survey_window.h"

#include "pc/testing.h"

#include <gtest/gtest.h>

using namespace survey;

TEST(SurveyWindowSeed, FollowsTheVirtualClock) {
    std::uint32_t first = 0;
    {
        pc::testing::HeadlessMachine machine;
        first = clockSeed();
        pc::testing::advanceMs(2000);
        EXPECT_NE(clockSeed(), first);
    }
    pc::testing::HeadlessMachine again;
    EXPECT_EQ(clockSeed(), first); // the same start time gives the same survey
}
