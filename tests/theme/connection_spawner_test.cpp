// Dots crossing the area and the lines that join the ones close to each other, and bubbles rising
// in groups: spawn timing, motion, line strength and the pools they keep reusing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/support/object_pool.h"
#include "src/support/pool_object.h"
#include "src/theme/bubble_image.h"
#include "src/theme/bubble_spawner.h"
#include "src/theme/connection_spawner.h"
#include "src/theme/dot_image.h"
#include "src/theme/spawn_object.h"
#include "src/theme/ui_line.h"
#include "src/ui/ui_animation.h"
#include "case_names.h"

namespace lg {
namespace {

// Simulated time moves in steps of 0.1 s, so ten calls to engine.Step make one second in the
// timings below.
constexpr float kFrame = 0.1f;
// Positions are measured from the middle of the area, so its edges lie at x = -300 and 300 and at
// y = -500 and 500.
constexpr float kW = 600, kH = 1000;

// Stays where the test puts it.
class StillSpawn : public SpawnObject {
public:
    // One counter serves every instance and outlives each test, so a test that reads it has to set
    // it to zero first.
    static inline int spawned = 0;
    void Spawned() override { ++spawned; }
};

// Builds a template that makes a 12 x 12 decoration carrying a T. setUp is copied into the
// returned closure, so it is still there when a pool builds an object later; it runs on each new
// object before the caller gets it, and without one T keeps its defaults.
template <class T>
Prefab Decoration(std::function<void(T&)> setUp = nullptr) {
    return [setUp](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("decoration");
        g.rect().SetSizeDelta({12, 12});
        g.AddComponent<Image>().SetRaycastTarget(false);
        T& t = g.AddComponent<T>();
        if (setUp) setUp(t);
        return g;
    };
}

Prefab Line() {
    return [](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("line");
        g.AddComponent<UILine>();
        return g;
    };
}

class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() {
        // A fixed seed makes the random sizes, edges and positions repeat from run to run, which
        // the tests that collect random outcomes depend on.
        Random::InitState(11);
        area.rect().SetSizeDelta({kW, kH});
    }
    void Run(float seconds) {
        // Rounding matters because the float quotient can land just under a whole number: 1.8 /
        // 0.1 has to give 18 frames, and plain truncation could give 17.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Step(kFrame);
    }
    // Adds a spawner to the area with far threshold 300 and near threshold 100. The expected
    // opacities and distances in the line tests are worked out from these two numbers, so changing
    // them means changing those too. The fields are filled in after the component is added but
    // before the first frame.
    ConnectionSpawner& Connections(Prefab decoration, float rate) {
        auto& s = area.AddComponent<ConnectionSpawner>();
        s.spawnObjectTemplate = std::move(decoration);
        s.uiLineTemplate = Line();
        s.spawnRate = rate;
        s.dotLineThreshold1 = 300;
        s.dotLineThreshold2 = 100;
        return s;
    }
    // A pool lists the objects it has parked as well as those in use, so this keeps only the ones
    // handed out at the moment and skips empty references.
    static std::vector<GameObject*> Live(const ObjectPool& pool) {
        std::vector<GameObject*> out;
        for (const Ref<PoolObject>& p : pool.poolObjects())
            if (p && !p->isInPool) out.push_back(&p->gameObject());
        return out;
    }

    // The engine has to be declared before the area, because members are initialised in order and
    // the area is created by the engine.
    Engine engine;
    GameObject& area = engine.CreateObject("area");
};

// --- first spawn and rate, for each spawner ---------------------------------------------------

enum class SpawnerKind { Connection, Bubble };

class SpawnerRateTest : public SpawnerTest, public ::testing::WithParamInterface<SpawnerKind> {};

TEST_P(SpawnerRateTest, SpawnsOnItsFirstFrameThenEveryTwoSeconds) {
    StillSpawn::spawned = 0;
    ObjectSpawner* spawner = nullptr;
    if (GetParam() == SpawnerKind::Connection) {
        spawner = &Connections(Decoration<StillSpawn>(), 2);
    } else {
        auto& b = area.AddComponent<BubbleSpawner>();
        b.spawnObjectTemplate = Decoration<StillSpawn>();
        b.minBubbleGroupSize = 1;
        b.maxBubbleGroupSize = 2;  // groups of exactly one: one spawn, one bubble
        b.spawnRate = 2;
        spawner = &b;
    }
    // The first spawn must not wait for a full interval: one frame is enough, whatever the rate.
    engine.Step(kFrame);
    EXPECT_EQ(StillSpawn::spawned, 1);
    Run(1.8f);  // 1.9 s in
    EXPECT_EQ(StillSpawn::spawned, 1);
    Run(0.2f);  // 2.1 s in
    EXPECT_EQ(StillSpawn::spawned, 2);
    // This ends 6.1 s in, two more intervals of 2 s after the second spawn, hence 2 + 2 = 4.
    Run(4.0f);
    EXPECT_EQ(StillSpawn::spawned, 4);
    EXPECT_EQ(spawner->spawnObjectPool()->poolBehaviour(), ObjectPool::PoolBehaviour::Transparent);
}

INSTANTIATE_TEST_SUITE_P(Spawners, SpawnerRateTest, ::testing::Values(SpawnerKind::Connection, SpawnerKind::Bubble),
                         [](const ::testing::TestParamInfo<SpawnerKind>& info) {
                             return info.param == SpawnerKind::Connection ? "Connection" : "Bubble";
                         });

// --- connection lines -------------------------------------------------------------------------

struct AlphaCase {
    // The distance between two decorations, the opacity of each, and the strength the line between
    // them should have.
    float d, a, b, expected;
};

class LineAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(LineAlphaTest, FallsToZeroAtTheFarThresholdAndPassesOneInsideTheNearOne) {
    const AlphaCase& c = GetParam();
    // Strength is (300 - d) / (300 - 100) times both opacities, and zero from 300 outwards. At 299
    // that is 1 / 200 = 0.005; at 50 with both ends at 0.5 it is 1.25 x 0.25 = 0.3125. Values
    // above one are passed on unclamped here.
    EXPECT_NEAR(ConnectionSpawner::LineAlpha(c.d, 300, 100, c.a, c.b), c.expected, 1e-5f) << "d = " << c.d;
}

// Distances 50 and 200 each occur twice, so the index goes into the name as well: gtest needs
// every case name in a suite to be unique.
INSTANTIATE_TEST_SUITE_P(Distances, LineAlphaTest,
                         ::testing::Values(AlphaCase{400, 1, 1, 0}, AlphaCase{300, 1, 1, 0},
                                           AlphaCase{299, 1, 1, 0.005f}, AlphaCase{200, 1, 1, 0.5f},
                                           AlphaCase{100, 1, 1, 1}, AlphaCase{50, 1, 1, 1.25f},
                                           AlphaCase{0, 1, 1, 1.5f}, AlphaCase{50, 0.5f, 0.5f, 0.3125f},
                                           AlphaCase{200, 0, 1, 0}),
                         [](const auto& info) { return case_names::FromTextAt("Distance" + case_names::FromDecimal(info.param.d), info.index); });

// With equal thresholds the slope would divide by 100 - 100 = 0, so this case must be a plain
// step: inside, the product of the opacities (0.5 x 1), and from the threshold itself outwards,
// nothing.
TEST(LineAlphaEdgeTest, EqualThresholdsGiveFullLinesInsideAndNoneOutside) {
    EXPECT_FLOAT_EQ(ConnectionSpawner::LineAlpha(50, 100, 100, 0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(ConnectionSpawner::LineAlpha(100, 100, 100, 1, 1), 0);
}

// Follows one pair through the whole life of its line: handed out, faded with distance, parked at
// the far threshold, then handed out again.
TEST_F(SpawnerTest, TwoDecorationsDriftingApartFadeTheirLineOutThenGiveItBack) {
    ConnectionSpawner& spawner = Connections(Decoration<StillSpawn>(), 0.1f);
    engine.Step(kFrame);
    engine.Step(kFrame);
    ASSERT_EQ(spawner.spawnedObjs().size(), 2u);
    // Holding the count at two keeps (0, 1) the only pair, so the line count and the pool size
    // below can be stated exactly.
    spawner.timer = spawner.spawnRate = 1000;  // no more
    SpawnObject& a = *spawner.spawnedObjs()[0];
    SpawnObject& b = *spawner.spawnedObjs()[1];
    a.RectT().SetAnchoredPosition({0, 0});
    // Starts above any opacity the loop can meet, so the first comparison passes and later ones
    // check that the line only fades.
    float lastAlpha = 2;
    for (float d : {50.0f, 100.0f, 150.0f, 200.0f, 250.0f, 290.0f}) {
        // Since 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, b ends up exactly
        // d away from a: for d = 50 it stands at (30, 40).
        b.RectT().SetAnchoredPosition({0.6f * d, 0.8f * d});
        engine.Step(kFrame);
        UILine* line = spawner.LineOf(0, 1);
        ASSERT_TRUE(line) << d;
        const float alpha = line->gameObject().GetComponent<CanvasGroup>()->alpha();
        // Here the strength is capped at one: 50 and 100 both give 1, then 150 gives 0.75, 200
        // gives 0.5 and 290 gives 0.05.
        EXPECT_NEAR(alpha, std::min(1.0f, (300 - d) / 200), 1e-4f) << d;
        EXPECT_LE(alpha, lastAlpha);
        lastAlpha = alpha;
        ASSERT_EQ(line->linePoints.size(), 2u);
        EXPECT_EQ(line->linePoints[0], (Vec2{0, 0}));
        EXPECT_NEAR(line->linePoints[1].x, 0.6f * d, 1e-3f);
    }
    // The pointer is kept from before the line is given back, so that the test can tell later
    // whether the same object returns.
    UILine* line = spawner.LineOf(0, 1);
    // Exactly 300 already counts as too far. The strength there is zero, and the line is returned
    // to its pool rather than kept invisible.
    b.RectT().SetAnchoredPosition({0, 300});
    engine.Step(kFrame);
    EXPECT_FALSE(spawner.LineOf(0, 1));
    EXPECT_TRUE(line->gameObject().GetComponent<PoolObject>()->isInPool);
    EXPECT_EQ(spawner.activeLineCount(), 0);

    // Close again: the parked line is handed out again, and a faded decoration fades its line.
    b.RectT().SetAnchoredPosition({0, 100});
    // At distance 100 the distance part is exactly 1, so the expected 0.5 comes from this
    // decoration's opacity alone.
    a.CG().SetAlpha(0.5f);
    engine.Step(kFrame);
    EXPECT_EQ(spawner.LineOf(0, 1), line);
    // A size of one shows that reconnecting took the parked line and built no second one.
    EXPECT_EQ(spawner.uiLinePool()->poolObjects().size(), 1u);
    EXPECT_FLOAT_EQ(line->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f);
    // A parked decoration has no opacity, so its lines are there but unseen.
    b.Die();
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(line->gameObject().GetComponent<CanvasGroup>()->alpha(), 0);
}

TEST_F(SpawnerTest, LinesAreDrawnUnderTheDecorationsAndNeverTakeThePointer) {
    ConnectionSpawner& spawner = Connections(Decoration<StillSpawn>(), 0.1f);
    Run(0.3f);
    spawner.timer = spawner.spawnRate = 1000;
    // Putting all decorations on one point makes every distance zero, so lines are certain to be
    // active for the checks below.
    for (const Ref<SpawnObject>& s : spawner.spawnedObjs()) s->RectT().SetAnchoredPosition({0, 0});
    engine.Step(kFrame);
    ASSERT_GT(spawner.activeLineCount(), 0);
    // Siblings are drawn in order, so the holder of the lines has to be the first child to lie
    // under the decorations, even though those are added to the same parent.
    EXPECT_EQ(area.children().front()->name(), "lines");
    for (GameObject* line : Live(*spawner.uiLinePool())) EXPECT_FALSE(line->GetComponent<UILine>()->raycastTarget());
}

// --- dots -------------------------------------------------------------------------------------

enum class EdgeOf { None, Top, Right, Bottom, Left };

// Tells which edge a point lies on, with a small tolerance for float error. Top and bottom are
// tested first, so a corner such as (300, 500) counts as Top and not as Right.
EdgeOf EdgeOfPoint(Vec2 p) {
    if (std::fabs(p.y - kH / 2) < 1e-3f) return EdgeOf::Top;
    if (std::fabs(p.y + kH / 2) < 1e-3f) return EdgeOf::Bottom;
    if (std::fabs(p.x - kW / 2) < 1e-3f) return EdgeOf::Right;
    if (std::fabs(p.x + kW / 2) < 1e-3f) return EdgeOf::Left;
    return EdgeOf::None;
}

TEST_F(SpawnerTest, ADotCrossesFromOneEdgeToAnotherAtItsSpeedAndGoesBackOnArrival) {
    GameObject& g = area.CreateChild("dot");
    g.AddComponent<Image>();
    DotImage& dot = g.AddComponent<DotImage>();
    dot.speed = 100;
    std::set<std::pair<EdgeOf, EdgeOf>> seen;
    // Spawned picks a new trip on each call, so one dot can be drawn 300 times without stepping
    // the engine; enough draws for all the edge pairs to appear with the fixed seed.
    for (int i = 0; i < 300; ++i) {
        dot.Spawned();
        const EdgeOf from = EdgeOfPoint(dot.start()), to = EdgeOfPoint(dot.end());
        ASSERT_NE(from, EdgeOf::None);
        ASSERT_NE(to, EdgeOf::None);
        EXPECT_NE(from, to) << "the corners aside, a dot never ends on the edge it set off from";
        EXPECT_FLOAT_EQ(dot.travelTime(), Vec2::Distance(dot.start(), dot.end()) / 100);
        seen.insert({from, to});
    }
    // Four starting edges with three possible destinations each make 12 pairs.
    EXPECT_EQ(seen.size(), 12u) << "every ordered pair of different edges turns up";
    // Takes the sampling dot out of the frames stepped below, which are meant for the pooled one.
    g.SetActive(false);

    // One trip in frames, in a pool: unseen at the start, on its way, back in the pool on arrival.
    ObjectPool pool(Decoration<DotImage>([](DotImage& d) {
                        d.speed = 100;
                        d.fadeDuration = 1;
                    }),
                    0, &area, ObjectPool::PoolBehaviour::Transparent);
    DotImage& trip = *pool.GetObject(area)->GetComponent<DotImage>();
    // Draws again until the trip lasts at least 3 s. With a second of fading at each end, that
    // leaves a stretch of full opacity in the middle, where the halfway check looks.
    do trip.Spawned();
    while (trip.travelTime() < 3);
    EXPECT_FLOAT_EQ(trip.CG().alpha(), 0);
    EXPECT_EQ(trip.RectT().anchoredPosition(), trip.start());
    const float travel = trip.travelTime();
    const int frames = static_cast<int>(std::floor(travel / kFrame));
    for (int i = 0; i < frames / 2; ++i) engine.Step(kFrame);
    // The expected point uses the time really stepped, not half the trip, because both the floor
    // and the integer division drop part of it.
    const Vec2 halfway = Vec2::Lerp(trip.start(), trip.end(), (frames / 2) * kFrame / travel);
    // A dot covers 10 units a frame at this speed, so a tolerance of 0.5 would still catch a trip
    // that is one frame off along its main direction.
    EXPECT_NEAR(trip.RectT().anchoredPosition().x, halfway.x, 0.5f);
    EXPECT_NEAR(trip.RectT().anchoredPosition().y, halfway.y, 0.5f);
    EXPECT_FLOAT_EQ(trip.CG().alpha(), 1);
    EXPECT_FALSE(trip.GetComponent<PoolObject>()->isInPool);
    // The two extra frames cover the part of a frame lost to the floor. A trip of 4.25 s has 42
    // whole frames, and 44 steps bring it to 4.4 s, past arrival.
    for (int i = frames / 2; i < frames + 2; ++i) engine.Step(kFrame);
    EXPECT_TRUE(trip.GetComponent<PoolObject>()->isInPool);
    // Parking leaves the dot where it arrived; its position changes again only with the next trip.
    EXPECT_EQ(trip.RectT().anchoredPosition(), trip.end());
}

struct FadeCase {
    float age, travel, expected;
};

class DotFadeTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(DotFadeTest, FadesInAfterSettingOffAndOutBeforeArriving) {
    const FadeCase& c = GetParam();
    // With a fade of one second, age 9.5 of 10 leaves 0.5 s to go and so opacity 0.5. In a trip of
    // 1 s each fade shrinks to 0.5 s, so age 0.25 gives 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(DotImage::OpacityAt(c.age, c.travel, 1), c.expected, 1e-5f) << c.age << " of " << c.travel;
}

INSTANTIATE_TEST_SUITE_P(Ages, DotFadeTest,
                         ::testing::Values(FadeCase{0, 10, 0}, FadeCase{0.5f, 10, 0.5f}, FadeCase{1, 10, 1},
                                           FadeCase{5, 10, 1}, FadeCase{9.5f, 10, 0.5f}, FadeCase{10, 10, 0},
                                           // A short trip fades over half of it each way.
                                           FadeCase{0.5f, 1, 1}, FadeCase{0.25f, 1, 0.5f}, FadeCase{0.75f, 1, 0.5f}),
                         [](const auto& info) {
                             // Both numbers are needed in the name, since age 0.5 is tested with a
                             // trip of 10 and with one of 1.
                             return "Age" + case_names::FromDecimal(info.param.age) + "Travel" + case_names::FromDecimal(info.param.travel);
                         });

// Runs long enough for many trips to finish and checks that the pools stop growing: their size
// should follow from how many dots can be under way at once, not from how long the background has
// been running.
TEST_F(SpawnerTest, ABusyConnectionBackgroundKeepsReusingItsDotsLinesAndAnimations) {
    ConnectionSpawner& spawner = Connections(Decoration<DotImage>([](DotImage& d) {
                                                 d.speed = 100;
                                                 d.fadeDuration = 1;
                                             }),
                                             0.5f);
    Run(120);
    // A trip is at most the diagonal at 100 units a second, and one dot starts every half second.
    const float longest = std::sqrt(kW * kW + kH * kH) / 100;
    const std::size_t dots = spawner.spawnObjectPool()->poolObjects().size();
    // The diagonal is about 1166 units, or 11.7 s, and 11.7 / 0.5 gives 23 dots under way; with
    // two to spare the bound is 25.
    EXPECT_LE(dots, static_cast<std::size_t>(longest / 0.5f) + 2);
    // The spawner keeps one entry for each pooled dot, parked ones included, so a reused dot must
    // not be listed twice.
    EXPECT_EQ(spawner.spawnedObjs().size(), dots);
    const std::size_t lines = spawner.uiLinePool()->poolObjects().size();
    EXPECT_GT(lines, 0u);
    // There is at most one line for each unordered pair, so 25 dots could never need more than 25
    // x 24 / 2 = 300.
    EXPECT_LE(lines, dots * (dots - 1) / 2);
    for (const Ref<SpawnObject>& s : spawner.spawnedObjs())
        EXPECT_EQ(s->gameObject().GetComponents<UIAnimation>().size(), 2u) << "the dot's own two moves, replayed";
    // Every line handed out joins a pair closer than the far threshold.
    for (std::size_t j = 1; j < dots; ++j)
        for (std::size_t i = 0; i < j; ++i) {
            // LineOf gives null for a pair that has no line at present, which is the normal case
            // for dots far apart. The lower index goes first.
            if (UILine* l = spawner.LineOf(static_cast<int>(i), static_cast<int>(j))) {
                EXPECT_LT(Vec2::Distance(l->linePoints[0], l->linePoints[1]), 300);
            }
        }
    Run(60);
    // Nothing but the pools' copies under the spawner, and the pools still within their bound.
    EXPECT_LE(spawner.spawnObjectPool()->poolObjects().size(), static_cast<std::size_t>(longest / 0.5f) + 2);
    // The one extra child is the holder of the lines; anything beyond that would be an object left
    // behind.
    EXPECT_EQ(area.children().size(), spawner.spawnObjectPool()->poolObjects().size() + 1);
    EXPECT_EQ(area.children().front()->children().size(), spawner.uiLinePool()->poolObjects().size());
    for (const Ref<SpawnObject>& s : spawner.spawnedObjs()) EXPECT_EQ(s->gameObject().GetComponents<UIAnimation>().size(), 2u);
}

// --- bubbles ----------------------------------------------------------------------------------

struct GroupCase {
    // The upper bound is exclusive, so 2 to 5 gives groups of 2, 3 or 4. When both are equal the
    // size is that number, as with 3 and 3.
    int min, max;
    std::set<int> sizes;  // every group size expected to turn up, and nothing else
};

class BubbleGroupTest : public SpawnerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(BubbleGroupTest, EachSpawnLetsAGroupGoFromUnderTheBottomEdge) {
    const GroupCase& c = GetParam();
    auto& spawner = area.AddComponent<BubbleSpawner>();
    spawner.spawnObjectTemplate = Decoration<StillSpawn>();
    spawner.minBubbleGroupSize = c.min;
    spawner.maxBubbleGroupSize = c.max;
    spawner.minBubbleOffset = 10;
    spawner.maxBubbleOffset = 40;
    spawner.spawnRate = kFrame / 2;  // one group a frame
    // The first group appears here, so each pass of the loop begins with one group waiting to be
    // inspected.
    engine.Step(kFrame);
    std::set<int> sizes;
    for (int i = 0; i < 60; ++i) {
        const std::vector<GameObject*> group = Live(*spawner.spawnObjectPool());
        // A frame without a spawn would add 0 to the set and make the comparison at the end fail.
        sizes.insert(static_cast<int>(group.size()));
        // All around one point 80 under the bottom edge, no farther than the offset allows.
        float minX = 1e9f, maxX = -1e9f;
        for (GameObject* g : group) {
            const Vec2 p = g->rect().anchoredPosition();
            // The centre is at -500 - 80 = -580 and the offset reaches 40 either way, so heights
            // run from -620 to -540.
            EXPECT_LE(p.y, -kH / 2 - 80 + 40);
            EXPECT_GE(p.y, -kH / 2 - 80 - 40);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        // The centre's x is random and unknown to the test, so only the spread can be checked: 40
        // to each side makes 80.
        EXPECT_LE(maxX - minX, 80);
        // These decorations do not return themselves. Each group has to be parked before the next
        // frame, or the next pass would count two groups as one.
        for (GameObject* g : group) ObjectPool::ReturnObjectToPool(*g);
        engine.Step(kFrame);
    }
    // Comparing whole sets checks both directions: no size outside the range turned up, and every
    // size inside it did within 60 groups.
    EXPECT_EQ(sizes, c.sizes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BubbleGroupTest,
                         ::testing::Values(GroupCase{2, 5, {2, 3, 4}}, GroupCase{1, 2, {1}}, GroupCase{3, 3, {3}}),
                         [](const auto& info) { return "From" + std::to_string(info.param.min) + "To" + std::to_string(info.param.max); });

TEST_F(SpawnerTest, TheBiggestBubbleRisesFastestSwaysByItsSizeAndGoesBackAtTheTop) {
    // Equal minimum and maximum sizes take the chance out of the size, so the bubble is the
    // largest possible and should get the shortest duration, 3 s.
    ObjectPool pool(Decoration<BubbleImage>([](BubbleImage& b) {
                        b.minSize = b.maxSize = 50;
                        b.floatAnimCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
                        b.minDuration = 3;
                        b.maxDuration = 9;
                    }),
                    0, &area, ObjectPool::PoolBehaviour::Transparent);
    GameObject& g = *pool.GetObject(area);
    // The position has to be set before Spawned, which takes the start of the rise from y and the
    // middle of the sway from x.
    g.rect().SetAnchoredPosition({100, -560});
    BubbleImage& bubble = *g.GetComponent<BubbleImage>();
    bubble.Spawned();
    EXPECT_EQ(g.rect().sizeDelta(), (Vec2{50, 50}));
    UIAnimation* rise = bubble.riseAnimation();
    UIAnimation* sway = bubble.swayAnimation();
    ASSERT_TRUE(rise && sway);
    EXPECT_FLOAT_EQ(rise->fromValue, -560);
    // The target lies one bubble size above the top edge, 500 + 50 = 550, so the bubble is out of
    // sight before it is parked.
    EXPECT_FLOAT_EQ(rise->toValue, kH / 2 + 50);
    EXPECT_FLOAT_EQ(rise->duration, 3);
    EXPECT_EQ(rise->style, UIAnimation::Style::Custom);
    // The sway reaches one bubble size to each side of the starting x: 100 - 50 and 100 + 50.
    EXPECT_FLOAT_EQ(sway->fromValue, 50);
    EXPECT_FLOAT_EQ(sway->toValue, 150);
    EXPECT_FLOAT_EQ(sway->duration, 2);
    EXPECT_EQ(sway->loopType, UIAnimation::LoopType::Reverse);
    // After 2.9 s the rise of 3 s is still under way; the three frames that follow take it to 3.2
    // s, past its end.
    for (int i = 0; i < 29; ++i) engine.Step(kFrame);
    EXPECT_FALSE(g.GetComponent<PoolObject>()->isInPool);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_TRUE(g.GetComponent<PoolObject>()->isInPool);
    EXPECT_NEAR(g.rect().anchoredPosition().y, kH / 2 + 50, 1e-3f);
    // The sway goes back and forth without an end of its own, so going back to the pool has to
    // stop it.
    EXPECT_FALSE(sway->IsPlaying());

    // Spawned again from the pool: the same two animations, replayed; smaller bubbles rise slower.
    bubble.minSize = 20;
    // The pool has a single object and it is parked, so asking again must hand out that one
    // instead of building another.
    ASSERT_EQ(pool.GetObject(area), &g);
    g.rect().SetAnchoredPosition({0, -560});
    bubble.Spawned();
    EXPECT_EQ(bubble.riseAnimation(), rise);
    const float size = g.rect().sizeDelta().x;
    // Duration runs in a line from 9 s at size zero to 3 s at the maximum of 50. The smallest
    // bubble allowed here, 20, would take 9 - 6 x 0.4 = 6.6 s.
    EXPECT_FLOAT_EQ(rise->duration, 9 + (3 - 9) * size / 50);
    EXPECT_EQ(g.GetComponents<UIAnimation>().size(), 2u);
}

}  // namespace
}  // namespace lg
