// The game scene headless: Play starts the next level of the first category, the top bar follows
// the game, the level completed panel closes through the popup manager into the next level or
// home, and what a relaunch keeps.
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/auto_player.h"
#include "app/level_completed_panel.h"
#include "app/play_scene.h"
#include "app/screen_switcher.h"
#include "app/title_menu.h"
#include "app/top_bar.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

using test::PlaySceneFixture;

class PlaySceneTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_");
        Launch();
    }
    void TearDown() override {
        Quit();
        RemoveDataFolder();
    }

    /// Starts the game as the program does, and runs its first frame.
    void Launch(bool autoplay = false) {
        StartScene(autoplay);
        screens = ScreenManager::Instance();
        popups = PopupManager::Instance();
        menu = engine->FindObjectOfType<TitleMenu>();
        panel = engine->FindObjectOfType<LevelCompletedPanel>();
        topBar = engine->FindObjectOfType<TopBar>();
        switcher = engine->FindObjectOfType<ScreenSwitcher>();
        ASSERT_TRUE(gm && screens && popups && menu && panel && topBar && switcher);
    }
    std::string TextOf(const Ref<Text>& t) const { return t ? t->text() : std::string("<none>"); }
    const CategoryInfo& first() const { return gm->CategoryInfos().front(); }

    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    TitleMenu* menu = nullptr;
    LevelCompletedPanel* panel = nullptr;
    TopBar* topBar = nullptr;
    ScreenSwitcher* switcher = nullptr;
};

TEST_F(PlaySceneTest, OpensOnTheHomeScreenWithTheContentLoaded) {
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
    EXPECT_FALSE(Shown("game"));
    EXPECT_FALSE(Shown("level_completed"));
    EXPECT_EQ(gm->CategoryInfos().size(), 38u);
    EXPECT_EQ(first().saveId, "animals");
    EXPECT_EQ(gm->Coins(), gm->startingCoins);
    EXPECT_EQ(TextOf(menu->footer), "Next up: Animals, level 1");
}

TEST_F(PlaySceneTest, PlayStartsTheFirstLevelOnTheGameScreenWithItsTopBar) {
    menu->playButton->Press();
    Step();
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_TRUE(Shown("game"));
    EXPECT_FALSE(Shown("main"));
    EXPECT_EQ(gm->ActiveGameMode(), GameManager::GameMode::Progress);
    EXPECT_EQ(gm->ActiveLevelIndex(), 0);
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_EQ(engine->FindObjectOfType<CharacterGrid>()->currentBoard(), gm->ActiveBoard());
    EXPECT_EQ(TextOf(topBar->categoryText), "Animals");
    const int words = static_cast<int>(gm->ActiveBoard()->words.size());
    EXPECT_EQ(TextOf(topBar->levelText), TopBar::LevelLine(0, 0, words));
    EXPECT_EQ(TextOf(topBar->coinsText), std::to_string(gm->startingCoins));
    EXPECT_TRUE(log->Has(LogLevel::Info, "[TitleMenu] Play animals level 1"));
}

TEST_F(PlaySceneTest, NextPlaysTheFollowingLevelsAndHomeKeepsTheProgress) {
    menu->playButton->Press();
    Step();
    FindAllWords();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_TRUE(Shown("level_completed"));
    EXPECT_EQ(TextOf(panel->titleText), "Level 1 complete!");
    EXPECT_EQ(TextOf(panel->coinsText), "+" + std::to_string(gm->CoinsAwardedFor(0)));
    EXPECT_EQ(TextOf(panel->captionText), LevelCompletedPanel::CoinsCaption(*gm, gm->CoinsAwardedFor(0)));
    EXPECT_EQ(CommonMgr::Instance()->CATEGORY_1, 1) << "the completion is counted as the popup counts it";
    EXPECT_TRUE(panel->nextButton->gameObject().activeInHierarchy());

    panel->nextButton->Press();
    Step();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(Shown("level_completed"));
    EXPECT_EQ(popups->OpenRequest(LevelCompletedPanel::kPopupId), nullptr);
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(screens->CurrentScreenId(), "game");

    const int coinsBefore = gm->Coins();
    FindAllWords();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(TextOf(panel->titleText), "Level 2 complete!");
    EXPECT_EQ(gm->Coins(), coinsBefore + gm->CoinsAwardedFor(1));
    EXPECT_EQ(TextOf(panel->coinsText), "+" + std::to_string(gm->CoinsAwardedFor(1)));
    Step();
    EXPECT_EQ(TextOf(topBar->coinsText), std::to_string(gm->Coins()));

    // Home closes the panel cancelled: the counters are applied and the game goes back home.
    panel->homeButton->Press();
    Step();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
    EXPECT_FALSE(Shown("game"));
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
    EXPECT_EQ(TextOf(menu->footer), "Next up: Animals, level 3");

    menu->playButton->Press();
    Step();
    EXPECT_EQ(gm->ActiveLevelIndex(), 2);
    EXPECT_TRUE(Shown("game"));
}

TEST_F(PlaySceneTest, TheTopBarBackButtonReturnsHomeAndPlayResumesTheSameLevel) {
    menu->playButton->Press();
    Step();
    FindAllWords();
    panel->nextButton->Press();
    Step();
    ASSERT_EQ(gm->ActiveLevelIndex(), 1);

    topBar->ClickedBack();
    Step();
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    menu->playButton->Press();
    Step();
    EXPECT_EQ(gm->ActiveLevelIndex(), 1) << "the level left half played is the next one to play";
}

TEST_F(PlaySceneTest, BackWhileThePanelIsOpenClosesItCancelled) {
    for (bool backKey : {false, true}) {
        menu->playButton->Press();
        Step();
        FindAllWords();
        ASSERT_TRUE(panel->isOpen());
        if (backKey) {
            Application::SetBackKeyDown(true);
            Step();
            Application::SetBackKeyDown(false);
        } else {
            topBar->ClickedBack();
        }
        Step();
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(popups->OpenRequest(LevelCompletedPanel::kPopupId), nullptr);
        EXPECT_EQ(screens->CurrentScreenId(), "main") << (backKey ? "back key" : "back button");
        EXPECT_TRUE(Shown("main"));
    }
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
}

TEST_F(PlaySceneTest, TheBackKeyLeavesTheGameScreen) {
    menu->playButton->Press();
    Step();
    Application::SetBackKeyDown(true);
    Step();
    Application::SetBackKeyDown(false);
    Step();
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
}

TEST_F(PlaySceneTest, CategoriesAndLeaderboardSayTheyComeLater) {
    menu->categoriesButton->Press();
    menu->leaderboardButton->Press();
    Step();
    EXPECT_TRUE(log->Has(LogLevel::Info, "[TitleMenu] The category list comes later"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "[TitleMenu] The leaderboard comes later"));
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
}

TEST_F(PlaySceneTest, AfterACategorysLastLevelOnlyHomeIsOffered) {
    const CategoryInfo category = first();
    const int last = static_cast<int>(category.levelFiles.size()) - 1;
    switcher->ShowNow("game");
    gm->StartLevel(category, last);
    Step();
    FindAllWords();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_FALSE(panel->nextButton->gameObject().activeSelf());
    EXPECT_TRUE(panel->homeButton->gameObject().activeInHierarchy());
}

TEST(TitleMenuNextLevel, FirstLevelNeitherCompletedNorLocked) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    CategoryInfo c;
    c.saveId = "animals";
    for (int i = 0; i < 4; ++i) c.levelFiles.push_back(TextAsset::FromString("l" + std::to_string(i), "{}"));
    const struct {
        int lastCompleted;  // -2: no entry
        int next;
    } cases[] = {{-2, 0}, {-1, 0}, {0, 1}, {2, 3}, {3, 3}};
    for (const auto& k : cases) {
        gm.LastCompletedLevels().clear();
        if (k.lastCompleted != -2) gm.LastCompletedLevels()["animals"] = k.lastCompleted;
        EXPECT_EQ(TitleMenu::NextLevelToPlay(gm, c), k.next) << k.lastCompleted;
    }
    c.levelFiles.clear();
    EXPECT_EQ(TitleMenu::NextLevelToPlay(gm, c), -1);
}

TEST(LevelCompletedCaption, SaysHowOftenCoinsComeWhenNoneCame) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    gm.coinsToAward = 25;
    gm.numLevelsToAwardCoins = 2;
    EXPECT_EQ(LevelCompletedPanel::CoinsCaption(gm, 25), "coins won");
    EXPECT_EQ(LevelCompletedPanel::CoinsCaption(gm, 0), "coins every 2 levels");
    gm.numLevelsToAwardCoins = 1;
    EXPECT_EQ(LevelCompletedPanel::CoinsCaption(gm, 0), "coins");
    gm.numLevelsToAwardCoins = 3;
    gm.coinsToAward = 0;
    EXPECT_EQ(LevelCompletedPanel::CoinsCaption(gm, 0), "coins");
}

TEST(LevelCompletedCounter, RaisesOneStepAndStopsAtTheRowsMaximum) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    CommonMgr& common = *CommonMgr::Instance();
    const struct {
        const char* saveId;
        int n;
        int before;
        int completed;
        int after;
    } cases[] = {
        {"animals", 1, 4, 4, 5},   // the next level in order
        {"animals", 1, 5, 2, 5},   // a replay
        {"animals", 1, 3, 9, 4},   // a jump ahead counts one
        {"art", 2, 27, 30, 27},    // at the row's maximum
        {"animals", 1, 0, -1, 0},  // a casual board
    };
    for (const auto& k : cases) {
        CategoryInfo c;
        c.saveId = k.saveId;
        gm.SetActiveCategory(c);
        common.Category(k.n) = k.before;
        LevelCompletedPanel::RaiseCategoryCounter(gm, k.completed);
        EXPECT_EQ(common.Category(k.n), k.after) << k.saveId << " " << k.before << " " << k.completed;
    }
}

TEST_F(PlaySceneTest, ARelaunchKeepsTheSaveFileAndStartsOverWithoutTheServer) {
    menu->playButton->Press();
    Step();
    FindAllWords();
    panel->nextButton->Press();
    Step();
    Quit();

    auto text = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(text.ok()) << text.error();
    auto save = JsonNode::Parse(*text);
    ASSERT_TRUE(save.ok());
    const JsonNode record = (*save)["game_manager"];
    ASSERT_TRUE(record.IsObject()) << *text;
    bool animals = false;
    for (int i = 0; i < record["last_completed_levels"].Count(); ++i)
        if (record["last_completed_levels"][i]["key"].AsString() == "animals")
            animals = record["last_completed_levels"][i]["index"].AsInt() == 0;
    EXPECT_TRUE(animals) << *text;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.json"));

    // Level progress comes back only from the game server's start-up sync; without it the
    // relaunched game starts at the first level again.
    Launch();
    EXPECT_TRUE(gm->LastCompletedLevels().empty());
    EXPECT_EQ(TextOf(menu->footer), "Next up: Animals, level 1");
}

TEST_F(PlaySceneTest, AutoplayPressesPlayPlaysTheBoardAndPressesNext) {
    Quit();
    Launch(true);
    AutoPlayer* player = engine->FindObjectOfType<AutoPlayer>();
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 60 * 12 && gm->ActiveLevelIndex() < 1; ++i) Step();
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    EXPECT_EQ(player->buttonsPressed(), 2) << "Play, then Next";
    EXPECT_FALSE(panel->isOpen());
    Step(60 * 4);
    EXPECT_GT(gm->ActiveBoard()->foundWords.size(), 0u) << "it goes on with the next board";
}

}  // namespace
}  // namespace lg
