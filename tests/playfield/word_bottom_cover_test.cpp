/*
 * Checks the cover's pure functions without a scene: the alpha fade, step by step, and the colour
 * table.
 */
#include <gtest/gtest.h>

#include "src/playfield/word_bottom_cover.h"

namespace lg {
namespace {

// The last step is shorter: 165 + 5 would be 170, and the result is held at 169.
TEST(WordBottomCoverTest, FadeReaches169AfterThirtyFourStepsAndStops) {
    int alpha = 0;
    bool finished = false;
    int steps = 0;
    while (!finished) {
        alpha = WordBottomCover::NextAlpha(alpha, &finished);
        ++steps;
        // Ends the loop if the fade never reports its end.
        ASSERT_LE(steps, 100);
    }
    EXPECT_EQ(steps, 34);
    EXPECT_EQ(alpha, 169);
    // The step before the last: 33 x 5 = 165, still running.
    EXPECT_EQ(WordBottomCover::NextAlpha(160, &finished), 165);
    // The loop left the flag true, so this also shows that NextAlpha clears it.
    EXPECT_FALSE(finished);
}

TEST(WordBottomCoverTest, ColourTableRowsAreTransparent) {
    const int table[WordBottomCover::kColorCount][3] = {
        {193, 60, 248}, {253, 89, 89}, {60, 210, 248}, {13, 188, 31}, {167, 0, 217},
        {248, 157, 60}, {60, 92, 248}, {128, 128, 128}, {108, 168, 31},
    };
    for (int i = 0; i < WordBottomCover::kColorCount; ++i)
        EXPECT_EQ(WordBottomCover::ColorAt(i), Color::FromBytes(table[i][0], table[i][1], table[i][2], 0)) << i;
}

}  // namespace
}  // namespace lg
