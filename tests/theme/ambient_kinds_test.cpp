// The decoration kinds beyond snow and stars: leaves, rain, clouds, circles, phase circles and the
// colour panel, each stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "src/support/pool_object.h"
#include "src/theme/circle_image.h"
#include "src/theme/cloud_image.h"
#include "src/theme/leaf_image.h"
#include "src/theme/object_spawner.h"
#include "src/theme/phase_circle_image.h"
#include "src/theme/phase_image.h"
#include "src/theme/rain_drop_fast.h"
#include "src/theme/rain_drop_slow.h"
#include "src/ui/ui_animation.h"
#include "case_names.h"

namespace lg {
namespace {

// An eighth of a second: every time in these tests adds up exactly.
constexpr float kFrame = 0.125f;

// Every byte is 255, so the picture is opaque white. Widening w first makes the whole size product
// a size_t rather than an int.
SpriteRef Picture(int w, int h) {
    return Sprite::FromPixels("test", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// An object without a PoolObject, such as one built by Make or Spawn, counts as not in a pool, so
// a test that waits for a return has to build its decoration through a spawner.
bool InPool(GameObject& g) {
    PoolObject* po = g.GetComponent<PoolObject>();
    return po && po->isInPool;
}

// A missing CanvasGroup reads as 1, the same as fully shown, so an expected 0 also proves that the
// group exists.
float Alpha(GameObject& g) { return g.GetComponent<CanvasGroup>() ? g.GetComponent<CanvasGroup>()->alpha() : 1.0f; }

// Each test gets a fresh engine and one area. The helpers differ in who drives the first life:
// Spawn calls Spawned itself on an unpooled object, while FromSpawner leaves that to a real
// ObjectSpawner, which is needed where the test checks the way back to the pool.
class AmbientKindsTest : public ::testing::Test {
protected:
    AmbientKindsTest() {
        // The fixed seed makes the random draws repeat from run to run. The tests still check
        // ranges, or pin a range by setting its two ends equal.
        Random::InitState(11);
        // Positions count from the middle of the area, so its edges lie at x = -300 and 300 and at
        // y = -500 and 500. The bounds in the tests below come from these numbers.
        area.rect().SetSizeDelta({600, 1000});
    }
    // Takes whole frames only: 2.875 s is 23 steps of 0.125 s. A time that is no multiple of
    // kFrame is rounded to the nearest frame, so the worked times below keep to eighths.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Step(kFrame);
    }
    // One decoration under the area, spawned by hand after its first frame.
    template <class T>
    T& Make(const std::function<void(GameObject&, T&)>& setUp = nullptr) {
        GameObject& g = area.CreateChild("decoration");
        // The Image is on the object before T is added, and setUp fills in T's fields before any
        // frame is stepped.
        g.AddComponent<Image>();
        T& t = g.AddComponent<T>();
        if (setUp) setUp(g, t);
        return t;
    }
    template <class T>
    T& Spawn(const std::function<void(GameObject&, T&)>& setUp = nullptr) {
        T& t = Make<T>(setUp);
        engine.Step(kFrame);
        // No spawner is involved here, so the test makes the call that starts the decoration's
        // life.
        t.Spawned();
        return t;
    }

    // One decoration from a pool of the area's spawner, spawned on the first frame (and no other).
    template <class T>
    T& FromSpawner(const std::function<void(GameObject&, T&)>& setUp) {
        ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
        // The rate is the time in seconds between spawns, not a count per second. At 1000 the
        // first frame's spawn stays the sole one for the length of a test.
        spawner.spawnRate = 1000;
        // setUp is captured by value because the spawner keeps this function after FromSpawner has
        // returned, when the caller's temporary std::function is gone. Whatever setUp itself
        // captured by reference still has to live as long as the spawner may call it.
        spawner.spawnObjectTemplate = [setUp](GameObject& parent) -> GameObject& {
            GameObject& g = parent.CreateChild("decoration");
            g.AddComponent<Image>();
            setUp(g, g.AddComponent<T>());
            return g;
        };
        engine.Step(kFrame);
        // The frame just stepped has already spawned the copy, so the test's clock starts at zero
        // age for it. If nothing was spawned, at(0) throws and the test fails.
        return *spawner.spawnObjectPool()->poolObjects().at(0)->gameObject().template GetComponent<T>();
    }

    // The engine has to be declared before area, because members are initialised in this order and
    // area is created by the engine.
    Engine engine;
    GameObject& area = engine.CreateObject("area");
};

// --- leaves ----------------------------------------------------------------------------------------

class LeafScales : public AmbientKindsTest, public ::testing::WithParamInterface<float> {};

// The scale divides both the angle and the times. At s = 0.5 a 40 x 20 picture gives a 20 x 10
// leaf that rocks by 60 degrees over 4 s and falls for 20 s; at s = 2 it is 80 x 40, rocks by 15
// degrees over 1 s and falls for 5 s.
TEST_P(LeafScales, BiggerLeavesRockLessAndFallFaster) {
    const float s = GetParam();
    GameObject* picture = nullptr;
    LeafImage& leaf = Spawn<LeafImage>([&](GameObject& g, LeafImage& l) {
        picture = &g.CreateChild("picture");
        l.image = Ref<Image>(&picture->AddComponent<Image>());
        l.leafPictures = {Picture(40, 20)};
        // Equal ends take the chance out of the drawn scale, so the expected sizes and durations
        // can be exact.
        l.minScale = l.maxScale = s;
        l.rotationAmount = 30;
        l.rotationDuration = 2;
        l.fallDuration = 10;
        l.fallOffset = 50;
    });
    GameObject& g = leaf.gameObject();
    const float w = 40 * s, h = 20 * s;
    EXPECT_FLOAT_EQ(g.rect().sizeDelta().x, w);
    EXPECT_FLOAT_EQ(g.rect().sizeDelta().y, h);
    // The scale is held in two ways: the leaf's own rect is resized, while the child picture keeps
    // its natural size and is scaled by its transform.
    EXPECT_EQ(picture->rect().sizeDelta(), (Vec2{40, 20})) << "the picture at its natural size";
    EXPECT_FLOAT_EQ(picture->rect().localScale().x, s);
    const float turn = picture->rect().localRotation();
    EXPECT_EQ(turn, std::floor(turn)) << "whole degrees";
    EXPECT_GE(turn, 0);
    EXPECT_LT(turn, 360);
    const float x0 = g.rect().anchoredPosition().x;
    // The leaf starts with its full width inside the area: at s = 2 it is 80 wide, so x0 stays
    // within 260 of the middle.
    EXPECT_LE(std::fabs(x0), (600 - w) / 2);
    // The start lies a whole leaf height above the top edge and the end the same distance below
    // the bottom one. At s = 2 the fall goes from 540 to -540, so the leaf is out of sight at both
    // ends.
    EXPECT_FLOAT_EQ(g.rect().anchoredPosition().y, 500 + h);

    UIAnimation* rock = UIAnimation::GetAnimation(g, UIAnimation::Type::RotationZ);
    ASSERT_TRUE(rock);
    EXPECT_FLOAT_EQ(rock->fromValue, 30 / s);
    EXPECT_FLOAT_EQ(rock->toValue, -30 / s);
    EXPECT_FLOAT_EQ(rock->duration, 2 / s);
    EXPECT_EQ(rock->style, UIAnimation::Style::Custom);
    EXPECT_EQ(rock->loopType, UIAnimation::LoopType::Reverse);
    UIAnimation* fall = UIAnimation::GetAnimation(g, UIAnimation::Type::PositionY);
    ASSERT_TRUE(fall);
    EXPECT_FLOAT_EQ(fall->duration, 10 / s);
    EXPECT_FLOAT_EQ(fall->toValue, -500 - h);
    UIAnimation* drift = UIAnimation::GetAnimation(g, UIAnimation::Type::PositionX);
    ASSERT_TRUE(drift);
    EXPECT_FLOAT_EQ(drift->duration, 10 / s);
    // The sideways drift goes to the right by at most fallOffset and lasts as long as the fall, so
    // both movements end together.
    EXPECT_GE(drift->toValue - x0, 0);
    EXPECT_LE(drift->toValue - x0, 50);
}

INSTANTIATE_TEST_SUITE_P(Scales, LeafScales, ::testing::Values(0.5f, 1.0f, 2.0f),
                         [](const auto& info) { return case_names::FromDecimal(info.param); });

// The fall takes 3 s at scale 1. The checks stand at 2.875 s and 3.125 s, one frame to either side
// of its end. The rocking loops back and forth, so the return to the pool has to stop it.
TEST_F(AmbientKindsTest, LeafGoesBackToItsPoolAtTheBottomAndStopsRocking) {
    ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 1000;
    spawner.spawnObjectTemplate = [](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("leaf");
        LeafImage& l = g.AddComponent<LeafImage>();
        l.image = Ref<Image>(&g.CreateChild("picture").AddComponent<Image>());
        l.leafPictures = {Picture(30, 30), Picture(20, 40)};
        l.minScale = l.maxScale = 1;
        l.fallDuration = 3;
        return g;
    };
    engine.Step(kFrame);
    GameObject& leaf = spawner.spawnObjectPool()->poolObjects().at(0)->gameObject();
    Run(2.875f);
    EXPECT_FALSE(InPool(leaf));
    Run(0.25f);
    EXPECT_TRUE(InPool(leaf));
    UIAnimation* rock = UIAnimation::GetAnimation(leaf, UIAnimation::Type::RotationZ);
    ASSERT_TRUE(rock);
    EXPECT_FALSE(rock->IsPlaying());
}

// A life of 3 s against 3.5 s between spawns means that one copy serves all the spawns. Comparing
// the component pointers before and after shows that later lives reuse the same three animations:
// rocking, fall and drift.
TEST_F(AmbientKindsTest, ACopysNextLifeReplaysItsAnimationsRatherThanAddingNew) {
    ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 3.5f;  // each leaf is back before the next one starts
    spawner.spawnObjectTemplate = [](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("leaf");
        LeafImage& l = g.AddComponent<LeafImage>();
        l.image = Ref<Image>(&g.CreateChild("picture").AddComponent<Image>());
        l.leafPictures = {Picture(30, 30)};
        l.minScale = l.maxScale = 1;
        l.fallDuration = 3;
        return g;
    };
    engine.Step(kFrame);
    GameObject& leaf = spawner.spawnObjectPool()->poolObjects().at(0)->gameObject();
    const std::vector<UIAnimation*> first = leaf.GetComponents<UIAnimation>();
    ASSERT_EQ(first.size(), 3u);
    Run(10.5f);  // three more lives
    EXPECT_EQ(spawner.spawnObjectPool()->poolObjects().size(), 1u);
    EXPECT_EQ(leaf.GetComponents<UIAnimation>(), first);
    // The third life is over about 10 s into the run, so a fall that still plays at 10.5 s belongs
    // to the fourth life.
    EXPECT_TRUE(UIAnimation::GetAnimation(leaf, UIAnimation::Type::PositionY)->IsPlaying());
}

// --- rain ------------------------------------------------------------------------------------------

TEST_F(AmbientKindsTest, FastRainFallsTheWholeHeightInItsDrawnTime) {
    // The first two cases pin the duration and the last leaves a real range: 0.4 to 1.6 s over a
    // height of 1000 gives speeds from 2500 down to 625.
    struct Case {
        float minDuration, maxDuration;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{1, 1}, Case{0.4f, 1.6f}}) {
        // Capturing by reference is fine here, as Make calls the function before it returns and
        // does not keep it. Each pass adds another drop to the same area.
        RainDropFast& drop = Spawn<RainDropFast>([&](GameObject&, RainDropFast& d) {
            d.minDuration = c.minDuration;
            d.maxDuration = c.maxDuration;
            d.minScale = 0.5f;
            d.maxScale = 0.8f;
        });
        RectTransform& r = drop.gameObject().rect();
        EXPECT_FLOAT_EQ(r.anchoredPosition().y, 500);
        EXPECT_LE(std::fabs(r.anchoredPosition().x), 300);
        EXPECT_GE(r.localScale().x, 0.5f);
        EXPECT_LE(r.localScale().x, 0.8f);
        // The two axes must match exactly, not nearly: one drawn scale serves both.
        EXPECT_EQ(r.localScale().x, r.localScale().y);
        UIAnimation* fall = UIAnimation::GetAnimation(drop.gameObject(), UIAnimation::Type::PositionY);
        ASSERT_TRUE(fall);
        EXPECT_GE(fall->duration, c.minDuration);
        EXPECT_LE(fall->duration, c.maxDuration);
        EXPECT_FLOAT_EQ(fall->toValue, -500);
        const float speed = 1000 / fall->duration;
        EXPECT_GE(speed, 1000 / c.maxDuration - 0.01f);
        EXPECT_LE(speed, 1000 / c.minDuration + 0.01f);
    }
}

struct SlowCase {
    const char* name;
    // Size lost per second, on width and height alike.
    float shrinkRate;
    // A drop that has shrunk to this size stops where it is, even if its slide is not over.
    float minShrinkSize;
    // The drop stops here: at the bottom, or where it shrank to its smallest.
    bool reachesBottom;
};

class SlowRain : public AmbientKindsTest, public ::testing::WithParamInterface<SlowCase> {};

// The drop goes from Dropping to Waiting to Idle. Its slide covers 1020 units in 2 s, from 510 to
// -510, unless it shrinks away first. In Waiting it stays out of its pool until the last trail
// drop has gone, because that trail is still on screen.
TEST_P(SlowRain, ShrinksLeavesATrailOnAlternateSidesAndGoesOnlyWhenTheTrailHasFaded) {
    const SlowCase& c = GetParam();
    ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 1000;
    // The case is copied into the function, which the spawner keeps. The inner trail template
    // captures nothing.
    spawner.spawnObjectTemplate = [c](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("slow_drop");
        g.AddComponent<Image>();
        RainDropSlow& d = g.AddComponent<RainDropSlow>();
        d.minSize = d.maxSize = 20;
        d.minDuration = d.maxDuration = 2;
        d.shrinkRate = c.shrinkRate;
        d.minShrinkSize = c.minShrinkSize;
        d.rainDropSpacing = 0.5f;
        d.rainDropScaleDown = 0.5f;
        d.rainDropOffset = 3;
        d.rainDropStayDuration = 1;
        d.rainDropFadeDuration = 1;
        d.rainDropTemplate = [](GameObject& p) -> GameObject& {
            GameObject& t = p.CreateChild("trail_drop");
            t.AddComponent<Image>().SetColor(Color(0.2f, 0.4f, 0.9f, 0.8f));
            return t;
        };
        return g;
    };
    engine.Step(kFrame);
    RainDropSlow& drop = *spawner.spawnObjectPool()->poolObjects().at(0)->gameObject().GetComponent<RainDropSlow>();
    RectTransform& r = drop.gameObject().rect();
    EXPECT_EQ(drop.state(), RainDropSlow::State::Dropping);
    // Half the area plus half the drop: the drop starts just above the top edge, and the slide
    // ends at the same distance below the bottom one.
    EXPECT_FLOAT_EQ(r.anchoredPosition().y, (1000 + 20) / 2.0f);
    ASSERT_TRUE(drop.trailPool());
    EXPECT_EQ(drop.trailPool()->poolObjects().size(), 1u) << "made with one copy";

    Run(1.0f);
    // After 1 s the slowly shrinking drop is 18 wide and the fast one 8.
    EXPECT_NEAR(r.sizeDelta().x, 20 - c.shrinkRate * 1.0f, 1e-3f);
    EXPECT_EQ(r.sizeDelta().x, r.sizeDelta().y);
    // Two trail drops so far, right of the drop then left of it, half its size, at its height then.
    ASSERT_EQ(drop.liveTrailDrops(), 2u);
    std::vector<GameObject*> trail;
    // The pool hands out no copy twice in this first second, so its order is the order of emission
    // and trail[0] is the drop left at 0.5 s.
    for (const auto& po : drop.trailPool()->poolObjects())
        if (po && !po->isInPool) trail.push_back(&po->gameObject());
    ASSERT_EQ(trail.size(), 2u);
    const Image* first = trail[0]->GetComponent<Image>();
    EXPECT_EQ(first->color(), Color(0.2f, 0.4f, 0.9f, 0.8f)) << "still in its stay";
    // The trail drop takes its size from the drop at the moment it is left, then halves it: (20 -
    // 1) / 2 = 9.5 in the first case and (20 - 6) / 2 = 7 in the second. Later shrinking of the
    // drop does not change it.
    EXPECT_NEAR(trail[0]->rect().sizeDelta().x, (20 - c.shrinkRate * 0.5f) * 0.5f, 1e-3f);

    Run(1.25f);  // 2.25 s: the slide is over one way or the other
    EXPECT_EQ(drop.state(), RainDropSlow::State::Waiting);
    const float stoppedAt = r.anchoredPosition().y;
    if (c.reachesBottom) EXPECT_FLOAT_EQ(stoppedAt, -(1000 + 20) / 2.0f) << "the slide's end";
    else EXPECT_NEAR(stoppedAt, 510 - 1020 * 0.75f, 1020 / 16.0f + 1e-3f) << "stopped where it shrank away, 1.5 s in";
    EXPECT_FALSE(InPool(drop.gameObject())) << "its trail is still there";

    // A trail drop left at 2 s stays 1 s and fades 1 s, so it is gone by 4 s. This run ends at
    // 4.75 s.
    Run(2.5f);  // the last trail drop (emitted by 2 s) has stayed and faded
    EXPECT_TRUE(InPool(drop.gameObject()));
    EXPECT_EQ(drop.liveTrailDrops(), 0u);
    EXPECT_EQ(drop.state(), RainDropSlow::State::Idle);
    for (const auto& po : drop.trailPool()->poolObjects()) EXPECT_TRUE(po->isInPool);
    EXPECT_FLOAT_EQ(r.anchoredPosition().y, stoppedAt) << "parked where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Stops, SlowRain,
                         ::testing::Values(SlowCase{"AtTheBottom", 2, 1, true},
                                           // 20 - 12 t <= 3 at 1.5 s, before the slide ends
                                           SlowCase{"ShrunkAway", 12, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slide and the stay of 100 s keep all trail drops out for the whole test. None is reused, so
// the index in the pool is the order of emission and even indices are the right-hand ones.
TEST_F(AmbientKindsTest, TrailDropsAlternateSidesStartingRight) {
    RainDropSlow& drop = Spawn<RainDropSlow>([](GameObject&, RainDropSlow& d) {
        d.minDuration = d.maxDuration = 100;
        d.shrinkRate = 0;
        d.rainDropSpacing = 0.2f;
        d.rainDropOffset = 5;
        d.rainDropStayDuration = 100;
        d.rainDropTemplate = [](GameObject& p) -> GameObject& {
            GameObject& t = p.CreateChild("trail_drop");
            t.AddComponent<Image>();
            return t;
        };
    });
    // The drop slides; a trail drop sits at the drop's x then plus its offset. x never changes.
    const float x = drop.gameObject().rect().anchoredPosition().x;
    Run(2);
    std::vector<float> offsets;
    for (const auto& po : drop.trailPool()->poolObjects())
        if (!po->isInPool) offsets.push_back(po->gameObject().rect().anchoredPosition().x - x);
    // The spacing of 0.2 s is no multiple of a frame, so drops can come late: ten would fit in 2
    // s, and the test asks for just six.
    ASSERT_GE(offsets.size(), 6u);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // The distance is drawn anew for each drop and may be zero, hence the comparisons that
        // allow 0 on both sides.
        if (i % 2 == 0) EXPECT_GE(offsets[i], 0) << i;
        else EXPECT_LE(offsets[i], 0) << i;
        EXPECT_LE(std::fabs(offsets[i]), 5.0f + 1e-4f) << i;
    }
}

// The pool belongs to the area's drops together. When one of them is destroyed the others drop
// their reference too, and a drop without a pool leaves no trail until its next spawn gives it a
// new one.
TEST_F(AmbientKindsTest, SlowDropsOfOneAreaShareATrailPoolThatADestroyedDropMakesThemForget) {
    LogCapture log;
    auto setUp = [](GameObject&, RainDropSlow& d) {
        d.minDuration = d.maxDuration = 100;
        d.shrinkRate = 0;
        d.rainDropTemplate = [](GameObject& p) -> GameObject& {
            GameObject& t = p.CreateChild("trail_drop");
            t.AddComponent<Image>();
            return t;
        };
    };
    RainDropSlow& a = Spawn<RainDropSlow>(setUp);
    RainDropSlow& b = Spawn<RainDropSlow>(setUp);
    ASSERT_TRUE(a.trailPool());
    EXPECT_EQ(a.trailPool(), b.trailPool());
    // Gives both drops time to leave trail drops, so some of the shared pool's copies can be out
    // when it is forgotten.
    Run(1);
    GameObject::Destroy(&a.gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(b.trailPool(), nullptr) << "forgotten";
    Run(3);  // b's trail drops of the old pool fade and go without a warning
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // b is still sliding at this point, as its slide takes 100 s. A count of zero therefore also
    // shows that it leaves nothing new while it has no pool.
    EXPECT_EQ(b.liveTrailDrops(), 0u);
    b.Spawned();
    EXPECT_NE(b.trailPool(), nullptr) << "the next spawn makes a new one";
}

// --- clouds ----------------------------------------------------------------------------------------

TEST_F(AmbientKindsTest, CloudSpawnedInTheMiddleDriftsHalfACrossing) {
    // Clouds of any width: from x0 = 0 the cloud has half of the whole crossing (W + w) to go.
    for (const float w : {0.0f, 100.0f, 600.0f}) EXPECT_FLOAT_EQ(CloudImage::DriftDuration(30, 0, 600, w), 15) << w;
    // The results fit a share of the crossing, (x0 + (W + w) / 2) / (W + w). Here that is (350 +
    // 350) / 700, the whole 30 s; at x0 = -350 it is 0.
    EXPECT_FLOAT_EQ(CloudImage::DriftDuration(30, 300 + 50, 600, 100), 30) << "just outside the right edge";
    EXPECT_FLOAT_EQ(CloudImage::DriftDuration(30, -300 - 50, 600, 100), 0) << "already out on the left";
}

TEST_F(AmbientKindsTest, CloudFadesInOverAThirdOfItsDriftAndOutOverTheLastThird) {
    area.rect().SetSizeDelta({0, 800});  // x0 can only be 0: the worked example
    // The spawner is needed for the return to the pool at the end, and FromSpawner's single frame
    // leaves the cloud at age zero, so the times below can be added up directly.
    CloudImage& cloud = FromSpawner<CloudImage>([](GameObject&, CloudImage& c) {
        c.cloudPictures = {Picture(200, 80)};
        c.minDuration = c.maxDuration = 6;  // d0
    });
    GameObject& g = cloud.gameObject();
    EXPECT_EQ(g.rect().sizeDelta(), (Vec2{200, 80})) << "natural size";
    EXPECT_FLOAT_EQ(g.rect().anchoredPosition().x, 0);
    EXPECT_LE(std::fabs(g.rect().anchoredPosition().y), 400);
    EXPECT_FLOAT_EQ(cloud.driftDuration(), 3) << "d0 / 2";
    UIAnimation* drift = UIAnimation::GetAnimation(g, UIAnimation::Type::PositionX);
    ASSERT_TRUE(drift);
    // The end is half of area plus cloud to the left: (0 + 200) / 2 = 100.
    EXPECT_FLOAT_EQ(drift->toValue, -100);
    EXPECT_FLOAT_EQ(Alpha(g), 0);
    Run(0.5f);  // d0 / 12
    EXPECT_FLOAT_EQ(Alpha(g), 0.5f);
    Run(0.5f);  // d0 / 6: in
    EXPECT_FLOAT_EQ(Alpha(g), 1);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Alpha(g), 1) << "held until d0 / 3";
    // Now 2.5 s into a drift of 3 s: half of the last second's fade is done, and the cloud has
    // covered 2.5 / 3 of its 100 units, about 83.3.
    Run(0.5f);
    EXPECT_FLOAT_EQ(Alpha(g), 0.5f);
    EXPECT_NEAR(g.rect().anchoredPosition().x, -100 * 2.5f / 3, 1e-3f);
    // This reaches 2.875 s, one frame before the end; the next frame completes the 3 s and sends
    // the cloud back.
    Run(0.375f);
    EXPECT_FALSE(InPool(g));
    Run(0.125f);  // d0 / 2
    EXPECT_TRUE(InPool(g));
}

// --- circles ---------------------------------------------------------------------------------------

TEST_F(AmbientKindsTest, CircleBlendsBetweenTwoMixesWhileItDriftsItsDistanceThenFades) {
    // Pure red and pure blue make the mix readable: at mix t the blend is (1 - t, 0, t), so red
    // and blue add up to 1. Channels drawn independently of each other would break that sum.
    const Color a(1, 0, 0, 0.5f), b(0, 0, 1, 0.5f);
    CircleImage& circle = FromSpawner<CircleImage>([&](GameObject&, CircleImage& c) {
        c.color1 = a;
        c.color2 = b;
        c.sizeRange = {30, 60};
        // The value is the distance of the whole life, not units per second: 120 units over 5 s of
        // colour change and 1 s of fade-out come to 20 units a second.
        c.speedRange = {120, 120};
        c.durationRange = {5, 5};
    });
    GameObject& g = circle.gameObject();
    Image& image = *g.GetComponent<Image>();
    const Color c1 = image.color();
    // A blend of the two: red and blue share the mix, the rest is fixed.
    EXPECT_NEAR(c1.r + c1.b, 1, 1e-5f);
    EXPECT_FLOAT_EQ(c1.g, 0);
    EXPECT_FLOAT_EQ(c1.a, 0.5f);
    const float s = g.rect().sizeDelta().x;
    EXPECT_GE(s, 30);
    EXPECT_LE(s, 60);
    EXPECT_EQ(g.rect().sizeDelta().y, s);
    const Vec2 p = g.rect().anchoredPosition();
    EXPECT_LE(std::fabs(p.x), 300);
    EXPECT_LE(std::fabs(p.y), 500);
    UIAnimation* blend = UIAnimation::GetAnimation(g, UIAnimation::Type::Color);
    ASSERT_TRUE(blend);
    EXPECT_FLOAT_EQ(blend->duration, 5);
    // The target colour is read now, while the blend is under way, and compared with the image
    // once the 5 s are over.
    const Color c2 = blend->toColor;
    EXPECT_NEAR(c2.r + c2.b, 1, 1e-5f);

    Run(1);  // d / 5: faded in
    EXPECT_NEAR(Alpha(g), 1, 1e-4f);
    Run(4);  // d: colour reached, fade-out begins
    EXPECT_NEAR(image.color().r, c2.r, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(Alpha(g), 0.5f, 1e-4f);
    Run(0.5f);  // d + d / 5
    const Vec2 q = g.rect().anchoredPosition();
    // The direction is drawn at random, so the test measures the length of the way and not its
    // parts. The position is still readable after the circle has gone back to its pool.
    EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y), 120, 1e-2f);
    EXPECT_TRUE(InPool(g));
}

// --- phase circles ---------------------------------------------------------------------------------

struct LaneCase {
    const char* name;
    // spacing is half the distance between neighbouring steps: the lanes move outwards by twice
    // that value.
    float height, spacing, offset;
    std::vector<float> lanes;
};

class Lanes : public ::testing::TestWithParam<LaneCase> {};

// The first lane is at -offset. Step k then adds a pair at 2 * spacing * k - offset below and
// above the middle, as long as that fits in half the height. For 300, 50 and 25 that gives -25,
// then 100 - 25 = 75 on both sides; the next step, 175, is past 150.
TEST_P(Lanes, AreLaidOutFromTheMiddleOutwards) {
    const LaneCase& c = GetParam();
    EXPECT_EQ(PhaseCircleImage::MakeLanes(c.height, c.spacing, c.offset), c.lanes);
}

// A spacing of zero or less would never carry the lanes out to the edge, so those cases end after
// the first lane.
INSTANTIATE_TEST_SUITE_P(
    Areas, Lanes,
    ::testing::Values(LaneCase{"Right", 300, 50, 0, {0, -100, 100}}, LaneCase{"Left", 300, 50, 25, {-25, -75, 75}},
                      // A lane exactly on the edge still counts; one past it does not.
                      LaneCase{"OnTheEdge", 400, 50, 0, {0, -100, 100, -200, 200}},
                      LaneCase{"FirstLanePastTheEdge", 100, 50, -60, {}},
                      LaneCase{"Short", 40, 50, 0, {0}},
                      LaneCase{"NoSpacing", 300, 0, 10, {-10}},
                      LaneCase{"NegativeSpacing", 300, -5, 0, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a height of 300 there are three lanes a side, so at most six circles can hold one. A
// further spawn finds its side full, gets no lane and returns to the pool at once.
TEST_F(AmbientKindsTest, PhaseCirclesParkOnFreeLanesAndAFullSideSendsTheNextBack) {
    area.rect().SetSizeDelta({600, 300});
    ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 0.1f;  // one a frame
    spawner.spawnObjectTemplate = [](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("phase_circle");
        g.rect().SetSizeDelta({10, 8});
        PhaseCircleImage& p = g.AddComponent<PhaseCircleImage>();
        p.minWidth = 100;
        p.maxWidth = 200;
        p.spacing = 50;
        p.leftYOffset = 25;
        p.colors = {Color(1, 0, 0), Color(0, 1, 0)};
        p.line_image = Ref<Image>(&g.CreateChild("line").AddComponent<Image>());
        return g;
    };
    Run(4);  // 40 spawns: surely both sides fill
    // Multisets keep duplicates, so two circles on one lane would show up as a mismatch below,
    // where a set would hide them.
    std::multiset<float> left, right;
    int parked = 0;
    for (const auto& po : spawner.spawnObjectPool()->poolObjects()) {
        PhaseCircleImage& c = *po->gameObject().GetComponent<PhaseCircleImage>();
        RectTransform& r = po->gameObject().rect();
        if (!c.holdsLane()) {
            ++parked;
            EXPECT_TRUE(po->isInPool);
            continue;
        }
        EXPECT_FALSE(po->isInPool);
        EXPECT_EQ(r.anchoredPosition().y, c.lane());
        EXPECT_GE(r.sizeDelta().x, 100);
        EXPECT_LE(r.sizeDelta().x, 200);
        EXPECT_EQ(r.sizeDelta().y, 8) << "height unchanged";
        const Color line = c.line_image->color();
        EXPECT_TRUE(line == Color(1, 0, 0) || line == Color(0, 1, 0));
        if (c.side() == PhaseCircleImage::Side::Left) {
            left.insert(c.lane());
            EXPECT_EQ(r.anchoredPosition().x, -300);
            // The two sides are half a turn apart, 135 against -45 degrees, and their speeds have
            // opposite signs or are zero.
            EXPECT_EQ(r.localRotation(), 135);
            EXPECT_LE(c.speed(), 0);
        } else {
            right.insert(c.lane());
            EXPECT_EQ(r.anchoredPosition().x, 300);
            EXPECT_EQ(r.localRotation(), -45);
            EXPECT_GE(c.speed(), 0);
        }
    }
    EXPECT_EQ(left, (std::multiset<float>{-75, -25, 75}));
    EXPECT_EQ(right, (std::multiset<float>{-100, 0, 100}));
    EXPECT_EQ(parked, 1) << "a spawn on a full side goes straight back, and the next reuses that copy";

    // A circle that goes gives its lane back; the next spawn on that side may take it.
    GameObject* leaving = nullptr;
    // The loop has no break, so the last circle that holds a lane is the one picked.
    for (const auto& po : spawner.spawnObjectPool()->poolObjects())
        if (po->gameObject().GetComponent<PhaseCircleImage>()->holdsLane()) leaving = &po->gameObject();
    ASSERT_TRUE(leaving);
    // The lane has to be read before the destroy, since the component goes with its object.
    const float lane = leaving->GetComponent<PhaseCircleImage>()->lane();
    GameObject::Destroy(leaving);
    Run(4);
    std::multiset<float> lanes;
    for (const auto& po : spawner.spawnObjectPool()->poolObjects())
        if (po && po->gameObject().GetComponent<PhaseCircleImage>()->holdsLane())
            lanes.insert(po->gameObject().GetComponent<PhaseCircleImage>()->lane());
    EXPECT_EQ(lanes.size(), 6u);
    // Six lanes held, with the freed one among them exactly once, means that a later spawn took it
    // over and nobody doubled up.
    EXPECT_EQ(lanes.count(lane), 1u);
}

// Both areas have the same size and the same six lanes. If the lanes were shared, the twelve
// circles expected here could not all hold one.
TEST_F(AmbientKindsTest, TwoAreasHaveLanesOfTheirOwn) {
    GameObject& other = engine.CreateObject("other");
    std::vector<ObjectSpawner*> spawners;
    for (GameObject* parent : {&area, &other}) {
        parent->rect().SetSizeDelta({600, 300});
        ObjectSpawner& s = parent->AddComponent<ObjectSpawner>();
        s.spawnRate = 0.1f;
        s.spawnObjectTemplate = [](GameObject& p) -> GameObject& {
            GameObject& g = p.CreateChild("phase_circle");
            PhaseCircleImage& c = g.AddComponent<PhaseCircleImage>();
            c.spacing = 50;
            c.leftYOffset = 25;
            return g;
        };
        spawners.push_back(&s);
    }
    Run(5);
    for (ObjectSpawner* s : spawners) {
        int holding = 0;
        for (const auto& po : s->spawnObjectPool()->poolObjects())
            if (po->gameObject().GetComponent<PhaseCircleImage>()->holdsLane()) ++holding;
        EXPECT_EQ(holding, 6) << "the lanes of one area are not taken by the other's circles";
    }
}

// --- colour panels ---------------------------------------------------------------------------------

TEST_F(AmbientKindsTest, ColourPanelWithTwoColoursAlternatesBetweenThem) {
    const Color a(1, 0.5f, 0), b(0, 0.5f, 1);
    GameObject& panel = area.CreateChild("panel");
    Image& image = panel.AddComponent<Image>();
    PhaseImage& phase = panel.AddComponent<PhaseImage>();
    phase.colors = {a, b};
    phase.startDelay = 1;
    phase.stayDuration = 2;
    phase.phaseDuration = 1;
    // With a straight line the blend equals one of the two colours at its ends alone, so the exact
    // comparison below separates holds from blends.
    phase.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // Runs of frames that show one of the two colours exactly: the holds between the blends.
    struct Hold {
        Color colour;
        int frames;
    };
    std::vector<Hold> holds;
    for (int frame = 0; frame < 160; ++frame) {  // 20 s
        engine.Step(kFrame);
        const Color c = image.color();
        if (!(c == a) && !(c == b)) continue;
        // Frames in a row with the same colour extend the current hold. Frames in the middle of a
        // blend were skipped above and do not count.
        if (!holds.empty() && holds.back().colour == c) ++holds.back().frames;
        else holds.push_back({c, 1});
    }
    // 3 s (with the first extra delay) + 1 s blend, then 2 s holds and 1 s blends: 6 colours in 20 s.
    ASSERT_GE(holds.size(), 6u);
    for (std::size_t i = 1; i < holds.size(); ++i) EXPECT_FALSE(holds[i].colour == holds[i - 1].colour) << i;
    // 3 s are 24 frames and 2 s are 16. The tolerance of one covers the frames on which a blend
    // begins or ends.
    EXPECT_NEAR(holds[0].frames, 24, 1) << "stay plus the first extra delay";
    // The last hold is left out because the end of the run may cut it short.
    for (std::size_t i = 1; i + 1 < holds.size(); ++i) EXPECT_NEAR(holds[i].frames, 16, 1) << "stay, hold " << i;
}

// Three colours leave a real choice, and a blend to the colour already shown would not count as a
// change. The 25 s hold 50 cycles of 0.5 s, or 40 if both times are rounded up to whole frames
// (0.375 + 0.25 s), so 30 changes leave some room.
TEST_F(AmbientKindsTest, ColourPanelNeverBlendsToTheColourItShows) {
    const std::vector<Color> colours = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    GameObject& panel = area.CreateChild("panel");
    panel.AddComponent<Image>();
    PhaseImage& phase = panel.AddComponent<PhaseImage>();
    phase.colors = colours;
    phase.stayDuration = 0.3f;
    phase.phaseDuration = 0.2f;
    // One frame passes before lastColor is read, so that the panel has chosen its first colour.
    engine.Step(kFrame);
    Color shown = phase.lastColor;
    int changes = 0;
    for (int frame = 0; frame < 200; ++frame) {
        engine.Step(kFrame);
        if (!(phase.lastColor == shown)) {
            EXPECT_TRUE(std::find(colours.begin(), colours.end(), phase.lastColor) != colours.end());
            shown = phase.lastColor;
            ++changes;
        }
    }
    EXPECT_GE(changes, 30);
}

TEST_F(AmbientKindsTest, ColourPanelWithOneColourJustShowsIt) {
    GameObject& panel = area.CreateChild("panel");
    Image& image = panel.AddComponent<Image>();
    PhaseImage& phase = panel.AddComponent<PhaseImage>();
    phase.colors = {Color(0.3f, 0.6f, 0.9f)};
    Run(20);
    EXPECT_EQ(image.color(), Color(0.3f, 0.6f, 0.9f));
    // With nothing to blend to, the panel does not even create a colour animation.
    EXPECT_EQ(UIAnimation::GetAnimation(panel, UIAnimation::Type::Color), nullptr);
}

TEST_F(AmbientKindsTest, ColourPanelHiddenDuringItsHoldBlendsOnWhenShown) {
    GameObject& panel = area.CreateChild("panel");
    Image& image = panel.AddComponent<Image>();
    PhaseImage& phase = panel.AddComponent<PhaseImage>();
    phase.colors = {Color(1, 1, 1), Color(0, 0, 0)};
    phase.stayDuration = 1;
    phase.phaseDuration = 1;
    engine.Step(kFrame);
    const Color first = image.color();
    // The panel is hidden one frame into its hold of 1 s, and stays hidden far longer than the
    // hold lasts.
    panel.SetActive(false);
    Run(5);
    panel.SetActive(true);
    // Long enough even if the hold starts afresh on showing: 1 s of hold and 1 s of blend are over
    // by 2 s, and the second colour is then held until 3 s.
    Run(2.5f);
    EXPECT_FALSE(image.color() == first);
}

// --- pooling ---------------------------------------------------------------------------------------

struct KindCase {
    const char* name;
    Prefab decoration;
    // Seconds between two spawns, as in ObjectSpawner.
    float spawnRate;
    // The most copies that can be out at once: longest life over the spawn rate, plus one.
    std::size_t most;
};

// Wraps a kind's own set-up in a template the spawner can call again and again. add is copied into
// it, but name is kept as a bare pointer, so it must be a string literal or live as long as the
// template.
Prefab With(const char* name, std::function<void(GameObject&)> add) {
    return [name, add](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild(name);
        g.AddComponent<Image>();
        add(g);
        return g;
    };
}

class Pooling : public AmbientKindsTest, public ::testing::WithParamInterface<KindCase> {};

// A pool grows when a spawn finds no free copy, so its size records the most copies ever out at
// once. A copy that failed to come back would push the size past the case's limit during the 120 s
// on screen.
TEST_P(Pooling, ALongRunReusesCopiesAndStopsGrowingAtItsHighWaterMark) {
    const KindCase& c = GetParam();
    LogCapture log;
    ObjectSpawner& spawner = area.AddComponent<ObjectSpawner>();
    spawner.spawnObjectTemplate = c.decoration;
    spawner.spawnRate = c.spawnRate;
    Run(40);
    // Hidden a while (another category, or reduce motion) and shown again: what was under way
    // carries on and still comes back.
    area.SetActive(false);
    Run(5);
    area.SetActive(true);
    Run(80);
    const auto& copies = spawner.spawnObjectPool()->poolObjects();
    EXPECT_LE(copies.size(), c.most);
    // Guards the test itself: for the clouds 120 spawns stand against 3 * 13 = 39, so a pool that
    // never reused a copy could not stay under the limit.
    EXPECT_GT(120 / c.spawnRate, 3 * c.most) << "the run spawned many more than that";
    for (const auto& po : copies) EXPECT_TRUE(po) << "never destroyed";
    // front() is evaluated only when the check fails, and then there is at least one line. gtest
    // does not build the message of a passing check.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

// The limits follow from the times: a leaf lives up to 10 s at 0.5 s a spawn, which is 20 and one
// more, 21; a cloud lives up to 12 s at 1 s a spawn, so 13. Changing a duration or a rate here
// means working out the limit again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Pooling,
    ::testing::Values(
        KindCase{"Leaves",
                 With("leaf",
                      [](GameObject& g) {
                          LeafImage& l = g.AddComponent<LeafImage>();
                          l.image = Ref<Image>(&g.CreateChild("picture").AddComponent<Image>());
                          l.leafPictures = {Picture(30, 20)};
                          l.fallDuration = 6;  // 10 s at the smallest scale
                      }),
                 0.5f, 21},
        KindCase{"FastRain", With("rain", [](GameObject& g) { g.AddComponent<RainDropFast>(); }), 0.125f, 11},
        KindCase{"SlowRain",
                 With("slow_rain",
                      [](GameObject& g) {
                          RainDropSlow& d = g.AddComponent<RainDropSlow>();
                          d.rainDropTemplate = [](GameObject& p) -> GameObject& {
                              GameObject& t = p.CreateChild("trail_drop");
                              t.AddComponent<Image>();
                              return t;
                          };
                      }),
                 1.0f, 11},
        KindCase{"Clouds",
                 With("cloud",
                      [](GameObject& g) {
                          CloudImage& c = g.AddComponent<CloudImage>();
                          c.cloudPictures = {Picture(120, 50)};
                          c.minDuration = 8;
                          c.maxDuration = 12;
                      }),
                 1.0f, 13},
        // 8 s colour change and its two fades
        KindCase{"Circles", With("circle", [](GameObject& g) { g.AddComponent<CircleImage>(); }), 0.5f, 21},
        // nine lanes a side in 1000 at a spacing of 60, and the one sent back
        KindCase{"PhaseCircles", With("phase_circle", [](GameObject& g) { g.AddComponent<PhaseCircleImage>(); }),
                 0.5f, 19}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
