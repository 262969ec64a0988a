// What completing a board earns: coins every `numLevelsToAwardCoins`-th level (or every level, or
// every casual board, whose index -1 makes the period's remainder 0), a key for a category's last
// level (or for every level); and completing the board adds them to the counts and the credits.
#include "game/game_world.h"

namespace lg::test {
namespace {

struct AwardCase {
    const char* what;
    int period;
    bool coinsEveryLevel;
    bool keyEveryLevel;
    int levelIndex;  // in a category of three levels; -1 a casual board
    int coins;
    int keys;
};

class AwardRulesTest : public GameWorld, public ::testing::WithParamInterface<AwardCase> {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        gm->numLevelsToAwardCoins = GetParam().period;
        gm->awardCoinsEveryLevel = GetParam().coinsEveryLevel;
        gm->awardKeyEveryLevel = GetParam().keyEveryLevel;
    }
};

TEST_P(AwardRulesTest, CompletingTheBoardEarnsWhatTheRulesSay) {
    const AwardCase& c = GetParam();
    if (c.levelIndex < 0) {
        gm->StartCasual(art(), 0);
        ASSERT_EQ(boardRequests.size(), 1u);
        boardRequests[0].second(CasualBoard());
    } else {
        gm->StartLevel(art(), c.levelIndex);
    }
    EXPECT_EQ(gm->CoinsAwardedFor(c.levelIndex), c.coins);
    EXPECT_EQ(gm->KeysAwardedFor(c.levelIndex), c.keys);
    const int coins = gm->Coins(), keys = gm->Keys();
    for (const char* w : {"CAT", "DOG", "ICECREAM"}) gm->OnWordSelected(w);
    EXPECT_EQ(gm->Coins(), coins + c.coins);
    EXPECT_EQ(gm->Keys(), keys + c.keys);
    if (c.coins > 0) {
        EXPECT_EQ(CommonMgr::Instance()->Credits(), gm->Coins()) << "the server keeps the award";
    }
}

// coinsToAward is 20; the art category has three levels (indexes 0 to 2).
INSTANTIATE_TEST_SUITE_P(
    Table, AwardRulesTest,
    ::testing::Values(AwardCase{"PeriodThreeFirstLevel", 3, false, false, 0, 0, 0},
                      AwardCase{"PeriodThreeSecondLevel", 3, false, false, 1, 0, 0},
                      AwardCase{"PeriodThreeThirdLevelIsAlsoTheLast", 3, false, false, 2, 20, 1},
                      AwardCase{"PeriodTwoSecondLevel", 2, false, false, 1, 20, 0},
                      AwardCase{"PeriodTwoFirstLevel", 2, false, false, 0, 0, 0},
                      AwardCase{"PeriodZeroAwardsEveryLevel", 0, false, false, 0, 20, 0},
                      AwardCase{"PeriodOneAwardsEveryLevel", 1, false, false, 1, 20, 0},
                      AwardCase{"CoinsEveryLevelOverridesThePeriod", 3, true, false, 0, 20, 0},
                      AwardCase{"KeyEveryLevel", 3, false, true, 0, 0, 1},
                      AwardCase{"KeyEveryLevelOnTheLastIsStillOne", 3, false, true, 2, 20, 1},
                      AwardCase{"CasualBoardAlwaysEarnsCoinsAndNoKey", 3, false, false, -1, 20, 0},
                      AwardCase{"CasualBoardWithKeyEveryLevel", 5, false, true, -1, 20, 1}),
    [](const ::testing::TestParamInfo<AwardCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace lg::test
