// The fairness repair and the casual board worker's fairness pass: small boards that force a
// second copy of a word or a blocked word, and what the repair may and may not change.
#include "src/board/board_fairness.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator.h"
#include "src/board/board_creator_worker.h"
#include "board/board_fixture.h"

namespace lg {
namespace {

using testing_board::MakeBoard;
using testing_board::Placed;

// Cells covered by a placement.
std::set<std::pair<int, int>> PlacedCells(const Board& b) {
    // A set, because crossing words share cells and a shared cell must count once; each pair is
    // row, then column.
    std::set<std::pair<int, int>> cells;
    for (const auto& p : b.wordPlacements) {
        // The length is counted in letters as they lie on the grid, not in bytes: LettersOf drops
        // spaces and counts code points, so "ICE CREAM" covers 8 cells.
        const int len = static_cast<int>(Board::LettersOf(p.word).size());
        // Letter k lies k steps from the start. "CAT" at 0, 0 with steps v 0, h 1 covers 0,0, then
        // 0,1, then 0,2.
        for (int k = 0; k < len; ++k)
            cells.insert({p.startingPosition.row + k * p.verticalDirection, p.startingPosition.col + k * p.horizontalDirection});
    }
    return cells;
}

// Letters of `after` differ from `before` only on filler cells, and only with alphabet letters.
void ExpectOnlyFillerRedrawn(const Board& before, const Board& after, const std::string& alphabet) {
    // The sizes are asserted first because the loops below index both grids by the size of
    // `before`. A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(after.rows, before.rows);
    ASSERT_EQ(after.cols, before.cols);
    EXPECT_EQ(after.words, before.words);
    EXPECT_EQ(after.wordPlacements, before.wordPlacements);
    // Either board would do for the placements, which were just expected to be equal. Whatever
    // this set leaves out counts as filler.
    const auto placed = PlacedCells(before);
    for (int r = 0; r < before.rows; ++r)
        for (int c = 0; c < before.cols; ++c) {
            const char32_t was = before.boardCharacters[r][c], now = after.boardCharacters[r][c];
            if (placed.count({r, c})) {
                EXPECT_EQ(now, was) << "placed cell " << r << "," << c;
            } else if (now != was) {
                // The alphabet is decoded so that whole letters are compared, not UTF-8 bytes.
                // With an empty alphabet nothing is ever found, so any changed filler cell fails.
                EXPECT_NE(Board::LettersOf(alphabet).find(now), std::u32string::npos)
                    << "filler " << r << "," << c << " drawn off the alphabet";
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Repair on hand-made boards

struct RepairCase {
    // Also the suffix of the generated test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> rows;
    // Each entry is word, row, col, v, h, so {"CAT", 0, 0, 0, 1} starts at the top left and runs
    // right.
    std::vector<Placed> placed;
    std::vector<std::string> blocklist;
    std::string alphabet;
    bool fair;
    std::vector<std::string> left;  // problems of what is left, when not fair
    // GoogleTest finds this by argument lookup and prints the case's name in failure messages
    // instead of its raw bytes.
    friend void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }
};

class BoardFairnessRepairTest : public ::testing::TestWithParam<RepairCase> {};

// A copy is repaired and compared with the board it came from, so a case fails both when the
// verdict is wrong and when the repair reaches its verdict by touching placed letters.
TEST_P(BoardFairnessRepairTest, RedrawsOnlyFillerUntilFairOrReportsWhatIsLeft) {
    const RepairCase& c = GetParam();
    const Board before = MakeBoard(c.rows, c.placed);
    Board board = before;
    // A fixed seed keeps the filler draws, and so the outcome, the same on each run.
    Rng rng(7);
    const auto result = BoardFairness::Repair(board, c.blocklist, c.alphabet, rng);
    EXPECT_EQ(result.fair, c.fair);
    // Checked for both outcomes: a repair that gives up is held to the same limits as one that
    // succeeds.
    ExpectOnlyFillerRedrawn(before, board, c.alphabet);
    if (c.fair) {
        EXPECT_TRUE(BoardFairness::Violations(board, c.blocklist).empty());
        EXPECT_TRUE(result.left.empty());
    } else {
        // The vectors are compared whole, so the order of the problems matters as well as their
        // wording.
        EXPECT_EQ(BoardFairness::Describe(result.left), c.left);
    }
    EXPECT_LE(result.rounds, BoardFairness::kRepairRounds);
}

// In "BlockedWordHalfOnAWord", ATE lies on the placed A and T and on the filler E, so only the E
// can be redrawn. "BlockedWordOnPlacedLetters" has B at 0,0 above A at 1,0, both belonging to
// words. In "AlphabetCannotHelp" the one row of Qs reads both ways, which gives two problems. In
// the last case two rows of equal letters, each read both ways, give 4 readings; one is the
// placement, and the other 3 are listed.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFairnessRepairTest,
    ::testing::Values(
        RepairCase{"AlreadyFair", {"CATX", "XXXX"}, {{"CAT", 0, 0, 0, 1}}, {"DOG"}, "XYZ", true, {}},
        RepairCase{"SecondCopyInFiller", {"CATX", "CATX"}, {{"CAT", 0, 0, 0, 1}}, {}, "XYZ", true, {}},
        RepairCase{"ReversedCopyInFiller", {"CATX", "TACX"}, {{"CAT", 0, 0, 0, 1}}, {}, "XYZ", true, {}},
        RepairCase{"BlockedWordHalfOnAWord", {"CATE", "XXXX"}, {{"CAT", 0, 0, 0, 1}}, {"ATE"}, "XYZ", true, {}},
        RepairCase{"BlockedWordInFillerOnly", {"CATXX", "XBADX"}, {{"CAT", 0, 0, 0, 1}}, {"BAD"}, "BADXYZ", true, {}},
        // Crossing words spell it: no filler redraw can help, and none is made.
        RepairCase{"BlockedWordOnPlacedLetters",
                   {"BOX", "ADO", "XXX"},
                   {{"BOX", 0, 0, 0, 1}, {"ADO", 1, 0, 0, 1}},
                   {"BA"},
                   "XYZ",
                   false,
                   {"blocked word \"BA\" can be read at row 0, col 0 going Down"}},
        // The only letter to draw keeps the blocked word: the rounds run out.
        RepairCase{"AlphabetCannotHelp",
                   {"CATQ", "QQQQ"},
                   {{"CAT", 0, 0, 0, 1}},
                   {"QQQQ"},
                   "Q",
                   false,
                   {"blocked word \"QQQQ\" can be read at row 1, col 0 going Right",
                    "blocked word \"QQQQ\" can be read at row 1, col 3 going Left"}},
        RepairCase{"NoAlphabet",
                   {"CATX", "CATX"},
                   {{"CAT", 0, 0, 0, 1}},
                   {},
                   "",
                   false,
                   {"word \"CAT\" can be read 2 times; besides its placement, at row 1, col 0 going Right"}},
        // Letters beyond A to Z: a copy or a blocked word is found by code point, and the filler is
        // redrawn from an alphabet of them.
        RepairCase{"SecondCopyOfAnAccentedWord", {"CAF\xC3\x89", "CAF\xC3\x89"}, {{"CAF\xC3\x89", 0, 0, 0, 1}}, {},
                   "\xC3\x89\xC3\x91\xC3\x98", true, {}},
        RepairCase{"BlockedGreekWord", {"\xCE\xA9\xCE\xA3X", "\xCE\x91\xCE\x9B\xCE\xA6"},
                   {{"\xCE\xA9\xCE\xA3", 0, 0, 0, 1}}, {"\xCE\x91\xCE\x9B\xCE\xA6"}, "\xCE\x94\xCE\x98", true, {}},
        RepairCase{"OnlyAccentedLettersCannotHelp", {"\xC3\x9C\xC3\x9C\xC3\x9C", "\xC3\x9C\xC3\x9C\xC3\x9C"},
                   {{"\xC3\x9C\xC3\x9C\xC3\x9C", 0, 0, 0, 1}}, {}, "\xC3\x9C", false,
                   {"word \"\xC3\x9C\xC3\x9C\xC3\x9C\" can be read 4 times; besides its placement, at row 0, col 2 going Left; "
                    "row 1, col 0 going Right; row 1, col 2 going Left"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 1 holds CAT forwards and row 2 holds it backwards, both on filler. They share no cell, so
// mending both takes at least two redraws.
TEST(BoardFairnessTest, RepairIsRepeatableWithTheSameSeedAndCountsItsWork) {
    const Board unfair = MakeBoard({"CATXX", "CATXX", "TACXX", "XXXXX"}, {{"CAT", 0, 0, 0, 1}});
    Board a = unfair, b = unfair;
    Rng ra(42), rb(42);
    // The alphabet contains C, A and T, so a draw may put back a letter of the word, and the
    // result depends on the generator. That is what makes the comparison of equal seeds
    // meaningful.
    const auto first = BoardFairness::Repair(a, {}, "CATXY", ra);
    const auto second = BoardFairness::Repair(b, {}, "CATXY", rb);
    ASSERT_TRUE(first.fair);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.rounds, second.rounds);
    EXPECT_GE(first.rounds, 1);
    EXPECT_GE(first.redraws, 2) << "one redraw per violation at least";

    // The repaired board goes in again with a different seed. A fair board must come back
    // unchanged with no round counted, whatever the generator would have drawn.
    Board fair = a;
    Rng rc(1);
    const auto again = BoardFairness::Repair(fair, {}, "CATXY", rc);
    EXPECT_TRUE(again.fair);
    EXPECT_EQ(again.rounds, 0);
    EXPECT_EQ(again.redraws, 0);
    EXPECT_EQ(fair, a);
}

// Q is the only letter to draw, so each redraw writes back the letter that was there and row 1
// goes on reading QQ. The last argument sets the limit to 5 rounds, and all 5 must be used before
// the repair gives up.
TEST(BoardFairnessTest, TheRoundsRunOutWhenEveryDrawKeepsTheViolation) {
    Board board = MakeBoard({"CATQ", "QQQQ"}, {{"CAT", 0, 0, 0, 1}});
    Rng rng(3);
    const auto result = BoardFairness::Repair(board, {"QQ"}, "Q", rng, 5);
    EXPECT_FALSE(result.fair);
    EXPECT_EQ(result.rounds, 5);
}

// ---------------------------------------------------------------------------------------------
// Words no board can hold fairly

struct WordsCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> blocklist;
    // Compared in order, so the words that stay must keep the order they had in the list.
    std::vector<std::string> kept;
    friend void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }
};

class FairWordsTest : public ::testing::TestWithParam<WordsCase> {};

// A word goes out when its letters always read more than once, or show a blocked word, wherever it
// is placed. Each case pins one such reason against words that may stay.
TEST_P(FairWordsTest, LeavesOutOnlyWordsThatCanNeverReadOnce) {
    EXPECT_EQ(BoardFairness::FairWords(GetParam().words, GetParam().blocklist), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FairWordsTest,
    ::testing::Values(WordsCase{"Unrelated", {"OWL", "CAT", "DOG"}, {"BAD"}, {"OWL", "CAT", "DOG"}},
                      WordsCase{"HiddenInALongerOne", {"ANT", "ELEPHANT", "OWL"}, {}, {"ELEPHANT", "OWL"}},
                      WordsCase{"HiddenBackwards", {"TAR", "STAR", "RATS"}, {}, {"STAR"}},
                      WordsCase{"SameLettersKeepTheFirst", {"ICE CREAM", "ICECREAM", "MAERCECI"}, {}, {"ICE CREAM"}},
                      WordsCase{"Palindrome", {"KAYAK", "CANOE"}, {}, {"CANOE"}},
                      WordsCase{"ShowsABlockedWord", {"BADGER", "REGDAB", "OTTER"}, {"BAD"}, {"OTTER"}},
                      WordsCase{"AcrossItsSpace", {"SAD DOG", "DOG"}, {"ADD"}, {"DOG"}},
                      WordsCase{"AccentedHiddenInALongerOne", {"\xC3\x91O", "NI\xC3\x91O", "CAF\xC3\x89"}, {},
                                {"NI\xC3\x91O", "CAF\xC3\x89"}},
                      WordsCase{"GreekPalindrome", {"\xCE\x91\xCE\x9D\xCE\x91", "\xCE\xA9\xCE\xA3"}, {},
                                {"\xCE\xA9\xCE\xA3"}},
                      WordsCase{"ShowsABlockedAccentedWord", {"\xC3\x98LBR\xC3\x98" "D", "M\xC3\x9CHLE"}, {"BR\xC3\x98"},
                                {"M\xC3\x9CHLE"}},
                      WordsCase{"PalindromeByLettersNotBytes", {"\xC3\x89T\xC3\x89", "\xC3\x89" "E"}, {}, {"\xC3\x89" "E"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The worker's fairness pass

BoardCreator::BoardConfig Config(int rows, int cols, std::vector<std::string> words, std::string alphabet,
                                 std::uint64_t seed) {
    BoardCreator::BoardConfig c;  // the game's search: 2000 ms, attempt mode
    // The blocklist is left unset here, which leaves the fairness pass off. A test turns the pass
    // on by assigning a list, and an empty list is enough.
    c.rows = rows;
    c.cols = cols;
    c.words = std::move(words);
    c.randomCharacters = std::move(alphabet);
    // Equal arguments and an equal seed give the same search, which lets a test compare a run with
    // the pass to one without it.
    c.random.Seed(seed);
    return c;
}

// Run is called directly, so the job has ended by the time the worker is returned and its results
// can be read without waiting.
std::shared_ptr<BoardCreatorWorker> RunJob(BoardCreator::BoardConfig config) {
    auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
    worker->Run();
    return worker;
}

struct ForcedCase {
    const char* name;
    int rows, cols;
    std::vector<std::string> words;
    std::string alphabet;  // letters that make the fault all but certain
    // May be empty: the pass then looks only for second copies of the board's own words.
    std::vector<std::string> blocklist;
    friend void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.name; }
};

class FairnessPassTest : public ::testing::TestWithParam<ForcedCase> {};

// The same request with and without the pass: without, the board shows the fault; with it, the
// same placement comes out fair, only its filler letters redrawn.
TEST_P(FairnessPassTest, ForcedFaultComesOutFair) {
    const ForcedCase& c = GetParam();
    // Twenty seeds give differing placements and fillers, so the result does not hang on one lucky
    // board.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The control run. If its board were fair by chance, the second half of the test would
        // prove nothing, hence the expectation that violations exist.
        const auto plain = RunJob(Config(c.rows, c.cols, c.words, c.alphabet, seed));
        ASSERT_TRUE(plain->CompletedBoard());
        EXPECT_FALSE(BoardFairness::Violations(*plain->CompletedBoard(), c.blocklist).empty()) << "the fixture forces a fault";
        EXPECT_EQ(plain->RepairNanoseconds(), 0);

        auto config = Config(c.rows, c.cols, c.words, c.alphabet, seed);
        // The only difference from the control run, so any difference between the two boards comes
        // from the pass.
        config.blocklist = c.blocklist;
        const auto fair = RunJob(std::move(config));
        ASSERT_TRUE(fair->CompletedBoard()) << fair->Error();
        const Board& board = *fair->CompletedBoard();
        EXPECT_EQ(BoardFairness::Problems(board, c.blocklist), std::vector<std::string>{});
        EXPECT_TRUE(fair->FairnessProblem().empty());
        // The repaired board must also still be well formed, with words that match their
        // placements.
        EXPECT_EQ(BoardChecker::CheckBoard(board), std::vector<std::string>{});
        EXPECT_EQ(board.words.size(), c.words.size());
        // This also expects equal placements, so a fair board reached by placing the words anew
        // would fail here.
        ExpectOnlyFillerRedrawn(*plain->CompletedBoard(), board, c.alphabet);
    }
}

// A 6 x 6 grid has 80 straight runs of three cells, each readable both ways. That is 160 chances
// for a three-letter word when the filler is drawn from just its letters. In "Both", BAD and DAB
// are each other's reversal, so one run showing either breaks both rules.
INSTANTIATE_TEST_SUITE_P(Fixtures, FairnessPassTest,
                         ::testing::Values(ForcedCase{"SecondCopy", 6, 6, {"CAT"}, "CAT", {}},
                                           ForcedCase{"BlockedWord", 6, 6, {"OWL"}, "BAD", {"BAD"}},
                                           ForcedCase{"Both", 7, 7, {"CAT", "OWL"}, "CATBD", {"BAD", "DAB"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FairnessPassWorkerTest, LeavesOutAWordHiddenInAnother) {
    // ANT is part of ELEPHANT and would read twice on any board holding both. The worker therefore
    // drops it from the board's word list instead of searching in vain.
    auto config = Config(8, 8, {"ANT", "ELEPHANT", "OWL"}, "XYZ", 5);
    // An empty list still turns the pass on; without this line ANT would not be left out.
    config.blocklist = std::vector<std::string>{};
    const auto worker = RunJob(std::move(config));
    ASSERT_TRUE(worker->CompletedBoard());
    EXPECT_EQ(worker->CompletedBoard()->words, (std::vector<std::string>{"ELEPHANT", "OWL"}));
    EXPECT_TRUE(BoardFairness::Violations(*worker->CompletedBoard(), {}).empty());
}

// Two words spell the blocked "XY" whenever X lies next to Y: no filler redraw mends that, so the
// search places the words again.
TEST(FairnessPassWorkerTest, CrossingWordsThatSpellABlockedWordArePlacedAgain) {
    // Counts the seeds that needed more than one attempt, so the test cannot succeed merely
    // because each first arrangement was fair.
    int placedAgain = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Q appears in neither word nor in the blocked word, so filler can never spell XY, and a
        // violation can come only from the two placements.
        auto config = Config(3, 3, {"XA", "YB"}, "Q", seed);
        config.blocklist = std::vector<std::string>{"XY"};
        const auto worker = RunJob(std::move(config));
        ASSERT_TRUE(worker->CompletedBoard());
        EXPECT_TRUE(BoardFairness::Violations(*worker->CompletedBoard(), {"XY"}).empty());
        // Both words must remain: dropping one would also make the board fair, but it is not the
        // remedy wanted here.
        EXPECT_EQ(worker->CompletedBoard()->words.size(), 2u);
        if (worker->AttemptCount() > 1) ++placedAgain;
    }
    EXPECT_GT(placedAgain, 0) << "some first arrangement put X next to Y";
}

// ---------------------------------------------------------------------------------------------
// Delivery through the board creator

using testing_board::WaitUntilFinished;

class FairnessDeliveryTest : public ::testing::Test {
protected:
    // The creator is reached through static calls, so a job could outlast its test. It is stopped
    // here, while the engine and the log capture still exist.
    void TearDown() override { BoardCreator::Stop(); }
    Engine engine_;
    LogCapture log_;
};

TEST_F(FairnessDeliveryTest, ABoardThatCannotBeMadeFairIsDeliveredAnywayAndLogged) {
    // Every filler letter is Q and two of them always touch.
    auto config = Config(2, 6, {"CAT"}, "Q", 9);
    // With 2 rows, CAT can only lie along a row, so the other row is six Qs whatever the search
    // does.
    config.blocklist = std::vector<std::string>{"QQ"};
    std::shared_ptr<Board> delivered;
    int calls = 0;
    // The callback holds references to the test's locals, so they are declared before the request
    // and live past the frame that delivers.
    BoardCreator::CreateBoard(std::move(config), [&](std::shared_ptr<Board> board) {
        ++calls;
        delivered = std::move(board);
    });
    ASSERT_TRUE(WaitUntilFinished());
    // Waiting covers only the search; it takes a frame of the engine to hand the finished board to
    // the callback.
    engine_.Step(1.0f / 60.0f);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->words, std::vector<std::string>{"CAT"});
    const auto problems = BoardFairness::Problems(*delivered, {"QQ"});
    ASSERT_FALSE(problems.empty());
    // The note carries only the first problem, even when the board has several.
    EXPECT_TRUE(log_.Has(LogLevel::Info,
                         "[BoardCreator] Could not make the board fair; delivering it as it is: " + problems.front()));
    // An unfair board is still playable, so it is noted as information and not as an error.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(FairnessDeliveryTest, AFairBoardIsDeliveredWithoutANote) {
    // Filler drawn from the word's own letters makes a second copy likely, so a repair that
    // succeeds must stay silent too.
    auto config = Config(6, 6, {"CAT"}, "CAT", 4);
    config.blocklist = std::vector<std::string>{};
    std::shared_ptr<Board> delivered;
    BoardCreator::CreateBoard(std::move(config), [&](std::shared_ptr<Board> board) { delivered = std::move(board); });
    ASSERT_TRUE(WaitUntilFinished());
    engine_.Step(1.0f / 60.0f);
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(BoardFairness::Violations(*delivered, {}).empty());
    EXPECT_FALSE(log_.Contains("[BoardCreator]"));
}

}  // namespace
}  // namespace lg
