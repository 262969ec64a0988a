#include <gtest/gtest.h>

#include "engine/ui/procedural_sprites.h"

namespace lg {
namespace {

int AlphaAt(const GeneratedSprite& s, int x, int y) { return s.image.At(x, y)[3]; }

TEST(ProceduralSpritesTest, RoundedRectHasRoundCornersSolidMiddleAndMatchingBorder) {
    const GeneratedSprite s = ProceduralSprites::RoundedRect(12);
    EXPECT_EQ(s.image.width, 26);
    EXPECT_EQ(s.image.height, 26);
    EXPECT_EQ(s.border, (SliceBorder{12, 12, 12, 12}));
    EXPECT_EQ(AlphaAt(s, 0, 0), 0) << "corner is cut away";
    EXPECT_EQ(AlphaAt(s, 13, 0), 255) << "straight edge reaches the picture's side";
    EXPECT_EQ(AlphaAt(s, 0, 13), 255);
    EXPECT_EQ(AlphaAt(s, 13, 13), 255);
    // Anti-aliased: some corner pixel is partly covered.
    bool partial = false;
    for (int i = 0; i < 12; ++i) {
        const int a = AlphaAt(s, i, i);
        partial |= a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
    EXPECT_EQ(s.image.At(13, 13)[0], 255) << "shapes are white, tinted when drawn";
}

TEST(ProceduralSpritesTest, ShapesAreSymmetric) {
    const GeneratedSprite shapes[] = {ProceduralSprites::RoundedRect(9), ProceduralSprites::Pill(30),
                                      ProceduralSprites::Circle(31), ProceduralSprites::Ring(40, 6),
                                      ProceduralSprites::SoftShadow(10, 8)};
    for (const GeneratedSprite& s : shapes) {
        for (int y = 0; y < s.image.height; ++y) {
            for (int x = 0; x < s.image.width; ++x) {
                ASSERT_EQ(AlphaAt(s, x, y), AlphaAt(s, s.image.width - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(AlphaAt(s, x, y), AlphaAt(s, x, s.image.height - 1 - y)) << x << "," << y;
            }
        }
    }
}

TEST(ProceduralSpritesTest, PillStretchesSidewaysOnly) {
    const GeneratedSprite s = ProceduralSprites::Pill(40);
    EXPECT_EQ(s.image.height, 40);
    EXPECT_EQ(s.border, (SliceBorder{20, 0, 20, 0}));
    EXPECT_EQ(AlphaAt(s, s.image.width / 2, 0), 255) << "top of the straight middle";
    EXPECT_EQ(AlphaAt(s, 0, 0), 0);
    EXPECT_GE(AlphaAt(s, 0, 20), 250) << "leftmost point of the round end";
}

TEST(ProceduralSpritesTest, CircleAndRing) {
    const GeneratedSprite c = ProceduralSprites::Circle(32);
    EXPECT_TRUE(c.border.IsZero());
    EXPECT_EQ(AlphaAt(c, 16, 16), 255);
    EXPECT_EQ(AlphaAt(c, 0, 0), 0);
    const GeneratedSprite r = ProceduralSprites::Ring(40, 6);
    EXPECT_EQ(AlphaAt(r, 20, 20), 0) << "ring is hollow";
    EXPECT_EQ(AlphaAt(r, 20, 2), 255) << "on the line";
    EXPECT_EQ(AlphaAt(r, 0, 0), 0);
}

TEST(ProceduralSpritesTest, VerticalShadeDarkensSteadilyDownwardsAndIsOpaque) {
    const GeneratedSprite s = ProceduralSprites::VerticalShade(64, 0.5f);
    EXPECT_TRUE(s.border.IsZero());
    ASSERT_EQ(s.image.height, 64);
    EXPECT_EQ(s.image.At(0, 0)[0], 255) << "white on the top row";
    EXPECT_NEAR(s.image.At(0, 63)[0], 128, 1) << "the asked grey on the last";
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
    EXPECT_NEAR(AlphaAt(s, mid, mid), 153, 2) << "0.6 of full alpha at the centre";
    EXPECT_LT(AlphaAt(s, mid, 0), 10) << "almost gone at the picture's edge";
    int previous = -1;
    for (int y = 0; y <= mid; ++y) {
        const int a = AlphaAt(s, mid, y);
        EXPECT_GE(a, previous) << "alpha rises towards the middle, at row " << y;
        previous = a;
    }
    EXPECT_EQ(s.border.left, 28) << "radius and the soft edge on both sides of the outline";
}

}  // namespace
}  // namespace lg
