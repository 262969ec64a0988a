/*
 * Tests the angles that a progress ring gives to its two halves. Progress from 0 to 0.5 turns the
 * first half from 180 degrees to 0 while the second waits at 180, and progress from 0.5 to 1 then
 * turns the second in the same way. The fixture starts the halves at unrelated angles and runs one
 * frame, and the tests set a progress and read the local rotations back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine_ui/ui_test_util.h"
#include "src/ui/progress_ring.h"
#include "case_names.h"

namespace lg {
namespace {

using testing_ui::MakeCanvas;

class ProgressRingTest : public ::testing::Test {
protected:
    ProgressRingTest() {
        GameObject& canvas = MakeCanvas(engine);
        GameObject& r = canvas.CreateChild("ring");
        GameObject& a = r.CreateChild("first");
        GameObject& b = r.CreateChild("second");
        a.AddComponent<Image>();
        b.AddComponent<Image>();
        // Placed by the scene at some other angle and scale; only the angle is the ring's.
        a.rect().SetLocalRotation(33);
        b.rect().SetLocalRotation(-12);
        a.rect().SetLocalScale(Vec3{1, -1, 1});
        ring = &r.AddComponent<ProgressRing>();
        ring->firstHalf = Ref<RectTransform>(&a.rect());
        ring->secondHalf = Ref<RectTransform>(&b.rect());
        // This first frame replaces the angles 33 and -12 with 180, the position for no progress.
        engine.Step(0.02f);
    }
    float First() const { return ring->firstHalf->localRotation(); }
    float Second() const { return ring->secondHalf->localRotation(); }
    Engine engine;
    ProgressRing* ring = nullptr;
};

TEST_F(ProgressRingTest, ANewRingShowsNoProgress) {
    EXPECT_FLOAT_EQ(First(), 180);
    EXPECT_FLOAT_EQ(Second(), 180);
    EXPECT_EQ(ring->firstHalf->localScale(), (Vec3{1, -1, 1}));
}

// Expected angles for one progress value. In the lower half, first is 180 * (1 - 2p), so 0.1 gives
// 144; in the upper half, second is 180 * (2 - 2p), so 0.75 gives 90. Values outside 0 to 1 are
// clamped, and NaN counts as 0.
struct RingCase {
    float progress;
    float first;
    float second;
};

class ProgressRingRotationTest : public ProgressRingTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ProgressRingRotationTest, EachHalfTurnsThroughItsHalfOfTheRange) {
    ring->SetProgress(GetParam().progress);
    // Read without stepping the engine: SetProgress turns the halves at once.
    EXPECT_FLOAT_EQ(First(), GetParam().first);
    EXPECT_FLOAT_EQ(Second(), GetParam().second);
    EXPECT_EQ(ring->firstHalf->localScale(), (Vec3{1, -1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Fractions, ProgressRingRotationTest,
                         ::testing::Values(RingCase{0, 180, 180}, RingCase{0.25f, 90, 180}, RingCase{0.5f, 0, 180},
                                           RingCase{0.75f, 0, 90}, RingCase{1, 0, 0}, RingCase{0.1f, 144, 180},
                                           RingCase{-0.3f, 180, 180}, RingCase{1.7f, 0, 0},
                                           RingCase{std::numeric_limits<float>::quiet_NaN(), 180, 180}),
                         [](const auto& info) { return case_names::FromTextAt("Progress" + case_names::FromDecimal(info.param.progress), info.index); });

TEST_F(ProgressRingTest, ProgressSetBeforeTheRingStartsIsKept) {
    GameObject& r = engine.CreateObject("late");
    GameObject& a = r.CreateChild("first");
    GameObject& b = r.CreateChild("second");
    ProgressRing& late = r.AddComponent<ProgressRing>();
    late.firstHalf = Ref<RectTransform>(&a.rect());
    late.secondHalf = Ref<RectTransform>(&b.rect());
    // Set before the ring's first frame. If starting reset the ring, both halves would end at 180
    // instead of 0 and 90.
    late.SetProgress(0.75f);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(a.rect().localRotation(), 0);
    EXPECT_FLOAT_EQ(b.rect().localRotation(), 90);
}

}  // namespace
}  // namespace lg
