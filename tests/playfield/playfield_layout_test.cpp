// The play area's arrangement from its inputs alone: an area wider than tall puts the list beside
// the grid with the footer at the list's foot, an upright one puts it under the grid with the
// footer in its strip at the bottom; either way every panel stays in the area and the labels fit.
// Upright, the grid takes the width, the list what its rows need, and the rest goes into gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "src/playfield/playfield_layout.h"

namespace lg {
namespace {

struct ArrangeCase {
    const char* name;
    Vec2 area;
    int boardSize;
    int words;  // labels of 260 x 70 at scale 1, 18 apart
};

constexpr float kSlack = 0.5f;

PlayfieldLayout::Input InputFor(const ArrangeCase& c) {
    PlayfieldLayout::Input in;
    in.area = c.area;
    in.rows = in.cols = c.boardSize;
    in.sideMargin = 24;
    in.gap = 28;
    in.panelPadding = 20;
    in.maxCellSize = 150;
    in.listPadding = 18;
    in.footerHeight = 124;
    in.footerWidth = 1032;
    in.footerGap = 28;
    in.maxColumnWidth = 1032;
    const int words = c.words;
    in.listHeightFor = [words](float maxRowWidth) {
        const int perRow = std::max(1, static_cast<int>((maxRowWidth + 18) / (260 + 18)));
        const int rows = (words + perRow - 1) / perRow;
        return static_cast<float>(rows) * 70 + static_cast<float>(rows - 1) * 18;
    };
    return in;
}

class PlayfieldArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(PlayfieldArrangeTest, PanelsStayInTheAreaAndTheListBesideOrUnderTheGrid) {
    const PlayfieldLayout::Input in = InputFor(GetParam());
    const PlayfieldLayout::Output out = PlayfieldLayout::Arrange(in);
    const float halfWidth = in.area.x / 2;
    const auto across = [&](float centre, float width) {
        EXPECT_GE(centre - width / 2, -halfWidth - kSlack);
        EXPECT_LE(centre + width / 2, halfWidth + kSlack);
    };
    across(out.gridX, out.gridPanel.x);
    across(out.listX, out.listPanel.x);
    across(out.footerX, in.footerWidth * out.footerScale);
    EXPECT_GE(out.gridTop, -kSlack);
    EXPECT_GE(out.listTop, -kSlack);
    EXPECT_LE(out.gridTop + out.gridPanel.y, in.area.y + kSlack);
    const float footerTop = out.footerBottom + in.footerHeight * out.footerScale;  // up from the bottom
    // The list ends above the footer, with the gap between.
    EXPECT_LE(out.listTop + out.listPanel.y, in.area.y - footerTop - in.footerGap + kSlack);
    // Square cells, no larger than allowed.
    const float cellAcross = (out.gridPanel.x - 2 * in.panelPadding) / static_cast<float>(in.cols);
    const float cellDown = (out.gridPanel.y - 2 * in.panelPadding) / static_cast<float>(in.rows);
    EXPECT_NEAR(cellAcross, cellDown, 0.01f);
    EXPECT_LE(cellAcross, in.maxCellSize + 0.01f);
    // The labels fit their panel at the chosen scale.
    EXPECT_LE(in.listHeightFor(out.listRowWidth) * out.listScale + 2 * in.listPadding, out.listPanel.y + kSlack);
    EXPECT_GE(out.listScale, in.minListScale - 0.001f);
    EXPECT_LE(out.listScale, in.maxListScale + 0.001f);

    const bool wide = in.area.x > in.area.y;
    EXPECT_EQ(out.sideBySide, wide);
    if (wide) {
        EXPECT_GE(out.listX - out.listPanel.x / 2, out.gridX + out.gridPanel.x / 2 + in.gap - kSlack) << "beside";
        EXPECT_NEAR(out.footerX, out.listX, 0.01f) << "the footer under the list";
        EXPECT_LE(in.footerWidth * out.footerScale, out.listPanel.x + kSlack);
        // The grid takes the height unless its cells reached their largest size.
        const float largest = in.maxCellSize * static_cast<float>(in.rows) + 2 * in.panelPadding;
        EXPECT_TRUE(out.gridPanel.y >= in.area.y - kSlack || out.gridPanel.y >= largest - kSlack ||
                    out.gridPanel.x >= (in.area.x - 2 * in.sideMargin) * in.minGridShare - kSlack)
            << out.gridPanel.y;
    } else {
        EXPECT_LE(out.gridTop + out.gridPanel.y, out.listTop + kSlack) << "under";
        EXPECT_FLOAT_EQ(out.footerBottom, 0);
        EXPECT_FLOAT_EQ(out.footerScale, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, PlayfieldArrangeTest,
    ::testing::Values(ArrangeCase{"PhoneOnItsSideEasy", {2338, 760}, 8, 6},
                      ArrangeCase{"PhoneOnItsSideExpert", {2338, 760}, 14, 17},
                      ArrangeCase{"DesktopWindowHard", {2100, 993}, 12, 13},
                      ArrangeCase{"SquareWindowEasy", {1920, 1600}, 6, 4},
                      ArrangeCase{"BarelyWideExpert", {1300, 1200}, 14, 17},
                      ArrangeCase{"UprightPhoneEasy", {1080, 1600}, 8, 6},
                      ArrangeCase{"UprightPhoneExpert", {1080, 1600}, 14, 17},
                      ArrangeCase{"SmallUprightExpert", {1080, 1400}, 14, 17}),
    [](const ::testing::TestParamInfo<ArrangeCase>& i) { return std::string(i.param.name); });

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

TEST(PlayfieldLayoutLeastGrid, TheGridKeepsItsFloorAndTheLabelsShrinkInstead) {
    // A list that, unchecked, would take the grid down to its share of the width.
    PlayfieldLayout::Input in;
    in.area = {1080, 1448};
    in.rows = in.cols = 14;
    in.sideMargin = 24;
    in.listHeightFor = [](float) { return 700.0f; };
    const PlayfieldLayout::Output free = PlayfieldLayout::Arrange(in);
    in.leastGridHeight = free.gridPanel.y + 200;
    const PlayfieldLayout::Output held = PlayfieldLayout::Arrange(in);
    EXPECT_NEAR(held.gridPanel.y, free.gridPanel.y + 200, 0.5f);
    EXPECT_LT(held.listScale, free.listScale);
    EXPECT_LE(held.listTop + held.listPanel.y, in.area.y + 0.5f) << "the list still fits";
    // A floor above what the board needs changes nothing: the grid never grows past the width.
    in.listHeightFor = [](float) { return 100.0f; };
    const PlayfieldLayout::Output roomy = PlayfieldLayout::Arrange(in);
    in.leastGridHeight = 5000;
    EXPECT_TRUE(PlayfieldLayout::Arrange(in) == roomy);
}

}  // namespace
}  // namespace lg
