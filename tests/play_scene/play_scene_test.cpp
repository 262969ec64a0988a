// The game scene headless, through its menus: the home screen's category rows and continue
// button, a category's level tiles, the level completed popup and its three ways on, locked
// categories and their unlock offer, a category's menu with casual play, settings, the back key,
// and what a relaunch keeps.
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/menu_popups.h"
#include "app/play_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text_asset.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/playfield/celebration.h"
#include "src/playfield/character_grid.h"
#include "src/screens/category_list_item.h"
#include "src/screens/category_menu_popup.h"
#include "src/screens/level_list_item.h"
#include "src/screens/level_list_screen.h"
#include "src/screens/settings_popup.h"
#include "engine/platform/preferences.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/ui/toggle_slider.h"
#include "src/screens/top_bar.h"
#include "src/screens/unlock_category_popup.h"

namespace lg {
namespace {

using test::PlaySceneFixture;

// Plays the game scene through its own buttons, rows and tiles, and checks screens, popups, texts
// and saved progress after each move. SetUp makes a data folder and launches; the helpers act and
// then step frames, because the scene answers over time. Tests that relaunch call Quit and Launch
// on the same folder, so what was saved comes back. Parameterised fixtures derive from this one to
// run a flow once per case, while a few plain tests put GameManager on a bare Engine and check
// single rules without the scene.
class PlaySceneTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_");
        Launch();
    }
    void TearDown() override {
        // The key state is static and outlives the engine, so it is cleared before the next test
        // starts.
        Application::SetBackKeyDown(false);
        // The game ends before its folder goes, as its save file and preferences live there.
        Quit();
        RemoveDataFolder();
    }

    /// Starts the game as the program does, and lets the home screen settle.
    void Launch(bool autoplay = false) {
        // Comes first, since the lookups below must find the objects of the new run and not those
        // of one that has quit.
        StartScene(autoplay);
        screens = ScreenManager::Instance();
        popups = PopupManager::Instance();
        home = engine->FindObjectOfType<MainScreen>(true);
        levels = engine->FindObjectOfType<LevelListScreen>(true);
        topBar = engine->FindObjectOfType<TopBar>(true);
        completed = engine->FindObjectOfType<LevelCompletedPopup>(true);
        // A failed assertion here leaves Launch alone. When SetUp called it, googletest still
        // skips the test body; after a relaunch inside a test, the body goes on.
        ASSERT_TRUE(gm && screens && popups && home && levels && topBar && completed);
        Step(30);
    }
    std::string TextOf(const Ref<Text>& t) const { return t ? t->text() : std::string("<none>"); }
    // Indexes straight into the list, so the index must be in range; check the result of RowOf for
    // -1 first.
    const CategoryInfo& Category(int i) const { return gm->CategoryInfos()[static_cast<std::size_t>(i)]; }
    int RowOf(const std::string& saveId) const {
        for (int i = 0; i < static_cast<int>(gm->CategoryInfos().size()); ++i)
            if (Category(i).saveId == saveId) return i;
        return -1;
    }
    // Rows are bound to the part of the list in view, so this is null for a category scrolled out
    // of sight. Ask again after scrolling instead of keeping the pointer.
    CategoryListItem* Row(int i) const {
        return dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(i));
    }
    // The same for the level list: the index is the level's, counted from 0, within the category
    // whose levels are listed.
    LevelListItem* Tile(int i) const { return dynamic_cast<LevelListItem*>(levels->levelListHandler->BoundRow(i)); }
    // Presses the button and lets half a second pass by default, so screens and popups can change.
    // An empty Ref is reported and ends this helper, not the test that called it.
    void Press(const Ref<Button>& b, int frames = 30) {
        ASSERT_TRUE(b);
        b->Press();
        Step(frames);
    }
    /// Taps the row of the category (the row must be on screen).
    void TapRow(int i) {
        CategoryListItem* row = Row(i);
        ASSERT_NE(row, nullptr) << "row " << i << " is not on screen";
        // Calls the row's click handler directly, so no pointer position or hit test is involved.
        row->OnClicked();
        Step(30);
    }
    void TapTile(int i) {
        LevelListItem* tile = Tile(i);
        ASSERT_NE(tile, nullptr) << "tile " << i << " is not on screen";
        tile->OnClicked();
        Step(30);
    }
    /// From home: the first category's levels, its first tile.
    void PlayFirstLevel() {
        TapRow(0);
        // Checked halfway, so a failure shows whether the row or the tile went wrong.
        ASSERT_EQ(screens->CurrentScreenId(), "levels");
        TapTile(0);
        ASSERT_EQ(screens->CurrentScreenId(), "game");
    }
    // Finds every word and waits half a second. That is enough for the completed popup to count as
    // open, though it may still be fading in; wait for its Shown state before measuring it.
    void CompleteBoard() {
        FindAllWords();
        Step(30);
    }
    // The key is down for exactly one frame, so one call stands for one press. The frames after it
    // let the popup or screen finish leaving.
    void PressBackKey() {
        Application::SetBackKeyDown(true);
        Step();
        Application::SetBackKeyDown(false);
        Step(30);
    }
    bool Open(const char* id) const { return popups->IsOpen(id); }

    // None of these is owned here: they point into the running scene, so between Quit and the next
    // Launch they must not be used.
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    MainScreen* home = nullptr;
    LevelListScreen* levels = nullptr;
    TopBar* topBar = nullptr;
    LevelCompletedPopup* completed = nullptr;
};

TEST_F(PlaySceneTest, OpensOnTheHomeScreenWithEveryCategoryAndOnlyTheVisibleRowsBound) {
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_TRUE(Shown("main"));
    EXPECT_FALSE(Shown("game"));
    EXPECT_FALSE(Shown("levels"));
    ASSERT_EQ(gm->CategoryInfos().size(), 38u);
    ASSERT_TRUE(home->categoryListHandler);
    EXPECT_EQ(home->categoryListHandler->placeholderCount(), 38);
    const int bound = home->categoryListHandler->boundRowCount();
    // With 38 categories, between 4 and 11 bound rows shows that rows are made for the visible
    // part and not for the whole list. The bounds are loose so that small layout changes pass.
    EXPECT_GT(bound, 3);
    EXPECT_LT(bound, 12);
    ASSERT_NE(Row(0), nullptr);
    EXPECT_EQ(TextOf(Row(0)->nameText), "Animals");
    EXPECT_EQ(TextOf(Row(0)->levelProgressText), "0 / " + std::to_string(Category(0).levelFiles.size()));
    EXPECT_EQ(Row(30), nullptr);
    // The two escaped bytes are a middle dot in UTF-8, and the space after them ends the hex
    // escape.
    EXPECT_EQ(TextOf(home->continueText), "Animals \xC2\xB7 Level 1");
    EXPECT_EQ(TextOf(topBar->coinAmountText), std::to_string(gm->startingCoins));
    EXPECT_EQ(TextOf(topBar->keyAmountText), "0");
    EXPECT_TRUE(log->Has(LogLevel::Info, "[ScreenController] Showing screen main"));
}

TEST_F(PlaySceneTest, ARowLeadsToTheLevelsAndATileToTheBoardWithTheTopBarFollowing) {
    TapRow(0);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "animals");
    EXPECT_EQ(TextOf(topBar->categoryNameText), "Animals");
    // The bar changes by fading: on the levels screen the back button is fully visible and the
    // home screen's part fully transparent.
    EXPECT_EQ(topBar->backButton->alpha(), 1.0f);
    EXPECT_EQ(topBar->mainScreenContainer->alpha(), 0.0f);
    ASSERT_NE(Tile(0), nullptr);
    EXPECT_TRUE(Tile(0)->playIcon->activeSelf());
    EXPECT_TRUE(Tile(1)->lockedIcon->activeSelf());
    EXPECT_EQ(TextOf(Tile(1)->levelText), "LEVEL 2");

    TapTile(1);  // locked: nothing
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    TapTile(0);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(gm->ActiveGameMode(), GameManager::GameMode::Progress);
    EXPECT_EQ(gm->ActiveLevelIndex(), 0);
    EXPECT_EQ(engine->FindObjectOfType<CharacterGrid>()->currentBoard(), gm->ActiveBoard());
    EXPECT_TRUE(topBar->levelNumberText->gameObject().activeSelf());
    EXPECT_EQ(TextOf(topBar->levelNumberText), "LEVEL 1");
    // The stack holds the screens one can return to, oldest first, without the current one.
    EXPECT_EQ(screens->backStack(), (std::vector<std::string>{"main", "levels"}));
}

TEST_F(PlaySceneTest, TheTopBarShowsTheTimeOnTheBoardUnlessTheSettingHidesIt) {
    PlayFirstLevel();
    ASSERT_NE(topBar->timerText.get(), nullptr);
    EXPECT_TRUE(topBar->timerText->gameObject().activeInHierarchy());
    Step(65 * 60);  // 65 s at the fixed 1/60 s frame
    // 65 * 60 frames are 65 s. The half second TapTile waited before can add to that but stays
    // short of 66 s, so the text is still 1:05.
    EXPECT_EQ(TextOf(topBar->timerText), "1:05");
    EXPECT_EQ(TextOf(topBar->levelNumberText), "LEVEL 1");
    // Changed while the board is being played: the bar follows the preference within one frame,
    // with no relaunch or new board.
    Preferences::SetInt(SettingsPopup::kShowTimerKey, 0);
    Step();
    EXPECT_FALSE(topBar->timerText->gameObject().activeSelf());
    // Shown again, so the hidden timer does not stay behind in the preferences.
    Preferences::SetInt(SettingsPopup::kShowTimerKey, 1);
}

TEST_F(PlaySceneTest, NextGoesOnAndLevelsReturnsToTheListWithTheNewMarks) {
    PlayFirstLevel();
    CompleteBoard();
    ASSERT_TRUE(Open("level_completed"));
    EXPECT_EQ(TextOf(completed->titleText), "Level 1 complete!");
    EXPECT_TRUE(completed->nextLevelButton->gameObject().activeSelf());
    EXPECT_TRUE(completed->backToCategoriesButton->gameObject().activeSelf());
    // The way to the next category is kept for a category's last level; here there is still a
    // level 2 to go to.
    EXPECT_FALSE(completed->openNextThemeButton->gameObject().activeSelf());
    EXPECT_EQ(CommonMgr::Instance()->Category(1), 1) << "the counter counts the completed level";

    Press(completed->nextLevelButton);
    EXPECT_FALSE(Open("level_completed"));
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(TextOf(topBar->levelNumberText), "LEVEL 2");

    CompleteBoard();
    // Fails if the rewards row is shown without its coin chip. A hidden row passes as well.
    EXPECT_FALSE(completed->rewardsContainer->activeSelf() && !completed->coinRewardContainer->activeSelf());
    Press(completed->backToCategoriesButton);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    EXPECT_TRUE(Tile(0)->completedIcon->activeSelf());
    EXPECT_TRUE(Tile(1)->completedIcon->activeSelf());
    // With levels 0 and 1 done, index 2 is the one to play and index 3 is the first locked one.
    EXPECT_TRUE(Tile(2)->playIcon->activeSelf());
    EXPECT_TRUE(Tile(3)->lockedIcon->activeSelf());

    // Home again: the row and the continue button tell the progress.
    PressBackKey();
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_EQ(TextOf(Row(0)->levelProgressText), "2 / " + std::to_string(Category(0).levelFiles.size()));
    // Texts count levels from 1 and the game from 0: two levels done gives "Level 3" here and
    // ActiveLevelIndex 2 below.
    EXPECT_EQ(TextOf(home->continueText), "Animals \xC2\xB7 Level 3");
    Press(home->continueButton);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(gm->ActiveLevelIndex(), 2);
}

TEST_F(PlaySceneTest, TheBackKeyClosesThePopupThenGoesBackThenQuitsAtHome) {
    PlayFirstLevel();
    CompleteBoard();
    ASSERT_TRUE(Open("level_completed"));
    PressBackKey();  // closes it cancelled: back to the levels
    EXPECT_FALSE(Open("level_completed"));
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    PressBackKey();
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_FALSE(engine->quitRequested());
    // The button is reached by its path in the scene, so renaming either object on that path
    // breaks this line.
    Press(topBar->gameObject().FindChild("main_screen_container/settings_button")->GetComponent<Button>());
    ASSERT_TRUE(Open(MenuPopups::kSettingsId));
    PressBackKey();  // only the popup
    EXPECT_FALSE(Open(MenuPopups::kSettingsId));
    EXPECT_FALSE(engine->quitRequested());
    // With no popup open and the home screen showing, the same key asks the engine to quit.
    PressBackKey();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(log->Has(LogLevel::Info, "[ScreenController] Back at the home screen: quitting"));
}

TEST_F(PlaySceneTest, SettingsShowTheSwitchesWithoutChangingThemAndTheyTurnSoundOnAndOff) {
    SoundManager* sounds = SoundManager::Instance();
    // Music is off and effects are on before the popup opens, so the two switches must differ.
    // Swapped switches, or a popup that flips a setting while filling them in, would show up
    // below.
    sounds->SetSoundTypeOnOff(SoundManager::SoundType::Music, false);
    popups->Show(MenuPopups::kSettingsId);
    Step(30);
    SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->musicToggle->IsOn());
    EXPECT_TRUE(settings->soundToggle->IsOn());
    EXPECT_FALSE(sounds->IsMusicOn());
    EXPECT_TRUE(sounds->IsSoundEffectsOn());
    settings->soundToggle->Toggle();
    EXPECT_FALSE(sounds->IsSoundEffectsOn());
    settings->musicToggle->Toggle();
    EXPECT_TRUE(sounds->IsMusicOn());
}

TEST_F(PlaySceneTest, ALockedCategoryOffersItsPriceAndStaysOpenOnceBoughtAfterARelaunch) {
    const int row = RowOf("carnival");
    ASSERT_GE(row, 0);
    const CategoryInfo& carnival = Category(row);
    // The rest of the test needs a category that is sold for coins, so a change in the category
    // data stops it here.
    ASSERT_EQ(carnival.lockType, CategoryInfo::LockType::Coins);
    ASSERT_TRUE(gm->IsCategoryLocked(carnival));
    // Brings the carnival row into view, as rows out of view are not bound. The value fits the
    // row's place in the list, so it may need changing when categories are added or moved.
    // UpdateVisibleRows binds the rows for the new position.
    home->categoryListScrollRect->SetVerticalNormalizedPosition(0.8f);
    home->categoryListHandler->UpdateVisibleRows();
    Step();
    ASSERT_NE(Row(row), nullptr);
    EXPECT_TRUE(Row(row)->lockedContainer->activeSelf());
    EXPECT_FALSE(Row(row)->progressBarContainer->activeSelf());
    EXPECT_EQ(TextOf(Row(row)->coinsUnlockAmountText), std::to_string(carnival.unlockAmount));

    UnlockCategoryPopup* offer = engine->FindObjectOfType<UnlockCategoryPopup>(true);
    ASSERT_NE(offer, nullptr);
    TapRow(row);  // 50 coins: not enough
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    ASSERT_TRUE(Open("unlock_category"));
    EXPECT_FALSE(offer->canAfford());
    // The 50 is what a new game starts with, so the text names the price less 50. It must change
    // together with the starting coins.
    EXPECT_EQ(TextOf(offer->unlockText), "Need " + std::to_string(carnival.unlockAmount - 50) + " more coins");
    Press(offer->unlockButton);
    EXPECT_TRUE(Open("unlock_category")) << "a dimmed Unlock does nothing";
    PressBackKey();

    // Five more than the price, so exactly 5 must be left after buying.
    gm->SetCoins(carnival.unlockAmount + 5);
    TapRow(row);
    ASSERT_TRUE(offer->canAfford());
    Press(offer->unlockButton);
    EXPECT_FALSE(gm->IsCategoryLocked(carnival));
    EXPECT_EQ(gm->Coins(), 5);
    // The balance is held in CommonMgr too, and both must show the purchase.
    EXPECT_EQ(CommonMgr::Instance()->Credits(), 5);
    EXPECT_TRUE(Row(row)->progressBarContainer->activeSelf());
    // The same tap that brought up the offer before now opens the category's levels.
    TapRow(row);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");

    // The unlock is kept in the save file and read back.
    Quit();
    Launch();
    // The reference carnival points into the run that has quit, so the category is taken again
    // from the new GameManager by its row.
    EXPECT_FALSE(gm->IsCategoryLocked(gm->CategoryInfos()[static_cast<std::size_t>(row)]));
}

TEST_F(PlaySceneTest, TheCategoryMenuPlaysCasualBoardsAndContinuesOne) {
    CategoryMenuPopup* menu = engine->FindObjectOfType<CategoryMenuPopup>(true);
    ASSERT_NE(menu, nullptr);
    Press(Row(1)->menuButton);
    ASSERT_TRUE(Open("category_menu"));
    EXPECT_EQ(TextOf(menu->titleText), "Art");
    EXPECT_EQ(TextOf(menu->playText), "Play level 1");
    // No casual board has been started in this category yet, so there is nothing to continue.
    EXPECT_FALSE(menu->continueCasualButton->gameObject().activeSelf());
    ASSERT_EQ(menu->difficultyButtons.size(), 4u);
    EXPECT_EQ(TextOf(menu->difficultyTexts[0]), gm->difficultyInfos[0].name);

    Press(menu->difficultyButtons[0]);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(gm->ActiveGameMode(), GameManager::GameMode::Casual);
    EXPECT_FALSE(topBar->levelNumberText->gameObject().activeSelf());
    // The board is not ready in the same frame as the press, so the scene is stepped until the
    // board accepts words.
    StepUntil([this] { return gm->ActiveGameState() == GameManager::GameState::BoardActive; });
    ASSERT_EQ(gm->ActiveGameState(), GameManager::GameState::BoardActive);
    ASSERT_TRUE(gm->ActiveBoard());
    const std::shared_ptr<Board> casual = gm->ActiveBoard();
    const std::string first = casual->words.front();
    // The word goes in as the UTF-8 text of its board letters. Finding one marks this board, so it
    // can be recognised when it comes back.
    ASSERT_TRUE(gm->OnWordSelected(utf8::Encode(Board::LettersOf(first))));

    PressBackKey();
    // A casual board was entered from the home screen, so back leads there and not to a level
    // list.
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    Press(Row(1)->menuButton);
    EXPECT_TRUE(menu->continueCasualButton->gameObject().activeSelf());
    Press(menu->continueCasualButton);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    // The same Board object must come back, not a new one for the same difficulty; the found word
    // below shows that its progress came with it.
    EXPECT_EQ(gm->ActiveBoard(), casual);
    EXPECT_EQ(gm->ActiveBoard()->foundWords.count(first), 1u);

    // The menu's other way in: the level list.
    PressBackKey();
    Press(Row(2)->menuButton);
    Press(menu->levelsButton);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "birds");
}

TEST_F(PlaySceneTest, AfterACategorysLastLevelTheNextCategoryOpensAndItsLevelsShow) {
    // Every level of Art but the last is done (as the server would have it).
    TapRow(1);
    const CategoryInfo& art = Category(1);
    const int last = static_cast<int>(art.levelFiles.size()) - 1;
    // The entry holds the index of the last completed level, so last - 1 makes the final level the
    // next one to play.
    gm->LastCompletedLevels()["art"] = last - 1;
    gm->StartLevel(art, last);
    Step(30);
    CompleteBoard();
    ASSERT_TRUE(Open("level_completed"));
    // After the final level there is no next level, and the popup offers the next category in
    // place of both other buttons.
    EXPECT_FALSE(completed->nextLevelButton->gameObject().activeSelf());
    EXPECT_FALSE(completed->backToCategoriesButton->gameObject().activeSelf());
    ASSERT_TRUE(completed->openNextThemeButton->gameObject().activeSelf());
    EXPECT_EQ(TextOf(completed->nextThemeText), "Unlock Birds");
    Press(completed->openNextThemeButton);
    // One press does two things: it unlocks Birds, and it makes Birds active with its levels on
    // screen.
    EXPECT_EQ(gm->UnlockedCategories().count("birds"), 1u);
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "birds");
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    // The list must have been rebuilt for Birds, which is index 2, and not still hold the tiles of
    // Art.
    ASSERT_EQ(levels->levelListHandler->placeholderCount(), static_cast<int>(Category(2).levelFiles.size()));
    EXPECT_TRUE(Tile(0)->playIcon->activeSelf());
    EXPECT_EQ(TextOf(topBar->categoryNameText), "Birds");
}

TEST_F(PlaySceneTest, ARelaunchKeepsTheSaveFileAndPlaysOnWhatTheServerNeverGot) {
    PlayFirstLevel();
    CompleteBoard();
    Press(completed->nextLevelButton);
    // The game quits before the file is read, so what is checked is what a relaunch would find.
    Quit();

    auto text = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(text.ok()) << text.error();
    auto save = JsonNode::Parse(*text);
    ASSERT_TRUE(save.ok());
    const JsonNode record = (*save)["game_manager"];
    ASSERT_TRUE(record.IsObject()) << *text;
    bool animals = false;
    // Progress is saved as a list of key and index pairs. An index of 0 means that level 1 is
    // done; if the animals entry is missing, the flag stays false and the check below prints the
    // file.
    for (int i = 0; i < record["last_completed_levels"].Count(); ++i)
        if (record["last_completed_levels"][i]["key"].AsString() == "animals")
            animals = record["last_completed_levels"][i]["index"].AsInt() == 0;
    EXPECT_TRUE(animals) << *text;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.json"));

    // Level progress comes from the game server's start-up sync. This one never reached a server
    // (none is set), so the record says so and the relaunch plays on from the device's progress
    // instead of starting at the first level again; the next sync merges it.
    EXPECT_TRUE(record["unreported_progress"].IsObject()) << *text;
    Launch();
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    EXPECT_EQ(TextOf(home->continueText), "Animals \xC2\xB7 Level 2");
}

TEST_F(PlaySceneTest, AutoplayTapsThroughTheMenusPlaysTheBoardAndGoesOn) {
    // SetUp has already launched the game without autoplay, so that run ends before one with the
    // player starts.
    Quit();
    Launch(true);
    AutoPlayer* player = engine->FindObjectOfType<AutoPlayer>();
    ASSERT_NE(player, nullptr);
    // Gives the player up to 20 s of game time, 1200 frames, and stops as soon as the second level
    // is active.
    for (int i = 0; i < 60 * 20 && gm->ActiveLevelIndex() < 1; ++i) Step();
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    // Checked before stepping on, since the player keeps pressing buttons once another board is
    // done.
    EXPECT_EQ(player->buttonsPressed(), 3) << "the row, the tile, then Next";
    EXPECT_TRUE(log->Has(LogLevel::Info, "[ScreenController] Showing screen levels"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "[ScreenController] Showing screen game"));
    Step(60 * 4);
    EXPECT_GT(gm->ActiveBoard()->foundWords.size(), 0u) << "it goes on with the next board";
}

TEST_F(PlaySceneTest, TheTopBarBackButtonReturnsToTheLevelsAndContinueResumesTheSameLevel) {
    PlayFirstLevel();
    CompleteBoard();
    Press(completed->nextLevelButton);
    ASSERT_EQ(gm->ActiveLevelIndex(), 1);
    // The field is the part that fades; the Button is another component on the same object.
    Button* back = topBar->backButton->GetComponent<Button>();
    ASSERT_NE(back, nullptr);
    back->Press();
    Step(30);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    // The current id alone does not prove what is visible, so both screens' visibility is checked
    // as well.
    EXPECT_TRUE(Shown("levels"));
    EXPECT_FALSE(Shown("game"));
    // Leaving level 2 half played must not count it: the last completed index is still that of
    // level 1.
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    // The same button goes one screen back each time, here from the levels to home.
    back->Press();
    Step(30);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    Press(home->continueButton);
    EXPECT_EQ(gm->ActiveLevelIndex(), 1) << "the level left half played is the next one to play";
}

TEST_F(PlaySceneTest, WithNoCoinsWonThePopupSaysHowOftenTheyCome) {
    PlayFirstLevel();
    CompleteBoard();  // level 1: the award comes every second level
    ASSERT_TRUE(Open("level_completed"));
    EXPECT_FALSE(completed->rewardsContainer->activeSelf());
    EXPECT_EQ(TextOf(completed->captionText), "Coins every 2nd level");
    Press(completed->nextLevelButton);
    // The second level finished is the one that earns the award, so the coin chip appears and the
    // caption changes.
    CompleteBoard();
    EXPECT_TRUE(completed->coinRewardContainer->activeSelf());
    EXPECT_EQ(TextOf(completed->coinRewardAmountText), "+" + std::to_string(gm->coinsToAward));
    EXPECT_EQ(TextOf(completed->captionText), "coins won");
}

TEST_F(PlaySceneTest, BackFromALevelKeepsTheListsPlaceAndAnotherCategoryStartsAtTheTop) {
    TapRow(2);  // Birds: 79 levels
    ASSERT_EQ(screens->CurrentScreenId(), "levels");
    gm->disableLevelLocking = true;
    ScrollRect& scroll = *levels->levelListScrollRect;
    scroll.SetVerticalNormalizedPosition(0.5f);
    levels->levelListHandler->UpdateVisibleRows();
    Step();
    // The container's vertical offset stands for the scroll position: 0 is the top of the list,
    // and it grows as the list moves down.
    const float place = levels->levelListContainer->anchoredPosition().y;
    ASSERT_GT(place, 0.0f);
    int level = -1;
    // Takes the first bound tile as the level to play. If no tile is bound, level stays -1 and the
    // check below stops the test.
    for (int i = 0; i < 79 && level < 0; ++i)
        if (Tile(i)) level = i;
    ASSERT_GE(level, 20) << "the middle of the list is on screen";
    // The levels before it are done, on the server too (its counter counts the levels in order).
    CommonMgr::Instance()->Category(3) = level;
    // With the level before it as the last completed, the chosen tile is the next to play, so the
    // tap still works once locking is back on.
    gm->LastCompletedLevels()["birds"] = level - 1;
    gm->disableLevelLocking = false;
    TapTile(level);
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    CompleteBoard();
    Press(completed->backToCategoriesButton);
    ASSERT_EQ(screens->CurrentScreenId(), "levels");
    // An equal offset shows that coming back did not scroll the list, while the check below shows
    // that its tiles were refreshed all the same.
    EXPECT_FLOAT_EQ(levels->levelListContainer->anchoredPosition().y, place);
    ASSERT_NE(Tile(level), nullptr);
    EXPECT_TRUE(Tile(level)->completedIcon->activeSelf()) << "the tile shows the level just completed";

    PressBackKey();
    TapRow(1);  // Art
    EXPECT_EQ(levels->levelListHandler->placeholderCount(), static_cast<int>(Category(1).levelFiles.size()));
    // The kept place belongs to Birds; opening another category starts from offset 0.
    EXPECT_FLOAT_EQ(levels->levelListContainer->anchoredPosition().y, 0.0f);
    EXPECT_NE(Tile(0), nullptr);
}

TEST(NextLevelToPlay, TheFirstLevelNeitherCompletedNorLockedOrNoneWhenAllAreDone) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    CategoryInfo c;
    c.saveId = "animals";
    for (int i = 0; i < 4; ++i) c.levelFiles.push_back(TextAsset::FromString("l" + std::to_string(i), "{}"));
    // Four levels have indices 0 to 3. No entry and -1 both lead to level 0, 2 leads to 3, and 3
    // is the last level, so nothing is left and the result is -1.
    const struct {
        int lastCompleted;  // -2: no entry
        int next;
    } cases[] = {{-2, 0}, {-1, 0}, {0, 1}, {2, 3}, {3, -1}};
    for (const auto& k : cases) {
        // Cleared each time so that the case without an entry does not see the value of an earlier
        // one.
        gm.LastCompletedLevels().clear();
        if (k.lastCompleted != -2) gm.LastCompletedLevels()["animals"] = k.lastCompleted;
        EXPECT_EQ(gm.NextLevelToPlay(c), k.next) << k.lastCompleted;
    }
    c.levelFiles.clear();
    // A category without levels gives -1 even though an entry from the last case still exists.
    EXPECT_EQ(gm.NextLevelToPlay(c), -1);
}

TEST(LevelCompletedCaption, SaysHowOftenCoinsComeWhenNoneCame) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    gm.coinsToAward = 25;
    gm.numLevelsToAwardCoins = 2;
    EXPECT_EQ(LevelCompletedPopup::CoinsCaption(gm, 25), "coins won");
    // The second argument is the number of coins won. With 0, the caption tells how often they
    // come instead.
    EXPECT_EQ(LevelCompletedPopup::CoinsCaption(gm, 0), "Coins every 2nd level");
    // The ending follows English ordinals: 21 takes "st" from its last digit, while 11 takes "th"
    // although it ends in 1 too.
    for (const auto& [every, caption] : {std::pair{3, "Coins every 3rd level"}, std::pair{4, "Coins every 4th level"},
                                         std::pair{11, "Coins every 11th level"}, std::pair{21, "Coins every 21st level"}}) {
        gm.numLevelsToAwardCoins = every;
        EXPECT_EQ(LevelCompletedPopup::CoinsCaption(gm, 0), caption);
    }
    // When coins come with every level, there is no interval worth naming, so the caption is the
    // plain word.
    gm.numLevelsToAwardCoins = 1;
    EXPECT_EQ(LevelCompletedPopup::CoinsCaption(gm, 0), "coins");
    // An interval is set, but the award is 0, so the caption must not promise coins every 3rd
    // level.
    gm.numLevelsToAwardCoins = 3;
    gm.coinsToAward = 0;
    EXPECT_EQ(LevelCompletedPopup::CoinsCaption(gm, 0), "coins");
}

TEST(LevelCompletedCounter, RaisesOneStepAndStopsAtTheRowsMaximum) {
    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    CommonMgr& common = *CommonMgr::Instance();
    const struct {
        const char* saveId;
        int n;
        int before;
        // The level's index from 0, or -1 for a casual board. A counter of 4 stands for levels 0
        // to 3, so finishing index 4 raises it to 5, while index 2 is already counted and changes
        // nothing.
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
        // Category returns a reference, so the counter is set directly and no case depends on the
        // one before.
        common.Category(k.n) = k.before;
        LevelCompletedPopup::RaiseCategoryCounter(gm, k.completed);
        EXPECT_EQ(common.Category(k.n), k.after) << k.saveId << " " << k.before << " " << k.completed;
    }
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The level completed popup's way back says where it leads, for every way into a board.
enum class WayIn { RowThenTile, MenuLevelsThenTile, ContinueCard, MenuPlayLevel, MenuCasualBoard };
struct BackCase {
    const char* name;
    WayIn way;
    // The text expected on the popup's back button; the field after it is the id of the screen
    // that the button must lead to.
    const char* label;
    const char* lands;
};
// googletest calls this to print a parameter in its messages; otherwise it would show the struct's
// raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// Joins the launched scene with the parameter, so each case starts from home in a fresh game.
class LevelCompletedBackTest : public PlaySceneTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(LevelCompletedBackTest, TheButtonIsNamedForTheScreenItLeadsTo) {
    CategoryMenuPopup* menu = engine->FindObjectOfType<CategoryMenuPopup>(true);
    ASSERT_NE(menu, nullptr);
    switch (GetParam().way) {
        case WayIn::RowThenTile: PlayFirstLevel(); break;
        case WayIn::MenuLevelsThenTile:
            Press(Row(0)->menuButton);
            Press(menu->levelsButton);
            TapTile(0);
            break;
        // Goes from home straight to the board without passing the level list, so the way back is
        // the home screen.
        case WayIn::ContinueCard: Press(home->continueButton); break;
        case WayIn::MenuPlayLevel:
            Press(Row(0)->menuButton);
            Press(menu->playButton);
            break;
        case WayIn::MenuCasualBoard:
            Press(Row(0)->menuButton);
            Press(menu->difficultyButtons[0]);
            // Casual boards take some frames to become active, and CompleteBoard needs one whose
            // words can be found.
            ASSERT_TRUE(StepUntil([this] { return gm->ActiveGameState() == GameManager::GameState::BoardActive; }));
            break;
    }
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    CompleteBoard();
    ASSERT_TRUE(Open("level_completed"));
    EXPECT_EQ(TextOf(completed->backButtonText), GetParam().label);
    // One button serves both targets: it leads to the level list or to the home screen, depending
    // on how the board was entered.
    Press(completed->backToCategoriesButton);
    EXPECT_EQ(screens->CurrentScreenId(), GetParam().lands);
}

// The rule behind the rows: a board entered from a level tile goes back to "Levels", and one
// entered from the home screen or straight from the category menu goes back to "Menu".
INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, LevelCompletedBackTest,
    ::testing::Values(BackCase{"RowThenTile", WayIn::RowThenTile, "Levels", "levels"},
                      BackCase{"MenuLevelsThenTile", WayIn::MenuLevelsThenTile, "Levels", "levels"},
                      BackCase{"ContinueCard", WayIn::ContinueCard, "Menu", "main"},
                      BackCase{"MenuPlayLevel", WayIn::MenuPlayLevel, "Menu", "main"},
                      BackCase{"MenuCasualBoard", WayIn::MenuCasualBoard, "Menu", "main"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// Starting another casual board over one with words found asks first.
enum class Answer { None, StartNew, KeepIt, BackKey };
struct NewBoardCase {
    const char* name;
    bool wordFound;  // on the board in progress
    // None goes with the case in which no question is expected, so there is nothing to answer.
    Answer answer;
    bool asked;
    bool replaced;
};
void PrintTo(const NewBoardCase& c, std::ostream* os) { *os << c.name; }

class NewCasualBoardTest : public PlaySceneTest, public ::testing::WithParamInterface<NewBoardCase> {
protected:
    // A timeout is reported here but ends this helper alone, so the test goes on to its next line.
    void WaitForBoard() {
        ASSERT_TRUE(StepUntil([this] { return gm->ActiveGameState() == GameManager::GameState::BoardActive; }));
    }
};

TEST_P(NewCasualBoardTest, AsksBeforeABoardWithWordsFoundIsLost) {
    const NewBoardCase& c = GetParam();
    CategoryMenuPopup* menu = engine->FindObjectOfType<CategoryMenuPopup>(true);
    ASSERT_NE(menu, nullptr);
    Press(Row(1)->menuButton);
    Press(menu->difficultyButtons[0]);
    WaitForBoard();
    // Holding the first board keeps it alive to the end of the test, so a new board cannot get the
    // same address and be taken for the old one.
    const std::shared_ptr<Board> first = gm->ActiveBoard();
    ASSERT_TRUE(first);
    if (c.wordFound) {
        ASSERT_TRUE(gm->OnWordSelected(utf8::Encode(Board::LettersOf(first->words.front()))));
    }
    PressBackKey();
    ASSERT_EQ(screens->CurrentScreenId(), "main");

    Press(Row(1)->menuButton);
    // Picks another difficulty than the first board had, so the difficulty index can later tell
    // which request went through.
    Press(menu->difficultyButtons[1]);
    EXPECT_EQ(Open(GameManager::kConfirmNewBoardPopupId), c.asked);
    if (c.asked) {
        GameObject* confirm = GameObject::Find(GameManager::kConfirmNewBoardPopupId);
        ASSERT_TRUE(confirm);
        EXPECT_EQ(screens->CurrentScreenId(), "main") << "nothing starts before the answer";
        // Searches the popup's whole tree for an object that has both the name and a Button. If
        // there is none, the empty Ref makes Press report it.
        const auto button = [&](const char* name) {
            std::vector<GameObject*> todo{confirm};
            while (!todo.empty()) {
                GameObject* g = todo.back();
                todo.pop_back();
                if (g->name() == name && g->GetComponent<Button>()) return Ref<Button>(g->GetComponent<Button>());
                for (const auto& child : g->children()) todo.push_back(child.get());
            }
            return Ref<Button>();
        };
        switch (c.answer) {
            case Answer::StartNew: Press(button("ok_button")); break;
            case Answer::KeepIt: Press(button("cancel_button")); break;
            case Answer::BackKey: PressBackKey(); break;
            case Answer::None: break;
        }
        // Whichever answer was given, and by button or back key, the question must be gone.
        EXPECT_FALSE(Open(GameManager::kConfirmNewBoardPopupId));
    }
    if (c.replaced) {
        EXPECT_EQ(screens->CurrentScreenId(), "game");
        WaitForBoard();
        EXPECT_NE(gm->ActiveBoard(), first);
        // The second difficulty button stands for index 1; the first board was started with index
        // 0.
        EXPECT_EQ(gm->ActiveDifficultyIndex(), 1);
    } else {
        EXPECT_EQ(screens->CurrentScreenId(), "main");
        // The first board must still be stored for the category, and continuing must bring back
        // that very object.
        EXPECT_TRUE(gm->HasSavedCasualBoard(Category(1)));
        Press(Row(1)->menuButton);
        Press(menu->continueCasualButton);
        EXPECT_EQ(gm->ActiveBoard(), first) << "the board in progress is kept";
    }
}

// The first row has no word found, so the board is replaced without a question. The other three
// have one found and differ in the answer: only StartNew replaces the board, and the back key
// counts as keeping it.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewCasualBoardTest,
    ::testing::Values(NewBoardCase{"NoWordFoundStartsWithoutAsking", false, Answer::None, false, true},
                      NewBoardCase{"StartNewReplacesIt", true, Answer::StartNew, true, true},
                      NewBoardCase{"KeepItKeepsIt", true, Answer::KeepIt, true, false},
                      NewBoardCase{"TheBackKeyKeepsIt", true, Answer::BackKey, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

TEST_F(PlaySceneTest, ATapOnALockedLevelShakesItSoundsAndSaysWhichLevelOpensIt) {
    TapRow(0);
    ASSERT_EQ(screens->CurrentScreenId(), "levels");
    // With nothing completed, level 4 is three levels away from being playable, which matters for
    // the text of the notice below.
    LevelListItem* locked = Tile(3);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->lockedIcon->activeSelf());
    EXPECT_FALSE(locked->categoryIcon->gameObject().activeSelf()) << "the padlock takes the icon's place";
    EXPECT_TRUE(Tile(0)->categoryIcon->gameObject().activeSelf());

    // Emptied so that the sound line found below can come from this tap alone.
    log->Clear();
    locked->OnClicked();
    Step(6);  // a tenth of a second into the shake
    EXPECT_EQ(screens->CurrentScreenId(), "levels") << "a locked level does not start";
    EXPECT_TRUE(log->Has(LogLevel::Debug, "[SoundManager] Playing locked"));
    // The shake swings to both sides, so the size of the rotation is compared and not its sign.
    EXPECT_GT(std::abs(locked->background->rectTransform().localRotation()), 1.0f);
    ASSERT_TRUE(levels->lockedNotice);
    EXPECT_TRUE(levels->lockedNotice->activeSelf());
    // The notice names the level that can be played now, not level 3, which comes just before the
    // tapped one but is locked itself.
    EXPECT_EQ(TextOf(levels->lockedNoticeText), "Finish level 1 first");
    Step(30);
    EXPECT_FLOAT_EQ(locked->background->rectTransform().localRotation(), 0) << "the tile comes to rest";
    // Steps for the notice's full time on top of the 36 frames since the tap, which leaves room
    // for it to go away.
    Step(static_cast<int>(LevelListScreen::kLockedNoticeSeconds * 60));
    EXPECT_FALSE(levels->lockedNotice->activeSelf());

    TapTile(0);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

class SettingsAudioTest : public PlaySceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // The flag is static and would carry over to later tests, so it is set back even when a
        // case fails.
        Audio::SetOutputAvailable(true);
        PlaySceneTest::TearDown();
    }
};

TEST_P(SettingsAudioTest, WithoutASoundDeviceTheSwitchesKeepTheirSettingAndSaySoundIsSilent) {
    const bool device = GetParam();
    // Set before the popup is shown, so the popup finds the device present or missing when it
    // opens.
    Audio::SetOutputAvailable(device);
    popups->Show(MenuPopups::kSettingsId);
    Step(30);
    SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->noAudioNote);
    EXPECT_EQ(settings->noAudioNote->activeInHierarchy(), !device);
    EXPECT_EQ(settings->musicToggle->IsInteractable(), device);
    EXPECT_EQ(settings->soundToggle->IsInteractable(), device);
    EXPECT_TRUE(settings->musicToggle->IsOn()) << "the setting itself is kept";
    // A press on the switch changes it only when there is a device to play on.
    PointerEventData far;
    far.position = EventSystem::WindowToScreen({0, 0});
    // The press arrives as pointer down and up, as a tap does, so that a switch that is not
    // interactable gets the chance to ignore it.
    settings->musicToggle->OnPointerDown(far);
    settings->musicToggle->OnPointerUp(far);
    Step(30);
    // Music starts on. With a device, the press turns it off; without one, the press is ignored
    // and it stays on. The expected value is therefore the opposite of device.
    EXPECT_EQ(SoundManager::Instance()->IsMusicOn(), !device);
}

INSTANTIATE_TEST_SUITE_P(Device, SettingsAudioTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Present" : "Missing"); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The chips of what was won sit in a row centred on the popup: one alone in the middle.
struct RewardRowCase {
    const char* name;
    int coins, keys;
};
void PrintTo(const RewardRowCase& c, std::ostream* os) { *os << c.name; }

class RewardRowTest : public PlaySceneTest, public ::testing::WithParamInterface<RewardRowCase> {
protected:
    // Corners 0 and 2 lie diagonally opposite, so the mean of their x values is the centre,
    // wherever the pivot is.
    static float CentreX(const GameObject& g) {
        Vec2 c[4];
        g.rect().GetWorldCorners(c);
        return (c[0].x + c[2].x) / 2;
    }
};

TEST_P(RewardRowTest, TheRowOfChipsIsCentred) {
    const RewardRowCase& c = GetParam();
    // The popup is shown below without a board being played, so tapping a row first gives the game
    // an active category.
    TapRow(0);
    LevelCompletedPopupData::In in;
    in.progressMode = true;
    in.coinsAwarded = c.coins;
    in.levelIndex = 0;
    in.keysAwarded = c.keys;
    popups->Show<LevelCompletedPopupData>(in);
    // Measured once the popup is fully in, so its entrance cannot disturb the positions.
    ASSERT_TRUE(StepUntil([this] { return completed->state() == Popup::State::Shown; }));
    const float middle = CentreX(*completed->rewardsContainer);
    const GameObject& coin = *completed->coinRewardContainer;
    const GameObject& key = *completed->keyRewardContainer;
    EXPECT_EQ(coin.activeSelf(), c.coins > 0);
    EXPECT_EQ(key.activeSelf(), c.keys > 0);
    if (c.coins > 0 && c.keys > 0) {
        // With chips of equal width, the mean of their centres is the middle of the row: chips
        // from 0 to 100 and from 120 to 220 have centres 50 and 170, which gives 110.
        EXPECT_NEAR((CentreX(coin) + CentreX(key)) / 2, middle, 0.5f);
        EXPECT_LT(CentreX(coin), CentreX(key));
    } else if (c.coins > 0) {
        EXPECT_NEAR(CentreX(coin), middle, 0.5f);
    } else {
        EXPECT_NEAR(CentreX(key), middle, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardRowTest,
                         ::testing::Values(RewardRowCase{"CoinsAlone", 25, 0}, RewardRowCase{"KeyAlone", 0, 1},
                                           RewardRowCase{"Both", 25, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The last word's bar lands, a short celebration plays over the board, then the popup comes in.
class CelebrationTest : public PlaySceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // Motion is switched back to full before the game quits, so the reduced setting does not
        // stay behind in the preferences.
        Preferences::SetInt(SettingsPopup::kReduceMotionKey, 0);
        PlaySceneTest::TearDown();
    }
};

TEST_P(CelebrationTest, TheBoardHasItsMomentBeforeThePopupComesIn) {
    const bool reduced = GetParam();
    Preferences::SetInt(SettingsPopup::kReduceMotionKey, reduced ? 1 : 0);
    Celebration* party = engine->FindObjectOfType<Celebration>(true);
    ASSERT_NE(party, nullptr);
    PlayFirstLevel();
    // CompleteBoard is not used here because its 30 frames of waiting would run past the moment
    // that is checked.
    FindAllWords();
    Step(12);  // a fifth of a second after the last word
    // The popup already counts as open while it is still transparent, so being open does not mean
    // being visible.
    ASSERT_TRUE(Open("level_completed"));
    EXPECT_FLOAT_EQ(completed->CG().alpha(), 0) << "the popup waits for the celebration";
    if (reduced) EXPECT_EQ(party->piecesInFlight(), 1) << "a glow, no burst";
    else EXPECT_GT(party->piecesInFlight(), 1);
    ASSERT_TRUE(StepUntil([this] { return completed->state() == Popup::State::Shown; }));
    EXPECT_FLOAT_EQ(completed->CG().alpha(), 1);
    Step(30);
    EXPECT_EQ(party->piecesInFlight(), 0) << "every piece is gone once the popup is in";
}

INSTANTIATE_TEST_SUITE_P(Motion, CelebrationTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Reduced" : "Full"); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// Popups fit what they hold: a card no taller than its content needs, and everything on it inside.
struct Box {
    // Edges in world coordinates with y pointing up, so bottom is the smaller value and a larger
    // one lies higher.
    float left, bottom, right, top;
};
// Taking the smaller and larger value of two opposite corners keeps the edges in order, even if
// the corners come the other way round.
Box BoxOf(const GameObject& g) {
    Vec2 c[4];
    g.rect().GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}
/// Every shown part of the card lies on it; returns the lowest bottom edge among them.
float ExpectEverythingOnTheCard(const GameObject& card) {
    const Box outer = BoxOf(card);
    // Starts at the card's top, so a card with no parts returns its top edge, and a caller's check
    // for an empty band then measures the whole card.
    float lowest = outer.top;
    for (const auto& child : card.children()) {
        // The ribbon and the close button sit over the card's top edge by design.
        if (!child->activeSelf() || child->name() == "ribbon" || child->name() == "close_button") continue;
        const Box b = BoxOf(*child);
        // Half a unit is allowed for rounding in the layout. The check covers the top and bottom
        // edges, not the sides.
        EXPECT_GE(b.bottom, outer.bottom - 0.5f) << child->name();
        EXPECT_LE(b.top, outer.top + 0.5f) << child->name();
        lowest = std::min(lowest, b.bottom);
    }
    return lowest;
}

struct LetterPickerCase {
    const char* name;
    int letters;
};
void PrintTo(const LetterPickerCase& c, std::ostream* os) { *os << c.name; }

class LetterPickerFitTest : public PlaySceneTest, public ::testing::WithParamInterface<LetterPickerCase> {};

TEST_P(LetterPickerFitTest, TheCardIsAsTallAsItsRowsOfLetters) {
    auto board = std::make_shared<Board>();
    board->rows = 1;
    // A single row of different letters gives the picker as many letters as the case asks for; 26
    // runs from A to Z.
    board->cols = GetParam().letters;
    board->boardCharacters.emplace_back();
    for (int i = 0; i < GetParam().letters; ++i) board->boardCharacters[0].push_back(static_cast<char32_t>(U'A' + i));
    popups->Show<HighlightLetterPopupData>({board});
    Step(60);
    HighlightLetterPopup* picker = engine->FindObjectOfType<HighlightLetterPopup>(true);
    ASSERT_TRUE(picker);
    GameObject* card = picker->gameObject().FindChild("panel/card");
    ASSERT_TRUE(card);
    const Box outer = BoxOf(*card);
    const float lowest = ExpectEverythingOnTheCard(*card);
    // The distance from the card's bottom edge to its lowest part. A card with a fixed height for
    // many letters would leave a wide gap here when there are six.
    EXPECT_LT(lowest - outer.bottom, 120) << "no empty band under the last button";
    const GameObject* grid = card->FindChild("letter_buttons");
    const GameObject* cancel = card->FindChild("cancel_button");
    ASSERT_TRUE(grid && cancel);
    // The last row of letters sits just above Cancel, whatever the count.
    float lastRow = outer.top;
    // Inactive tiles are skipped, as they take no visible place; the lowest bottom edge among the
    // others is that of the last row.
    for (const auto& tile : grid->children())
        if (tile->activeSelf()) lastRow = std::min(lastRow, BoxOf(*tile).bottom);
    // With y pointing up, a larger value means that the last row ends above Cancel and does not
    // overlap it.
    EXPECT_GT(lastRow, BoxOf(*cancel).top);
    EXPECT_LT(lastRow - BoxOf(*cancel).top, GetParam().letters == 0 ? 1000.0f : 160.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, LetterPickerFitTest,
                         ::testing::Values(LetterPickerCase{"Six", 6}, LetterPickerCase{"Eighteen", 18},
                                           LetterPickerCase{"TwentySix", 26}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneTest, TheCategoryMenuLosesTheContinueRowWhenThereIsNoBoardToContinue) {
    CategoryMenuPopup* menu = engine->FindObjectOfType<CategoryMenuPopup>(true);
    ASSERT_NE(menu, nullptr);
    GameObject* card = menu->gameObject().FindChild("panel/card");
    ASSERT_TRUE(card);
    // Waits a full second, so the menu has finished opening before its card is measured.
    Press(Row(1)->menuButton, 60);
    const float without = BoxOf(*card).top - BoxOf(*card).bottom;
    const float lowest = ExpectEverythingOnTheCard(*card);
    EXPECT_LT(lowest - BoxOf(*card).bottom, 120);
    // With a board to continue, the card grows by its row.
    Press(menu->difficultyButtons[0]);
    ASSERT_TRUE(StepUntil([this] { return gm->ActiveGameState() == GameManager::GameState::BoardActive; }));
    // Going back home keeps the casual board, which gives the menu something to continue when it
    // opens again.
    PressBackKey();
    Press(Row(1)->menuButton, 60);
    EXPECT_TRUE(menu->continueCasualButton->gameObject().activeSelf());
    // The two heights come from the same card, so their difference is what the continue row adds.
    // Any other change in the layout between the two openings fails here.
    EXPECT_NEAR(BoxOf(*card).top - BoxOf(*card).bottom, without + menu->continueRowHeight, 0.5f);
    ExpectEverythingOnTheCard(*card);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

TEST_F(PlaySceneTest, TheNewBoardQuestionHoldsItsLinesAndButtonsOnItsCard) {
    // Opened by its id and not through a second casual board, since here the layout matters and
    // not the answer.
    popups->Show(GameManager::kConfirmNewBoardPopupId);
    Step(60);
    GameObject* card = GameObject::Find(GameManager::kConfirmNewBoardPopupId)->FindChild("panel/card");
    ASSERT_TRUE(card);
    const float lowest = ExpectEverythingOnTheCard(*card);
    EXPECT_LT(lowest - BoxOf(*card).bottom, 120) << "no empty band under the buttons";
}

}  // namespace
}  // namespace lg
