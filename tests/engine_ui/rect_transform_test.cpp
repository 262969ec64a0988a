/*
 * Checks how anchors, pivot, position and size resolve to a rectangle, how a canvas derives its
 * scale and size from the window, and how screen points map into a scaled and turned rectangle.
 * The tests set layout values and read the result straight back, without stepping the engine. The
 * screen size is static and outlives each Engine, so a test that changes it sets 1080 x 1920 again
 * at its end, which OffsetsMoveOneCornerOnly relies on.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace lg {
namespace {

struct RectCase {
    // Also becomes the test's name suffix, so it has to be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedInParent;  // the rectangle in the parent's space, lower-left origin of the parent
};

class RectTransformTable : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformTable, RectangleInParent) {
    Engine engine;
    Canvas::SetScreenSize({1080, 1920});
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    GameObject& parent = root.CreateChild("parent");
    // With anchors and pivot at zero the parent's origin is its lower-left corner, so the child's
    // local position is measured from there.
    parent.rect().SetAnchors({0, 0}, {0, 0});
    parent.rect().SetPivot({0, 0});
    parent.rect().SetSizeDelta({400, 200});
    GameObject& child = parent.CreateChild("child");
    const RectCase& c = GetParam();
    child.rect().SetAnchors(c.anchorMin, c.anchorMax);
    child.rect().SetPivot(c.pivot);
    child.rect().SetAnchoredPosition(c.anchoredPosition);
    child.rect().SetSizeDelta(c.sizeDelta);
    // The rectangle is relative to the child's own pivot, so its corner in the parent is local
    // position plus rectangle origin. For "centre" that is (200, 100) + (-50, -25) = (150, 75).
    const Rect r = child.rect().rect();
    const Vec2 p = child.rect().localPosition();
    EXPECT_FLOAT_EQ(p.x + r.x, c.expectedInParent.x);
    EXPECT_FLOAT_EQ(p.y + r.y, c.expectedInParent.y);
    EXPECT_FLOAT_EQ(r.width, c.expectedInParent.width);
    EXPECT_FLOAT_EQ(r.height, c.expectedInParent.height);
}

// The size is the span between the anchors plus sizeDelta. In stretch_inset 400 - 20 = 380 and 200
// - 10 = 190, and the centred pivot splits the difference into 10 and 5 on each side. In
// half_anchors the anchors alone span 100 to 300 and 50 to 150. In bottom_right_pivot the pivot
// lies at (395, 5), so the left edge is 395 - 50 = 345.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTable,
    ::testing::Values(
        RectCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        RectCase{"centre_moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {160, 55, 100, 50}},
        RectCase{"top_left_corner", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {80, 40}, {0, 160, 80, 40}},
        RectCase{"top_left_pivot_centre", {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -20}, {80, 40}, {0, 160, 80, 40}},
        RectCase{"stretch_all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 400, 200}},
        RectCase{"stretch_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 380, 190}},
        RectCase{"stretch_horizontal", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {0, 60}, {0, 100, 400, 60}},
        RectCase{"bottom_right_pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50}, {345, 5, 50, 50}},
        RectCase{"half_anchors", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0}, {100, 50, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, OffsetsMoveOneCornerOnly) {
    Engine engine;
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    GameObject& a = root.CreateChild("a");
    a.rect().SetAnchors({0, 0}, {1, 1});
    a.rect().SetSizeDelta({0, 0});
    // The maximum offset moves the top edge down by 100, the minimum offset the bottom edge up by
    // 50. Both are read back after both are set, to show that the second call leaves the first
    // corner where it was.
    a.rect().SetOffsetMax({0, -100});
    a.rect().SetOffsetMin({0, 50});
    EXPECT_EQ(a.rect().offsetMax(), Vec2(0, -100));
    EXPECT_EQ(a.rect().offsetMin(), Vec2(0, 50));
    const Rect r = a.rect().rect();
    EXPECT_FLOAT_EQ(r.height, 1920 - 150);
    EXPECT_FLOAT_EQ(r.width, 1080);
    // The canvas's origin is its centre, so its bottom edge lies at -960.
    EXPECT_FLOAT_EQ(a.rect().localPosition().y + r.y, -960 + 50);
}

TEST(RectTransformTest, CanvasScalesReferenceToWindow) {
    Engine engine;
    Canvas::SetScreenSize({540, 960});
    GameObject& root = engine.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    // The scale is pixels per canvas unit: 540 / 1080 and 960 / 1920 both give 0.5.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), Vec2(1080, 1920));
    Canvas::SetScreenSize({1080, 2400});  // a taller phone: the whole width stays, more height
    // The ratios now differ, 1080 / 1080 = 1 and 2400 / 1920 = 1.25; the smaller one counts, so
    // the whole reference still fits.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(root.rect().rect().size(), Vec2(1080, 2400));
    Canvas::SetScreenSize({1080, 1920});
}

struct OrientationCase {
    const char* name;
    // In pixels.
    Vec2 window;
    Vec2 canvasSize;  // in canvas units
};
class CanvasOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

// A canvas with a landscape reference fits a window wider than tall to that one, so a turned phone
// keeps the scale it had upright; an upright or square window keeps the portrait reference.
TEST_P(CanvasOrientationTest, WiderThanTallFollowsTheLandscapeReference) {
    Engine engine;
    Canvas::SetScreenSize(GetParam().window);
    GameObject& root = engine.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetLandscapeReferenceResolution({2100, 1080});
    // The tolerance covers the rounded table values: the turned phone has scale 1170 / 1080, which
    // makes it 2532 x 1080 / 1170 = 2337.23 wide.
    EXPECT_NEAR(canvas.size().x, GetParam().canvasSize.x, 0.5f);
    EXPECT_NEAR(canvas.size().y, GetParam().canvasSize.y, 0.5f);
    Canvas::SetScreenSize({1080, 1920});
}

// Desktop takes the smaller of 1280 / 2100 and 800 / 1080, so it is 2100 wide and 800 x 2100 /
// 1280 = 1312.5 tall. Square stays with the portrait reference, where the height decides: 1000 /
// 1920, hence 1920 each way.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasOrientationTest,
    ::testing::Values(OrientationCase{"PhoneUpright", {1170, 2532}, {1080, 2337.2f}},
                      OrientationCase{"PhoneTurned", {2532, 1170}, {2337.2f, 1080}},
                      OrientationCase{"Desktop", {1280, 800}, {2100, 1312.5f}},
                      OrientationCase{"Square", {1000, 1000}, {1920, 1920}},
                      OrientationCase{"Small", {540, 960}, {1080, 1920}}),
    [](const ::testing::TestParamInfo<OrientationCase>& i) { return std::string(i.param.name); });

TEST(RectTransformTest, ScreenPointToLocalThroughScaleAndRotation) {
    Engine engine;
    Canvas::SetScreenSize({540, 960});
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    GameObject& a = root.CreateChild("a");
    a.rect().SetSizeDelta({200, 100});
    a.rect().SetAnchoredPosition({100, 0});
    a.rect().SetLocalRotation(90);
    a.rect().SetLocalScale(Vec3{2, 2, 1});
    // Canvas centre is (540, 960) canvas units = (270, 480) pixels; the pivot sits 100 units right.
    const Vec2 pivotScreen = RectTransformUtility::WorldToScreenPoint(a.rect());
    // 270 + 100 x 0.5 = 320. The object's own rotation and scale act around the pivot and do not
    // move it.
    EXPECT_NEAR(pivotScreen.x, 320, 1e-3);
    EXPECT_NEAR(pivotScreen.y, 480, 1e-3);
    Vec2 local;
    // 20 pixels up on screen = 40 canvas units = 20 local units along local +x (turned 90 degrees, scale 2).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(a.rect(), {320, 500}, &local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The local rectangle reaches 100 units either side of the pivot along x and 50 along y, so
    // (20, 0) is inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(a.rect(), {320, 500}));
    // 200 x 100 local units at scale 2, turned a quarter, half a pixel per canvas unit: 100 x 200 pixels.
    EXPECT_EQ(RectTransformUtility::ScreenRect(a.rect()), Rect(270, 380, 100, 200));
    Canvas::SetScreenSize({1080, 1920});
}

}  // namespace
}  // namespace lg
