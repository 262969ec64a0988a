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

struct FittedCase {
    const char* name;
    std::vector<Vec2> sizes;
    float maxWidth;
    std::vector<Vec2> at;  // centred rows
    float width, height;
};

class WordFlowFittedTest : public ::testing::TestWithParam<FittedCase> {};

TEST_P(WordFlowFittedTest, RowsStayWithinTheWidthAndAreCentred) {
    const FittedCase& c = GetParam();
    const WordFlowLayout::Flow flow = WordFlowLayout::Arrange(c.sizes, 10, 2, c.maxWidth, true);
    EXPECT_EQ(flow.at, c.at);
    EXPECT_FLOAT_EQ(flow.width, c.width);
    EXPECT_FLOAT_EQ(flow.height, c.height);
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        if (c.maxWidth > 0 && flow.width <= c.maxWidth) {
            EXPECT_LE(flow.at[i].x + c.sizes[i].x, c.maxWidth) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFlowFittedTest,
    ::testing::Values(
        // No limit: the balanced rows (W = 130), the second row centred under the first.
        FittedCase{"BalancedRowsCentred", {{100, 40}, {60, 40}, {80, 40}}, 0, {{0, 0}, {110, 0}, {45, 50}}, 170, 90},
        // A limit of 150: the second label would end at 170, so it starts the next row.
        FittedCase{"RowEndsBeforeTheLabelThatCrossesTheLimit",
                   {{100, 40}, {60, 40}, {80, 40}},
                   150,
                   {{25, 0}, {0, 50}, {70, 50}},
                   150,
                   90},
        // A label wider than the limit gets a row of its own (and the rows are centred in it).
        FittedCase{"TooWideLabelAlone", {{50, 40}, {200, 30}, {50, 40}}, 120, {{75, 0}, {0, 50}, {75, 90}}, 200, 130},
        FittedCase{"Nothing", {}, 100, {}, 0, 0}),
    [](const ::testing::TestParamInfo<FittedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
