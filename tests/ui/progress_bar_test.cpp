#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine_ui/ui_test_util.h"
#include "src/ui/progress_bar.h"
#include "case_names.h"

namespace lg {
namespace {

using testing_ui::MakeCanvas;

constexpr float kDt = 1.0f / 60;

// A 560-wide strip laid out by a horizontal layout group: a spacer (0 wide until a test widens it)
// and the fill area taking the rest, so the fill area's width is only known after layout. The
// bar sits in the fill area, anchored at its left.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() {
        GameObject& canvas = MakeCanvas(engine);
        GameObject& strip = canvas.CreateChild("strip");
        strip.rect().SetSizeDelta({560, 40});
        auto& layout = strip.AddComponent<HorizontalLayoutGroup>();
        layout.SetChildControlWidth(true);
        layout.SetChildControlHeight(true);
        layout.SetChildForceExpandWidth(false);
        GameObject& s = strip.CreateChild("spacer");
        spacer = &s.AddComponent<LayoutElement>();
        spacer->SetPreferredWidth(0);
        GameObject& fill = strip.CreateChild("fill");
        fill.AddComponent<Image>();
        fill.AddComponent<LayoutElement>().SetFlexibleWidth(1);
        GameObject& b = fill.CreateChild("bar");
        b.rect().SetAnchors({0, 0}, {0, 1});
        b.rect().SetPivot({0, 0.5f});
        b.rect().SetSizeDelta({10, 0});
        b.AddComponent<Image>();
        holder = &strip;
        bar = &strip.AddComponent<ProgressBar>();
        bar->barFillArea = Ref<RectTransform>(&fill.rect());
        bar->bar = Ref<RectTransform>(&b.rect());
        engine.Step(kDt);
    }
    float Width() const { return bar->bar->rect().width; }

    Engine engine;
    GameObject* holder = nullptr;
    LayoutElement* spacer = nullptr;
    ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, MinSizeDefaultsTo60) { EXPECT_FLOAT_EQ(ProgressBar().minSize, 60); }

struct BarCase {
    float progress;
    float width;
};

class ProgressBarWidthTest : public ProgressBarTest, public ::testing::WithParamInterface<BarCase> {};

// 560 of fill area: minSize + 500 * p, clamped to the two ends.
TEST_P(ProgressBarWidthTest, WidthIsMinSizePlusTheFractionOfTheRest) {
    bar->SetProgress(GetParam().progress);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Width(), GetParam().width);
    EXPECT_FALSE(bar->hasPendingProgress());
}

INSTANTIATE_TEST_SUITE_P(Fractions, ProgressBarWidthTest,
                         ::testing::Values(BarCase{0, 60}, BarCase{0.1f, 110}, BarCase{0.5f, 310}, BarCase{1, 560},
                                           BarCase{3.0f / 30, 110}, BarCase{-0.5f, 60}, BarCase{1.5f, 560},
                                           BarCase{std::numeric_limits<float>::quiet_NaN(), 60}),
                         [](const auto& info) { return case_names::FromTextAt("Progress" + case_names::FromDecimal(info.param.progress), info.index); });

TEST_F(ProgressBarTest, TheWidthIsAppliedAtTheEndOfTheFrameWithTheSettledLayout) {
    bar->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(Width(), 10) << "nothing changes before the frame ends";
    // This frame's layout pass narrows the fill area to 460; the bar follows the settled width.
    spacer->SetPreferredWidth(100);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(bar->barFillArea->rect().width, 460);
    EXPECT_FLOAT_EQ(Width(), 60 + 400 * 0.5f);
}

TEST_F(ProgressBarTest, AHiddenBarRemembersTheLatestFractionUntilItIsShown) {
    holder->SetActive(false);
    bar->SetProgress(0.2f);
    bar->SetProgress(0.8f);
    for (int i = 0; i < 5; ++i) engine.Step(kDt);
    EXPECT_FLOAT_EQ(Width(), 10);
    EXPECT_TRUE(bar->hasPendingProgress());
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(Width(), 10);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Width(), 60 + 500 * 0.8f);
    EXPECT_FALSE(bar->hasPendingProgress());
}

TEST_F(ProgressBarTest, HidingTheBarBeforeTheFrameEndsKeepsTheFractionForLater) {
    bar->SetProgress(1);
    holder->SetActive(false);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Width(), 10);
    holder->SetActive(true);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Width(), 560);
}

TEST_F(ProgressBarTest, ABarDestroyedWithAPendingFractionIsForgotten) {
    bar->SetProgress(0.5f);
    GameObject::Destroy(holder);
    engine.Step(kDt);
    engine.Step(kDt);  // the hook went with the bar
    SUCCEED();
}

}  // namespace
}  // namespace lg
