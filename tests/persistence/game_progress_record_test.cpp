/*
 * Checks how the game manager's progress gets into save.json and back out of it over several
 * launches. Launch builds an engine whose main scene holds the managers, and Quit tears it down,
 * which writes the file; a test then reads the file or launches again over the same data folder.
 * Boards being played and stored boards not yet opened are separate sets in the manager, and both
 * reach the file as long as they are casual ones. Everything reached through gm dies with Quit, so
 * tests copy what they want to compare beforehand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text_asset.h"
#include "persistence/data_folder.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/board/board_creator.h"
#include "src/game/game_manager.h"
#include "src/persistence/save_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_list.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

// An 8 x 3 board: CAT, DOG and ICE CREAM along its rows.
Board ThreeWordBoard() {
    Board b;
    b.rows = 3;
    b.cols = 8;
    b.words = {"CAT", "DOG", "ICE CREAM"};
    // Each string must hold exactly eight letters, since r + 8 is taken as its end. The space in
    // ICE CREAM is not on the board, which is how the word fits in eight cells.
    for (const char* r : {"CATZZZZZ", "DOGZZZZZ", "ICECREAM"}) b.boardCharacters.emplace_back(r, r + 8);
    b.wordPlacements = {{"CAT", Position(0, 0), 0, 1}, {"DOG", Position(1, 0), 0, 1}, {"ICE CREAM", Position(2, 0), 0, 1}};
    return b;
}

// Makes a new board on each call, because play marks found words in the very board that was handed
// to the manager.
std::shared_ptr<Board> CasualBoard() { return std::make_shared<Board>(ThreeWordBoard()); }

// Every level file holds the same three-word board, so a test knows which words it can select
// whatever level it starts.
CategoryInfo Category(const std::string& saveId, int levelCount) {
    CategoryInfo c;
    c.displayName = saveId;
    c.saveId = saveId;
    c.wordFile = TextAsset::FromString(saveId + "_words", "CAT\nDOG\nEMU\n");
    for (int i = 0; i < levelCount; ++i)
        c.levelFiles.push_back(TextAsset::FromString(saveId + "_" + std::to_string(i), ThreeWordBoard().ToJson().Dump()));
    return c;
}

// Launches of the game over one data folder: each launch is a fresh engine with the save manager and
// the game manager in its main scene; quitting tears it down, which writes the save file.
class GameProgressRecordTest : public ::testing::Test {
protected:
    // Call Quit before launching again: the assignment below builds the new engine before it
    // destroys an old one, so two would be alive at once.
    void Launch() {
        engine = std::make_unique<Engine>();
        // The scene function sets gm and saves anew, and fills the manager's settings before the
        // first step runs.
        engine->scenes().Register("main", [this](Scene& scene) {
            GameObject& root = scene.CreateRoot("root");
            saves = &root.CreateChild("save_manager").AddComponent<SaveManager>();
            root.CreateChild("screen_manager").AddComponent<ScreenManager>();
            root.CreateChild("popup_manager").AddComponent<PopupManager>();
            root.CreateChild("sound_manager").AddComponent<SoundManager>();
            auto& mainScreen = root.CreateChild("main_screen").AddComponent<MainScreen>();
            auto& grid = root.CreateChild("character_grid").AddComponent<CharacterGrid>();
            auto& words = root.CreateChild("word_list").AddComponent<WordList>();
            GameObject& loading = root.CreateChild("loading_indicator");
            loading.SetActive(false);
            gm = &root.CreateChild("game_manager").AddComponent<GameManager>();
            gm->characterGrid = &grid;
            gm->wordList = &words;
            gm->loadingIndicator = &loading;
            gm->m_screenMain = &mainScreen;
            gm->characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            gm->categoryInfos = {Category("animals", 2), Category("art", 3)};
            // Art needs keys to open, so it shows whether an unlock read from the file takes
            // effect; animals keeps the default lock type.
            gm->categoryInfos[1].lockType = CategoryInfo::LockType::Keys;
            gm->difficultyInfos = {DifficultyInfo{"Easy", 5, 5, 3, 5}};
            gm->startingCoins = 100;
            gm->startingKeys = 2;
            gm->numLevelsBetweenAds = 5;
        });
        engine->scenes().LoadScene("main");
        engine->Step(1.0f / 60.0f);
    }
    // Board creation is stopped first, so it cannot go on while the scene is torn down. The quit
    // message has to go out while the managers still exist, since they supply the saved state. The
    // pointers are cleared because their objects die with the engine.
    void Quit() {
        BoardCreator::Stop();
        engine->SendApplicationQuit();
        engine.reset();
        gm = nullptr;
        saves = nullptr;
    }
    // Reads the file, not the live manager, so call it after Quit. The parse result is used
    // unchecked: a missing file reads as "<missing>", which is no JSON.
    JsonNode SavedRecord() const { return (*JsonNode::Parse(data.Read("save.json")))["game_manager"]; }
    // Covers tests that end with the game still running. It runs before the members are destroyed,
    // so the data folder is still there for the save.
    void TearDown() override {
        if (engine) Quit();
    }
    const CategoryInfo& animals() const { return gm->categoryInfos[0]; }

    // Declared before the engine so that it is destroyed after it.
    test::DataFolder data;
    LogCapture log;
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    SaveManager* saves = nullptr;
};

// The whole file is compared as text, so the order of records and keys counts too. The ad counter
// starts at numLevelsBetweenAds, which is 5.
TEST_F(GameProgressRecordTest, FreshPlayerQuittingBeforeTheServerAnswers) {
    Launch();
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(gm->Keys(), 2);
    Quit();
    EXPECT_EQ(data.Read("save.json"),
              R"({"sound_manager":{"is_music_on":true,"is_sound_effects_on":true},)"
              R"("game_manager":{"saved_boards":[],"last_completed_levels":[],"unlocked_categories":[],)"
              R"("coins":100,"keys":2,"num_levels_till_ad":5}})");
}

TEST_F(GameProgressRecordTest, RecordIsWrittenInKeyOrderFromTheManagersState) {
    Launch();
    gm->LastCompletedLevels()["animals"] = 1;
    gm->UnlockedCategories().insert("art");
    gm->SetCoins(40);
    gm->SetKeys(3);
    // A negative count is written as it is, not raised to zero.
    gm->SetNumLevelsTillAd(-2);
    JsonNode record = gm->Save();
    EXPECT_EQ(record.Keys(), (std::vector<std::string>{"saved_boards", "last_completed_levels", "unlocked_categories",
                                                       "coins", "keys", "num_levels_till_ad"}));
    EXPECT_EQ(record["last_completed_levels"].Dump(), R"([{"key":"animals","index":1}])");
    EXPECT_EQ(record["unlocked_categories"].Dump(), R"(["art"])");
    EXPECT_EQ(record["coins"].AsInt(), 40);
    EXPECT_EQ(record["keys"].AsInt(), 3);
    EXPECT_EQ(record["num_levels_till_ad"].AsInt(), -2);
}

TEST_F(GameProgressRecordTest, HalfPlayedCasualBoardIsRestoredAfterARelaunch) {
    Launch();
    gm->StartCasual(animals(), 0);
    auto board = CasualBoard();
    gm->OnCasualBoardCreated(board);
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    // The manager plays this same board object, so a hint added here is part of what Quit saves.
    board->letterHintsUsed.insert(U'G');
    const Board played = *board;
    Quit();

    JsonNode saved = SavedRecord()["saved_boards"];
    ASSERT_EQ(saved.Count(), 1);
    // The key is the category's save id, an underscore and the level index, with -1 standing for a
    // casual board.
    EXPECT_EQ(saved[0]["key"].AsString(), "animals_-1");
    EXPECT_EQ(saved[0]["board"]["foundWords"].Dump(), R"(["CAT"])");
    EXPECT_EQ(saved[0]["board"]["letterHintsUsed"].Dump(), R"(["G"])");

    Launch();
    // After a launch the board is only stored. ContinueCasual moves it to the boards in progress,
    // so it is never in both sets.
    EXPECT_EQ(gm->SavedBoards().count("animals_-1"), 1u);
    EXPECT_TRUE(gm->BoardsInProgress().empty());
    gm->ContinueCasual(animals());
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_EQ(*gm->ActiveBoard(), played);
    EXPECT_TRUE(gm->SavedBoards().empty());
    EXPECT_EQ(gm->BoardsInProgress().count("animals_-1"), 1u);
}

TEST_F(GameProgressRecordTest, BoardWithLettersBeyondAToZIsSavedAsUtf8AndRestored) {
    Launch();
    gm->StartCasual(animals(), 0);
    auto board = std::make_shared<Board>();
    board->rows = 2;
    board->cols = 4;
    // Words are UTF-8 strings while cells are code points: the bytes C3 89 that end the first word
    // are the cell U+00C9. The four letters of the second word take eight bytes but four columns.
    board->words = {"CAF\xC3\x89", "\xCE\xA9\xC3\x91\xC3\x98\xC3\x9C"};
    board->boardCharacters = {{U'C', U'A', U'F', U'\u00C9'}, {U'\u03A9', U'\u00D1', U'\u00D8', U'\u00DC'}};
    board->wordPlacements = {{"CAF\xC3\x89", Position(0, 0), 0, 1}, {"\xCE\xA9\xC3\x91\xC3\x98\xC3\x9C", Position(1, 0), 0, 1}};
    gm->OnCasualBoardCreated(board);
    // Selected from its last letter to its first, as the grid hands it over.
    ASSERT_EQ(gm->OnWordSelected("\xC3\x89" "FAC"), "CAF\xC3\x89");
    board->letterHintsUsed = {U'\u00D8', U'\u03A9'};
    const Board played = *board;
    Quit();

    const std::string text = data.Read("save.json");
    EXPECT_NE(text.find("\"boardCharacters\":[[\"C\",\"A\",\"F\",\"\xC3\x89\"],[\"\xCE\xA9\",\"\xC3\x91\",\"\xC3\x98\",\"\xC3\x9C\"]]"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"letterHintsUsed\":[\"\xC3\x98\",\"\xCE\xA9\"]"), std::string::npos) << text;
    // EF BF BD is the replacement character U+FFFD in UTF-8; finding it would mean a letter was
    // lost on the way to the file.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);

    Launch();
    gm->ContinueCasual(animals());
    ASSERT_TRUE(gm->ActiveBoard());
    EXPECT_EQ(*gm->ActiveBoard(), played);
    // The second word was not found before the relaunch, so selecting it shows that the restored
    // board can still be played.
    EXPECT_EQ(gm->OnWordSelected("\xCE\xA9\xC3\x91\xC3\x98\xC3\x9C"), "\xCE\xA9\xC3\x91\xC3\x98\xC3\x9C");
}

TEST_F(GameProgressRecordTest, UnopenedStoredBoardSurvivesASecondLaunch) {
    Launch();
    gm->StartCasual(animals(), 0);
    gm->OnCasualBoardCreated(CasualBoard());
    Quit();
    // Kept as text now, because the next Quit writes the file again.
    const std::string firstBoard = SavedRecord()["saved_boards"][0].Dump();

    Launch();  // the player never opens it
    Quit();
    JsonNode saved = SavedRecord()["saved_boards"];
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved[0].Dump(), firstBoard);

    Launch();
    EXPECT_TRUE(gm->HasSavedCasualBoard(animals()));
}

// A stored casual board that was never opened this launch must give way to the category's next
// casual board: it would otherwise be written after it and, read back later, replace it.
class NewCasualBoardOverStoredOneTest : public GameProgressRecordTest, public ::testing::WithParamInterface<bool> {};

// The first launch stores a board with CAT found, and the second starts a new one over it. Half
// played, the new board must be the only one saved, with DOG alone. Completed, it must leave
// nothing, and the old board must not come back either.
TEST_P(NewCasualBoardOverStoredOneTest, OnlyTheNewBoardIsKept) {
    const bool completeTheNewBoard = GetParam();
    Launch();
    gm->StartCasual(animals(), 0);
    gm->OnCasualBoardCreated(CasualBoard());
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    Quit();

    Launch();  // the stored board is not opened: a new casual game starts instead
    ASSERT_EQ(gm->SavedBoards().count("animals_-1"), 1u);
    gm->StartCasual(animals(), 0);
    gm->OnCasualBoardCreated(CasualBoard());
    ASSERT_EQ(gm->OnWordSelected("DOG"), "DOG");
    if (completeTheNewBoard) {
        ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
        // The selection has no space, but the manager answers with the word as the list spells it.
        ASSERT_EQ(gm->OnWordSelected("ICECREAM"), "ICE CREAM");
        EXPECT_FALSE(gm->HasSavedCasualBoard(animals()));
    }
    Quit();

    // Taken before the third launch, so it shows exactly what the second one wrote.
    JsonNode saved = SavedRecord()["saved_boards"];
    Launch();
    if (completeTheNewBoard) {
        EXPECT_EQ(saved.Count(), 0);
        EXPECT_FALSE(gm->HasSavedCasualBoard(animals()));
    } else {
        ASSERT_EQ(saved.Count(), 1);
        EXPECT_EQ(saved[0]["board"]["foundWords"].Dump(), R"(["DOG"])");
        gm->ContinueCasual(animals());
        ASSERT_TRUE(gm->ActiveBoard());
        EXPECT_EQ(gm->ActiveBoard()->foundWords, (std::set<std::string>{"DOG"}));
    }
}

INSTANTIATE_TEST_SUITE_P(NewBoard, NewCasualBoardOverStoredOneTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Completed") : std::string("HalfPlayed"); });

// Not all that is saved is applied. Keys and unlocked categories come back, but the stored 500
// coins and the completed level do not, and the ad counter starts again at 5 instead of -9.
TEST_F(GameProgressRecordTest, BoardsKeysAndUnlocksAreAppliedOnLoad) {
    data.Write("save.json",
               R"({"game_manager":{"saved_boards":[],"last_completed_levels":[{"key":"animals","index":1}],)"
               R"("unlocked_categories":["art"],"coins":500,"keys":7,"num_levels_till_ad":-9}})");
    Launch();
    EXPECT_EQ(gm->Keys(), 7);
    EXPECT_EQ(gm->Coins(), 0) << "coins wait for the server";
    EXPECT_TRUE(gm->LastCompletedLevels().empty());
    // A bought category stays open across launches.
    EXPECT_EQ(gm->UnlockedCategories(), (std::set<std::string>{"art"}));
    EXPECT_FALSE(gm->IsCategoryLocked(gm->categoryInfos[1]));
    EXPECT_EQ(gm->NumLevelsTillAd(), 5);
}

// A record that lacks a key differs from no record: the keys read as 0, not as the starting 2.
TEST_F(GameProgressRecordTest, MissingKeysReadAsNothing) {
    data.Write("save.json", R"({"game_manager":{"coins":3}})");
    Launch();
    EXPECT_TRUE(gm->SavedBoards().empty());
    EXPECT_EQ(gm->Keys(), 0);
    EXPECT_EQ(gm->Coins(), 0);
}

// The file exists but has no game_manager entry, so LoadSave returns false and the starting values
// stand.
TEST_F(GameProgressRecordTest, NoRecordMeansStartingCoinsAndKeys) {
    data.Write("save.json", R"({"theme_manager":{}})");
    Launch();
    EXPECT_FALSE(gm->LoadSave());
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(gm->Keys(), 2);
}

// Only the second board has DOG found, which tells which of the two was kept.
TEST_F(GameProgressRecordTest, LaterStoredBoardWithTheSameKeyWins) {
    Board a = ThreeWordBoard();
    Board b = ThreeWordBoard();
    b.foundWords = {"DOG"};
    data.Write("save.json", R"({"game_manager":{"saved_boards":[{"key":"animals_-1","board":)" + a.ToJson().Dump() +
                                R"(},{"key":"animals_-1","board":)" + b.ToJson().Dump() + R"(}],"keys":1}})");
    Launch();
    ASSERT_EQ(gm->SavedBoards().size(), 1u);
    auto board = gm->GetSavedBoard(animals(), -1);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->foundWords, (std::set<std::string>{"DOG"}));
}

// StartLevel makes its board playable at once, with no creation callback. The board has a found
// word and would be worth saving, yet only casual boards go into saved_boards.
TEST_F(GameProgressRecordTest, ProgressBoardsAreNeverWritten) {
    Launch();
    gm->StartLevel(animals(), 0);
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    EXPECT_EQ(gm->Save()["saved_boards"].Count(), 0);
}

}  // namespace
}  // namespace lg
