// Casual boards are fair: the game manager asks for the fairness pass with its blocklist, and
// boards made from the shipped content at every shipped difficulty read each word once and show
// no blocked word.
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/game_content.h"
#include "engine/core/random.h"
#include "engine/core/text_asset.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator_worker.h"
#include "src/board/board_fairness.h"

#include "game/game_world.h"

namespace lg::test {
namespace {

class CasualFairnessTest : public GameWorld {};

TEST_F(CasualFairnessTest, TheRequestCarriesTheBlocklistAndAlwaysAsksForAFairBoard) {
    gm->blocklist = {"BAD", "DAB"};
    gm->StartCasual(animals(), 0);
    gm->blocklist.clear();
    gm->StartCasual(art(), 1);
    ASSERT_EQ(boardRequests.size(), 2u);
    ASSERT_TRUE(boardRequests[0].first.blocklist.has_value());
    EXPECT_EQ(*boardRequests[0].first.blocklist, (std::vector<std::string>{"BAD", "DAB"}));
    ASSERT_TRUE(boardRequests[1].first.blocklist.has_value()) << "an empty list still asks for every word once";
    EXPECT_TRUE(boardRequests[1].first.blocklist->empty());
}

// The real board creator, with words that the filler alphabet would copy everywhere.
class ThreadedCasualFairnessTest : public GameWorld {
protected:
    void BeforeBuild() override { fakeBoardCreator = false; }
    void Configure(GameManager& m) override {
        GameWorld::Configure(m);
        m.characters = "CATDOGEMU";
        m.blocklist = {"MUD"};
    }
};

TEST_F(ThreadedCasualFairnessTest, TheDeliveredBoardIsFair) {
    Random::InitState(11);
    gm->StartCasual(animals(), 1);
    // The search runs on its own thread; frames are stepped until it is delivered (bounded).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gm->ActiveGameState() != GameManager::GameState::BoardActive && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::yield();
    }
    ASSERT_EQ(gm->ActiveGameState(), GameManager::GameState::BoardActive);
    const auto& board = gm->ActiveBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->words.size(), 3u);
    EXPECT_EQ(BoardFairness::Problems(*board, {"MUD"}), std::vector<std::string>{});
}

// Shipped content: categories, difficulties, alphabet and blocklist as the game loads them.
class ShippedCasualFairnessTest : public GameWorld {
protected:
    void Configure(GameManager& m) override {
        GameWorld::Configure(m);
        ASSERT_TRUE(GameContent::LoadGameManager(LUMIGRID_CONTENT_DIR, m));
    }
};

TEST_F(ShippedCasualFairnessTest, SeededBoardsAtEveryDifficultyAreFair) {
    const std::vector<std::string> blocklist =
        BoardFairness::ParseBlocklist(TextAsset::FromFile(std::string(LUMIGRID_CONTENT_DIR) + "/blocklist.txt")->text())
            .value();
    ASSERT_FALSE(blocklist.empty());
    EXPECT_EQ(gm->blocklist, blocklist);
    ASSERT_FALSE(gm->difficultyInfos.empty());
    const int boardsPerDifficulty = 80;
    const auto& categories = gm->categoryInfos;
    for (std::size_t d = 0; d < gm->difficultyInfos.size(); ++d) {
        for (int b = 0; b < boardsPerDifficulty; ++b) {
            const std::uint64_t seed = 1000 * d + static_cast<std::uint64_t>(b);
            const CategoryInfo& category = categories[(static_cast<std::size_t>(b) * 7 + d) % categories.size()];
            SCOPED_TRACE(gm->difficultyInfos[d].name + " " + category.saveId + " seed " + std::to_string(seed));
            boardRequests.clear();
            Random::InitState(seed);  // the manager's word pick
            gm->StartCasual(category, static_cast<int>(d));
            ASSERT_EQ(boardRequests.size(), 1u);
            BoardCreator::BoardConfig config = std::move(boardRequests[0].first);
            config.random.Seed(seed);
            // The pick passes over words that could not share the board fairly, so a full word
            // file still gives a full board.
            EXPECT_EQ(static_cast<int>(config.words.size()), gm->difficultyInfos[d].maxWords);
            EXPECT_EQ(BoardFairness::FairWords(config.words, blocklist), config.words);
            // Every picked word that some board can hold fairly is on the board.
            std::set<std::u32string> expected;
            for (const auto& w : BoardFairness::FairWords(config.words, blocklist)) expected.insert(Board::LettersOf(w));
            auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
            worker->Run();
            const auto& board = worker->CompletedBoard();
            ASSERT_TRUE(board) << worker->Error();
            EXPECT_EQ(BoardFairness::Problems(*board, blocklist), std::vector<std::string>{});
            EXPECT_EQ(BoardChecker::CheckBoard(*board), std::vector<std::string>{});
            std::set<std::u32string> placed;
            for (const auto& w : board->words) placed.insert(Board::LettersOf(w));
            EXPECT_EQ(placed, expected);
        }
    }
}

}  // namespace
}  // namespace lg::test
