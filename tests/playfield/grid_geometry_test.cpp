#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "src/playfield/grid_geometry.h"
#include "case_names.h"

namespace lg {

std::ostream& operator<<(std::ostream& os, const Position& c) { return os << "(" << c.row << ", " << c.col << ")"; }

namespace {

struct SnapCase {
    Position start;
    Position hit;
    int columns;
    Position end;
};

std::ostream& operator<<(std::ostream& os, const SnapCase& c) {
    return os << "start " << c.start << " hit " << c.hit << " cols " << c.columns;
}

class SnapEndTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapEndTest, EndCellLiesOnAWordLineInsideTheColumns) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(GridGeometry::SnapEnd(c.start, c.hit, c.columns), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SnapEndTest,
    ::testing::Values(
        // The hit cell itself when it already lies on a line (or is the pressed cell).
        SnapCase{{2, 2}, {2, 2}, 10, {2, 2}}, SnapCase{{2, 2}, {2, 6}, 10, {2, 6}},
        SnapCase{{2, 2}, {7, 2}, 10, {7, 2}}, SnapCase{{2, 2}, {5, 5}, 10, {5, 5}},
        // dr = -dc is not taken as it is: it goes through the snap (and lands on the same cell).
        SnapCase{{4, 4}, {2, 6}, 10, {2, 6}},
        // Minor offset under half the major one: straight line.
        SnapCase{{2, 2}, {3, 7}, 10, {2, 7}},   // dr 1, dc 5 -> horizontal, six letters
        SnapCase{{5, 1}, {2, 0}, 10, {2, 1}},   // dr -3, dc -1 -> vertical upwards
        // Otherwise the diagonal, with its length from the row offset.
        SnapCase{{2, 2}, {4, 5}, 10, {4, 4}},   // dr 2, dc 3
        SnapCase{{0, 8}, {6, 5}, 10, {6, 2}},   // dr 6, dc -3 -> dc -6
        SnapCase{{6, 6}, {3, 4}, 10, {3, 3}},   // dr -3, dc -2 -> up-left
        // The diagonal leaves the board: clamp the column, shorten the row offset to match.
        SnapCase{{2, 1}, {4, 0}, 10, {3, 0}},   // dc -2 -> column -1 -> dc -1, dr 1
        SnapCase{{0, 8}, {2, 9}, 10, {1, 9}},   // dc 2 -> column 10 -> dc 1, dr 1
        SnapCase{{5, 8}, {3, 9}, 10, {4, 9}},   // upwards: dr keeps its sign
        SnapCase{{5, 8}, {2, 9}, 10, {2, 8}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index) + "Columns" + std::to_string(info.param.columns); });  // dr -3, dc 1 -> vertical

TEST(GridGeometryTest, AssignKeepSignTakesTheSizeOfTheSecondAndTheSignOfTheFirst) {
    EXPECT_EQ(GridGeometry::AssignKeepSign(3, -2), 2);
    EXPECT_EQ(GridGeometry::AssignKeepSign(-3, 2), -2);
    EXPECT_EQ(GridGeometry::AssignKeepSign(0, -4), 4);
    EXPECT_EQ(GridGeometry::AssignKeepSign(-1, 0), 0);
}

TEST(GridGeometryTest, TenByTenInNineHundredBySevenHundredIsLimitedByTheHeight) {
    const float s = GridGeometry::CellSide(900, 700, 10, 10, 120);
    EXPECT_FLOAT_EQ(s, 70);
    // Centred horizontally: 100 units free on either side.
    EXPECT_FLOAT_EQ(GridGeometry::CellCenter(900, 700, 10, 10, s, {0, 0}).x, 100 + 35);
    EXPECT_FLOAT_EQ(GridGeometry::CellCenter(900, 700, 10, 10, s, {0, 0}).y, -35);
    EXPECT_FLOAT_EQ(GridGeometry::CellCenter(900, 700, 10, 10, s, {9, 9}).x, 800 - 35);
    EXPECT_FLOAT_EQ(GridGeometry::CellCenter(900, 700, 10, 10, s, {9, 9}).y, -665);
}

TEST(GridGeometryTest, SmallBoardGetsTheLargestCell) {
    EXPECT_FLOAT_EQ(GridGeometry::CellSide(900, 700, 4, 5, 120), 120);
    EXPECT_FLOAT_EQ(GridGeometry::CellSide(900, 700, 3, 9, 120), 100);  // the width limits
    // Centred vertically as well: 4 rows of 120 leave 110 above.
    EXPECT_FLOAT_EQ(GridGeometry::CellCenter(900, 700, 4, 5, 120, {0, 0}).y, -(110 + 60));
}

TEST(GridGeometryTest, HitSquareIsCentredWithLeftAndBottomEdgesInside) {
    const float s = 70;
    EXPECT_TRUE(GridGeometry::HitsCell({0, 0}, s));
    EXPECT_TRUE(GridGeometry::HitsCell({-35, -35}, s));
    EXPECT_FALSE(GridGeometry::HitsCell({35, 0}, s));
    EXPECT_FALSE(GridGeometry::HitsCell({0, 35}, s));
    EXPECT_TRUE(GridGeometry::HitsCell({34.9f, 34.9f}, s));
    EXPECT_FALSE(GridGeometry::HitsCell({-35.1f, 0}, s));
}

TEST(GridGeometryTest, WalkStepsTowardsTheEnd) {
    GridRun r = GridGeometry::Walk({2, 7}, {2, 2});
    EXPECT_EQ(r.rowStep, 0);
    EXPECT_EQ(r.colStep, -1);
    EXPECT_EQ(r.steps, 5);
    r = GridGeometry::Walk({6, 2}, {0, 8});
    EXPECT_EQ(r.rowStep, -1);
    EXPECT_EQ(r.colStep, 1);
    EXPECT_EQ(r.steps, 6);
    r = GridGeometry::Walk({3, 3}, {3, 3});
    EXPECT_EQ(r.steps, 0);
}

struct BarCase {
    Vec2 q;
    float angle;
};

TEST(GridGeometryTest, BarReachesHalfACellBeyondBothCentres) {
    const float c = 70, e = 10, h = 40;
    const Vec2 p{100, -100};
    // Horizontal run of five cells (d = 4 c).
    BarPlacement bar = GridGeometry::PlaceBar(p, {380, -100}, c, e, h);
    EXPECT_FLOAT_EQ(bar.scale, 2);
    EXPECT_FLOAT_EQ(bar.size.y, 40);
    EXPECT_FLOAT_EQ(bar.size.x * bar.scale, 280 + 80);  // drawn length d + c + e
    EXPECT_FLOAT_EQ(bar.size.y * bar.scale, 80);        // drawn thickness c + e
    EXPECT_FLOAT_EQ(bar.center.x, 240);
    EXPECT_FLOAT_EQ(bar.center.y, -100);
    EXPECT_FLOAT_EQ(bar.angle, 0);
    // One cell: a c + e square at rotation 0.
    bar = GridGeometry::PlaceBar(p, p, c, e, h);
    EXPECT_FLOAT_EQ(bar.size.x * bar.scale, 80);
    EXPECT_FLOAT_EQ(bar.angle, 0);
}

TEST(GridGeometryTest, BarAngleIsPositiveUnlessTheEndIsBelow) {
    const Vec2 p{0, 0};
    const BarCase cases[] = {
        {{70, 0}, 0},     {{70, 70}, 45},     {{0, 70}, 90},    {{-70, 70}, 135},
        {{-70, 0}, 180},  {{-70, -70}, -135}, {{0, -70}, -90},  {{70, -70}, -45},
    };
    for (const BarCase& bc : cases) {
        const BarPlacement bar = GridGeometry::PlaceBar(p, bc.q, 70, 0, 40);
        EXPECT_NEAR(bar.angle, bc.angle, 1e-3) << bc.q.x << ", " << bc.q.y;
        EXPECT_FLOAT_EQ(bar.center.x, bc.q.x / 2);
        EXPECT_FLOAT_EQ(bar.center.y, bc.q.y / 2);
    }
}

TEST(GridGeometryTest, LetterWaveStartsAtThreeTenthsAndGrowsAlongRowsAndColumns) {
    EXPECT_NEAR(GridGeometry::LetterDelay(0, 0), 0.3f, 1e-6);
    EXPECT_NEAR(GridGeometry::LetterDelay(9, 9), 1.75125f, 1e-5);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            if (i + 1 < 10) {
                EXPECT_LT(GridGeometry::LetterDelay(i, j), GridGeometry::LetterDelay(i + 1, j));
            }
            if (j + 1 < 10) {
                EXPECT_LT(GridGeometry::LetterDelay(i, j), GridGeometry::LetterDelay(i, j + 1));
            }
        }
}

}  // namespace
}  // namespace lg
