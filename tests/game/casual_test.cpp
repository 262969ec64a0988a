/*
 * Checks casual play from the request for a board to its completion. StartCasual leaves the
 * manager in GeneratingBoard and, with the fake creator, a config and a delivery callback in
 * boardRequests; a test then delivers through that callback or calls OnCasualBoardCreated
 * directly, which makes the board active and files it as in progress. Because delivery comes
 * later, several tests change the game in between and check whether the late board is still
 * accepted. The last fixture uses the real board creator and steps frames until its board arrives.
 */
#include <chrono>
#include <thread>
#include <set>

#include "engine/core/random.h"

#include "game/game_world.h"

namespace lg::test {
namespace {

using GameMode = GameManager::GameMode;
using GameState = GameManager::GameState;

class CasualTest : public GameWorld {};

TEST_F(CasualTest, StartCasualShowsAnEmptyGameScreenWhileTheBoardIsGenerated) {
    gm->StartLevel(animals(), 0);
    gm->StartCasual(art(), 1);
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveDifficultyIndex(), 1);
    EXPECT_EQ(gm->ActiveLevelIndex(), -1);
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Casual);
    EXPECT_EQ(gm->ActiveGameState(), GameState::GeneratingBoard);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(grid->characterItems().empty()) << "the grid shows nothing while the board is made";
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    // The countdown starts at 5; the level and the casual start each took one, though no casual
    // board has arrived yet.
    EXPECT_EQ(gm->NumLevelsTillAd(), 3);
}

TEST_F(CasualTest, ACasualBoardLivesInProgressFromArrivalUntilCompletion) {
    gm->StartCasual(animals(), 1);
    std::shared_ptr<Board> board = CasualBoard();
    gm->OnCasualBoardCreated(board);
    EXPECT_EQ(board->difficultyIndex, 1);
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(gm->ActiveGameState(), GameState::BoardActive);
    EXPECT_FALSE(loading->activeSelf());
    // The key is the category's save id and the level index, which is -1 for a casual board.
    EXPECT_EQ(gm->BoardsInProgress().at("animals_-1"), board);
    EXPECT_TRUE(gm->HasSavedCasualBoard(animals()));
    EXPECT_FALSE(gm->HasSavedCasualBoard(art()));

    // Left half played and continued: the same board with what was found.
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    // A level in another category becomes the active game; the casual board has to stay filed
    // meanwhile, with CAT found in it.
    gm->StartLevel(art(), 0);
    const int ads = gm->NumLevelsTillAd();
    gm->ContinueCasual(animals());
    // The same object comes back, not a copy, so its found words and difficulty index come with
    // it.
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Casual);
    EXPECT_EQ(gm->ActiveDifficultyIndex(), 1);
    EXPECT_EQ(gm->ActiveLevelIndex(), -1);
    EXPECT_EQ(gm->NumLevelsTillAd(), ads - 1);
    EXPECT_EQ(board->foundWords, (std::set<std::string>{"CAT"}));

    ASSERT_EQ(gm->OnWordSelected("DOG"), "DOG");
    // The selection has letters only, while the board's word keeps its space; the match ignores
    // the space and returns the stored word.
    ASSERT_EQ(gm->OnWordSelected("ICECREAM"), "ICE CREAM");
    EXPECT_FALSE(gm->HasSavedCasualBoard(animals()));
    // The third word completes the board and removes its entry. The art level started above leaves
    // none either, so the map is empty.
    EXPECT_TRUE(gm->BoardsInProgress().empty());
    EXPECT_TRUE(gm->LastCompletedLevels().empty()) << "a casual board is not a level";

    ASSERT_EQ(PopupIds(), (std::vector<std::string>{"level_completed"}));
    const LevelCompletedPopupData::In* in = InputOf<LevelCompletedPopupData>();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->progressMode, false);
    EXPECT_EQ(in->coinsAwarded, 20) << "every casual board earns the award";
    EXPECT_EQ(in->levelIndex, -1);
    EXPECT_EQ(in->lastLevel, false);
}

TEST_F(CasualTest, TheNextCasualBoardReplacesTheCategorysPreviousOne) {
    gm->StartCasual(animals(), 0);
    auto first = CasualBoard();
    gm->OnCasualBoardCreated(first);
    gm->StartCasual(animals(), 1);
    auto second = CasualBoard();
    gm->OnCasualBoardCreated(second);
    // The key has no difficulty in it, so the board of difficulty 1 takes the place of the one of
    // difficulty 0.
    EXPECT_EQ(gm->BoardsInProgress().size(), 1u);
    EXPECT_EQ(gm->BoardsInProgress().at("animals_-1"), second);
}

TEST_F(CasualTest, ClosingThePopupNotCancelledStartsANewBoardOfTheSameDifficulty) {
    gm->StartCasual(art(), 1);
    gm->OnCasualBoardCreated(CasualBoard());
    gm->BoardCompleted();
    // Passing false means the popup was not cancelled, and that starts the next board, with
    // category and difficulty carried over from the finished one.
    ASSERT_TRUE(ClosePopup("level_completed", false));
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveDifficultyIndex(), 1);
    EXPECT_EQ(gm->ActiveGameState(), GameState::GeneratingBoard);
    EXPECT_TRUE(loading->activeSelf());
}

TEST_F(CasualTest, ABoardRequestThatDeliversNoBoardHidesTheIndicatorAndIsLogged) {
    gm->StartCasual(animals(), 0);
    ASSERT_TRUE(loading->activeSelf());
    gm->OnCasualBoardCreated(nullptr);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] No casual board could be generated for category animals"));
    // The state is not reset after a failed request, so GeneratingBoard alone does not prove that
    // a board is still coming.
    EXPECT_EQ(gm->ActiveGameState(), GameState::GeneratingBoard);
    EXPECT_TRUE(gm->BoardsInProgress().empty());
}

TEST_F(CasualTest, ANoBoardIsToldInAPopupThatLeadsBackToTheMenuItCameFrom) {
    // Sets the screen to return to: the game screen replaces levels, and closing the note has to
    // bring levels back.
    screens->Show("levels");
    gm->StartCasual(animals(), 0);
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    gm->OnCasualBoardCreated(nullptr);
    EXPECT_EQ(PopupIds(), (std::vector<std::string>{"board_failed"}));
    EXPECT_EQ(screens->CurrentScreenId(), "game") << "the player reads the note first";
    ASSERT_TRUE(ClosePopup("board_failed", false));
    EXPECT_EQ(screens->CurrentScreenId(), "levels");
}

TEST_F(CasualTest, ContinueCasualWithoutABoardLogsAndChangesNothing) {
    gm->StartLevel(art(), 1);
    gm->ContinueCasual(animals());
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "[GameManager] ContinueCasual: There is no saved casual board for category animals"));
    EXPECT_EQ(gm->ActiveCategoryInfo()->saveId, "art");
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Progress);
    EXPECT_EQ(gm->NumLevelsTillAd(), 4);
}

TEST_F(CasualTest, AnUnknownDifficultyIsLoggedAndStartsNothing) {
    // Two difficulties have indexes 0 and 1, so 2 is the first one outside. The refusal changes
    // nothing: the category is still null afterwards.
    gm->StartCasual(animals(), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] StartCasual: difficulty index 2 is outside the 2 difficulties"));
    EXPECT_EQ(gm->ActiveCategoryInfo(), nullptr);
    EXPECT_EQ(gm->ActiveGameState(), GameState::None);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(CasualTest, TheAdCountdownDropsForEveryBoardShown) {
    EXPECT_EQ(gm->NumLevelsTillAd(), 5);
    gm->StartLevel(animals(), 0);
    gm->StartCasual(animals(), 0);
    gm->OnCasualBoardCreated(CasualBoard());  // arrival shows nothing new
    gm->ContinueCasual(animals());
    // The level makes it 4, the casual start 3 and the continue 2; the arrival in between is not
    // counted, since its start already was.
    EXPECT_EQ(gm->NumLevelsTillAd(), 2);
}

TEST_F(CasualTest, TheRequestPicksDistinctWordsOfTheDifficultyFromTheWordFile) {
    // The list has a repeated CAT, a carriage return after EMU and the seven-letter BUFFALO. Five
    // usable words remain: both difficulties below end in a limit of 5, which HORSE just meets and
    // BUFFALO exceeds.
    CategoryInfo c = Category("animals", 1, "CAT\nDOG\nHORSE\nCAT\nBUFFALO\nEMU\r\nOWL\n");
    gm->difficultyInfos = {DifficultyInfo{"Tiny", 4, 6, 3, 5}, DifficultyInfo{"All", 9, 7, 50, 5}};
    const std::set<std::string> usable{"CAT", "DOG", "HORSE", "EMU", "OWL"};
    // The pick depends on the random state; twenty fixed seeds try it from different states and
    // repeat the same way on each run.
    for (int seed = 1; seed <= 20; ++seed) {
        Random::InitState(static_cast<std::uint64_t>(seed));
        boardRequests.clear();
        gm->StartCasual(c, 0);
        ASSERT_EQ(boardRequests.size(), 1u);
        // Refers into boardRequests, so it is good only until the next clear() or request.
        const BoardCreator::BoardConfig& config = boardRequests[0].first;
        EXPECT_EQ(config.rows, 4);
        EXPECT_EQ(config.cols, 6);
        EXPECT_EQ(config.randomCharacters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        ASSERT_EQ(config.words.size(), 3u);
        const std::set<std::string> picked(config.words.begin(), config.words.end());
        EXPECT_EQ(picked.size(), 3u) << "a word was picked twice";
        for (const std::string& w : picked) EXPECT_EQ(usable.count(w), 1u) << w;
    }
    boardRequests.clear();
    gm->StartCasual(c, 1);
    ASSERT_EQ(boardRequests.size(), 1u);
    const std::vector<std::string>& all = boardRequests[0].first.words;
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), usable) << "fewer lines than maxWords: all are taken";
}

TEST_F(CasualTest, TheCreatorsDeliveryBecomesTheActiveBoard) {
    gm->StartCasual(art(), 0);
    ASSERT_EQ(boardRequests.size(), 1u);
    auto board = CasualBoard();
    boardRequests[0].second(board);
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(gm->BoardsInProgress().at("art_-1"), board);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(CasualTest, ABoardStillOnItsWayWhenALevelStartsIsDropped) {
    gm->StartCasual(animals(), 0);
    ASSERT_EQ(boardRequests.size(), 1u);
    gm->StartLevel(art(), 0);
    EXPECT_FALSE(loading->activeSelf());
    const std::shared_ptr<Board> level = gm->ActiveBoard();

    // The old request's callback can still be called after the level has started; the manager must
    // turn the board away and keep the level's board active.
    boardRequests[0].second(CasualBoard());
    EXPECT_EQ(gm->ActiveBoard(), level);
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Progress);
    EXPECT_TRUE(gm->BoardsInProgress().empty());
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "[GameManager] A casual board arrived for a game that is no longer played; it is dropped"));
}

TEST_F(CasualTest, ABoardArrivingAfterThePlayerTurnedToAnotherCategoryIsNotFiledUnderIt) {
    struct Case {
        const char* tappedMeanwhile;
        bool delivered;
    } cases[] = {{"art", false}, {"animals", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tappedMeanwhile);
        // Both cases share one world, so boards, requests and log lines left from the first would
        // otherwise count for the second.
        gm->BoardsInProgress().clear();
        boardRequests.clear();
        log.Clear();
        gm->StartCasual(animals(), 0);
        const std::shared_ptr<Board> before = gm->ActiveBoard();
        // Back to the menus while the board is made, then a category row is tapped.
        gm->SetActiveCategory(std::string(c.tappedMeanwhile) == "art" ? art() : animals());
        auto board = CasualBoard();
        ASSERT_EQ(boardRequests.size(), 1u);
        boardRequests[0].second(board);
        EXPECT_FALSE(loading->activeSelf());
        if (c.delivered) {
            EXPECT_EQ(gm->ActiveBoard(), board);
            EXPECT_EQ(gm->BoardsInProgress().at("animals_-1"), board);
        } else {
            EXPECT_EQ(gm->ActiveBoard(), before);
            EXPECT_TRUE(gm->BoardsInProgress().empty()) << "the animals board must not become art's casual board";
            EXPECT_TRUE(log.Has(LogLevel::Info,
                                "[GameManager] A casual board arrived for a game that is no longer played; it is dropped"));
        }
    }
}

TEST_F(CasualTest, OnlyTheLatestCasualRequestIsDelivered) {
    gm->StartCasual(animals(), 0);
    gm->StartCasual(animals(), 1);
    ASSERT_EQ(boardRequests.size(), 2u);
    auto late = CasualBoard();
    // Both requests are for animals, so the category cannot tell them apart; the first is refused
    // because a newer one was made.
    boardRequests[0].second(late);
    EXPECT_EQ(gm->ActiveGameState(), GameState::GeneratingBoard);
    auto latest = CasualBoard();
    boardRequests[1].second(latest);
    EXPECT_EQ(gm->ActiveBoard(), latest);
    EXPECT_EQ(latest->difficultyIndex, 1);
}

TEST_F(CasualTest, WithoutABoardCreatorTheRequestFailsAndHidesTheIndicator) {
    // An empty function stands for having no creator. The failure is reported within StartCasual,
    // so no frame or delivery is needed to hide the indicator.
    gm->SetBoardRequester({});
    gm->StartCasual(art(), 0);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] GenerateRandomBoard: there is no board creator to ask"));
    EXPECT_FALSE(loading->activeSelf());
}

}  // namespace
}  // namespace lg::test

namespace lg::test {
namespace {

// Switches the fake creator off, so StartCasual starts a real search and a test must step frames
// to receive the board.
class GeneratedCasualTest : public GameWorld {
protected:
    void BeforeBuild() override { fakeBoardCreator = false; }
};

TEST_F(GeneratedCasualTest, TheBoardCreatorsBoardArrivesOnALaterFrame) {
    gm->StartCasual(animals(), 0);
    // Holds however fast the search is: the board is handed over during a step, and none has run
    // since the request.
    EXPECT_EQ(gm->ActiveGameState(), GameState::GeneratingBoard);
    // The search runs on its own thread; frames are stepped until it is delivered (bounded).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gm->ActiveGameState() != GameState::BoardActive && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::yield();
    }
    // The loop also ends at the deadline, so this tells a delivered board from a timeout before
    // the board is read.
    ASSERT_EQ(gm->ActiveGameState(), GameState::BoardActive);
    std::shared_ptr<Board> board = gm->ActiveBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->rows, 5);
    EXPECT_EQ(board->cols, 5);
    EXPECT_EQ(board->difficultyIndex, 0);
    EXPECT_EQ(std::set<std::string>(board->words.begin(), board->words.end()),
              (std::set<std::string>{"CAT", "DOG", "EMU"}));
    EXPECT_EQ(gm->BoardsInProgress().at("animals_-1"), board);
    EXPECT_FALSE(loading->activeSelf());
}

}  // namespace
}  // namespace lg::test
