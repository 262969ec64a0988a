// The game's rules as plain classes: the word check, level progress and the wallet, tested with
// plain values and no scene.
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/level_progress.h"
#include "src/game/wallet.h"
#include "src/game/word_check.h"

namespace lg::test {
namespace {

// ---------------------------------------------------------------- word check

struct MatchCase {
    // Becomes the end of the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P,
    // so it must be unique in the suite and made of letters and digits.
    const char* name;
    std::vector<std::string> words;
    std::set<std::string> found;
    std::string selected;
    // The word as the list spells it, spaces and direction included, not the selection; nullopt
    // when nothing matches.
    std::optional<std::string> expected;
};

class WordCheckMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WordCheckMatch, FindsTheFirstUnfoundWordTheSelectionSpells) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(WordCheck::Match(c.words, c.found, c.selected), c.expected);
}

// MAERCECI reversed is ICECREAM, which is ICE CREAM without its space, and the answer still
// carries the space. In BrokenUtf8MatchesNothing the byte C3 opens a two-byte letter that never
// ends, so the selection can't be split into letters.
INSTANTIATE_TEST_SUITE_P(
    Selections, WordCheckMatch,
    ::testing::Values(
        MatchCase{"Forwards", {"CAT", "DOG"}, {}, "DOG", "DOG"},
        MatchCase{"Backwards", {"CAT", "DOG"}, {}, "GOD", "DOG"},
        MatchCase{"CaseCounts", {"CAT"}, {}, "cat", std::nullopt},
        MatchCase{"SpacesOfTheWordAreNotOnTheGrid", {"ICE CREAM"}, {}, "MAERCECI", "ICE CREAM"},
        MatchCase{"ASelectionWithASpaceIsNotAGridRun", {"ICE CREAM"}, {}, "ICE CREAM", std::nullopt},
        MatchCase{"FoundWordsAreSkipped", {"CAT"}, {"CAT"}, "CAT", std::nullopt},
        // A palindrome pair: the list order decides which one a selection finds.
        MatchCase{"ListOrderDecides", {"TAC", "CAT"}, {}, "CAT", "TAC"},
        MatchCase{"TheNextUnfoundOneAfterAFoundOne", {"TAC", "CAT"}, {"TAC"}, "CAT", "CAT"},
        // Reversed by letters, not by bytes: "ÉTÉ" read backwards is itself, "ÂME" is "EMÂ".
        MatchCase{"AccentedLettersReverseWhole", {"\xC3\x82ME"}, {}, "EM\xC3\x82", "\xC3\x82ME"},
        MatchCase{"AccentsCount", {"\xC3\x82ME"}, {}, "AME", std::nullopt},
        MatchCase{"BrokenUtf8MatchesNothing", {"CAT"}, {}, "C\xC3", std::nullopt},
        MatchCase{"EmptySelectionMatchesNothing", {"CAT"}, {}, "", std::nullopt},
        MatchCase{"PartOfAWordIsNotTheWord", {"CATS"}, {}, "CAT", std::nullopt}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The answer is the set's own spelling, so AET gives TEA. EAT has the same letters but is neither
// TEA nor its reverse. Reversing the bytes of the accented word would put 82 before C3 and break
// the letter, so EM followed by C3 82 matches only if whole letters are turned round.
TEST(WordCheck, BonusWordsMatchInEitherDirectionAsTheSetHoldsThem) {
    const std::set<std::string> bonus = {"TEA", "\xC3\x82ME"};
    EXPECT_EQ(WordCheck::MatchBonus(bonus, "TEA"), "TEA");
    EXPECT_EQ(WordCheck::MatchBonus(bonus, "AET"), "TEA");
    EXPECT_EQ(WordCheck::MatchBonus(bonus, "EM\xC3\x82"), "\xC3\x82ME");
    EXPECT_EQ(WordCheck::MatchBonus(bonus, "EAT"), std::nullopt);
    EXPECT_EQ(WordCheck::MatchBonus(bonus, "T\xC3"), std::nullopt);
    EXPECT_EQ(WordCheck::MatchBonus({}, "TEA"), std::nullopt);
}

TEST(WordCheck, AHintedWordIsHandedOverAsTheGridSpellsIt) {
    EXPECT_EQ(WordCheck::AsSelection("ICE CREAM"), "ICECREAM");
    const std::vector<std::string> words = {"ICE CREAM", "CAT", "DOG"};
    // The word must pass through AsSelection first, because Match refuses a selection with a space
    // in it; the result is the list's spelling again.
    EXPECT_EQ(WordCheck::Match(words, {}, WordCheck::AsSelection(words[0])), "ICE CREAM");
    // The words left keep the order of the list, not the sorted order of a set.
    EXPECT_EQ(WordCheck::Unfound(words, {"CAT"}), (std::vector<std::string>{"ICE CREAM", "DOG"}));
    EXPECT_TRUE(WordCheck::Unfound(words, {"CAT", "DOG", "ICE CREAM"}).empty());
}

// ---------------------------------------------------------------- level progress

struct LockCase {
    const char* name;
    // Without a value no level is completed, so the category has no entry at all; -1 is an entry
    // that says no level is done. Both leave only the first level open.
    std::optional<int> lastCompleted;
    int levelIndex;
    bool lockingDisabled;
    bool locked;
    bool completed;
};

class LevelLocking : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelLocking, FollowsTheLastCompletedLevel) {
    const LockCase& c = GetParam();
    LevelProgress progress;
    if (c.lastCompleted) progress.CompleteLevel("animals", *c.lastCompleted);
    // A level is locked when its index is more than one past the last done: with 4 done, 5 is open
    // and 6 is locked. With no entry the count starts as if -1 were done, so 0 is open and 1 is
    // locked. Switching locking off opens level 40 but does not make it completed.
    EXPECT_EQ(progress.IsLevelLocked("animals", c.levelIndex, c.lockingDisabled), c.locked);
    EXPECT_EQ(progress.IsLevelCompleted("animals", c.levelIndex), c.completed);
    // Another category's progress opens nothing here.
    EXPECT_EQ(progress.IsLevelLocked("art", c.levelIndex, c.lockingDisabled), c.levelIndex > 0 && !c.lockingDisabled);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelLocking,
    ::testing::Values(LockCase{"NothingDoneFirstLevelOpen", std::nullopt, 0, false, false, false},
                      LockCase{"NothingDoneSecondLevelLocked", std::nullopt, 1, false, true, false},
                      LockCase{"TheLevelAfterTheLastDoneIsOpen", 4, 5, false, false, false},
                      LockCase{"TwoAfterTheLastDoneIsLocked", 4, 6, false, true, false},
                      LockCase{"EarlierLevelsCountAsDone", 4, 2, false, false, true},
                      LockCase{"TheLastDoneIsDone", 4, 4, false, false, true},
                      LockCase{"ACounterOfZeroOpensOnlyTheFirst", -1, 1, false, true, false},
                      LockCase{"DisabledLockingOpensEverything", std::nullopt, 40, true, false, false},
                      LockCase{"ANegativeIndexIsNeverLocked", std::nullopt, -1, false, false, false}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The entry is overwritten, not raised to the higher value, so 2 after 7 leaves 2. Four levels
// have indices 0 to 3, so the category is complete once the entry is 3.
TEST(LevelProgress, CompletingALevelReplacesTheEntryEvenWhenLower) {
    LevelProgress progress;
    progress.CompleteLevel("animals", 7);
    progress.CompleteLevel("animals", 2);
    EXPECT_EQ(progress.LastCompleted().at("animals"), 2);
    EXPECT_FALSE(progress.AllLevelsComplete("animals", 4));
    progress.CompleteLevel("animals", 3);
    EXPECT_TRUE(progress.AllLevelsComplete("animals", 4));
    EXPECT_FALSE(progress.AllLevelsComplete("art", 4));
}

TEST(LevelProgress, NextLevelIsTheFirstOpenOneNotDone) {
    LevelProgress progress;
    EXPECT_EQ(progress.NextLevelToPlay("animals", 3, false), 0);
    progress.CompleteLevel("animals", 1);
    EXPECT_EQ(progress.NextLevelToPlay("animals", 3, false), 2);
    progress.CompleteLevel("animals", 2);
    // -1 means there is nothing left to play: index 2 was the last of three levels. A category
    // with no levels gives the same answer.
    EXPECT_EQ(progress.NextLevelToPlay("animals", 3, false), -1);
    EXPECT_EQ(progress.NextLevelToPlay("animals", 0, false), -1);
}

// UnlockNextAfter both records the next category as unlocked and returns its name. Winter has no
// successor and an unknown name has no row, so both return an empty string and leave the set as it
// was.
TEST(LevelProgress, TheUnlockChainEndsAfterWinterAndOutsideTheTable) {
    LevelProgress progress;
    EXPECT_EQ(progress.UnlockNextAfter("weather"), "winter");
    EXPECT_EQ(progress.UnlockNextAfter("money"), "instruments");
    EXPECT_EQ(progress.UnlockNextAfter("winter"), "");
    EXPECT_EQ(progress.UnlockNextAfter("no_such_category"), "");
    EXPECT_EQ(progress.Unlocked(), (std::set<std::string>{"instruments", "winter"}));
    EXPECT_FALSE(progress.IsCategoryLocked("winter", true));
    EXPECT_TRUE(progress.IsCategoryLocked("art", true));
    // With the second argument false, art counts as open although nothing has unlocked it.
    EXPECT_FALSE(progress.IsCategoryLocked("art", false));
}

// Unlocking after animals gives art, and after art gives birds. Reading a list back drops the
// empty parts between commas and adds to what is already unlocked, so an empty list takes nothing
// away.
TEST(LevelProgress, TheUnlockedListTravelsAsOneLine) {
    LevelProgress from;
    from.UnlockNextAfter("animals");
    from.UnlockNextAfter("art");
    EXPECT_EQ(from.UnlockedList(), "art,birds");
    LevelProgress to;
    to.UnlockFromList(",art,,birds,");
    EXPECT_EQ(to.Unlocked(), from.Unlocked());
    to.UnlockFromList("");
    EXPECT_EQ(to.UnlockedList(), "art,birds");
}

TEST(LevelProgress, CountersGrowOneLevelAtATimeUpToTheRowsMaximum) {
    // The arguments are the counter, the index of the completed level and the table row. Level
    // index 5 would be the sixth level, yet 3 becomes 4 and not 6.
    EXPECT_EQ(LevelProgress::RaisedCounter(3, 5, 0), 4) << "completing level 5 at counter 3 raises it by one";
    EXPECT_EQ(LevelProgress::RaisedCounter(6, 5, 0), 6) << "a level done before raises nothing";
    EXPECT_EQ(LevelProgress::RaisedCounter(27, 30, 1), 27) << "art (row 1) stops at 27";
    EXPECT_EQ(LevelProgress::RaisedCounter(90, 0, 1), 27) << "a counter past the maximum comes back to it";
}

TEST(LevelProgress, TheDevicesProgressRaisesALowerServerCounter) {
    LevelProgress progress;
    progress.CompleteLevel("animals", 4);
    // Index 4 on the device means five levels done, which beats a counter of 2 but not one of 9.
    // Art has no entry on the device, so its counter of 3 stays.
    EXPECT_EQ(progress.CounterWithDeviceProgress("animals", 2), 5);
    EXPECT_EQ(progress.CounterWithDeviceProgress("animals", 9), 9);
    EXPECT_EQ(progress.CounterWithDeviceProgress("art", 3), 3);
}

TEST(LevelProgress, SaveKeysAndTableRows) {
    EXPECT_EQ(LevelProgress::SaveKey("animals", 3), "animals_3");
    EXPECT_EQ(LevelProgress::SaveKey("animals", -1), "animals_-1");
    EXPECT_EQ(LevelProgress::TableRowOrFirst("art"), 1);
    EXPECT_EQ(LevelProgress::TableRowOrFirst("winter"), 37);
    // Names are case-sensitive, and an unknown one falls back to row 0. A caller can't tell that
    // answer from the real first row.
    EXPECT_EQ(LevelProgress::TableRowOrFirst("Art"), 0);
}

// ---------------------------------------------------------------- wallet

struct AwardCase {
    const char* name;
    // Filled by position in the cases below: the award period in levels, the coins of one award,
    // whether every level earns coins, and whether every level earns a key.
    Wallet::AwardRules rules;
    int levelIndex;  // -1: a casual board
    int levelCount;
    // What this board adds, not the balance afterwards; the same holds for the keys.
    int coins;
    int keys;
};

class WalletAward : public ::testing::TestWithParam<AwardCase> {};

TEST_P(WalletAward, CompletingABoardAddsWhatTheRulesSay) {
    const AwardCase& c = GetParam();
    Wallet wallet;
    // Both balances start above zero, so an award that replaced the balance instead of adding to
    // it would fail.
    wallet.SetCoins(10);
    wallet.SetKeys(1);
    const Wallet::Award award = wallet.Complete(c.rules, c.levelIndex, c.levelCount);
    EXPECT_EQ(award.coins, c.coins);
    EXPECT_EQ(award.keys, c.keys);
    EXPECT_EQ(wallet.Coins(), 10 + c.coins);
    EXPECT_EQ(wallet.Keys(), 1 + c.keys);
}

// The period counts levels from one: with 3, index 2 is the third level and pays while index 0
// does not. Index 8 of 9 is both the ninth level and the last, so it pays coins and a key. A
// casual board has no place in the period and pays each time, but brings no key here. A period of
// -2 works as 2, so index 1 pays.
INSTANTIATE_TEST_SUITE_P(
    Boards, WalletAward,
    ::testing::Values(AwardCase{"PeriodThreeFirstLevel", {3, 5, false, false}, 0, 9, 0, 0},
                      AwardCase{"PeriodThreeThirdLevel", {3, 5, false, false}, 2, 9, 5, 0},
                      AwardCase{"PeriodZeroPaysEveryLevel", {0, 5, false, false}, 1, 9, 5, 0},
                      AwardCase{"EveryLevelWins", {3, 5, true, false}, 0, 9, 5, 0},
                      AwardCase{"ACasualBoardAlwaysPays", {3, 5, false, false}, -1, 9, 5, 0},
                      AwardCase{"TheLastLevelEarnsAKey", {3, 5, false, false}, 8, 9, 5, 1},
                      AwardCase{"AKeyEveryLevel", {3, 5, false, true}, 0, 9, 0, 1},
                      AwardCase{"ANegativePeriodCountsLikeItsSize", {-2, 5, false, false}, 1, 9, 5, 0}),
    [](const ::testing::TestParamInfo<AwardCase>& info) { return std::string(info.param.name); });

// INT_MAX - 1 plus 5 does not fit in an int, and signed overflow is undefined in C++, so the
// balance has to stop at the limit. Paying from INT_MIN + 1 stops at the lower end in the same
// way.
TEST(Wallet, CountsStopAtTheIntLimitsRatherThanWrap) {
    Wallet wallet;
    wallet.SetCoins(INT_MAX - 1);
    wallet.AddCoins(5);
    EXPECT_EQ(wallet.Coins(), INT_MAX);
    wallet.SetKeys(INT_MAX);
    wallet.AddKeys(1);
    EXPECT_EQ(wallet.Keys(), INT_MAX);
    wallet.SetCoins(INT_MIN + 1);
    wallet.Pay(5);
    EXPECT_EQ(wallet.Coins(), INT_MIN);
}

TEST(Wallet, APriceIsMetExactlyAndAHintPaysWithoutASecondTest) {
    Wallet wallet;
    wallet.SetCoins(20);
    EXPECT_TRUE(wallet.CanPay(20));
    EXPECT_FALSE(wallet.CanPay(21));
    wallet.Pay(20);
    EXPECT_EQ(wallet.Coins(), 0);
    // Pay takes the price without looking at the balance, so it can go below zero; asking CanPay
    // first is up to the caller.
    wallet.Pay(5);
    EXPECT_EQ(wallet.Coins(), -5);
}

TEST(Wallet, ALockedCategoryIsPaidInItsCurrencyOnly) {
    Wallet wallet;
    wallet.SetCoins(100);
    wallet.SetKeys(2);
    // Unlike Pay, Spend tests the balance itself: a refusal returns false and leaves both
    // currencies untouched.
    EXPECT_FALSE(wallet.Spend(Wallet::Currency::Keys, 3));
    EXPECT_EQ(wallet.Keys(), 2);
    EXPECT_TRUE(wallet.Spend(Wallet::Currency::Keys, 2));
    EXPECT_EQ(wallet.Keys(), 0);
    EXPECT_EQ(wallet.Coins(), 100);
    EXPECT_TRUE(wallet.Spend(Wallet::Currency::Coins, 100));
    EXPECT_EQ(wallet.Coins(), 0);
    // Subtracting -7 would add seven coins, so a negative price has to leave the balance alone
    // while still succeeding.
    EXPECT_TRUE(wallet.Spend(Wallet::Currency::Coins, -7)) << "a negative price is free, not a gift";
    EXPECT_EQ(wallet.Coins(), 0);
}

// The result is the first value plus the change from the third to the second: 100 + (130 - 120) =
// 110. In the third case 10 - 120 would be -110 and is held at 0. In the last one the sum is twice
// INT_MAX, so it must not be worked out in a plain int.
TEST(Wallet, CreditsMergedAfterOfflinePlayStayWithinZeroAndTheIntLimit) {
    EXPECT_EQ(Wallet::MergedCredits(100, 130, 120), 110) << "ten won offline";
    EXPECT_EQ(Wallet::MergedCredits(100, 90, 120), 70) << "thirty spent offline";
    EXPECT_EQ(Wallet::MergedCredits(10, 0, 120), 0);
    EXPECT_EQ(Wallet::MergedCredits(INT_MAX, INT_MAX, 0), INT_MAX);
}

}  // namespace
}  // namespace lg::test
