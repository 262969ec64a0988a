/*
 * Checks how a player's earlier progress reaches a new run, from the save file and from the
 * server's category counters. RelaunchTest writes its record in BeforeBuild, so it is on disk by
 * the time the manager reads it. ServerProgressTest sets counters on CommonMgr and has them
 * applied by a direct call or by leaving the game screen. A counter holds how many levels are done
 * while LastCompletedLevels holds the index of the last one, so the two differ by one.
 */
#include "game/game_world.h"

namespace lg::test {
namespace {

// A player who has played before: the record holds an ad countdown, keys, coins and a casual board.
class RelaunchTest : public GameWorld {
protected:
    void BeforeBuild() override {
        Board casual = ThreeWordBoard();
        casual.foundWords = {"DOG"};
        JsonNode record = JsonNode::Object();
        JsonNode boards = JsonNode::Array();
        JsonNode entry = JsonNode::Object();
        // The -1 stands where a level's index would be and marks a casual board, the same text
        // LevelProgress::SaveKey("animals", -1) gives.
        entry.Set("key", "animals_-1");
        entry.Set("board", casual.ToJson());
        boards.Append(entry);
        record.Set("saved_boards", boards);
        // Set well away from the 0 coins the relaunch test expects, so a balance taken from the
        // record would show.
        record.Set("coins", 500);
        record.Set("keys", 7);
        record.Set("num_levels_till_ad", 2);
        JsonNode file = JsonNode::Object();
        file.Set("game_manager", record);
        WriteSaveFile(file.Dump());
    }
};

TEST_F(RelaunchTest, TheAdCountdownStartsAfreshWhateverWasSaved) {
    // The record says 2, so 5 can't have come from it; starting a level then takes one off.
    EXPECT_EQ(gm->NumLevelsTillAd(), 5);
    gm->StartLevel(animals(), 0);
    EXPECT_EQ(gm->NumLevelsTillAd(), 4);
}

TEST_F(RelaunchTest, TheHalfPlayedCasualBoardIsContinuedAndCoinsWaitForTheServer) {
    EXPECT_EQ(gm->Keys(), 7);
    EXPECT_EQ(gm->Coins(), 0);
    ASSERT_TRUE(gm->HasSavedCasualBoard(animals()));
    gm->ContinueCasual(animals());
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_EQ(gm->ActiveBoard()->foundWords, (std::set<std::string>{"DOG"}));
    EXPECT_EQ(gm->ActiveGameMode(), GameManager::GameMode::Casual);
    EXPECT_EQ(gm->NumLevelsTillAd(), 4);
    // DOG came back as found with the saved board, and a found word is not matched a second time.
    EXPECT_EQ(gm->OnWordSelected("DOG"), std::nullopt);
}

TEST_F(RelaunchTest, TheManagerIsRegisteredWithTheSaveManager) {
    // The sound manager, made first in this world, registers first.
    const std::vector<ISaveable*> registered = saves->saveables();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0], static_cast<ISaveable*>(sounds));
    EXPECT_EQ(registered[1], static_cast<ISaveable*>(gm));
    EXPECT_EQ(gm->SaveId(), "game_manager");
}

class ServerProgressTest : public GameWorld {};

TEST_F(ServerProgressTest, ServerCountersBecomeTheLastCompletedLevels) {
    CommonMgr* common = CommonMgr::Instance();
    common->CATEGORY_1 = 1;
    common->CATEGORY_2 = 0;
    common->CATEGORY_38 = 65;
    gm->LastCompletedLevels()["animals"] = 9;  // a local completion gives way to the server's count
    gm->UpdateThemeAndLevelByServer();
    // Categories whose counters this test never sets get an entry too, hence 38 and not 3.
    EXPECT_EQ(gm->LastCompletedLevels().size(), 38u);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    EXPECT_EQ(gm->LastCompletedLevels().at("art"), -1);
    EXPECT_EQ(gm->LastCompletedLevels().at("winter"), 64);
    // Index 0 done opens index 1 in animals; art stands at -1, which opens index 0 alone.
    EXPECT_FALSE(gm->IsLevelLocked(animals(), 1));
    EXPECT_TRUE(gm->IsLevelLocked(art(), 1));
}

TEST_F(ServerProgressTest, ACounterPastTheCategorysLevelsIsCappedAndReportedCapped) {
    CommonMgr* common = CommonMgr::Instance();
    common->CATEGORY_1 = 2147483647;  // animals has 2 levels
    gm->UpdateThemeAndLevelByServer();
    // 2147483647 less one is the index 2147483646 in the warning. It is cut to 1, the last index
    // of two levels, and the counter is written back as 2 to agree.
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
    EXPECT_EQ(common->CATEGORY_1, 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[GameManager] server counter of animals 2147483646 is out of range -1..1; using 1"));
}

TEST_F(ServerProgressTest, LeavingTheGameScreenAppliesTheServerCounters) {
    CommonMgr::Instance()->CATEGORY_2 = 2;
    const int refreshes = mainScreen->updateCount();
    gm->StartLevel(art(), 0);
    gm->BoardCompleted();
    EXPECT_EQ(gm->LastCompletedLevels().at("art"), 0);
    gm->ClickedTopButtonBack();
    // The local completion had left index 0; the counter of 2 replaces it with index 1 only on the
    // way back.
    EXPECT_EQ(gm->LastCompletedLevels().at("art"), 1);
    EXPECT_EQ(mainScreen->updateCount(), refreshes + 1);
}

}  // namespace
}  // namespace lg::test
