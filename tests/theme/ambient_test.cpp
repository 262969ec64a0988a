/*
 * Checks how ObjectSpawner times its spawns and reuses pooled copies, and how SnowFlake and
 * StarImage animate once spawned. The fixture holds an engine and a 600 by 1000 area; each test
 * attaches a spawner or a decoration to that area and advances time in fixed 0.1 s steps. Spawners
 * must be fully set up before the first step, because that step already spawns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "src/support/pool_object.h"
#include "src/theme/object_spawner.h"
#include "src/theme/snow_flake.h"
#include "src/theme/spawn_object.h"
#include "src/theme/star_image.h"
#include "src/ui/ui_animation.h"

namespace lg {
namespace {

constexpr float kFrame = 0.1f;

// Counts its spawns; stays out until the test parks it.
class CountedSpawn : public SpawnObject {
public:
    // Shared by all copies and outlives a test, so a test has to reset it before counting.
    static inline int spawned = 0;
    void Spawned() override { ++spawned; }
};

template <class T>
Prefab Decoration(std::function<void(T&)> setUp = nullptr) {
    // The closure keeps setUp and runs it last, after the component exists, so its values replace
    // the defaults on each object built.
    return [setUp](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("decoration");
        g.AddComponent<Image>();
        T& t = g.AddComponent<T>();
        if (setUp) setUp(t);
        return g;
    };
}

class AmbientTest : public ::testing::Test {
protected:
    AmbientTest() {
        Random::InitState(7);
        area.rect().SetSizeDelta({600, 1000});
    }
    ObjectSpawner& Spawner(Prefab decoration, float rate) {
        auto& s = area.AddComponent<ObjectSpawner>();
        s.spawnObjectTemplate = std::move(decoration);
        s.spawnRate = rate;
        return s;
    }
    void Run(float seconds) {
        // Rounding matters: a quotient such as 1.8f / 0.1f may land just under 18, and plain
        // truncation would then lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Step(kFrame);
    }

    Engine engine;
    // Initialised from engine, so it must stay declared after it.
    GameObject& area = engine.CreateObject("area");
};

TEST_F(AmbientTest, SpawnerSpawnsOnItsFirstFrameThenAtItsRate) {
    CountedSpawn::spawned = 0;
    Spawner(Decoration<CountedSpawn>(), 2);
    engine.Step(kFrame);
    EXPECT_EQ(CountedSpawn::spawned, 1);
    Run(1.8f);  // 1.9 s in
    EXPECT_EQ(CountedSpawn::spawned, 1);
    Run(0.2f);  // 2.1 s in
    EXPECT_EQ(CountedSpawn::spawned, 2);
    Run(4.0f);
    EXPECT_EQ(CountedSpawn::spawned, 4);
}

TEST_F(AmbientTest, CopiesThatDiedAreReusedSoThePoolStaysAtItsHighWaterMark) {
    ObjectSpawner& spawner = Spawner(Decoration<SnowFlake>([](SnowFlake& f) {
                                         f.minDuration = f.maxDuration = 1;
                                     }),
                                     0.5f);
    // About 20 flakes start in this time, so a pool without reuse would grow far past the bound
    // below.
    Run(10);
    // A flake lives one second and one starts every half second: at most three at a time.
    EXPECT_LE(spawner.spawnObjectPool()->poolObjects().size(), 3u);
}

TEST_F(AmbientTest, SnowflakeOfTheLargestSizeFallsInTheShortestTimeAndSwaysTheMost) {
    GameObject& g = area.CreateChild("flake");
    g.AddComponent<Image>();
    SnowFlake& flake = g.AddComponent<SnowFlake>();
    flake.minSize = flake.maxSize = 40;
    flake.minDuration = 3;
    flake.maxDuration = 9;
    flake.minSwayAmount = 5;
    flake.maxSwayAmount = 25;
    engine.Step(kFrame);
    flake.Spawned();
    EXPECT_EQ(g.rect().sizeDelta(), (Vec2{40, 40}));
    // The top edge is at 1000 / 2 = 500; one flake size more puts the start out of sight.
    EXPECT_FLOAT_EQ(g.rect().anchoredPosition().y, 500 + 40);
    UIAnimation* fall = UIAnimation::GetAnimation(g, UIAnimation::Type::PositionY);
    ASSERT_TRUE(fall);
    EXPECT_FLOAT_EQ(fall->duration, 3);
    EXPECT_FLOAT_EQ(fall->toValue, -500 - 40);
    UIAnimation* sway = UIAnimation::GetAnimation(g, UIAnimation::Type::PositionX);
    ASSERT_TRUE(sway);
    // The sway runs 25 to each side, 50 in total; fabs leaves open which side comes first.
    EXPECT_FLOAT_EQ(std::fabs(sway->toValue - sway->fromValue), 2 * 25);
    EXPECT_EQ(sway->loopType, UIAnimation::LoopType::Reverse);
}

TEST_F(AmbientTest, StarGrowsInThenShrinksAwayAndGoesBackToItsPool) {
    ObjectSpawner& spawner = Spawner(Decoration<StarImage>([](StarImage& s) {
                                         s.minDuration = s.maxDuration = 1;
                                     }),
                                     100);
    // At a rate of 100 s this first star is the only one during the test.
    engine.Step(kFrame);
    ASSERT_EQ(spawner.spawnObjectPool()->poolObjects().size(), 1u);
    GameObject& star = spawner.spawnObjectPool()->poolObjects()[0]->gameObject();
    Run(1.0f);
    // 1.1 s in, just past the turn from growing to shrinking, hence the wide tolerance.
    EXPECT_NEAR(star.rect().localScale().x, 1, 0.15f);
    Run(1.2f);
    EXPECT_NEAR(star.rect().localScale().x, 0, 0.05f);
    EXPECT_TRUE(star.GetComponent<PoolObject>()->isInPool);
}

}  // namespace
}  // namespace lg
