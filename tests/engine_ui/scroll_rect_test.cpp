/*
 * Exercises scrolling by drag, fling, wheel and direct calls, with a button in the content to show
 * who receives the pointer. The content is 1000 tall in a view of 400, so its position runs from 0
 * (top in view) to 600 (bottom in view), while the normalised position runs the other way, from 1
 * to 0. A drag needs a first move that only starts it, and gliding needs engine steps. Listeners
 * count clicks and record positions for the tests to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

// A 400 x 400 view centred at (540, 960) over a 1000-tall content pinned to its top.
class ScrollRectTest : public ::testing::Test {
protected:
    ScrollRectTest() {
        GameObject& canvas = MakeCanvas(engine);
        GameObject& view = MakeBox(canvas, "view", {540, 960}, {400, 400});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = view.CreateChild("content");
        // Stretched across the view's width and hung from its top edge. With the pivot at the top
        // as well, anchoredPosition().y is how far the content has been scrolled up.
        c.rect().SetAnchors({0, 1}, {1, 1});
        c.rect().SetPivot({0.5f, 1});
        c.rect().SetSizeDelta({0, 1000});
        content = &c.rect();
        scroll->SetContent(content);
        GameObject& b = MakeBox(c, "button", {200, -50}, {100, 60});  // near the content's top
        // Measures the button's position from the content's top-left corner, so it moves along
        // with the content.
        b.rect().SetAnchors({0, 1}, {0, 1});
        b.AddComponent<Button>().onClick().AddListener([this] { ++clicks; });
        scroll->onValueChanged().AddListener([this](Vec2 p) { positions.push_back(p.y); });
        es = &EventSystem::Get();
        engine.Step(0.02f);
    }
    float Y() const { return content->anchoredPosition().y; }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    Engine engine;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    EventSystem* es = nullptr;
    int clicks = 0;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndClampsAtTheEnds) {
    es->PointerDown(0, W(540, 900));
    es->PointerMove(0, W(540, 920));  // the drag begins here
    // Movement counts from where the drag began: 1220 - 920 = 300, not 320 from the press.
    es->PointerMove(0, W(540, 1220));
    EXPECT_FLOAT_EQ(Y(), 300);
    // 1900 - 920 = 980, held at 1000 - 400 = 600.
    es->PointerMove(0, W(540, 1900));  // past the bottom end: 600 is as far as it goes
    EXPECT_FLOAT_EQ(Y(), 600);
    es->PointerMove(0, W(540, 100));  // past the top end
    EXPECT_FLOAT_EQ(Y(), 0);
    es->PointerUp(0, W(540, 100));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, FlingGlidesOnSlowsAndStopsAtTheEnd) {
    es->PointerDown(0, W(540, 800));
    float y = 800;
    for (int i = 0; i < 5; ++i) {  // 40 units per 20 ms frame
        y += 40;
        es->PointerMove(0, W(540, y));
        // Time has to pass between the moves for the drag to have a velocity.
        engine.Step(0.02f);
    }
    es->PointerUp(0, W(540, y));
    const float released = Y();
    const float v0 = scroll->velocity().y;
    // The pointer moved 40 units per 0.02 s, about 2000 a second; the bound is far lower, so it
    // does not pin down the exact release velocity.
    EXPECT_GT(v0, 500);
    engine.Step(0.02f);
    const float step1 = Y() - released;
    EXPECT_GT(step1, 0) << "glides on after release";
    Frames(10);
    EXPECT_LT(scroll->velocity().y, v0) << "and slows down";
    // Four more seconds: the glide has to come to exactly zero, not merely become slow, and stay
    // within the ends.
    Frames(200);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Y(), 600);
    EXPECT_GE(Y(), 0);
}

TEST_F(ScrollRectTest, ValueChangedAndNormalisedPositions) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 600);
    // The position changes at once; the notification is looked at after a step.
    engine.Step(0.02f);
    ASSERT_FALSE(positions.empty());
    EXPECT_FLOAT_EQ(positions.back(), 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 300);
    scroll->ScrollToTop();
    EXPECT_FLOAT_EQ(Y(), 0);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(positions.back(), 1);
    const std::size_t n = positions.size();
    Frames(3);
    EXPECT_EQ(positions.size(), n) << "no notification while nothing moves";
}

TEST_F(ScrollRectTest, DraggingFromAButtonScrollsInsteadOfClicking) {
    // The button's centre: the view's left edge (340) + 200, the content's top (1160) - 50.
    es->PointerDown(0, W(540, 1110));
    es->PointerUp(0, W(540, 1110));
    EXPECT_EQ(clicks, 1) << "a press and release is a click";
    es->PointerDown(0, W(540, 1110));
    // The first move turns the press into a drag, which cancels the click; the next scrolls by
    // 1160 - 1130 = 30.
    es->PointerMove(0, W(540, 1130));
    es->PointerMove(0, W(540, 1160));
    es->PointerUp(0, W(540, 1160));
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    EXPECT_FLOAT_EQ(Y(), 30) << "the drag went to the scroll view behind the button";
}

TEST_F(ScrollRectTest, WheelScrollsAndContentOutsideTheViewTakesNoPointer) {
    es->Scroll(W(540, 960), {0, -2});  // wheel down: further down the list
    // Two notches give 120, so 60 units a notch. The five back would give 120 - 300 = -180 and are
    // held at 0.
    EXPECT_FLOAT_EQ(Y(), 120);
    es->Scroll(W(540, 960), {0, 5});
    EXPECT_FLOAT_EQ(Y(), 0);
    // The button scrolled out above the view cannot be pressed there.
    scroll->SetVerticalNormalizedPosition(0);
    // Scrolled by 600, the button's centre is at 1710, while the view ends at 1160. The mask hides
    // it from the raycast, and nothing else is there to hit.
    EXPECT_EQ(EventSystem::Raycast({540, 1110 + 600}), nullptr);
}

struct IntoViewCase {
    const char* name;
    float startY;  // the content's position before (0: its top in view, 600: its bottom)
    float depth;   // the target's centre below the content's top
    float height;
    float wantY;
    // Space to keep between the target and the edge of the view.
    float margin = 0;
};

class ScrollIntoView : public ScrollRectTest, public ::testing::WithParamInterface<IntoViewCase> {};

// The target covers depth plus and minus half its height. Below the view its bottom edge decides:
// 700 + 30 - 400 = 330, or 350 with a margin of 20. Above the view its top edge does: 100 - 30 =
// 70, or 50 with the margin. A target of 500 cannot fit, so its top is shown: 600 - 250 = 350.
// Results outside the range are held: 990 + 30 - 400 = 620 becomes 600.
TEST_P(ScrollIntoView, MovesTheContentTheLeastThatShowsTheTarget) {
    const IntoViewCase& c = GetParam();
    GameObject& target = MakeBox(content->gameObject(), "target", {200, -c.depth}, {100, c.height});
    target.rect().SetAnchors({0, 1}, {0, 1});
    content->SetAnchoredPosition({0, c.startY});
    // A running glide would carry the content away from the target again, so ScrollIntoView has to
    // stop it, even when the target is already in view.
    scroll->SetVelocity({0, 500});
    scroll->ScrollIntoView(target.rect(), c.margin);
    EXPECT_FLOAT_EQ(Y(), c.wantY);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0) << "a glide stops";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ScrollIntoView,
    ::testing::Values(IntoViewCase{"AlreadyInView", 0, 100, 60, 0}, IntoViewCase{"BelowTheView", 0, 700, 60, 330},
                      IntoViewCase{"AboveTheView", 600, 100, 60, 70},
                      IntoViewCase{"NeverPastTheContentsEnd", 0, 990, 60, 600},
                      IntoViewCase{"TallerThanTheViewShowsItsTop", 0, 600, 500, 350},
                      IntoViewCase{"WithAMarginBelow", 0, 700, 60, 350, 20},
                      IntoViewCase{"WithAMarginAbove", 600, 100, 60, 50, 20},
                      IntoViewCase{"AMarginNeverPastTheContentsTop", 600, 30, 60, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
