// The line graphic: one band per segment, between the points, as thick as asked, with round ends
// when it has a pill picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/procedural_sprites.h"
#include "src/theme/ui_line.h"

namespace lg {
namespace {

class UILineTest : public ::testing::Test {
protected:
    UILineTest() {
        Canvas::SetScreenSize({1080, 1920});  // one pixel per unit
        canvas.AddComponent<Canvas>();
        GameObject& g = canvas.CreateChild("line");
        // A rect of zero size in the middle of the canvas makes the line's points offsets from the
        // canvas centre.
        g.rect().SetSizeDelta({0, 0});
        line = &g.AddComponent<UILine>();
        line->thickness = 4;
        line->SetColor(Color(0.2f, 0.3f, 0.8f, 1));
    }
    // The screen size is static and outlives the fixture, so it is put back for whichever test
    // runs next.
    ~UILineTest() override { Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution); }
    // Steps one frame, rebuilds the draw list of the whole canvas and keeps the commands that came
    // from the line's own object, in drawing order.
    std::vector<DrawCommand> Commands() {
        engine.Step(1.0f / 60);
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : BuildDrawList(*canvas.GetComponent<Canvas>()).commands)
            if (c.source == &line->gameObject()) out.push_back(c);
        return out;
    }

    Engine engine;
    GameObject& canvas = engine.CreateObject("canvas");
    UILine* line = nullptr;
};

TEST_F(UILineTest, EachSegmentIsABandFromPointToPointTurnedAlongIt) {
    line->lineRoundness = 0;
    // The first segment is a 300-400-500 triangle, so its band is 500 long and centred on (150,
    // 200). Screen y runs down, which turns that offset into 960 - 200 and makes the angle
    // negative, about -53 degrees.
    line->linePoints = {{0, 0}, {300, 400}, {300, 0}};
    const std::vector<DrawCommand> cmds = Commands();
    ASSERT_EQ(cmds.size(), 2u);
    // Canvas centre (540, 960) on screen, y down: (300, 400) lands at (840, 560).
    EXPECT_NEAR(cmds[0].quad.center.x, 540 + 150, 1e-3f);
    EXPECT_NEAR(cmds[0].quad.center.y, 960 - 200, 1e-3f);
    EXPECT_NEAR(cmds[0].quad.size.x, 500, 1e-3f);
    EXPECT_NEAR(cmds[0].quad.size.y, 4, 1e-3f);
    EXPECT_NEAR(cmds[0].quad.angle, -std::atan2(400.0f, 300.0f) * 180 / 3.14159265f, 1e-3f);
    EXPECT_EQ(cmds[0].sprite, nullptr);
    // From (300, 400) to (300, 0) is 400 units straight down, which is +90 degrees when y runs
    // down.
    EXPECT_NEAR(cmds[1].quad.size.x, 400, 1e-3f);
    EXPECT_NEAR(cmds[1].quad.angle, 90, 1e-3f) << "straight down on screen";
}

TEST_F(UILineTest, RoundEndsReachHalfTheThicknessPastEachPoint) {
    line->sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(64), "pill");
    line->SetEnds({-100, 0}, {100, 0});
    const std::vector<DrawCommand> cmds = Commands();
    ASSERT_EQ(cmds.size(), 1u);
    // The points are 200 apart and the thickness is 4, so each end reaches 2 further: 200 + 2 + 2
    // = 204. The sliced borders are also 2, which keeps the caps round however long the band is.
    EXPECT_NEAR(cmds[0].quad.size.x, 204, 1e-3f);
    EXPECT_EQ(cmds[0].drawMode, ImageDrawMode::Sliced);
    EXPECT_FLOAT_EQ(cmds[0].screenBorder.left, 2);
    EXPECT_FLOAT_EQ(cmds[0].screenBorder.right, 2);
}

TEST_F(UILineTest, FewerThanTwoPointsOrNoOpacityDrawNothingAndSetEndsAddsThePoints) {
    EXPECT_TRUE(Commands().empty());
    line->linePoints = {{5, 5}};
    EXPECT_TRUE(Commands().empty());
    // The list holds a single point here, so SetEnds has to grow it to two as well as overwrite
    // the first.
    line->SetEnds({0, 0}, {10, 0});
    EXPECT_EQ(line->linePoints.size(), 2u);
    EXPECT_EQ(Commands().size(), 1u);
    line->SetColor(Color(1, 1, 1, 0));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(line->raycastTarget());
}

}  // namespace
}  // namespace lg
