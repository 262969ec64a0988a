
/*
 * Drives GameManager through the life of a level: starting it from a level file or a saved board,
 * completing it, closing the popup and going back or on to the next level. StartLevel is the hub:
 * it sets the category, index, mode and board, hands the board to the grid, shows the game screen
 * and lowers the ad countdown, and a rejected start must leave those as they were. Later tests
 * follow the word list cover, whose fade runs on a repeating invoke that StartLevel cancels. The
 * fixture's gm, screens, grid and cover are shared by the steps within a test, so the order of
 * calls in a test matters.
 */
#include "engine/platform/application.h"
#include "engine/core/random.h"
#include "game/game_world.h"
#include "src/playfield/word_bottom_cover.h"

namespace lg::test {
namespace {

using GameMode = GameManager::GameMode;
using GameState = GameManager::GameState;

class LevelFlowTest : public GameWorld {};

TEST_F(LevelFlowTest, CreationWithoutARecordGivesTheStartingCountsAndTheAdCountdown) {
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(gm->Keys(), 2);
    EXPECT_EQ(gm->NumLevelsTillAd(), 5);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::keepAwake());
    EXPECT_EQ(gm->ActiveGameState(), GameState::None);
    EXPECT_TRUE(gm->BoardsInProgress().empty());
    EXPECT_TRUE(gm->SavedBoards().empty());
    EXPECT_TRUE(gm->LastCompletedLevels().empty());
    EXPECT_TRUE(gm->UnlockedCategories().empty());
}

TEST_F(LevelFlowTest, TheFirstFrameFillsThemeNameInTableOrder) {
    // The position in this table ties a category to its index elsewhere, so both order and
    // spelling count. "measurment" is the id as the game uses it; changing the letters breaks the
    // lookup.
    EXPECT_EQ(gm->ThemeName[0], "animals");
    EXPECT_EQ(gm->ThemeName[1], "art");
    EXPECT_EQ(gm->ThemeName[24], "measurment");
    EXPECT_EQ(gm->ThemeName[26], "money");
    EXPECT_EQ(gm->ThemeName[27], "instruments");
    EXPECT_EQ(gm->ThemeName[37], "winter");
}

TEST_F(LevelFlowTest, SaveKeysJoinTheSaveIdAndTheLevelIndex) {
    EXPECT_EQ(GameManager::GetSaveKey(animals(), 3), "animals_3");
    EXPECT_EQ(GameManager::GetSaveKey(animals(), -1), "animals_-1");
    EXPECT_EQ(GameManager::GetSaveKey(art(), 0), "art_0");
}

TEST_F(LevelFlowTest, StartLevelSetsProgressModeAndShowsTheGameScreen) {
    gm->StartLevel(art(), 1);
    ASSERT_NE(gm->ActiveCategoryInfo(), nullptr);
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(gm->ActiveDifficultyIndex(), -1);
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Progress);
    EXPECT_EQ(gm->ActiveGameState(), GameState::BoardActive);
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_EQ(gm->ActiveBoard()->words, (std::vector<std::string>{"CAT", "DOG", "ICE CREAM"}));
    EXPECT_EQ(grid->currentBoard(), gm->ActiveBoard());
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(gm->NumLevelsTillAd(), 4);
}

TEST_F(LevelFlowTest, AProgressBoardIsNeverKeptInProgress) {
    gm->StartLevel(animals(), 0);
    EXPECT_TRUE(gm->BoardsInProgress().empty());
    // Holding the first board keeps its memory in use. Without this pointer a new board could land
    // at the same address, and the inequality check below would fail for no real reason.
    std::shared_ptr<Board> first = gm->ActiveBoard();
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    EXPECT_TRUE(gm->BoardsInProgress().empty());

    gm->StartLevel(animals(), 0);
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_NE(gm->ActiveBoard(), first);
    EXPECT_TRUE(gm->ActiveBoard()->foundWords.empty()) << "the level did not start again from its file";
    EXPECT_TRUE(gm->BoardsInProgress().empty());
}

TEST_F(LevelFlowTest, StartLevelOutsideTheLevelFilesLogsAndChangesNothing) {
    // A valid art level goes first, so there is real state that a rejected start could damage.
    gm->StartLevel(art(), 0);
    const std::shared_ptr<Board> board = gm->ActiveBoard();
    const int ads = gm->NumLevelsTillAd();
    // The animals category has two level files, so 2 is the first index past the end. -1 is the
    // index of casual boards, yet StartLevel refuses it as well.
    for (int index : {-1, 2, 40}) {
        SCOPED_TRACE(index);
        log.Clear();
        gm->StartLevel(animals(), index);
        EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] StartLevel: level index " + std::to_string(index) +
                                                 " is outside the 2 level files of category animals"));
        EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
        EXPECT_EQ(gm->ActiveLevelIndex(), 0);
        EXPECT_EQ(gm->ActiveBoard(), board);
        EXPECT_EQ(gm->NumLevelsTillAd(), ads);
    }
}

TEST_F(LevelFlowTest, ABadLevelFileIsLoggedAndStartsNothing) {
    Board shortRow = ThreeWordBoard();
    // Dropping one cell from the second row leaves JSON that still parses but describes an uneven
    // grid. Together with the truncated text this covers both ways to fail: index 0 in the parser,
    // index 1 in the board's own checks.
    shortRow.boardCharacters[1].pop_back();
    CategoryInfo broken = Category("animals", 0);
    broken.levelFiles = {TextAsset::FromString("not_json", "{\"rows\": 3, "),
                         LevelFile("short_row", shortRow)};
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        log.Clear();
        gm->StartLevel(broken, index);
        const std::string name = index == 0 ? "not_json" : "short_row";
        bool logged = false;
        // rfind with position 0 tests for a prefix, so the reason after the colon may be reworded
        // without breaking the test.
        for (const LogLine& line : log.Lines())
            logged |= line.level == LogLevel::Error &&
                      line.message.rfind("[GameManager] The level file " + name + " is not a valid board: ", 0) == 0;
        EXPECT_TRUE(logged);
        EXPECT_EQ(gm->ActiveCategoryInfo(), nullptr);
        EXPECT_EQ(gm->ActiveGameState(), GameState::None);
        EXPECT_FALSE(gm->ActiveBoard());
        EXPECT_EQ(gm->NumLevelsTillAd(), 5);
        // The home screen is still up and the countdown still 5, so the file is checked before any
        // state changes.
        EXPECT_EQ(screens->CurrentScreenId(), "main");
    }
}

TEST_F(LevelFlowTest, ASavedBoardIsOpenedOnceAndThenLivesInProgress) {
    Board saved = ThreeWordBoard();
    saved.foundWords = {"DOG"};
    saved.letterHintsUsed = {U'Z'};
    gm->SavedBoards()["animals_1"] = saved.ToJson();

    // The first call parses the JSON and moves the entry from SavedBoards to BoardsInProgress. The
    // second finds it there and returns the same object, so progress made on the board is not lost
    // to a second parse.
    std::shared_ptr<Board> board = gm->GetSavedBoard(animals(), 1);
    ASSERT_TRUE(board);
    EXPECT_EQ(*board, saved);
    EXPECT_TRUE(gm->SavedBoards().empty());
    EXPECT_EQ(gm->BoardsInProgress().at("animals_1"), board);
    EXPECT_EQ(gm->GetSavedBoard(animals(), 1), board);
    // No entry under animals_0 gives null; the lookup does not fall back to the level file.
    EXPECT_EQ(gm->GetSavedBoard(animals(), 0), nullptr);
}

TEST_F(LevelFlowTest, AMalformedSavedBoardIsLoggedAndDropped) {
    // The text is valid JSON, but it declares 3 rows of 8 and supplies one row of two cells.
    // Asking whether a casual board exists therefore has to build it, and the query itself removes
    // the bad entry.
    gm->SavedBoards()["animals_-1"] = JsonNode::Parse(R"({"rows": 3, "cols": 8, "boardCharacters": [["", "A"]]})").value();
    EXPECT_FALSE(gm->HasSavedCasualBoard(animals()));
    bool logged = false;
    for (const LogLine& line : log.Lines())
        logged |= line.level == LogLevel::Error &&
                  line.message.rfind("[GameManager] The saved board animals_-1 is not a valid board: ", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(gm->SavedBoards().empty());
    EXPECT_TRUE(gm->BoardsInProgress().empty());
}

TEST_F(LevelFlowTest, SetupGameRestoresFoundWordsAndHintsAndActivatesTheBoard) {
    auto board = CasualBoard();
    board->foundWords = {"CAT"};
    board->letterHintsUsed = {U'A', U'Z'};
    gm->SetupGame(board);
    // These compare pointers: the manager and the grid share the caller's board rather than
    // holding copies, so a word found through one is seen by the other.
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(grid->currentBoard(), board);
    EXPECT_EQ(gm->ActiveGameState(), GameState::BoardActive);
}

TEST_F(LevelFlowTest, BoardCompletedInProgressModeRecordsTheLevelAndOpensThePopup) {
    gm->LastCompletedLevels()["art"] = 7;  // a lower level completed later still replaces it
    gm->StartLevel(art(), 2);
    gm->BoardCompleted();
    EXPECT_EQ(gm->LastCompletedLevels().at("art"), 2);
    ASSERT_EQ(PopupIds(), (std::vector<std::string>{"level_completed"}));
    const LevelCompletedPopupData::In* in = InputOf<LevelCompletedPopupData>();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->progressMode, true);
    // Coins fall due when (index + 1) is divisible by the period: (2 + 1) % 3 is 0, so 20 coins
    // raise the starting 100 to 120, and one key raises 2 to 3.
    EXPECT_EQ(in->coinsAwarded, 20);  // level index 2 with a period of 3
    EXPECT_EQ(in->levelIndex, 2);
    EXPECT_EQ(in->lastLevel, true);  // the last of three levels
    EXPECT_EQ(gm->Coins(), 120);
    EXPECT_EQ(gm->Keys(), 3);
    EXPECT_EQ(recorder.played(), (std::vector<std::string>{"level-complete"}));
    // Completion does not end the active state; the board stays current while the popup is open.
    EXPECT_EQ(gm->ActiveGameState(), GameState::BoardActive);
}

TEST_F(LevelFlowTest, PopupInputForAnEarlierLevel) {
    gm->StartLevel(art(), 0);
    gm->BoardCompleted();
    const LevelCompletedPopupData::In* in = InputOf<LevelCompletedPopupData>();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->progressMode, true);
    // Index 0 gives (0 + 1) % 3 = 1, so no coins are due, and the level is not the last, so the
    // keys stay at 2.
    EXPECT_EQ(in->coinsAwarded, 0);
    EXPECT_EQ(in->levelIndex, 0);
    EXPECT_EQ(in->lastLevel, false);
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(gm->Keys(), 2);
}

TEST_F(LevelFlowTest, ClosingThePopupNotCancelledStartsTheNextLevel) {
    gm->StartLevel(art(), 0);
    gm->BoardCompleted();
    // The first argument is the cancelled flag. False moves on to index 1, and since that is a
    // full StartLevel the countdown drops a second time, from 5 through 4 to 3.
    ASSERT_TRUE(ClosePopup<LevelCompletedPopupData>(false, {"next"}));
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Progress);
    EXPECT_EQ(gm->NumLevelsTillAd(), 3);
}

TEST_F(LevelFlowTest, ClosingThePopupCancelledOnTheGameScreenGoesBack) {
    const int refreshes = mainScreen->updateCount();  // the home screen's first show refreshed it
    // Showing the level list first puts it on the back stack, so going back has somewhere other
    // than home to land. After the pop only "main" is left on the stack.
    screens->Show("levels");
    gm->StartLevel(art(), 0);
    gm->BoardCompleted();
    ASSERT_TRUE(ClosePopup("level_completed", true));
    EXPECT_EQ(mainScreen->updateCount(), refreshes + 1);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
    EXPECT_EQ(screens->backStack(), (std::vector<std::string>{"main"}));

    // Elsewhere than on the game screen it does nothing.
    gm->OnLevelCompletedPopupClosed(true, {});
    EXPECT_EQ(mainScreen->updateCount(), refreshes + 1);
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
}

TEST_F(LevelFlowTest, TheTopBarBackButtonRefreshesTheHomeScreenOnlyFromTheGameScreen) {
    const int refreshes = mainScreen->updateCount();
    // On the home screen the click must not refresh; the same click counts once a level has put
    // the game screen up.
    gm->ClickedTopButtonBack();
    EXPECT_EQ(mainScreen->updateCount(), refreshes);
    gm->StartLevel(animals(), 0);
    gm->ClickedTopButtonBack();
    EXPECT_EQ(mainScreen->updateCount(), refreshes + 1);
    EXPECT_EQ(screens->CurrentScreenId(), "game");  // the screen's own back button goes back
}

TEST_F(LevelFlowTest, SetActiveCategoryOnlySetsTheCategory) {
    gm->SetActiveCategory(art());
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveGameState(), GameState::None);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
}

TEST_F(LevelFlowTest, StartNextLevelPlaysTheFirstLevelNotCompletedOrTheListWhenAllAre) {
    struct Case {
        int lastCompleted;  // -2: no entry
        int started;        // -1: the level list instead
    };
    // The level started is the last completed index plus one, with a missing entry treated like
    // -1. So no entry starts 0, a stored 1 starts 2, and a stored 2 would need index 3, which art
    // lacks, so the level list is shown.
    for (const Case& c : {Case{-2, 0}, Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, -1}}) {
        SCOPED_TRACE(c.lastCompleted);
        gm->LastCompletedLevels().clear();
        if (c.lastCompleted > -2) gm->LastCompletedLevels()["art"] = c.lastCompleted;
        screens->Home();
        // -5 is a marker no level start would produce. If it is still there afterwards, no level
        // was started; a leftover index from the previous case could not prove that.
        gm->SetActiveLevelIndex(-5);
        gm->StartNextLevel(art());
        EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
        if (c.started >= 0) {
            EXPECT_EQ(gm->ActiveLevelIndex(), c.started);
            EXPECT_EQ(screens->CurrentScreenId(), "game");
        } else {
            EXPECT_EQ(gm->ActiveLevelIndex(), -5) << "no level starts";
            EXPECT_EQ(screens->CurrentScreenId(), "levels");
        }
    }
}

TEST_F(LevelFlowTest, StartingALevelResetsTheWordListCover) {
    gm->ShowWordBottomCover();
    EXPECT_EQ(gm->m_nWordBottomCoverAlpha, 5);
    gm->StartLevel(animals(), 0);
    EXPECT_EQ(cover->color(), Color(1, 1, 1, 0));
    EXPECT_FALSE(gm->IsInvoking("DrawWordBottomCover"));
    // Half a second of frames shows that the fade is really cancelled: a pending invoke would push
    // the counter past 5. The counter keeps its 5 although the cover itself is now clear.
    for (int i = 0; i < 10; ++i) engine.Step(0.05f);
    EXPECT_EQ(gm->m_nWordBottomCoverAlpha, 5);
}

TEST_F(LevelFlowTest, TheCoverFadesInToItsFinalAlphaAndStops) {
    // A fixed seed makes the random choice of colour the same on each run.
    Random::InitState(7);
    gm->ShowWordBottomCover();
    const Color drawn = cover->color();
    bool fromTable = false;
    for (int i = 0; i < WordBottomCover::kColorCount; ++i) {
        Color row = WordBottomCover::ColorAt(i);
        // The cover takes red, green and blue from the table but its alpha from the fade, which
        // begins at 5 of 255, so the row's alpha is replaced before comparing.
        row.a = 5.0f / 255.0f;
        fromTable |= row == drawn;
    }
    EXPECT_TRUE(fromTable) << drawn.ToHex();
    // Forty steps of 0.05 are two seconds, enough to reach 169. The extra frames would also reveal
    // a fade that runs past its end.
    for (int i = 0; i < 40; ++i) engine.Step(0.05f);
    EXPECT_EQ(gm->m_nWordBottomCoverAlpha, 169);
    EXPECT_FLOAT_EQ(cover->color().a, 169.0f / 255.0f);
    EXPECT_EQ(cover->color().r, drawn.r);
    EXPECT_FALSE(gm->IsInvoking("DrawWordBottomCover"));
}

TEST_F(LevelFlowTest, TheThemesCoverColoursAreDrawnAndASwitchRecoloursTheFadeWhereItStands) {
    auto withAlpha = [](Color c, float a) {
        c.a = a;
        return c;
    };
    const Color deepRed = Color::FromBytes(0x5E, 0x24, 0x30), deepBlue = Color::FromBytes(0x24, 0x30, 0x6A);
    gm->SetWordBottomCoverColors({deepRed, deepBlue});
    gm->ShowWordBottomCover();
    Color drawn = cover->color();
    const bool fromTheme = drawn == Color(deepRed.r, deepRed.g, deepRed.b, 5.0f / 255.0f) ||
                           drawn == Color(deepBlue.r, deepBlue.g, deepBlue.b, 5.0f / 255.0f);
    EXPECT_TRUE(fromTheme) << drawn.ToHex();
    // Half a second stops the fade partway. The assertion that follows is needed: if alpha had not
    // moved, the recolour check could not tell a kept alpha from a restarted one.
    for (int i = 0; i < 10; ++i) engine.Step(0.05f);
    const float midFade = cover->color().a;
    ASSERT_GT(midFade, 5.0f / 255.0f);

    // A one-colour list (its own alpha is not the cover's): every place lands on that colour.
    gm->SetWordBottomCoverColors({Color::FromBytes(0x1D, 0x4D, 0x5E, 0x10)});
    EXPECT_EQ(cover->color(), withAlpha(Color::FromBytes(0x1D, 0x4D, 0x5E), midFade));
    for (int i = 0; i < 40; ++i) engine.Step(0.05f);
    EXPECT_FLOAT_EQ(cover->color().a, 169.0f / 255.0f) << "the fade goes on to its end";

    // No theme list: the built-in table again.
    gm->SetWordBottomCoverColors({});
    bool fromTable = false;
    // The fade has ended by now, so the table rows are compared at the final alpha, 169 of 255.
    // Switching colours neither restarts nor clears a finished cover.
    for (int i = 0; i < WordBottomCover::kColorCount; ++i)
        fromTable |= withAlpha(WordBottomCover::ColorAt(i), 169.0f / 255.0f) == cover->color();
    EXPECT_TRUE(fromTable) << cover->color().ToHex();

    // Once a level has reset the cover, a theme switch leaves it clear.
    gm->StartLevel(animals(), 0);
    gm->SetWordBottomCoverColors({deepRed});
    EXPECT_EQ(cover->color(), Color(1, 1, 1, 0));
}

TEST_F(LevelFlowTest, ASecondGameManagerWarnsAndLeavesTheFirstInPlace) {
    GameManager& second = engine.CreateObject("second").AddComponent<GameManager>();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[SingletonComponent] Instance already set for type GameManager"));
    EXPECT_EQ(GameManager::Instance(), gm);
    // The duplicate has not been given the starting countdown of 5, so its setup did not run as
    // the first manager's did.
    EXPECT_EQ(second.NumLevelsTillAd(), 0);
}

}  // namespace
}  // namespace lg::test
