// The search's two bounds: the start lists kept along its path (past the bound a level collects
// its list again after a failed branch, which must give the very same boards), and the attempts
// that hand over to the full search when they leave a word out (boards the attempts complete stay
// as they are).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "src/board/board_creator_worker.h"

namespace lg {
namespace {

using testing_board::LoadPool;

// A board size with the number of pool words to place and the longest length allowed.
struct DenseCase {
    const char* name;
    int rows, cols, words, maxLength;
};

// Takes the first words of the pool that have from three to maxLength letters, in file order. The
// seed therefore changes only the search and never the word list.
BoardCreator::BoardConfig Dense(const DenseCase& c, std::uint64_t seed, std::int64_t budget, int attempts) {
    BoardCreator::BoardConfig config;
    config.rows = c.rows;
    config.cols = c.cols;
    for (const std::string& w : LoadPool()) {
        if (static_cast<int>(config.words.size()) >= c.words) break;
        if (static_cast<int>(w.size()) <= c.maxLength && w.size() >= 3) config.words.push_back(w);
    }
    config.randomCharacters = "abcdefghijklmnopqrstuvwxyz";
    config.random.Seed(seed);
    config.algoTimeoutInMilliseconds = budget;
    config.numSamplesToGenerate = attempts;
    return config;
}

// The limit is set before Run, which does the whole search on the calling thread, so the result
// can be read as soon as this returns.
std::shared_ptr<BoardCreatorWorker> RunSearch(BoardCreator::BoardConfig config, std::size_t keptStarts) {
    auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
    worker->SetKeptStarts(keptStarts);
    worker->Run();
    return worker;
}

class SearchBounds : public ::testing::TestWithParam<DenseCase> {};

// Budget and attempts of zero ask for the full search. A limit of 0 keeps no start list, and the
// two runs must agree even on whether a board exists.
TEST_P(SearchBounds, StartListsCollectedAgainGiveTheSameBoards) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        auto kept = RunSearch(Dense(GetParam(), seed, 0, 0), BoardCreatorWorker::kKeptStarts);
        auto again = RunSearch(Dense(GetParam(), seed, 0, 0), 0);
        ASSERT_EQ(kept->CompletedBoard() != nullptr, again->CompletedBoard() != nullptr) << seed;
        if (kept->CompletedBoard()) {
            EXPECT_EQ(*kept->CompletedBoard(), *again->CompletedBoard()) << "seed " << seed;
        }
    }
}

// Runs one attempt alone and then the same attempt backed by the full search. RunSearch takes the
// config by value, so both runs begin with the same random state.
TEST_P(SearchBounds, AttemptsThatLeaveAWordOutHandOverToTheFullSearch) {
    int handedOver = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        BoardCreator::BoardConfig config = Dense(GetParam(), seed, 0, 1);
        const std::size_t wordCount = config.words.size();
        auto alone = RunSearch(config, BoardCreatorWorker::kKeptStarts);
        config.fullSearchWhenAttemptsFail = true;
        auto backed = RunSearch(config, BoardCreatorWorker::kKeptStarts);
        ASSERT_TRUE(alone->CompletedBoard() && backed->CompletedBoard()) << seed;
        EXPECT_EQ(backed->CompletedBoard()->words.size(), wordCount) << "seed " << seed << ": every word";
        // Where the attempt alone placed every word, the backing must change nothing, not even the
        // filler letters.
        if (alone->CompletedBoard()->words.size() == wordCount) {
            EXPECT_EQ(*alone->CompletedBoard(), *backed->CompletedBoard()) << "seed " << seed << ": the same board";
        } else {
            ++handedOver;
        }
    }
    // Without this the test would also pass if no seed ever needed the full search.
    EXPECT_GT(handedOver, 0) << "a case where one attempt is not enough";
}

// The words are many for the space: up to 7 x 5 = 35 letters for 36 cells, 11 x 7 = 77 for 64, and
// 9 x 6 = 54 for 60, so crossings and dead ends are likely.
INSTANTIATE_TEST_SUITE_P(Boards, SearchBounds,
                         ::testing::Values(DenseCase{"Dense6x6", 6, 6, 7, 5}, DenseCase{"Dense8x8", 8, 8, 11, 7},
                                           DenseCase{"Wide5x12", 5, 12, 9, 6}),
                         [](const ::testing::TestParamInfo<DenseCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg
