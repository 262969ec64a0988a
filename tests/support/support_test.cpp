/*
 * Checks the singleton slot and its warnings, the tagged logger, and the object pool with its ways
 * of parking a copy. Log text is read back through a LogCapture that is set up before the call
 * expected to write to it. The pool tests share an engine, a parent object and a prefab, and
 * follow copies as they are taken and returned. The singleton slot and the logger's screen sink
 * are static, so what one test leaves there the next one meets.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "src/support/logger.h"
#include "src/support/object_pool.h"
#include "src/support/singleton_component.h"

namespace lg {
namespace {

class TestManager : public SingletonComponent<TestManager> {};

TEST(SingletonComponentTest, FirstWinsSecondWarns) {
    Engine engine;
    LogCapture log;
    TestManager& first = engine.CreateObject("m1").AddComponent<TestManager>();
    engine.CreateObject("m2").AddComponent<TestManager>();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[SingletonComponent] Instance already set for type TestManager"));
    EXPECT_EQ(TestManager::Instance(), &first);
}

// Needs the managers of an earlier test to be gone with their engine: the slot is static, and a
// stale pointer in it would come back here instead of null.
TEST(SingletonComponentTest, NullInstanceIsLogged) {
    Engine engine;
    LogCapture log;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[SingletonComponent] Returning null instance for component of type TestManager."));
}

TEST(LoggerTest, TagsAndColoursScreenLines) {
    LogCapture log;
    std::vector<std::string> screen;
    Logger::SetScreenSink([&](const std::string& l) { screen.push_back(l); });
    Logger::SetColoring(true, Color::FromBytes(255, 255, 0), Color::FromBytes(255, 0, 0));
    Logger ads("MobileAdsManager");
    ads.Log("ready");
    ads.LogError("failed");
    // The sink refers to the local screen list, so it has to be cleared before that list goes out
    // of scope.
    Logger::SetScreenSink({});
    EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] ready"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[MobileAdsManager] failed"));
    // With colouring on, the info line stays plain and the error is wrapped in 255, 0, 0 with full
    // alpha, FF0000FF. The log gets both without markup.
    EXPECT_EQ(screen, (std::vector<std::string>{"[MobileAdsManager] ready",
                                                "<color=#FF0000FF>[MobileAdsManager] failed</color>"}));
}

class ObjectPoolTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& owner = engine.CreateObject("owner");
    Prefab cell = [](GameObject& parent) -> GameObject& { return parent.CreateChild("cell"); };
};

TEST_F(ObjectPoolTest, ReusesReturnedCopies) {
    GameObject& container = ObjectPool::CreatePoolContainer(owner, "pool");
    EXPECT_FALSE(container.activeSelf());
    // Size 0 leaves nothing to reuse, so the first request has to make a copy.
    ObjectPool pool(cell, 0, &container);
    bool made = false;
    GameObject* a = pool.GetObject(owner, &made);
    EXPECT_TRUE(made);
    EXPECT_EQ(a->parent(), &owner);
    ObjectPool::ReturnObjectToPool(*a);
    EXPECT_EQ(a->parent(), &container);
    GameObject* b = pool.GetObject(&made);
    EXPECT_FALSE(made);
    EXPECT_EQ(a, b);
    EXPECT_EQ(pool.poolObjects().size(), 1u);
}

TEST_F(ObjectPoolTest, InitialSizeAndParkingBehaviours) {
    ObjectPool deact(cell, 25, &owner, ObjectPool::PoolBehaviour::Deactivate);
    EXPECT_EQ(deact.poolObjects().size(), 25u);
    for (auto& p : deact.poolObjects()) EXPECT_FALSE(p->gameObject().activeSelf());

    ObjectPool clear(cell, 1, &owner, ObjectPool::PoolBehaviour::Transparent);
    // With a pool of one, this same copy is handed out and parked again below, so cg stays valid
    // throughout.
    GameObject& parked = clear.poolObjects()[0]->gameObject();
    EXPECT_TRUE(parked.activeSelf());
    auto* cg = parked.GetComponent<CanvasGroup>();
    ASSERT_NE(cg, nullptr);
    EXPECT_EQ(cg->alpha(), 0.0f);
    EXPECT_FALSE(cg->interactable());
    EXPECT_FALSE(cg->blocksRaycasts());
    clear.GetObject();
    EXPECT_EQ(cg->alpha(), 1.0f);
    EXPECT_TRUE(cg->blocksRaycasts());
    clear.ReturnAllObjectsToPool();
    EXPECT_EQ(cg->alpha(), 0.0f);
}

TEST_F(ObjectPoolTest, ForeignObjectWarnsAndStays) {
    LogCapture log;
    GameObject& stranger = owner.CreateChild("stranger");
    ObjectPool::ReturnObjectToPool(stranger);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectPool] Object stranger does not belong to any pool."));
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.parent(), &owner);
}

TEST_F(ObjectPoolTest, DestroyAllForgetsCopies) {
    ObjectPool pool(cell, 3, &owner);
    // Taken before the list is emptied, as the only way left to see that the copy itself is
    // destroyed once the engine has stepped.
    Ref<PoolObject> first = pool.poolObjects()[0];
    pool.DestroyAllObjects();
    EXPECT_TRUE(pool.poolObjects().empty());
    engine.Step(0.016f);
    EXPECT_FALSE(first);
}

}  // namespace
}  // namespace lg
