/*
 * Sends pointer events and direct calls to a toggle slider and checks its value, its notifications
 * and the look of its handle and texts. The fixture builds the slider inside a scroll view, steps
 * one frame so that it starts in the off state, then clears the recorded changes. Tests give
 * positions as x on the track, from -100 at the off end to 100 at the on end, with the switch
 * point at 0. The value changes and is announced at once, while an animated handle and its colours
 * catch up over the following frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "src/ui/toggle_slider.h"
#include "src/ui/toggle_slider_handle.h"

namespace lg {
namespace {

// A slider at canvas (540, 960): a 200-wide track, a 60-wide handle on it, on/off texts, inside a
// scroll view so that a stray drag would show up as scrolling.
class ToggleSliderTest : public ::testing::Test {
protected:
    // The whole hierarchy and the slider's references are set before the first step, because the
    // slider reads them when it starts.
    ToggleSliderTest() {
        Canvas::SetScreenSize({1080, 1920});
        GameObject& canvas = engine.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& view = canvas.CreateChild("scroll");
        view.rect().SetAnchors({0, 0}, {1, 1});
        view.rect().SetSizeDelta({0, 0});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& content = view.CreateChild("content");
        // Much taller than the 1920 screen, so the content has room to scroll and a drag leaking
        // through to the view would move it.
        content.rect().SetSizeDelta({1080, 4000});
        scroll->SetContent(&content.rect());
        GameObject& sliderObject = content.CreateChild("slider");
        sliderObject.rect().SetSizeDelta({200, 80});
        sliderObject.AddComponent<Image>();
        slider = &sliderObject.AddComponent<ToggleSlider>();
        GameObject& h = sliderObject.CreateChild("handle");
        h.rect().SetSizeDelta({60, 60});
        handleImage = &h.AddComponent<Image>();
        h.AddComponent<ToggleSliderHandle>();
        GameObject& on = sliderObject.CreateChild("on");
        onText = &on.AddComponent<Text>();
        // The labels are kept out of hit testing so that a press lands on the track or the handle
        // and not on a text.
        onText->SetRaycastTarget(false);
        GameObject& off = sliderObject.CreateChild("off");
        offText = &off.AddComponent<Text>();
        offText->SetRaycastTarget(false);
        slider->handle = Ref<RectTransform>(&h.rect());
        slider->handleSlideArea = Ref<RectTransform>(&sliderObject.rect());
        slider->handleFollowsMouse = true;
        // In these tests a slide is still under way after two 0.05 s frames and finished after
        // six. Changing this value means checking the frame counts again.
        slider->handleAnimSpeed = 0.2f;
        slider->handleColorGraphic = Ref<Graphic>(handleImage);
        slider->handleOnColor = Color(0, 1, 0, 1);
        slider->handleOffColor = Color(1, 0, 0, 1);
        slider->onText = Ref<Graphic>(onText);
        slider->offText = Ref<Graphic>(offText);
        slider->defaultIsOn = false;
        slider->OnValueChanged = [this](bool v) { changes.push_back(v); };
        engine.Step(0.02f);  // starts: off, announced once
        // Drops the start-up announcement so that tests count just the notifications they cause
        // themselves.
        changes.clear();
        es = &EventSystem::Get();
    }
    // Canvas point of the track at local x (the track is centred on the canvas, content at its top).
    Vec2 Track(float x) const {
        // Pointer events are given in window coordinates, so the screen point is converted before
        // use.
        const Vec2 screen = RectTransformUtilityPoint(x);
        return EventSystem::ScreenToWindow(screen);
    }
    // Takes the centre of the track from two opposite corners and adds x to it. The offset is not
    // scaled, so it equals track units only while one canvas unit is one screen unit, as with the
    // screen size set above.
    Vec2 RectTransformUtilityPoint(float x) const {
        Vec2 corners[4];
        slider->handleSlideArea->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2 + x, (corners[0].y + corners[2].y) / 2};
    }
    float HandleX() const { return slider->handle->anchoredPosition().x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.05f);
    }

    // Declared first, so it is built before the constructor body uses it and destroyed after the
    // other members. It owns the objects behind the pointers below.
    Engine engine;
    ScrollRect* scroll = nullptr;
    ToggleSlider* slider = nullptr;
    Image* handleImage = nullptr;
    Text* onText = nullptr;
    Text* offText = nullptr;
    EventSystem* es = nullptr;
    // Holds one entry per notification, including those that repeat the current value.
    std::vector<bool> changes;
};

TEST_F(ToggleSliderTest, StartsAtTheDefaultWithItsLook) {
    EXPECT_FALSE(slider->IsOn());
    EXPECT_FLOAT_EQ(HandleX(), -100);
    EXPECT_EQ(handleImage->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(onText->color().a, 0);
    EXPECT_FLOAT_EQ(offText->color().a, 1);
}

// The 60-wide handle is centred at -100 and spans -130 to -70, so the press lands on it and the
// drag leaves it in place. Releasing at 30, past the middle, switches the value and notifies
// straight away, and then the handle slides across. The last check shows that the end of the slide
// does not notify again.
TEST_F(ToggleSliderTest, HandleSlidPastTheMiddleSwitchesAndNotifiesOnce) {
    const Vec2 content = scroll->content()->anchoredPosition();
    es->PointerDown(1, Track(-100));  // on the handle
    EXPECT_TRUE(slider->isHandleMoving);
    es->PointerMove(1, Track(-40));
    es->PointerMove(1, Track(30));
    Frames(1);
    EXPECT_FLOAT_EQ(HandleX(), -100) << "a drag that starts on the handle does not move it";
    EXPECT_EQ(scroll->content()->anchoredPosition(), content) << "nor does it reach the scroll view";
    es->PointerUp(1, Track(30));
    EXPECT_FALSE(slider->isHandleMoving);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(slider->IsOn());
    EXPECT_TRUE(slider->isHandleAnimating);
    Frames(2);
    EXPECT_GT(HandleX(), -100);
    EXPECT_LT(HandleX(), 100);
    const float midAlpha = onText->color().a;
    EXPECT_GT(midAlpha, 0);
    EXPECT_LT(midAlpha, 1);
    Frames(4);
    EXPECT_FLOAT_EQ(HandleX(), 100);
    EXPECT_FALSE(slider->isHandleAnimating);
    EXPECT_EQ(handleImage->color(), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(onText->color().a, 1);
    EXPECT_FLOAT_EQ(offText->color().a, 0);
    EXPECT_EQ(changes.size(), 1u);
}

// What counts is the side of the release, not the distance dragged: 60 units to the right still
// ends at -30, left of the middle.
TEST_F(ToggleSliderTest, ReleasedOnTheSameSideNotifiesNothing) {
    es->PointerDown(1, Track(-90));
    es->PointerMove(1, Track(-60));
    es->PointerUp(1, Track(-30));
    Frames(6);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(slider->IsOn());
}

// Let go on the side it already is on: nothing is announced, and a handle that followed the
// finger slides back to its end of the track instead of resting part way along it.
struct SameSideCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    bool on;
    float down, move, up;  // track x of the press, a drag and the release
};

// Adds a parameter to the existing fixture, so each case gets a freshly built slider.
class SameSideRelease : public ToggleSliderTest, public ::testing::WithParamInterface<SameSideCase> {};

TEST_P(SameSideRelease, NotifiesNothingAndTheHandleGoesBackToItsEnd) {
    const SameSideCase& c = GetParam();
    slider->SetToggle(c.on, false);
    // SetToggle announces even when the value stays the same, so its entry is removed before the
    // gesture begins.
    changes.clear();
    es->PointerDown(1, Track(c.down));
    es->PointerMove(1, Track(c.move));
    es->PointerUp(1, Track(c.up));
    EXPECT_FALSE(slider->isHandleMoving);
    Frames(6);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(slider->IsOn(), c.on);
    EXPECT_FLOAT_EQ(HandleX(), c.on ? 100 : -100);
    EXPECT_FALSE(slider->isHandleAnimating);
    EXPECT_EQ(handleImage->color(), c.on ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(onText->color().a, c.on ? 1 : 0);
    EXPECT_FLOAT_EQ(offText->color().a, c.on ? 0 : 1);
}

// When off, the handle covers -130 to -70, so -90 hits it while -40 hits the bare track and pulls
// the handle along. When on, it covers 70 to 130, so 40 is track and 100 is handle. No release
// crosses 0, the closest being 5 on the right-hand side.
INSTANTIATE_TEST_SUITE_P(Cases, SameSideRelease,
                         ::testing::Values(SameSideCase{"off_pressed_on_the_handle", false, -90, -60, -30},
                                           SameSideCase{"off_dragged_along_the_track", false, -40, -10, -10},
                                           SameSideCase{"on_dragged_along_the_track", true, 40, 10, 5},
                                           SameSideCase{"on_released_at_its_end", true, 100, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// The value flips when the slide begins, so both true and false are announced although the slide
// never reaches its end. The extra frames would expose a leftover slide still pulling the handle
// towards on.
TEST_F(ToggleSliderTest, InstantSetDuringASlideStopsTheSlide) {
    slider->Toggle();  // slides towards on
    Frames(1);
    ASSERT_TRUE(slider->isHandleAnimating);
    slider->SetToggle(false, false);
    EXPECT_FALSE(slider->isHandleAnimating);
    EXPECT_FLOAT_EQ(HandleX(), -100);
    Frames(6);
    EXPECT_FLOAT_EQ(HandleX(), -100) << "the handle stays where the value puts it";
    EXPECT_EQ(handleImage->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(onText->color().a, 0);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ToggleSliderTest, PressOnTheTrackMovesTheHandleUnderTheFinger) {
    es->PointerDown(0, Track(50));
    EXPECT_FLOAT_EQ(HandleX(), 50);
    Frames(1);
    // The handle at 50 is (50 + 100) / 200 = 0.75 of the way to on, so the blend from red to green
    // has 0.75 green. The position changes during the press itself, but the colour is checked
    // after a frame.
    EXPECT_FLOAT_EQ(handleImage->color().g, 0.75f) << "the look follows the handle while pressed";
    es->PointerMove(0, Track(80));
    es->PointerMove(0, Track(500));  // clamped to the track
    EXPECT_FLOAT_EQ(HandleX(), 100);
    es->PointerUp(0, Track(500));
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

// Toggle turns the slider on and starts a slide. The second call sets the same value without
// animation, which still notifies and puts the handle at its end with no frame stepped.
TEST_F(ToggleSliderTest, ToggleAndSetToggleNotifyEvenWithoutChange) {
    slider->Toggle();
    slider->SetToggle(true, false);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(HandleX(), 100);
}

// Builds its own engine because the fixture's slider has already started. The value set beforehand
// must survive a default of on, and starting must not announce it a second time. The colour
// graphic and the texts are left unset, so the slider also has to start without them.
TEST(ToggleSliderStartTest, ValueSetByCodeBeforeStartWins) {
    Engine engine;
    GameObject& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& s = canvas.CreateChild("slider");
    s.rect().SetSizeDelta({200, 80});
    ToggleSlider& slider = s.AddComponent<ToggleSlider>();
    GameObject& h = s.CreateChild("handle");
    slider.handle = Ref<RectTransform>(&h.rect());
    slider.handleSlideArea = Ref<RectTransform>(&s.rect());
    slider.defaultIsOn = true;
    std::vector<bool> changes;
    slider.OnValueChanged = [&](bool v) { changes.push_back(v); };
    slider.SetToggle(false, false);  // a settings popup fills itself in before the slider starts
    engine.Step(0.02f);
    EXPECT_FALSE(slider.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(h.rect().anchoredPosition().x, -100);
}

}  // namespace
}  // namespace lg
