/*
 * Checks the label flow as plain arithmetic on sizes. The target row width is the sum of widths
 * and gaps divided by the row count; Place breaks rows by it, and the reported sizes follow from
 * the same rows.
 */
#include <gtest/gtest.h>

#include "src/playfield/word_flow_layout.h"

namespace lg {
namespace {

TEST(WordFlowLayoutTest, RowEndsAfterTheLabelThatReachesTheTargetWidth) {
    // rows 2, spacing 10: W = (240 + 20) / 2 = 130; 110 < 130, then 180 >= 130.
    const std::vector<Vec2> sizes{{100, 40}, {60, 40}, {80, 40}};
    EXPECT_FLOAT_EQ(WordFlowLayout::TargetRowWidth(sizes, 10, 2), 130);
    const std::vector<Vec2> at = WordFlowLayout::Place(sizes, 10, 2, 0, 0);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], (Vec2{0, 0}));
    EXPECT_EQ(at[1], (Vec2{110, 0}));
    EXPECT_EQ(at[2], (Vec2{0, 50}));
    // A row's width includes the gap after its last label: 100 + 10 + 60 + 10 = 180. The height
    // has no such gap: 40 + 10 + 40 = 90.
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedWidth(sizes, 10, 2, 0, 0), 180);
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedHeight(sizes, 10, 2, 0, 0), 90);
}

TEST(WordFlowLayoutTest, MarginsShiftThePlacementAndAddToTheSizes) {
    const std::vector<Vec2> sizes{{100, 40}, {60, 40}, {80, 40}};
    const std::vector<Vec2> at = WordFlowLayout::Place(sizes, 10, 2, 5, 7);
    EXPECT_EQ(at[1], (Vec2{115, 7}));
    EXPECT_EQ(at[2], (Vec2{5, 57}));
    // Place takes the left and top margins, while the sizes take both margins of their axis: 180 +
    // 5 + 6 here, 90 + 7 + 8 below.
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedWidth(sizes, 10, 2, 5, 6), 191);
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedHeight(sizes, 10, 2, 7, 8), 105);
}

TEST(WordFlowLayoutTest, HiddenLabelsHaveNoSizeButCountInTheSpacing) {
    // Two visible labels and two parked ones: W = (160 + 3 x 10) / 2 = 95.
    const std::vector<Vec2> sizes{{100, 40}, {60, 40}, {0, 0}, {0, 0}};
    EXPECT_FLOAT_EQ(WordFlowLayout::TargetRowWidth(sizes, 10, 2), 95);
    const std::vector<Vec2> at = WordFlowLayout::Place(sizes, 10, 2, 0, 0);
    EXPECT_EQ(at[1], (Vec2{0, 50}));  // the first label alone reaches 110 >= 95
    // The second row reaches only 60 + 10 + 10 + 10 = 90, so the first row's 110 is the widest.
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedWidth(sizes, 10, 2, 0, 0), 110);
}

TEST(WordFlowLayoutTest, EmptyContainerReportsOnlyItsMargins) {
    const std::vector<Vec2> none;
    EXPECT_TRUE(WordFlowLayout::Place(none, 10, 2, 3, 4).empty());
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedWidth(none, 10, 2, 3, 4), 7);
    EXPECT_FLOAT_EQ(WordFlowLayout::ReportedHeight(none, 10, 2, 3, 4), 7);
}

}  // namespace
}  // namespace lg
