/*
 * Plays a three-word level with a small bonus dictionary and checks which extra words count, what
 * they pay and what gets saved. The fixture adds the dictionary and the coin rate to the base
 * configuration, then starts the level, so each test begins with an active board. The last test
 * swaps that board for a casual one.
 */
#include <memory>
#include <set>
#include <string>

#include "game/game_world.h"
#include "src/board/word_dictionary.h"

namespace lg::test {
namespace {

// The three-word board reads CREAM inside ICE CREAM and ZZZZ in the filler; ICECREAM itself is
// the list word, CATS is nowhere on it.
class BonusWordTest : public GameWorld {
protected:
    void Configure(GameManager& m) override {
        GameWorld::Configure(m);
        // Three of the five can count: CREAM, ZZZZ and DOGZ, which runs on from the list word DOG
        // into the filler.
        m.bonusDictionary = std::make_shared<const WordDictionary>(
            std::vector<std::string>{"CREAM", "ICECREAM", "CATS", "ZZZZ", "DOGZ"});
        m.bonusWordsPerCoin = 2;
    }
    void SetUp() override {
        GameWorld::SetUp();
        gm->StartLevel(animals(), 0);
        ASSERT_TRUE(gm->ActiveBoard());
    }
};

TEST_F(BonusWordTest, TheBoardsBonusWordsAreFoundWhenItIsSetUp) {
    EXPECT_EQ(gm->ActiveBonusWords(), (std::set<std::string>{"CREAM", "DOGZ", "ZZZZ"}));
}

TEST_F(BonusWordTest, ABonusWordCountsOnceInEitherDirectionAndNeverAsAListWord) {
    EXPECT_EQ(gm->OnWordSelected("MAERC"), std::nullopt);
    // MAERC is CREAM read backwards. It is stored in its dictionary spelling, so selecting CREAM
    // afterwards is a repeat.
    EXPECT_TRUE(gm->OnBonusWordSelected("MAERC"));
    EXPECT_FALSE(gm->OnBonusWordSelected("CREAM")) << "the same word again";
    EXPECT_FALSE(gm->OnBonusWordSelected("CATS")) << "not on this board";
    EXPECT_FALSE(gm->OnBonusWordSelected("ICECREAM")) << "a list word";
    EXPECT_EQ(gm->ActiveBoard()->bonusWordsFound, (std::set<std::string>{"CREAM"}));
    EXPECT_TRUE(gm->ActiveBoard()->foundWords.empty());
    EXPECT_EQ(gm->ActiveBonusWordsFound(), 1);
}

TEST_F(BonusWordTest, EveryBoardsBonusWordsNeverCompleteIt) {
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    ASSERT_EQ(gm->OnWordSelected("DOG"), "DOG");
    // Two of the three list words are found, so only ICECREAM is open while all the bonus words
    // are taken.
    for (const char* w : {"CREAM", "ZZZZ", "DOGZ"}) EXPECT_TRUE(gm->OnBonusWordSelected(w));
    EXPECT_TRUE(PopupIds().empty());
    EXPECT_FALSE(gm->LastCompletedLevels().count("animals"));
}

TEST_F(BonusWordTest, EverySecondBonusWordPaysACoinAndTheCountIsSaved) {
    const int coins = gm->Coins();
    // At two words per coin the first only moves the count to 1; the second pays and returns it to
    // 0.
    EXPECT_TRUE(gm->OnBonusWordSelected("CREAM"));
    EXPECT_EQ(gm->Coins(), coins);
    EXPECT_EQ(gm->BonusWordsTowardCoin(), 1);
    EXPECT_EQ(gm->Save()["bonus_words_toward_coin"].AsInt(), 1);
    EXPECT_TRUE(gm->OnBonusWordSelected("ZZZZ"));
    EXPECT_EQ(gm->Coins(), coins + 1);
    EXPECT_EQ(gm->BonusWordsTowardCoin(), 0);
}

TEST_F(BonusWordTest, AHalfPlayedBoardKeepsItsBonusWordsInTheSave) {
    // A casual board stays in progress; a level is played from its file every time.
    boardRequests.clear();
    gm->StartCasual(art(), 0);
    ASSERT_EQ(boardRequests.size(), 1u);
    // The casual board becomes active through the request's callback, which the test calls itself.
    boardRequests[0].second(CasualBoard());
    ASSERT_TRUE(gm->OnBonusWordSelected("ZZZZ"));
    const JsonNode boards = gm->Save()["saved_boards"];
    ASSERT_EQ(boards.Count(), 1);
    const JsonNode bonus = boards[0]["board"]["bonusWords"];
    ASSERT_EQ(bonus.Count(), 1);
    EXPECT_EQ(bonus[0].AsString(), "ZZZZ");
}

}  // namespace
}  // namespace lg::test
