/*
 * Tests GameManager's rules for progress: which levels and categories are open, what unlocking and
 * buying change, how word lists are read and what a completed level pays. The answers come from
 * state the tests set by hand, mainly LastCompletedLevels, UnlockedCategories, the active category
 * and the public award settings. Because that state persists within a test, table-driven cases
 * reset what they depend on before each check.
 */
#include "game/game_world.h"

namespace lg::test {
namespace {

class ProgressRulesTest : public GameWorld {};

TEST_F(ProgressRulesTest, LevelLockingFollowsTheLastCompletedLevel) {
    CategoryInfo c = Category("animals", 10);
    // Without an entry only the first level is open.
    EXPECT_FALSE(gm->IsLevelLocked(c, 0));
    EXPECT_TRUE(gm->IsLevelLocked(c, 1));
    EXPECT_FALSE(gm->IsLevelCompleted(c, 0));

    // A level is open when its index is at most the last completed index plus one: 4 completed
    // opens 0 to 5 and locks 6. Completion stops at 4 itself.
    gm->LastCompletedLevels()["animals"] = 4;
    for (int i = 0; i <= 5; ++i) EXPECT_FALSE(gm->IsLevelLocked(c, i)) << i;
    EXPECT_TRUE(gm->IsLevelLocked(c, 6));
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(gm->IsLevelCompleted(c, i)) << i;
    EXPECT_FALSE(gm->IsLevelCompleted(c, 5));
    EXPECT_FALSE(gm->AllLevelsComplete(c));
    // Ten levels end at index 9, so the list is complete at 9 and not at 10.
    gm->LastCompletedLevels()["animals"] = 9;
    EXPECT_TRUE(gm->AllLevelsComplete(c));

    // A server counter of 0 gives -1: every level but the first stays locked.
    gm->LastCompletedLevels()["animals"] = -1;
    EXPECT_FALSE(gm->IsLevelLocked(c, 0));
    EXPECT_TRUE(gm->IsLevelLocked(c, 1));
}

TEST_F(ProgressRulesTest, DisabledLevelLockingOpensEveryLevel) {
    gm->disableLevelLocking = true;
    CategoryInfo c = Category("animals", 10);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(gm->IsLevelLocked(c, i)) << i;
}

TEST_F(ProgressRulesTest, CategoriesWithALockTypeStayLockedUntilUnlocked) {
    CategoryInfo art = Category("art", 1);
    art.lockType = CategoryInfo::LockType::Coins;
    CategoryInfo birds = Category("birds", 1);
    birds.lockType = CategoryInfo::LockType::Keys;
    CategoryInfo free = Category("animals", 1);
    EXPECT_FALSE(gm->IsCategoryLocked(free));
    EXPECT_TRUE(gm->IsCategoryLocked(art));
    EXPECT_TRUE(gm->IsCategoryLocked(birds));

    // Unlocking takes the category after the active one, so animals being active opens art
    // although birds is passed in. Set the active category first, or the wrong one, or none, is
    // opened.
    gm->SetActiveCategory(free);
    EXPECT_TRUE(gm->UnlockCategory(birds));  // the chain decides, not the argument
    EXPECT_FALSE(gm->IsCategoryLocked(art));
    EXPECT_TRUE(gm->IsCategoryLocked(birds));
    EXPECT_EQ(gm->UnlockedCategories(), (std::set<std::string>{"art"}));
}

TEST_F(ProgressRulesTest, UnlockingFollowsTheChain) {
    struct Case {
        const char* active;
        // The chain matches ids exactly: "Animals" with a capital finds nothing, and winter, the
        // end of the chain, has no successor.
        const char* unlocked;  // empty: nothing
    } cases[] = {
        {"weather", "winter"}, {"winter", ""}, {"money", "instruments"}, {"math", "measurment"},
        {"unknown", ""},       {"Animals", ""}, {"animals", "art"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        gm->UnlockedCategories().clear();
        gm->SetActiveCategory(Category(c.active, 0));
        // The result is true even when nothing was unlocked, so callers cannot use it to learn
        // whether the set changed.
        EXPECT_TRUE(gm->UnlockCategory(Category("anything", 0)));
        if (*c.unlocked)
            EXPECT_EQ(gm->UnlockedCategories(), (std::set<std::string>{c.unlocked}));
        else
            EXPECT_TRUE(gm->UnlockedCategories().empty());
    }
    // Without an active category there is no place in the chain to start from: the call still
    // returns true and adds nothing.
    gm->SetActiveCategoryInfo(std::nullopt);
    gm->UnlockedCategories().clear();
    EXPECT_TRUE(gm->UnlockCategory(Category("art", 0)));
    EXPECT_TRUE(gm->UnlockedCategories().empty());
}

// A purchase needs a locked category and enough of the matching currency. With a price of 60, 100
// coins leave 40 and 59 leave the balance untouched; the other currency does not change and cannot
// make up the difference.
TEST_F(ProgressRulesTest, BuyingALockedCategoryChargesItsPriceInItsKindOnly) {
    const struct {
        CategoryInfo::LockType lock;
        int price;
        int coins, keys;
        bool bought;
        int coinsAfter, keysAfter;
    } cases[] = {
        {CategoryInfo::LockType::Coins, 60, 100, 2, true, 40, 2},
        {CategoryInfo::LockType::Coins, 60, 59, 9, false, 59, 9},  // one coin short
        {CategoryInfo::LockType::Keys, 2, 100, 2, true, 100, 0},
        {CategoryInfo::LockType::Keys, 2, 500, 1, false, 500, 1},
        {CategoryInfo::LockType::None, 0, 100, 2, false, 100, 2},  // never locked: nothing to buy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.lock)) + " " + std::to_string(c.coins));
        CategoryInfo shop = Category("shop", 1);
        shop.lockType = c.lock;
        shop.unlockAmount = c.price;
        gm->UnlockedCategories().clear();
        gm->SetCoins(c.coins);
        gm->SetKeys(c.keys);
        // A category without a lock counts as affordable yet cannot be bought, so
        // CanAffordCategory alone does not predict what BuyCategory returns.
        EXPECT_EQ(gm->CanAffordCategory(shop), c.bought || c.lock == CategoryInfo::LockType::None);
        EXPECT_EQ(gm->BuyCategory(shop), c.bought);
        EXPECT_EQ(gm->Coins(), c.coinsAfter);
        EXPECT_EQ(gm->Keys(), c.keysAfter);
        EXPECT_EQ(gm->UnlockedCategories().count("shop"), c.bought ? 1u : 0u);
        EXPECT_FALSE(gm->IsCategoryLocked(shop) && c.bought);
    }
    EXPECT_FALSE(gm->BuyCategory(Category("shop", 1))) << "bought already";
}

TEST_F(ProgressRulesTest, CurrentCategoryIndexIsTheTableRowOrZero) {
    EXPECT_EQ(gm->GetCurrentCategoryIndex(), 0);
    // Row 0 means both "animals" and "not found", so the result cannot tell them apart. A
    // corrected spelling or another letter case counts as not found.
    const std::pair<const char*, int> cases[] = {
        {"animals", 0}, {"art", 1}, {"measurment", 24}, {"money", 26}, {"instruments", 27},
        {"winter", 37}, {"measurement", 0}, {"ANIMALS", 0},
    };
    for (const auto& [id, row] : cases) {
        gm->SetActiveCategory(Category(id, 0));
        EXPECT_EQ(gm->GetCurrentCategoryIndex(), row) << id;
    }
}

// Words longer than maxLength are dropped, with spaces counted: ICE CREAM needs 9 and fails at 8.
// Line endings go, including the carriage return, but other spaces stay, so " CAT " and "CAT" are
// two words. Repeats keep their first place, and letter case makes words differ.
TEST_F(ProgressRulesTest, LoadWordsKeepsUsableLinesInFileOrder) {
    struct Case {
        const char* text;
        int maxLength;
        std::vector<std::string> expected;
    } cases[] = {
        {"CAT\nDOG\nCAT\n", 5, {"CAT", "DOG"}},
        {"CAT\nDOG\nCAT\n", 2, {}},
        {"ICE CREAM\n", 9, {"ICE CREAM"}},
        {"ICE CREAM\n", 8, {}},
        {"CAT\r\nDOG\r\n\r\nEMU", 3, {"CAT", "DOG", "EMU"}},
        {" CAT \nCAT\n", 5, {" CAT ", "CAT"}},
        {"", 10, {}},
        {"\n\n\r\n", 10, {}},
        {"Cat\nCAT\n", 3, {"Cat", "CAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CategoryInfo category = Category("animals", 0, c.text);
        EXPECT_EQ(gm->LoadWords(category, c.maxLength), c.expected);
    }
    CategoryInfo noFile = Category("animals", 0);
    // A category with no word file gives an empty list instead of failing.
    noFile.wordFile.reset();
    EXPECT_TRUE(gm->LoadWords(noFile, 10).empty());
}

TEST_F(ProgressRulesTest, AwardRules) {
    gm->StartLevel(art(), 0);  // art has three levels
    gm->numLevelsToAwardCoins = 3;
    gm->awardCoinsEveryLevel = false;
    gm->awardKeyEveryLevel = false;
    EXPECT_EQ(gm->CoinsAwardedFor(0), 0);
    EXPECT_EQ(gm->CoinsAwardedFor(1), 0);
    // Coins are due when (index + 1) % 3 is 0: index 2 gives 3 and index 5 gives 6, while index 1
    // gives 2 and pays nothing.
    EXPECT_EQ(gm->CoinsAwardedFor(2), 20);
    EXPECT_EQ(gm->CoinsAwardedFor(5), 20);
    EXPECT_EQ(gm->CoinsAwardedFor(-1), 20);  // casual: (i + 1) is 0
    EXPECT_EQ(gm->KeysAwardedFor(1), 0);
    // With art active, index 2 is its last level and earns one key.
    EXPECT_EQ(gm->KeysAwardedFor(2), 1);
    gm->awardKeyEveryLevel = true;
    EXPECT_EQ(gm->KeysAwardedFor(0), 1);
    gm->awardCoinsEveryLevel = true;
    EXPECT_EQ(gm->CoinsAwardedFor(0), 20);
    gm->awardCoinsEveryLevel = false;
    // A period of 0 pays on index 0 too; the remainder must not be computed then, since dividing
    // by zero is undefined.
    gm->numLevelsToAwardCoins = 0;
    EXPECT_EQ(gm->CoinsAwardedFor(0), 20);
}

}  // namespace
}  // namespace lg::test
