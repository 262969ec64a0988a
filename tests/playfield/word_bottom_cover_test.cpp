#include <gtest/gtest.h>

#include "src/playfield/word_bottom_cover.h"

namespace lg {
namespace {

TEST(WordBottomCoverTest, FadeReaches169AfterThirtyFourStepsAndStops) {
    int alpha = 0;
    bool finished = false;
    int steps = 0;
    while (!finished) {
        alpha = WordBottomCover::NextAlpha(alpha, &finished);
        ++steps;
        ASSERT_LE(steps, 100);
    }
    EXPECT_EQ(steps, 34);
    EXPECT_EQ(alpha, 169);
    // The step before the last: 33 x 5 = 165, still running.
    EXPECT_EQ(WordBottomCover::NextAlpha(160, &finished), 165);
    EXPECT_FALSE(finished);
}

TEST(WordBottomCoverTest, ColourTableRowsAreTransparent) {
    EXPECT_EQ(WordBottomCover::ColorAt(0), Color::FromBytes(193, 60, 248, 0));
    EXPECT_EQ(WordBottomCover::ColorAt(3), Color::FromBytes(13, 188, 31, 0));
    EXPECT_EQ(WordBottomCover::ColorAt(8), Color::FromBytes(108, 168, 31, 0));
}

}  // namespace
}  // namespace lg
