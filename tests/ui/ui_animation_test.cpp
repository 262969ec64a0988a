/*
 * Checks the animation component from its easing arithmetic up to whole runs on a live element. A
 * creator function sets up or reuses an animation on the element, Play starts it or begins its
 * delay, and each engine step then advances the value until the run finishes, loops or is stopped.
 * Tests read the result from the element itself, since an animation made by a creator removes
 * itself when done and its reference must not be used afterwards. Frames are mostly a quarter
 * second, which lets expected values be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/ui/ui_animation.h"
#include "src/ui/ui_base.h"
#include "case_names.h"

namespace lg {
namespace {

using Type = UIAnimation::Type;
using Style = UIAnimation::Style;
using Loop = UIAnimation::LoopType;

class UIAnimationTest : public ::testing::Test {
protected:
    // The screen size is static, so it is set before the canvas is made, whatever an earlier test
    // left there.
    UIAnimationTest() {
        Canvas::SetScreenSize({1080, 1920});
        canvas = &engine.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        element = &canvas->CreateChild("element");
    }
    // A step of 0.25 is exact in binary, so four frames add up to precisely 1 s and a run ends on
    // the expected frame with no spare one.
    void Run(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* element = nullptr;
};

// --- easing -------------------------------------------------------------------------------------

struct EaseCase {
    Style style;
    // Progress through the run, from 0 at the start to 1 at the end.
    float t;
    float expected;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, Value) {
    const EaseCase& c = GetParam();
    // An empty curve is enough here because no row uses the Custom style, the one tested with a
    // curve below.
    EXPECT_FLOAT_EQ(UIAnimation::Ease(c.style, c.t, AnimationCurve()), c.expected);
}

std::string EaseCaseName(const ::testing::TestParamInfo<EaseCase>& info) {
    // Indexed by the enum's value, so the order must match the declaration of Style. The number
    // goes through FromDecimal because a decimal point is not allowed in a test name.
    const char* const styles[] = {"Linear", "EaseIn", "EaseOut", "Custom"};
    return styles[static_cast<int>(info.param.style)] + std::string("At") + case_names::FromDecimal(info.param.t);
}

INSTANTIATE_TEST_SUITE_P(Styles, EaseTable,
                         ::testing::Values(EaseCase{Style::Linear, 0.5f, 0.5f}, EaseCase{Style::Linear, 0.25f, 0.25f},
                                           EaseCase{Style::EaseIn, 0.5f, 0.125f}, EaseCase{Style::EaseIn, 1, 1},
                                           EaseCase{Style::EaseIn, 0, 0}, EaseCase{Style::EaseOut, 0.5f, 0.875f},
                                           EaseCase{Style::EaseOut, 0, 0}, EaseCase{Style::EaseOut, 1, 1}),
                         EaseCaseName);

TEST(AnimationCurveTest, CustomStyleEvaluatesTheCurveAndMayOvershoot) {
    // This line climbs to 2 at time 1, so half way it already gives 1. Custom results are not cut
    // off at 1.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(UIAnimation::Ease(Style::Custom, 0.5f, line), 1.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(ease.Evaluate(-1), 0);               // held outside the keys
    EXPECT_FLOAT_EQ(ease.Evaluate(2), 1);
    // Keys may be [time, value] pairs or objects, mixed in one list. The key at 0.5 is put last on
    // purpose, to show that the order in the text does not matter.
    auto parsed = JsonNode::Parse(R"([[0, 0], {"time": 1, "value": 1, "inTangent": 0}, [0.5, 1.2]])");
    // Fatal, because the parsed value is dereferenced next.
    ASSERT_TRUE(parsed.ok());
    const AnimationCurve bump = AnimationCurve::FromJson(*parsed);
    ASSERT_EQ(bump.length(), 3);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.2f);  // keys sorted by time
}

// --- every numeric property ----------------------------------------------------------------------

struct PropertyCase {
    const char* name;
    Type type;
    // Takes start, end and duration. PositionX also has a form without a start value, and this
    // exact pointer type is what picks the right overload in the table.
    UIAnimation& (*create)(RectTransform&, float, float, float);
    float (*read)(const RectTransform&);
    float (*other)(const RectTransform&);  // a component the animation must not touch
};

// Joins the element fixture with the parameter interface. TestWithParam would bring in a second
// Test base class.
class PropertyTable : public UIAnimationTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyTable, RunsFromStartToEndAndLeavesTheRest) {
    const PropertyCase& c = GetParam();
    RectTransform& r = element->rect();
    // The starting values differ from the 10, 15 and 20 expected below, so an animation that
    // writes nothing, or writes to the neighbouring component, is caught.
    r.SetAnchoredPosition({7, 9});
    r.SetSizeDelta({30, 40});
    r.SetLocalScale(Vec3{2, 3, 1});
    const float otherBefore = c.other(r);
    UIAnimation& a = c.create(r, 10, 20, 1);
    EXPECT_EQ(a.type, c.type);
    EXPECT_TRUE(a.destroyOnFinish);
    a.Play();
    Run(2);  // 0.5 s
    // Half of 1 s from 10 to 20 gives 15, so a newly created animation runs linearly unless told
    // otherwise.
    EXPECT_FLOAT_EQ(c.read(r), 15);
    EXPECT_FLOAT_EQ(c.other(r), otherBefore);
    Run(2);
    EXPECT_FLOAT_EQ(c.read(r), 20);
    // Looked up by type instead of through the reference, which is no longer valid after the run
    // has ended.
    EXPECT_EQ(UIAnimation::GetAnimation(*element, c.type), nullptr) << "made by a creator: gone when done";
}

// Each row pairs the animated component with its sibling on the other axis. Rotation is a single
// number with no sibling, so its row watches the x scale.
INSTANTIATE_TEST_SUITE_P(
    Types, PropertyTable,
    ::testing::Values(
        PropertyCase{"PositionX", Type::PositionX, &UIAnimation::PositionX,
                     [](const RectTransform& r) { return r.anchoredPosition().x; },
                     [](const RectTransform& r) { return r.anchoredPosition().y; }},
        PropertyCase{"PositionY", Type::PositionY, &UIAnimation::PositionY,
                     [](const RectTransform& r) { return r.anchoredPosition().y; },
                     [](const RectTransform& r) { return r.anchoredPosition().x; }},
        PropertyCase{"ScaleX", Type::ScaleX, &UIAnimation::ScaleX,
                     [](const RectTransform& r) { return r.localScale().x; },
                     [](const RectTransform& r) { return r.localScale().y; }},
        PropertyCase{"ScaleY", Type::ScaleY, &UIAnimation::ScaleY,
                     [](const RectTransform& r) { return r.localScale().y; },
                     [](const RectTransform& r) { return r.localScale().x; }},
        PropertyCase{"RotationZ", Type::RotationZ, &UIAnimation::RotationZ,
                     [](const RectTransform& r) { return r.localRotation(); },
                     [](const RectTransform& r) { return r.localScale().x; }},
        PropertyCase{"Width", Type::Width, &UIAnimation::Width, [](const RectTransform& r) { return r.sizeDelta().x; },
                     [](const RectTransform& r) { return r.sizeDelta().y; }},
        PropertyCase{"Height", Type::Height, &UIAnimation::Height,
                     [](const RectTransform& r) { return r.sizeDelta().y; },
                     [](const RectTransform& r) { return r.sizeDelta().x; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The start is taken at Play: 120 + (200 - 120) * 0.5 = 160 after half a second. Taking it at
// creation would give 150.
TEST_F(UIAnimationTest, CurrentFromCreatorStartsFromTheValueAtPlay) {
    element->rect().SetAnchoredPosition({100, 0});
    UIAnimation& a = UIAnimation::PositionX(element->rect(), 200, 1);
    EXPECT_TRUE(a.useCurrentFrom);
    element->rect().SetAnchoredPosition({120, 0});  // read when played, not when made
    a.Play();
    EXPECT_FLOAT_EQ(a.fromValue, 120);
    Run(2);
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 160);
}

TEST_F(UIAnimationTest, ColourBlendIsClampedWhileNumbersOvershoot) {
    Image& img = element->AddComponent<Image>();
    UIAnimation& c = UIAnimation::Color(img, Color(0, 0, 0, 1), Color(1, 0.5f, 0, 0), 1);
    c.style = Style::Custom;
    c.animationCurve = AnimationCurve::Linear(0, 0, 1, 2);  // twice as far as the end
    c.Play();
    UIAnimation& x = UIAnimation::PositionX(element->rect(), 0, 10, 1);
    x.style = Style::Custom;
    x.animationCurve = AnimationCurve::Linear(0, 0, 1, 2);
    x.Play();
    Run(3);  // t = 0.75, eased 1.5
    // The limit applies to each channel of the result, not to the eased time. At 1.5 red would be
    // 1.5 and becomes 1, alpha would be -0.5 and becomes 0, while green reaches 0.75, past its end
    // value of 0.5.
    EXPECT_EQ(img.color(), Color(1, 0.75f, 0, 0));
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 15);
}

// --- loops, delays, finishing --------------------------------------------------------------------

TEST_F(UIAnimationTest, ReverseAlphaLoopFadesInAndOutForeverWithoutFinishing) {
    CanvasGroup& g = element->AddComponent<CanvasGroup>();
    UIAnimation& a = UIAnimation::Alpha(g, 0, 1, 1);
    a.loopType = Loop::Reverse;
    int finished = 0;
    a.OnAnimationFinished = [&](GameObject&) { ++finished; };
    a.Play();
    std::vector<float> seen;
    // Six runs of four frames, three in and three out, so a drift in the turn-round would show up
    // in the later samples.
    for (int i = 0; i < 24; ++i) {
        engine.Step(0.25f);
        seen.push_back(g.alpha());
    }
    // In over four frames, out over the next four (each run starts on the frame after the last ends).
    EXPECT_FLOAT_EQ(seen[3], 1);    // t = 1: faded in
    EXPECT_FLOAT_EQ(seen[4], 0.75f);
    EXPECT_FLOAT_EQ(seen[7], 0);    // faded out
    EXPECT_FLOAT_EQ(seen[11], 1);   // and in again
    EXPECT_FLOAT_EQ(seen[15], 0);
    EXPECT_FLOAT_EQ(seen[23], 0);
    // A turn at either end does not count as finishing, so the callback stays silent and the
    // creator's destroyOnFinish does not remove the animation.
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(a.isDestroyed);
    EXPECT_EQ(UIAnimation::GetAnimation(*element, Type::Alpha), &a);
}

TEST_F(UIAnimationTest, RepeatStartsAgainFromTheStart) {
    UIAnimation& a = UIAnimation::PositionY(element->rect(), 0, 100, 0.5f);
    a.loopType = Loop::Repeat;
    a.Play();
    Run(2);
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().y, 100);
    Run(1);
    // The frame after the end begins a new run with its whole 0.25 s, half of the 0.5 s duration:
    // 50. The end value is thus shown for one full frame before the restart.
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().y, 50);
    Run(1);
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().y, 100);
    EXPECT_TRUE(a.IsPlaying());
}

TEST_F(UIAnimationTest, StartDelayWithFirstFrameShowsTheStartValueWhileWaiting) {
    CanvasGroup& g = element->AddComponent<CanvasGroup>();
    // Differs from both ends of the animation, so the 1 read after Play can only come from the
    // first frame being applied.
    g.SetAlpha(0.3f);
    UIAnimation& a = UIAnimation::Alpha(g, 1, 0, 1);
    a.startDelay = 2;
    a.startOnFirstFrame = true;
    a.Play();
    EXPECT_FLOAT_EQ(g.alpha(), 1) << "applied at once";
    EXPECT_FALSE(a.IsPlaying());
    for (int i = 0; i < 8; ++i) {  // 2 s of waiting
        engine.Step(0.25f);
        EXPECT_FLOAT_EQ(g.alpha(), 1) << "frame " << i;
    }
    // The eighth frame ends the wait without spending time on the run: opacity is still 1, and the
    // fade needs two more frames to reach 0.5.
    EXPECT_TRUE(a.IsPlaying());
    Run(2);
    EXPECT_FLOAT_EQ(g.alpha(), 0.5f);
}

// The group keeps its own 0.3 through the two frames of delay, then jumps to the first step of the
// run, 1 - 0.25 = 0.75.
TEST_F(UIAnimationTest, WithoutFirstFrameTheValueWaitsForTheRun) {
    CanvasGroup& g = element->AddComponent<CanvasGroup>();
    g.SetAlpha(0.3f);
    UIAnimation& a = UIAnimation::Alpha(g, 1, 0, 1);
    a.startDelay = 0.5f;
    a.Play();
    Run(2);
    EXPECT_FLOAT_EQ(g.alpha(), 0.3f);
    Run(1);
    EXPECT_FLOAT_EQ(g.alpha(), 0.75f);
}

TEST_F(UIAnimationTest, FinishDestroysTheCreatedComponentAndCallsBackOnce) {
    UIAnimation& a = UIAnimation::ScaleX(element->rect(), 1, 2, 0.5f);
    std::vector<const GameObject*> calls;
    a.OnAnimationFinished = [&](GameObject& g) { calls.push_back(&g); };
    // The handle reports whether the component still exists, which the plain reference cannot do
    // once the run has finished.
    Ref<UIAnimation> ref(a);
    a.Play();
    Run(2);
    EXPECT_EQ(calls, (std::vector<const GameObject*>{element}));
    EXPECT_FALSE(ref) << "removed at the end of the frame it finished";
    // Two further frames would expose a second callback.
    Run(2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(UIAnimation::GetAnimation(*element, Type::ScaleX), nullptr);
}

TEST_F(UIAnimationTest, ZeroDurationWithFirstFrameShowsTheEndAtOnceAndEndsNextFrame) {
    CanvasGroup& g = element->AddComponent<CanvasGroup>();
    UIAnimation& a = UIAnimation::Alpha(g, 1, 0, 0);
    a.startOnFirstFrame = true;
    a.style = Style::EaseOut;
    bool finished = false;
    a.OnAnimationFinished = [&](GameObject&) { finished = true; };
    a.Play();
    // With no duration the first frame is already the end value, 0 and not 1. The callback is not
    // raised from inside Play but waits for the next step, however short.
    EXPECT_FLOAT_EQ(g.alpha(), 0);
    EXPECT_FALSE(finished);
    engine.Step(0.016f);
    EXPECT_TRUE(finished);
}

// An Alpha animation needs a CanvasGroup and a Color one needs a graphic. Play logs the lack and
// refuses to start, and it does not add the component itself.
TEST_F(UIAnimationTest, MissingTargetsAreLoggedAndNothingChanges) {
    LogCapture log;
    UIAnimation& alpha = UIAnimation::CreateUIAnimation(*element, Type::Alpha, 1, false);
    alpha.fromValue = 0;
    alpha.toValue = 1;
    alpha.Play();
    EXPECT_TRUE(log.Has(LogLevel::Error, "[UIAnimation] Cannot play the Alpha animation on \"element\": it has no opacity group"));
    EXPECT_FALSE(alpha.IsPlaying());
    UIAnimation& colour = UIAnimation::CreateUIAnimation(*element, Type::Color, 1, false);
    colour.Play();
    EXPECT_TRUE(log.Has(LogLevel::Error, "[UIAnimation] Cannot play the Color animation on \"element\": it has no graphic"));
    Run(8);
    EXPECT_EQ(element->GetComponent<CanvasGroup>(), nullptr) << "no group is added";
}

TEST_F(UIAnimationTest, CreatorTakesOverARunningAnimationKeepingItsOtherSettings) {
    RectTransform& r = element->rect();
    UIAnimation& first = UIAnimation::PositionX(r, 0, 100, 1);
    first.style = Style::EaseIn;
    first.startDelay = 0;
    int finished = 0;
    first.OnAnimationFinished = [&](GameObject&) { ++finished; };
    first.Play();
    Run(2);
    // Called half way through the first run. The creator replaces start, end and duration on the
    // live component, while style and callback stay as they were set.
    UIAnimation& second = UIAnimation::PositionX(r, 500, 600, 0.5f);
    EXPECT_EQ(&second, &first) << "the live animation of that type is reused";
    EXPECT_EQ(second.style, Style::EaseIn);
    EXPECT_FLOAT_EQ(second.duration, 0.5f);
    // A different type on the same element is a separate animation.
    EXPECT_NE(&UIAnimation::PositionY(r, 0, 1, 1), &first);
    second.Play();
    Run(1);
    // One frame of 0.25 s is half of the new 0.5 s duration. EaseIn turns 0.5 into 0.125, which
    // gives 512.5.
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, 500 + 100 * 0.125f);  // eased in at t = 0.5
    Run(1);
    // The first run was cut off before its end, so the one call comes from the second.
    EXPECT_EQ(finished, 1) << "the callback set before still runs";
}

TEST_F(UIAnimationTest, DestroyedAnimationsAreNotReused) {
    UIAnimation& a = UIAnimation::Width(element->rect(), 0, 1, 1);
    a.DestroyAnimation();
    // The flag is set at once, while the component itself can still be read in this frame. The
    // next creator call sees the flag and makes a new component.
    EXPECT_TRUE(a.isDestroyed);
    UIAnimation& b = UIAnimation::Width(element->rect(), 0, 1, 1);
    EXPECT_NE(&a, &b);
    UIAnimation::Height(element->rect(), 0, 1, 1);
    UIAnimation::DestroyAllAnimations(*element);
    // Removal takes effect during a step, so the component list is checked after one.
    engine.Step(0.1f);
    EXPECT_TRUE(element->GetComponents<UIAnimation>().empty());
}

TEST_F(UIAnimationTest, StopKeepsTheValueAndCancelsAWaitingStart) {
    UIAnimation& a = UIAnimation::PositionX(element->rect(), 0, 100, 1);
    a.Play();
    Run(1);
    a.Stop();
    Run(4);
    // One frame of the run gave 25. The four frames after Stop would have carried it to 100.
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 25);
    a.startDelay = 0.5f;
    a.Play();
    a.Stop();
    // Eight frames are 2 s, longer than the 0.5 s delay and the 1 s run together. The value stays
    // at 25 instead of 0, so a delayed Play does not write the start value either.
    Run(8);
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 25);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(UIAnimationTest, DelayedStartWaitingWhileTheElementIsHiddenComesWhenItShowsAgain) {
    UIAnimation& a = UIAnimation::PositionX(element->rect(), 0, 100, 1);
    a.startDelay = 1;
    bool finished = false;
    a.OnAnimationFinished = [&finished](GameObject&) { finished = true; };
    a.Play();
    Run(2);  // half the wait
    element->SetActive(false);
    // Three seconds hidden, more than the rest of the wait and the run together, yet nothing
    // moves.
    Run(12);
    EXPECT_FALSE(a.IsPlaying()) << "nothing runs while hidden";
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 0);
    element->SetActive(true);
    // The delay starts over from zero: four frames for the full second, not two for the half that
    // was left.
    Run(4);  // the wait again
    EXPECT_TRUE(a.IsPlaying());
    // Four frames complete the run and one is spare. The end is read from the flag and the element
    // because the animation has removed itself.
    Run(5);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 100);
}

// Showing an element resumes a start that was waiting, so Stop must cancel that wait even while
// hidden. Twelve frames would cover both the delay and the run.
TEST_F(UIAnimationTest, StoppedWhileHiddenStaysStoppedWhenShown) {
    UIAnimation& a = UIAnimation::PositionX(element->rect(), 0, 100, 1);
    a.startDelay = 1;
    a.Play();
    element->SetActive(false);
    a.Stop();
    element->SetActive(true);
    Run(12);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(element->rect().anchoredPosition().x, 0);
}

TEST_F(UIAnimationTest, PlayOnStartRunsASceneAnimation) {
    UIAnimation& a = element->AddComponent<UIAnimation>();
    a.type = Type::RotationZ;
    a.fromValue = 0;
    a.toValue = 90;
    a.duration = 1;
    // Set after the component was added and still honoured, because start-up happens in the first
    // step. That step already advances the run, so two frames give 90 * 0.5 = 45.
    a.playOnStart = true;
    Run(2);
    EXPECT_FLOAT_EQ(element->rect().localRotation(), 45);
}

TEST_F(UIAnimationTest, UIBaseAddsTheOpacityGroupOnceAndKeepsIt) {
    UIBase& b = element->AddComponent<UIBase>();
    // Adding UIBase alone creates no group; the first call to CG does. Later calls return the same
    // one, and a group already on the object is used as it is.
    EXPECT_EQ(element->GetComponent<CanvasGroup>(), nullptr);
    CanvasGroup& g = b.CG();
    EXPECT_EQ(&b.CG(), &g);
    EXPECT_EQ(element->GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_EQ(&b.RectT(), &element->rect());
    GameObject& other = canvas->CreateChild("other");
    CanvasGroup& existing = other.AddComponent<CanvasGroup>();
    EXPECT_EQ(&other.AddComponent<UIBase>().CG(), &existing);
}

}  // namespace
}  // namespace lg
