// How the play area is shared between the grid panel and the word list panel, from its inputs
// alone: the grid takes the width, the list what its rows need, and the rest goes into gaps.
#include <gtest/gtest.h>

#include <string>

#include "src/playfield/playfield_layout.h"

namespace lg {
namespace {

struct ShareCase {
    const char* name;
    Vec2 area;
    int rows, cols;
    float rowsOfLabels;  // content height the list needs at scale 1, at any width
    bool gridFullWidth;
    bool listShrinks;
    bool listGrows;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class PlayfieldLayoutShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PlayfieldLayoutShareTest, TheGridTakesTheWidthAndTheListWhatItNeeds) {
    const ShareCase& c = GetParam();
    PlayfieldLayout::Input in;
    in.area = c.area;
    in.rows = c.rows;
    in.cols = c.cols;
    in.sideMargin = 24;
    in.listHeightFor = [&c](float) { return c.rowsOfLabels; };
    const PlayfieldLayout::Output out = PlayfieldLayout::Arrange(in);
    const float width = c.area.x - 2 * in.sideMargin;
    EXPECT_EQ(out.gridPanel.x >= width - 0.5f, c.gridFullWidth) << out.gridPanel.x;
    EXPECT_GE(out.gridPanel.x, in.minGridShare * width - 0.5f) << "never below its share";
    // The panels keep apart and inside the area, the grid above the list.
    EXPECT_GE(out.gridTop, 0);
    EXPECT_GE(out.listTop, out.gridTop + out.gridPanel.y + in.gap - 0.5f);
    EXPECT_LE(out.listTop + out.listPanel.y, c.area.y + 0.5f);
    EXPECT_EQ(out.listScale < 1, c.listShrinks) << out.listScale;
    EXPECT_EQ(out.listScale > 1, c.listGrows) << out.listScale;
    // Square cells: the panel's inner sides keep the board's shape.
    EXPECT_NEAR((out.gridPanel.x - 2 * in.panelPadding) * static_cast<float>(c.rows),
                (out.gridPanel.y - 2 * in.panelPadding) * static_cast<float>(c.cols), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlayfieldLayoutShareTest,
    ::testing::Values(ShareCase{"FewWordsOnAPhone", {1080, 1448}, 8, 8, 150, true, false, true},
                      ShareCase{"ManyWordsOnAPhone", {1080, 1448}, 14, 14, 380, false, false, false},
                      ShareCase{"AListTooLongForTheGridsShare", {1080, 1448}, 14, 14, 900, false, true, false},
                      ShareCase{"ATallPhone", {1080, 1868}, 12, 12, 300, true, false, true},
                      ShareCase{"ATallBoardOnAWideArea", {1080, 1448}, 16, 8, 150, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
