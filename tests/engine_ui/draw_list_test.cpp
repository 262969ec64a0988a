/*
 * Builds small canvases and checks the flat list of draw commands that BuildDrawList makes from
 * them. Layout is given in canvas units with y up, while command quads are in screen pixels with y
 * down, so expected positions are scaled and flipped. Commands follow the hierarchy, and inherited
 * state such as group alpha and mask clipping is already worked into each one.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;

TEST(DrawListTest, HierarchyOrderQuadsAndGroupAlpha) {
    Engine engine;
    Canvas::SetScreenSize({540, 960});  // scale 0.5
    GameObject& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = MakeBox(canvas, "panel", {540, 960}, {400, 200});
    panel.GetComponent<Image>()->SetColor({1, 0, 0, 1});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& label = panel.CreateChild("label");
    label.rect().SetSizeDelta({100, 50});
    label.rect().SetLocalRotation(90);
    Text& text = label.AddComponent<Text>();
    text.SetText("HI");
    text.SetFontSize(40);
    MakeBox(canvas, "hidden", {10, 10}, {10, 10}).SetActive(false);

    const DrawList list = BuildDrawList(*canvas.GetComponent<Canvas>());
    // The panel and its label; the inactive box yields no command.
    ASSERT_EQ(list.commands.size(), 2u);
    const DrawCommand& p = list.commands[0];
    EXPECT_EQ(p.type, DrawCommandType::Image);
    EXPECT_EQ(p.source, &panel);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    // Scale 0.5 turns centre (540, 960) into (270, 480) and size 400 by 200 into 200 by 100, so
    // the top-left corner is (270 - 100, 480 - 50).
    EXPECT_EQ(p.quad.center, Vec2(270, 480));
    EXPECT_EQ(p.quad.size, Vec2(200, 100));
    EXPECT_EQ(p.quad.corners[0], Vec2(170, 430));  // top-left, y down
    EXPECT_EQ(p.quad.corners[2], Vec2(370, 530));
    const DrawCommand& t = list.commands[1];
    EXPECT_EQ(t.type, DrawCommandType::Text);
    EXPECT_EQ(t.text, "HI");
    EXPECT_EQ(t.fontPixelSize, 20);
    EXPECT_FLOAT_EQ(t.color.a, 0.5f);
    EXPECT_NEAR(t.quad.angle, -90, 1e-4);  // a quarter turn counter-clockwise on screen
    ASSERT_NE(t.lines, nullptr);
    ASSERT_EQ(t.lines->size(), 1u);
    // Two letters at half of 40 give 40, so line widths stay in canvas units although
    // fontPixelSize is scaled to 20.
    EXPECT_FLOAT_EQ((*t.lines)[0].width, 40);  // headless metrics: half the size per letter
    // The screen size is static and outlives this engine, so it is set back for the tests that
    // follow.
    Canvas::SetScreenSize({1080, 1920});
}

TEST(DrawListTest, SlicedBorderShadowAndClip) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& viewport = MakeBox(canvas, "viewport", {500, 500}, {200, 200});
    viewport.AddComponent<RectMask2D>();
    GameObject& item = MakeBox(viewport, "item", {100, 100}, {300, 40});
    Image& img = *item.GetComponent<Image>();
    img.SetSprite(Sprite::FromPixels("pill", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255), {30, 10, 30, 10}));
    img.SetType(Image::Type::Sliced);
    img.SetFillCenter(false);
    item.AddComponent<Shadow>().SetEffectDistance({4, -4});

    const DrawList list = BuildDrawList(*canvas.GetComponent<Canvas>());
    // The shadow precedes its own graphic, so drawing the list in order puts it underneath.
    ASSERT_EQ(list.commands.size(), 3u);  // viewport, item's shadow, item
    const DrawCommand& shadow = list.commands[1];
    const DrawCommand& body = list.commands[2];
    EXPECT_EQ(shadow.quad.center.x, body.quad.center.x + 4);
    EXPECT_EQ(shadow.quad.center.y, body.quad.center.y + 4);  // y down on screen
    EXPECT_FLOAT_EQ(shadow.color.a, 0.5f);
    EXPECT_EQ(body.drawMode, ImageDrawMode::Sliced);
    EXPECT_FALSE(body.fillCenter);
    EXPECT_EQ(body.screenBorder, (SpriteBorder{30, 10, 30, 10}));
    EXPECT_TRUE(body.clip.enabled);
    EXPECT_FLOAT_EQ(body.clip.x, 400);
    // The viewport spans 400 to 600 on both axes. Its top edge is 600 above the bottom, which is
    // 1320 below the top of a screen 1920 high.
    EXPECT_FLOAT_EQ(body.clip.y, 1920 - 600);
    EXPECT_FLOAT_EQ(body.clip.width, 200);
    EXPECT_TRUE(list.commands[0].clip.enabled);  // the mask clips its own graphic too
}

}  // namespace
}  // namespace lg
