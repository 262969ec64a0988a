/*
 * Checks the generated interface shapes pixel by pixel, with no renderer involved. Each test asks
 * ProceduralSprites for a picture and samples single points: alpha tells where the shape is, the
 * colour channels should be plain white or grey, and the slice border tells which parts may
 * stretch. Rows count from the top. The decorations share one table-driven test, with points that
 * must be solid and points that must be clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/procedural_sprites.h"

namespace lg {
namespace {

// Alpha is the fourth byte of a pixel; x and y must lie inside the picture.
int AlphaAt(const GeneratedSprite& s, int x, int y) { return s.image.At(x, y)[3]; }

TEST(ProceduralSpritesTest, RoundedRectHasRoundCornersSolidMiddleAndMatchingBorder) {
    const GeneratedSprite s = ProceduralSprites::RoundedRect(12);
    // The side is radius + 2 + radius: 12 + 2 + 12 = 26. Columns and rows 12 and 13 are the
    // straight middle, which is why the samples use 13.
    EXPECT_EQ(s.image.width, 26);
    EXPECT_EQ(s.image.height, 26);
    EXPECT_EQ(s.border, (SliceBorder{12, 12, 12, 12}));
    EXPECT_EQ(AlphaAt(s, 0, 0), 0) << "corner is cut away";
    EXPECT_EQ(AlphaAt(s, 13, 0), 255) << "straight edge reaches the picture's side";
    EXPECT_EQ(AlphaAt(s, 0, 13), 255);
    EXPECT_EQ(AlphaAt(s, 13, 13), 255);
    // Anti-aliased: some corner pixel is partly covered.
    bool partial = false;
    // Walks the diagonal in from the corner. It crosses the arc, so a smoothed edge leaves at
    // least one pixel between clear and solid.
    for (int i = 0; i < 12; ++i) {
        const int a = AlphaAt(s, i, i);
        partial |= a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
    EXPECT_EQ(s.image.At(13, 13)[0], 255) << "shapes are white, tinted when drawn";
}

TEST(ProceduralSpritesTest, ShapesAreSymmetric) {
    // Odd and even sizes are mixed, since a centre that is off by half a pixel may show in only
    // one of them.
    const GeneratedSprite shapes[] = {ProceduralSprites::RoundedRect(9), ProceduralSprites::Pill(30),
                                      ProceduralSprites::Circle(31), ProceduralSprites::Ring(40, 6),
                                      ProceduralSprites::SoftShadow(10, 8)};
    for (const GeneratedSprite& s : shapes) {
        for (int y = 0; y < s.image.height; ++y) {
            for (int x = 0; x < s.image.width; ++x) {
                // In a picture 26 wide, column 3 is held against column 22. ASSERT stops at the
                // first mismatch instead of reporting thousands of pixels.
                ASSERT_EQ(AlphaAt(s, x, y), AlphaAt(s, s.image.width - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(AlphaAt(s, x, y), AlphaAt(s, x, s.image.height - 1 - y)) << x << "," << y;
            }
        }
    }
}

TEST(ProceduralSpritesTest, PillStretchesSidewaysOnly) {
    const GeneratedSprite s = ProceduralSprites::Pill(40);
    EXPECT_EQ(s.image.height, 40);
    // Each end is half the height, 40 / 2 = 20, and the other two borders are zero, so slicing
    // keeps the round ends and leaves the height whole.
    EXPECT_EQ(s.border, (SliceBorder{20, 0, 20, 0}));
    EXPECT_EQ(AlphaAt(s, s.image.width / 2, 0), 255) << "top of the straight middle";
    EXPECT_EQ(AlphaAt(s, 0, 0), 0);
    // Not quite 255 is allowed, because the curve may leave a sliver of this outermost pixel
    // uncovered.
    EXPECT_GE(AlphaAt(s, 0, 20), 250) << "leftmost point of the round end";
}

TEST(ProceduralSpritesTest, CircleAndRing) {
    const GeneratedSprite c = ProceduralSprites::Circle(32);
    EXPECT_TRUE(c.border.IsZero());
    EXPECT_EQ(AlphaAt(c, 16, 16), 255);
    EXPECT_EQ(AlphaAt(c, 0, 0), 0);
    const GeneratedSprite r = ProceduralSprites::Ring(40, 6);
    EXPECT_EQ(AlphaAt(r, 20, 20), 0) << "ring is hollow";
    // Row 2 lies inside the 6-pixel band that starts at the top edge, straight above the centre.
    EXPECT_EQ(AlphaAt(r, 20, 2), 255) << "on the line";
    EXPECT_EQ(AlphaAt(r, 0, 0), 0);
}

TEST(ProceduralSpritesTest, VerticalShadeDarkensSteadilyDownwardsAndIsOpaque) {
    const GeneratedSprite s = ProceduralSprites::VerticalShade(64, 0.5f);
    EXPECT_TRUE(s.border.IsZero());
    ASSERT_EQ(s.image.height, 64);
    EXPECT_EQ(s.image.At(0, 0)[0], 255) << "white on the top row";
    // 0.5 * 255 is 127.5, so either way of rounding passes.
    EXPECT_NEAR(s.image.At(0, 63)[0], 128, 1) << "the asked grey on the last";
    // One above the largest byte, so the first row always passes the comparison.
    int previous = 256;
    for (int y = 0; y < 64; ++y) {
        const std::uint8_t* p = s.image.At(2, y);
        EXPECT_EQ(p[3], 255) << "opaque at row " << y;
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey at row " << y;
        EXPECT_LE(p[0], previous) << "never lighter further down, at row " << y;
        previous = p[0];
    }
    // Out-of-range shades are held to black and white; a height below two still has two rows.
    EXPECT_EQ(ProceduralSprites::VerticalShade(8, -1.0f).image.At(0, 7)[0], 0);
    EXPECT_EQ(ProceduralSprites::VerticalShade(8, 2.0f).image.At(0, 7)[0], 255);
    EXPECT_EQ(ProceduralSprites::VerticalShade(1, 0.5f).image.height, 2);
}

TEST(ProceduralSpritesTest, SoftShadowFadesOutwardsAndHoldsOpacityInside) {
    const GeneratedSprite s = ProceduralSprites::SoftShadow(8, 10, 0.6f);
    const int mid = s.image.width / 2;
    // 0.6 * 255 = 153.
    EXPECT_NEAR(AlphaAt(s, mid, mid), 153, 2) << "0.6 of full alpha at the centre";
    EXPECT_LT(AlphaAt(s, mid, 0), 10) << "almost gone at the picture's edge";
    int previous = -1;
    for (int y = 0; y <= mid; ++y) {
        const int a = AlphaAt(s, mid, y);
        EXPECT_GE(a, previous) << "alpha rises towards the middle, at row " << y;
        previous = a;
    }
    // 8 + 2 * 10 = 28: the blur reaches 10 pixels to each side of the outline, so the part that
    // must not stretch is wider than the radius.
    EXPECT_EQ(s.border.left, 28) << "radius and the soft edge on both sides of the outline";
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The decorations' pictures: their size, where they are solid and where clear.
struct DecorationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    GeneratedSprite (*make)();
    int width, height;
    std::vector<std::pair<int, int>> solid;  // alpha above 180
    std::vector<std::pair<int, int>> clear;  // alpha 0
};

class DecorationPictures : public ::testing::TestWithParam<DecorationCase> {};

TEST_P(DecorationPictures, HaveTheirShapeWhiteOnClear) {
    const DecorationCase& c = GetParam();
    const GeneratedSprite s = c.make();
    ASSERT_EQ(s.image.width, c.width);
    ASSERT_EQ(s.image.height, c.height);
    EXPECT_TRUE(s.border.IsZero()) << "drawn whole";
    for (auto [x, y] : c.solid) EXPECT_GT(AlphaAt(s, x, y), 180) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_EQ(AlphaAt(s, x, y), 0) << x << "," << y;
    // Clear pixels are checked too. Their colour is blended in when a picture is scaled with
    // smoothing, and anything but white would leave a dark fringe.
    for (int y = 0; y < s.image.height; ++y)
        for (int x = 0; x < s.image.width; ++x) ASSERT_EQ(s.image.At(x, y)[0], 255) << "white, tinted when drawn";
}

// The corner points are the last valid pixels: an 84 x 42 leaf ends at (83, 41). The drop's solid
// point (15, 44) sits near its lower end, which fixes which way up it is.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DecorationPictures,
    ::testing::Values(
        DecorationCase{"Leaf", [] { return ProceduralSprites::Leaf(84, 0); }, 84, 42, {{50, 15}, {40, 27}},
                       {{0, 0}, {83, 0}, {0, 41}, {83, 41}}},
        DecorationCase{"RoundLeaf", [] { return ProceduralSprites::Leaf(68, 1); }, 68, 34, {{40, 12}, {30, 22}},
                       {{0, 0}, {67, 0}, {67, 33}}},
        DecorationCase{"Cloud", [] { return ProceduralSprites::Cloud(340, 0); }, 340, 187, {{170, 80}, {80, 130}},
                       {{0, 0}, {339, 0}, {170, 186}, {0, 186}}},
        DecorationCase{"SmallCloud", [] { return ProceduralSprites::Cloud(230, 1); }, 230, 126, {{80, 60}, {160, 80}},
                       {{0, 0}, {229, 0}, {115, 125}}},
        DecorationCase{"RainDrop", [] { return ProceduralSprites::RainDrop(48); }, 30, 48, {{15, 44}, {4, 36}},
                       {{0, 0}, {29, 0}, {0, 47}, {29, 47}}},
        DecorationCase{"Glow", [] { return ProceduralSprites::Glow(64); }, 64, 64, {{32, 32}}, {{0, 0}, {0, 32}, {63, 63}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralSpritesTest, StreakIsFaintAtItsTopAndFirmAtItsLowerEnd) {
    // The length comes first and the width second, so the picture is 8 wide and 130 high.
    const GeneratedSprite s = ProceduralSprites::Streak(130, 8);
    ASSERT_EQ(s.image.width, 8);
    ASSERT_EQ(s.image.height, 130);
    int last = -1;
    // Samples rows 2, 10, and so on to 122 in one column; equal neighbours pass, a drop in alpha
    // does not.
    for (int y = 2; y < 126; y += 8) {
        EXPECT_GE(AlphaAt(s, 4, y), last) << y;
        last = AlphaAt(s, 4, y);
    }
    EXPECT_LT(AlphaAt(s, 4, 10), 40);
    EXPECT_GT(AlphaAt(s, 4, 120), 200);
}

TEST(ProceduralSpritesTest, GlowFadesSmoothlyFromItsCentre) {
    const GeneratedSprite s = ProceduralSprites::Glow(128);
    int last = 256;
    // Goes from the centre to the right edge along one row; 256 lets the first sample pass
    // whatever its alpha.
    for (int x = 64; x < 128; ++x) {
        EXPECT_LE(AlphaAt(s, x, 64), last) << x;
        last = AlphaAt(s, x, 64);
    }
    EXPECT_GT(AlphaAt(s, 64, 64), 250);
    EXPECT_EQ(AlphaAt(s, 127, 64), 0);
}

}  // namespace
}  // namespace lg
