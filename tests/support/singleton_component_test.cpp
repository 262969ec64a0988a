// The three lookup rules of single-instance components, each with a second instance and with its
// instance destroyed.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/support/singleton_component.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class FirstWinsManager : public SingletonComponent<FirstWinsManager> {
public:
    bool isTheInstance() const { return IsTheInstance(); }
};

class MadeOnFirstUse : public SingletonComponent<MadeOnFirstUse, InstanceRule::CreateOnFirstUse> {
public:
    void Init() { ++inits; }
    int inits = 0;
};

/// Claims the slot when it is made, as a manager placed in a scene would.
class ClaimsWhenMade : public SingletonComponent<ClaimsWhenMade, InstanceRule::CreateOnFirstUse> {
public:
    void Awake() override { claimed = TakeInstanceSlot(); }
    bool claimed = false;
};

class SetByEachCreation : public SingletonComponent<SetByEachCreation, InstanceRule::SetOnCreation> {};

class SingletonRules : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;

    void Destroy(Component& c) {
        GameObject::Destroy(&c.gameObject());
        engine.Step(kDt);
    }
};

TEST_F(SingletonRules, FirstWinsKeepsTheFirstAndFallsBackToTheSceneWhenItIsGone) {
    FirstWinsManager& first = engine.CreateObject("m1").AddComponent<FirstWinsManager>();
    FirstWinsManager& second = engine.CreateObject("m2").AddComponent<FirstWinsManager>();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[SingletonComponent] Instance already set for type FirstWinsManager"));
    EXPECT_EQ(FirstWinsManager::Instance(), &first);
    EXPECT_TRUE(first.isTheInstance());
    EXPECT_FALSE(second.isTheInstance());

    // The first gone, the accessor finds the one left in the scene and keeps it.
    Destroy(first);
    EXPECT_FALSE(FirstWinsManager::Exists());
    EXPECT_EQ(FirstWinsManager::Instance(), &second);
    EXPECT_TRUE(FirstWinsManager::Exists());
    EXPECT_TRUE(second.isTheInstance());

    // With none left it says so and returns none.
    Destroy(second);
    EXPECT_EQ(FirstWinsManager::Instance(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[SingletonComponent] Returning null instance for component of type FirstWinsManager."));
    // A new one takes the free slot without a warning.
    const int warnings = log.Count(LogLevel::Warning);
    FirstWinsManager& third = engine.CreateObject("m3").AddComponent<FirstWinsManager>();
    EXPECT_EQ(log.Count(LogLevel::Warning), warnings);
    EXPECT_EQ(FirstWinsManager::Instance(), &third);
}

TEST_F(SingletonRules, CreateOnFirstUseMakesOneAndInitialisesOnlyWhatItMakes) {
    MadeOnFirstUse* made = MadeOnFirstUse::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "MadeOnFirstUse");
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(MadeOnFirstUse::Instance(), made);
    EXPECT_EQ(made->inits, 1);

    // One made by hand does not take over, and is never initialised.
    MadeOnFirstUse& byHand = engine.CreateObject("by_hand").AddComponent<MadeOnFirstUse>();
    EXPECT_EQ(MadeOnFirstUse::Instance(), made);

    // The instance gone, the accessor adopts the one in the scene as it is.
    Destroy(*made);
    EXPECT_EQ(MadeOnFirstUse::Instance(), &byHand);
    EXPECT_EQ(byHand.inits, 0);

    // None left: a fresh one is made and initialised.
    Destroy(byHand);
    EXPECT_FALSE(MadeOnFirstUse::Exists());
    MadeOnFirstUse* again = MadeOnFirstUse::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, &byHand);
    EXPECT_EQ(again->inits, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SingletonRules, CreateOnFirstUseLetsAComponentClaimTheSlotWhenItIsMade) {
    ClaimsWhenMade& first = engine.CreateObject("a").AddComponent<ClaimsWhenMade>();
    ClaimsWhenMade& second = engine.CreateObject("b").AddComponent<ClaimsWhenMade>();
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(second.claimed);
    EXPECT_EQ(ClaimsWhenMade::Instance(), &first);
    Destroy(first);
    ClaimsWhenMade& third = engine.CreateObject("c").AddComponent<ClaimsWhenMade>();
    EXPECT_TRUE(third.claimed);
    EXPECT_EQ(ClaimsWhenMade::Instance(), &third);
}

TEST_F(SingletonRules, SetOnCreationFollowsTheLatestAndReadsEmptyWhenItIsGone) {
    EXPECT_FALSE(SetByEachCreation::instance);
    SetByEachCreation& first = engine.CreateObject("a").AddComponent<SetByEachCreation>();
    EXPECT_EQ(SetByEachCreation::instance.get(), &first);
    SetByEachCreation& second = engine.CreateObject("b").AddComponent<SetByEachCreation>();
    EXPECT_EQ(SetByEachCreation::instance.get(), &second);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Losing an older one leaves the instance alone; losing the instance empties it, with no
    // fall-back to the one still in the scene.
    Destroy(first);
    EXPECT_EQ(SetByEachCreation::instance.get(), &second);
    Destroy(second);
    EXPECT_FALSE(SetByEachCreation::instance);
    EXPECT_EQ(SetByEachCreation::instance.get(), nullptr);
}

}  // namespace
}  // namespace lg
