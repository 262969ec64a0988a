/*
 * Exercises the job that places words on a letter grid, from its per-cell tables up to finished
 * boards. The low-level tests drive a WorkingBoard by hand: InitWorkingBoard fills the tables,
 * BeginUndo opens a group, PlaceWord changes cells within it, and Undo takes the latest group
 * back. The others build a config, choose a search mode through its time budget and attempt count,
 * run the whole job and read the board, error and attempt count from the worker. Finished boards
 * are mostly judged by BoardChecker. Seeds are fixed, except in the test of the default settings.
 */
#include "src/board/board_creator_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "src/board/board_checker.h"
#include "src/board/word_directions.h"
#include "board/board_fixture.h"
#include "case_names.h"

namespace lg {
namespace {

using WordDirection = Board::WordDirection;
using WordStart = BoardCreatorWorker::WordStart;

// Opens the job's two steps to the tests, which run them on a thread of their choice.
class OpenWorker : public BoardCreatorWorker {
public:
    using BoardCreatorWorker::BoardCreatorWorker;
    using BoardCreatorWorker::Begin;
    using BoardCreatorWorker::DoWork;
};

// The filler alphabet is lower case, so a filler letter cannot pass for a letter of an upper-case
// word. Time budget and attempt count keep their defaults, 2000 ms and 0, which means attempt mode
// unless Exhaustive or Attempts changes them.
BoardCreator::BoardConfig Config(int rows, int cols, std::vector<std::string> words, std::uint64_t seed = 1) {
    BoardCreator::BoardConfig c;
    c.rows = rows;
    c.cols = cols;
    c.words = std::move(words);
    c.randomCharacters = "abcdefghijklmnopqrstuvwxyz";
    c.random.Seed(seed);
    return c;
}

// Zero for both the budget and the count selects the exhaustive search, which places all the words
// or fails.
BoardCreator::BoardConfig Exhaustive(BoardCreator::BoardConfig c) {
    c.algoTimeoutInMilliseconds = 0;
    c.numSamplesToGenerate = 0;
    return c;
}

// Without a time budget only the count ends the search, so the result does not depend on how fast
// the machine is. The count must be above zero: with zero this would be the exhaustive mode.
BoardCreator::BoardConfig Attempts(BoardCreator::BoardConfig c, int attempts) {
    c.algoTimeoutInMilliseconds = 0;
    c.numSamplesToGenerate = attempts;
    return c;
}

// Returns the worker rather than the board, because a failed job has no board and the tests then
// read its error. The config is a copy, so a caller can start several runs from one.
std::shared_ptr<BoardCreatorWorker> RunJob(BoardCreator::BoardConfig config) {
    auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
    worker->Run();
    return worker;
}

using testing_board::LoadPool;

// Cells to the edge of the grid, the cell itself included, by walking.
int CellsToEdge(int rows, int cols, int r, int c, int d) {
    int dr = 0, dc = 0;
    BoardCreatorWorker::WordDirectionToRowColInc(static_cast<WordDirection>(d), dr, dc);
    int n = 0;
    // Ends only for a direction that moves, so callers pass 0 to 7. In a 3x5 grid the cell (0,0)
    // counts 5 to the right (direction 2) and 1 upwards (direction 0).
    while (r >= 0 && r < rows && c >= 0 && c < cols) {
        ++n;
        r += dr;
        c += dc;
    }
    return n;
}

TEST(BoardCreatorWorker, DirectionSteps) {
    // Row step first, then column step, clockwise from straight up. The ninth entry is for the
    // value past the eight directions, which must not move at all.
    const int steps[9][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {0, 0}};
    for (int d = 0; d <= 8; ++d) {
        // 7 is no valid step, so an output that the call leaves unwritten shows up as a failure.
        int dr = 7, dc = 7;
        BoardCreatorWorker::WordDirectionToRowColInc(static_cast<WordDirection>(d), dr, dc);
        EXPECT_EQ(dr, steps[d][0]) << d;
        EXPECT_EQ(dc, steps[d][1]) << d;
    }
    // Half a turn is four of the eight directions: 1 (up right) gives 5 (down left), and 6 wraps
    // round to 2.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(static_cast<int>(BoardCreatorWorker::Opposite(static_cast<WordDirection>(d))), (d + 4) % 8);
}

TEST(BoardCreatorWorker, InitialTablesReachTheEdge) {
    auto config = Config(3, 5, {});
    BoardCreatorWorker worker(config);
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    ASSERT_EQ(wb.cells.size(), 15u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            const auto& cell = wb.At(r, c);
            EXPECT_EQ(cell.pos, Position(r, c));
            EXPECT_EQ(cell.letter, Board::BlankChar);
            for (int d = 0; d < 8; ++d) {
                const int edge = CellsToEdge(3, 5, r, c, d);
                EXPECT_EQ(cell.maxWordLength[d], edge) << r << "," << c << " " << d;
                // A line of one cell is closed from the start. The corner (0,0) has only itself
                // upwards, so direction 0 is closed, while its five cells to the right leave
                // direction 2 open.
                EXPECT_EQ(cell.canPlaceWord[d], edge >= 2) << r << "," << c << " " << d;
                EXPECT_TRUE(wb.LetterReqs(cell, d).empty());
            }
        }
    EXPECT_EQ(wb.UndoGroupCount(), 0);
    EXPECT_TRUE(wb.placedWords.empty());
}

// Cells are numbered row by row, and each corner of a 2x2 grid has three directions with two
// cells, which makes twelve starts. The order is part of the contract: code that draws a random
// index into this list, as the undo test does, gets the same start from the same seed only while
// the order holds.
TEST(BoardCreatorWorker, StartsComeCellByCellThenDirectionByDirection) {
    BoardCreatorWorker worker(Config(2, 2, {}));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    using D = WordDirection;
    const std::vector<WordStart> expected = {{0, D::Right}, {0, D::DownRight}, {0, D::Down},  {1, D::Down},
                                             {1, D::DownLeft}, {1, D::Left},  {2, D::Up},    {2, D::UpRight},
                                             {2, D::Right}, {3, D::Up},       {3, D::Left}, {3, D::UpLeft}};
    EXPECT_EQ(worker.GetAllPossibleWordStarts(wb, U"AB"), expected);
    EXPECT_TRUE(worker.GetAllPossibleWordStarts(wb, U"ABC").empty());
}

// A word as long as the line fits at both of its ends and nowhere else, up to the longest side;
// one letter more fits nowhere.
class LineLength : public ::testing::TestWithParam<int> {};

TEST_P(LineLength, AWordTheLengthOfTheLineFitsOnlyAtItsEnds) {
    const int side = GetParam();
    BoardCreatorWorker worker(Config(1, side, {}));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    const std::u32string word(static_cast<std::size_t>(side), U'Q');
    // With a single row the cell number equals the column. For a side of 256 the starts are cell 0
    // to the right and cell 255 to the left; both are listed although the word reads the same
    // either way.
    const std::vector<WordStart> expected = {{0, WordDirection::Right}, {side - 1, WordDirection::Left}};
    EXPECT_EQ(worker.GetAllPossibleWordStarts(wb, word), expected);
    EXPECT_TRUE(worker.GetAllPossibleWordStarts(wb, word + U"Q").empty());
}

// 255 and 256 lie on either side of what one byte can hold, and 1023 is the largest ten-bit
// number, so a length or cell number kept in too narrow a field would show here. kMaxSide tests
// the longest side itself.
INSTANTIATE_TEST_SUITE_P(Sides, LineLength, ::testing::Values(2, 255, 256, 1023, BoardCreatorWorker::kMaxSide),
                         [](const auto& info) { return "Side" + std::to_string(info.param); });

TEST(BoardCreatorWorker, PlacingAWordSetsLettersBlocksItsLineAndLimitsTheRest) {
    BoardCreatorWorker worker(Config(5, 5, {}));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    // PlaceWord records its changes in the group opened here, so this has to come first.
    wb.BeginUndo();
    worker.PlaceWord(wb, U"CAT", wb.At(2, 1), WordDirection::Right);
    const int R = 2, L = 6, U = 0, D = 4, DR = 3, UL = 7;
    // PrintCells writes to the log as well as returning its text; the capture takes up that
    // output.
    LogCapture quiet;
    EXPECT_EQ(BoardCreatorWorker::PrintCells(wb), "_____\n_____\n_CAT_\n_____\n_____\n");
    for (int c = 1; c <= 3; ++c) {
        // A placed word closes its own line in both directions, so no other word can lie along it.
        // The other directions stay open for words that cross it.
        EXPECT_FALSE(wb.At(2, c).canPlaceWord[R]);
        EXPECT_FALSE(wb.At(2, c).canPlaceWord[L]);
        EXPECT_TRUE(wb.At(2, c).canPlaceWord[U]);
    }
    // Words running into CAT along its row end next to it.
    EXPECT_EQ(wb.At(2, 0).maxWordLength[R], 1);
    // Five cells were free leftwards from (2,4). The T in column 3 now cuts that line down to the
    // starting cell.
    EXPECT_EQ(wb.At(2, 4).maxWordLength[L], 1);
    EXPECT_EQ(wb.At(2, 0).maxWordLength[L], 1);  // unchanged: the edge
    // A word crossing CAT must carry its letter at the crossing.
    auto reqs = [&](int r, int c, int d) {
        // Each pair is a letter and its place in the crossing word, counted from 0 at the starting
        // cell.
        std::vector<std::pair<char32_t, int>> out;
        for (const auto& q : wb.LetterReqs(wb.At(r, c), d)) out.emplace_back(q.letter, q.index);
        return out;
    };
    // Down from (0,1) the word reaches row 2 with its third letter, so that letter, index 2, must
    // be C. The diagonal from (3,4) up to the left meets the T after one step, which gives index
    // 1.
    EXPECT_EQ(reqs(0, 1, D), (std::vector<std::pair<char32_t, int>>{{U'C', 2}}));
    EXPECT_EQ(reqs(1, 2, D), (std::vector<std::pair<char32_t, int>>{{U'A', 1}}));
    EXPECT_EQ(reqs(4, 2, U), (std::vector<std::pair<char32_t, int>>{{U'A', 2}}));
    EXPECT_EQ(reqs(0, 0, DR), (std::vector<std::pair<char32_t, int>>{{U'A', 2}}));
    EXPECT_EQ(reqs(3, 4, UL), (std::vector<std::pair<char32_t, int>>{{U'T', 1}}));
    // Along CAT's own row the shortened length already keeps words out, so no letter is demanded
    // there.
    EXPECT_TRUE(reqs(2, 0, R).empty());

    // Crossing on an equal letter is allowed, on another letter not.
    auto starts = worker.GetAllPossibleWordStarts(wb, U"XAY");
    // Cell 7 is row 1, column 2. Downwards from there the middle letter falls on the A of CAT at
    // (2,2), so XAY fits and XBY does not.
    const WordStart throughA{1 * 5 + 2, WordDirection::Down};
    EXPECT_NE(std::find(starts.begin(), starts.end(), throughA), starts.end());
    starts = worker.GetAllPossibleWordStarts(wb, U"XBY");
    EXPECT_EQ(std::find(starts.begin(), starts.end(), throughA), starts.end());
    // A word may begin on a letter of another word when its own first letter is that letter.
    starts = worker.GetAllPossibleWordStarts(wb, U"TOP");
    // Cell 13 is the T of CAT. TOP needs rows 2, 3 and 4, which is exactly what is left below it.
    const WordStart onT{2 * 5 + 3, WordDirection::Down};
    EXPECT_NE(std::find(starts.begin(), starts.end(), onT), starts.end());
    for (const auto& s : starts) EXPECT_NE(s, (WordStart{2 * 5 + 3, WordDirection::Right}));
}

TEST(BoardCreatorWorker, RecordsOnlyRealChangesAndEveryRequirement) {
    BoardCreatorWorker worker(Config(2, 2, {}));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    wb.BeginUndo();
    // These three calls set what the cell already holds: it is blank, direction 2 is open, and the
    // line that way has two cells. None of them may leave a record.
    wb.SetLetter(0, 0, Board::BlankChar);
    wb.SetCanPlaceWord(0, 0, 2, true);
    wb.SetMaxWordLength(0, 0, 2, 2);
    EXPECT_TRUE(wb.UndoGroup(0).empty());
    wb.SetLetter(0, 0, U'Q');
    wb.SetCanPlaceWord(0, 0, 2, false);
    wb.SetMaxWordLength(0, 0, 3, 1);
    using T = BoardCreatorWorker::Undo::Type;
    const auto group = wb.UndoGroup(0);
    ASSERT_EQ(group.size(), 3u);
    // Records come in the order of the calls, and obj holds the value before the change: 0 for the
    // blank letter, 1 for an open direction, 2 for the old length. Undo needs these old values to
    // put the cell back.
    EXPECT_EQ(group[0].type, T::Letter);
    EXPECT_EQ(group[0].row, 0);
    EXPECT_EQ(group[0].col, 0);
    EXPECT_EQ(group[0].obj, 0);
    EXPECT_EQ(group[1].type, T::CanPlaceWord);
    EXPECT_EQ(group[1].obj, 1);
    EXPECT_EQ(group[2].type, T::MaxWordLength);
    EXPECT_EQ(group[2].direction, 3);
    EXPECT_EQ(group[2].obj, 2);
    // The letter is what a word from the far corner towards it must carry.
    const auto reqs = wb.LetterReqs(wb.At(1, 1), 7);
    // Direction 7 from (1,1) reaches (0,0) after one step, hence index 1. The requirement is not
    // among the three records above, yet the Undo below must remove it as well.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].letter, U'Q');
    EXPECT_EQ(reqs[0].index, 1u);
    wb.Undo();
    EXPECT_EQ(wb.UndoGroupCount(), 0);
    EXPECT_EQ(wb.At(0, 0).letter, Board::BlankChar);
    EXPECT_TRUE(wb.At(0, 0).canPlaceWord[2]);
    EXPECT_EQ(wb.At(0, 0).maxWordLength[3], 2);
    EXPECT_TRUE(wb.LetterReqs(wb.At(1, 1), 7).empty());
}

// Everything Undo must restore, requirement lists included.
std::string Snapshot(const BoardCreatorWorker::WorkingBoard& wb) {
    std::string s;
    for (const auto& cell : wb.cells) {
        // A blank cell holds zero, which is written as '_' to keep the text readable when a
        // comparison fails.
        utf8::Append(s, cell.letter ? cell.letter : U'_');
        for (int d = 0; d < 8; ++d) {
            s += cell.canPlaceWord[d] ? 'y' : 'n';
            s += std::to_string(cell.maxWordLength[d]);
            // Requirements are written in stored order, so an undo that restored the right entries
            // in another order would fail too.
            for (const auto& q : wb.LetterReqs(cell, d)) s += utf8::Encode(q.letter) + std::to_string(q.index);
            s += ';';
        }
    }
    return s;
}

TEST(BoardCreatorWorker, UndoRestoresEachGroupExactly) {
    const auto pool = LoadPool();
    ASSERT_FALSE(pool.empty());
    // Draws the words and starts apart from the workers' own generators. The seed is fixed, so a
    // failing round can be repeated.
    Rng rng(99);
    for (int round = 0; round < 40; ++round) {
        BoardCreatorWorker worker(Config(7, 6, {}, static_cast<std::uint64_t>(round)));
        BoardCreatorWorker::WorkingBoard wb(worker.Config());
        worker.InitWorkingBoard(wb);
        std::vector<std::string> snapshots;
        for (int w = 0; w < 8; ++w) {
            const std::string& word = pool[static_cast<std::size_t>(rng.Next(0, static_cast<int>(pool.size())))];
            const std::u32string letters = Board::LettersOf(word);
            const auto starts = worker.GetAllPossibleWordStarts(wb, letters);
            // A word may find no start, for instance when it is longer than the seven cells of the
            // longest line. Skipping it before the snapshot keeps one snapshot for each undo
            // group.
            if (starts.empty()) continue;
            const WordStart s = starts[static_cast<std::size_t>(rng.Next(0, static_cast<int>(starts.size())))];
            // Taken before BeginUndo, so it shows the grid that undoing this group must bring
            // back.
            snapshots.push_back(Snapshot(wb));
            wb.BeginUndo();
            worker.PlaceWord(wb, letters, wb.cells[static_cast<std::size_t>(s.cell)], s.direction);
        }
        // Groups come off last first, so the newest snapshot is the one to compare. Words may
        // cross, and undoing one must not disturb the letters or requirements of those placed
        // before it.
        while (!snapshots.empty()) {
            wb.Undo();
            EXPECT_EQ(Snapshot(wb), snapshots.back()) << "round " << round;
            snapshots.pop_back();
        }
        EXPECT_EQ(wb.UndoGroupCount(), 0);
    }
}

TEST(BoardCreatorWorker, BeginSortsShortestFirstThenTrims) {
    // With their white space the entries have 8, 2, 4, 3 and 9 characters.
    OpenWorker worker(Config(5, 5, {"  TIGER ", "OX", "CAT\t", "   ", "ICE CREAM"}));
    worker.Begin();
    // Sorted by the lengths before trimming; an entry of nothing but white space is dropped.
    EXPECT_EQ(worker.Config().words, (std::vector<std::string>{"OX", "CAT", "TIGER", "ICE CREAM"}));
}

TEST(BoardCreatorWorker, EmptyWordListFillsEveryCellFromTheAlphabet) {
    for (bool exhaustive : {true, false}) {
        auto config = Config(3, 4, {});
        config.randomCharacters = "xy";
        // In the other round the default budget of 2000 ms stays in force. That round must also
        // stop after one attempt, so the budget is an upper limit and a complete board ends the
        // search early.
        if (exhaustive) config = Exhaustive(config);
        auto worker = RunJob(config);
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        EXPECT_EQ(worker->Error(), "");
        const Board& b = *worker->CompletedBoard();
        EXPECT_EQ(b.rows, 3);
        EXPECT_EQ(b.cols, 4);
        EXPECT_TRUE(b.words.empty());
        EXPECT_TRUE(b.wordPlacements.empty());
        ASSERT_EQ(b.boardCharacters.size(), 3u);
        for (const auto& row : b.boardCharacters) {
            ASSERT_EQ(row.size(), 4u);
            for (char ch : row) EXPECT_TRUE(ch == 'x' || ch == 'y');
        }
        // The first attempt already holds all (zero) words.
        EXPECT_EQ(worker->AttemptCount(), 1);
    }
}

TEST(BoardCreatorWorker, WordLongerThanEveryLine) {
    const std::vector<std::string> words = {"ABCDEF", "AB", "ABCDE", "CD"};
    // The exhaustive search is all or nothing: two of the words are longer than any line of a 4x4
    // grid, so there is no board even though AB and CD would fit.
    auto failed = RunJob(Exhaustive(Config(4, 4, words)));
    EXPECT_EQ(failed->Error(), "Could not place all the words on the board");
    EXPECT_FALSE(failed->CompletedBoard());

    // Attempt mode drops that word and every longer one.
    auto dropped = RunJob(Attempts(Config(4, 4, words), 5));
    ASSERT_TRUE(dropped->CompletedBoard()) << dropped->Error();
    EXPECT_EQ(dropped->Error(), "");
    const Board& b = *dropped->CompletedBoard();
    // Sorted copy, because this test does not fix the order of two words of equal length.
    std::vector<std::string> got = b.words;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"AB", "CD"}));
    EXPECT_EQ(BoardChecker::CheckBoard(b), std::vector<std::string>{});
    // No attempt can hold all four words, so none ends the search early and all five are made.
    EXPECT_EQ(dropped->AttemptCount(), 5);
}

TEST(BoardCreatorWorker, PhrasesArePlacedWithoutSpacesAndListedAsWritten) {
    for (bool exhaustive : {true, false}) {
        auto config = Config(9, 9, {"ICE CREAM", " DOG ", "HOT  DOG"});
        auto worker = RunJob(exhaustive ? Exhaustive(config) : Attempts(config, 3));
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        const Board& b = *worker->CompletedBoard();
        // The list keeps the phrase's spaces (trimmed at its ends); the grid holds only its letters.
        EXPECT_EQ(b.words, (std::vector<std::string>{"ICE CREAM", "HOT  DOG", "DOG"}));
        for (const Board::WordPlacement& p : b.wordPlacements) {
            const std::u32string letters = Board::LettersOf(p.word);
            for (std::size_t k = 0; k < letters.size(); ++k) {
                // Letter k lies k steps from the start. Spaces take no step, so ICE CREAM covers
                // eight cells.
                const int r = p.startingPosition.row + static_cast<int>(k) * p.verticalDirection;
                const int c = p.startingPosition.col + static_cast<int>(k) * p.horizontalDirection;
                EXPECT_EQ(b.boardCharacters[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], letters[k]) << p.word;
            }
        }
        EXPECT_EQ(BoardChecker::CheckBoard(b), std::vector<std::string>{});
    }
}

TEST(BoardCreatorWorker, ListsTheWordsLongestFirst) {
    const std::vector<std::string> words = {"OWL", "ELEPHANT", "CAT", "TIGER", "ZEBRA", "GNU", "BEAR"};
    for (bool exhaustive : {true, false}) {
        auto config = Config(9, 9, words, 5);
        auto worker = RunJob(exhaustive ? Exhaustive(config) : Attempts(config, 10));
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        const Board& b = *worker->CompletedBoard();
        ASSERT_EQ(b.words.size(), words.size());
        // Equal lengths are allowed, as OWL, CAT and GNU tie. size() counts bytes, which equals
        // letters for these words.
        for (std::size_t i = 1; i < b.words.size(); ++i) EXPECT_GE(b.words[i - 1].size(), b.words[i].size());
        ASSERT_EQ(b.wordPlacements.size(), b.words.size());
        // Placements follow the order of the word list, so index i means the same word in both.
        for (std::size_t i = 0; i < b.words.size(); ++i) EXPECT_EQ(b.wordPlacements[i].word, b.words[i]);
        EXPECT_EQ(b.difficultyIndex, -1);
    }
}

TEST(BoardCreatorWorker, SameSeedSameBoardInExhaustiveMode) {
    const auto pool = LoadPool();
    // Needs a pool of at least 112 words.
    std::vector<std::string> words(pool.begin() + 100, pool.begin() + 112);
    // No word is then longer than eight letters, which fits the lines of a 10x10 grid. The cut
    // counts bytes, so it relies on pool words with one byte per letter.
    for (auto& w : words) w.resize(std::min<std::size_t>(w.size(), 8));
    auto a = RunJob(Exhaustive(Config(10, 10, words, 42)));
    auto b = RunJob(Exhaustive(Config(10, 10, words, 42)));
    auto c = RunJob(Exhaustive(Config(10, 10, words, 43)));
    ASSERT_TRUE(a->CompletedBoard() && b->CompletedBoard() && c->CompletedBoard());
    EXPECT_EQ(*a->CompletedBoard(), *b->CompletedBoard());
    // A different seed must change the board; otherwise a search that ignored its seed would pass
    // the comparison above.
    EXPECT_NE(*a->CompletedBoard(), *c->CompletedBoard());
}

TEST(BoardCreatorWorker, StopDuringExhaustiveModeEndsWithTheFailure) {
    // Fifteen six-letter words on a 6x6 grid need fifteen of its fourteen full lines: no
    // arrangement exists, and proving it would take the search practically forever.
    OpenWorker worker(Exhaustive(Config(6, 6, std::vector<std::string>(15, "AAAAAA"))));
    // The job's first step runs here, before the thread exists, so only the search itself overlaps
    // with Stop.
    worker.Begin();
    std::thread job([&] { worker.DoWork(); });
    // Nothing makes the thread start first, so Stop may arrive before the search or in the middle
    // of it. Both must end with the same error.
    worker.Stop();
    // The error and the board are read only after the join, when the job no longer writes them.
    job.join();
    EXPECT_EQ(worker.Error(), "Could not place all the words on the board");
    EXPECT_FALSE(worker.CompletedBoard());
}

TEST(BoardCreatorWorker, StopBeforeTheSearchFailsAtOnce) {
    BoardCreatorWorker worker(Exhaustive(Config(4, 4, {"AB"})));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    worker.Stop();
    EXPECT_FALSE(worker.PlaceNextWord(wb, 0));
    // AB has plenty of starts in an empty 4x4 grid; the list is empty only because the worker was
    // stopped. An empty list therefore does not prove that a word has no room.
    EXPECT_TRUE(worker.GetAllPossibleWordStarts(wb, U"AB").empty());
}

struct SearchModeCase {
    std::int64_t timeout;
    int samples;
    BoardCreatorWorker::SearchMode mode;
};

class SearchModeRule : public ::testing::TestWithParam<SearchModeCase> {};

TEST_P(SearchModeRule, TheBudgetAndCountChooseTheModeOnceForTheJob) {
    const SearchModeCase& c = GetParam();
    auto config = Config(4, 4, {"AB"});
    config.algoTimeoutInMilliseconds = c.timeout;
    config.numSamplesToGenerate = c.samples;
    // The rule is checked on the config alone and again on the finished job, so both must agree.
    EXPECT_EQ(BoardCreatorWorker::SearchModeOf(config), c.mode);
    auto worker = RunJob(config);
    EXPECT_EQ(worker->Mode(), c.mode);
}

using Mode = BoardCreatorWorker::SearchMode;
// Both values zero means exhaustive. One value above zero is enough for attempts, whatever the
// other is, as with -5 and 3. What remains, a negative value and nothing above zero, means a
// single attempt.
INSTANTIATE_TEST_SUITE_P(Cases, SearchModeRule,
                         ::testing::Values(SearchModeCase{0, 0, Mode::Exhaustive},
                                           SearchModeCase{-1, 0, Mode::SingleAttempt},
                                           SearchModeCase{0, -1, Mode::SingleAttempt},
                                           SearchModeCase{-5, -5, Mode::SingleAttempt},
                                           SearchModeCase{1, 0, Mode::Attempts},
                                           SearchModeCase{0, 1, Mode::Attempts},
                                           SearchModeCase{2000, 0, Mode::Attempts},
                                           SearchModeCase{-5, 3, Mode::Attempts},
                                           SearchModeCase{5, -1, Mode::Attempts}),
                         [](const ::testing::TestParamInfo<SearchModeCase>& info) {
                             // A test name cannot contain a minus sign, so the numbers go through
                             // FromNumber.
                             return "Timeout" + case_names::FromNumber(info.param.timeout) + "Samples" +
                                    case_names::FromNumber(info.param.samples);
                         });

TEST(BoardCreatorWorker, NegativeBudgetOrCountMakesOneAttemptThatNeverFails) {
    for (auto [timeout, samples] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{-5, -5}}) {
        // The words of seven and eight letters exceed every line of a 4x4 grid. A single attempt
        // leaves them out and still delivers a board, where the exhaustive search would report an
        // error.
        auto config = Config(4, 4, {"ABCDEFGH", "AB", "CD", "ABCDEFG"});
        config.algoTimeoutInMilliseconds = timeout;
        config.numSamplesToGenerate = samples;
        auto worker = RunJob(config);
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        EXPECT_EQ(worker->Error(), "");
        EXPECT_EQ(worker->AttemptCount(), 1);
        std::vector<std::string> got = worker->CompletedBoard()->words;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<std::string>{"AB", "CD"})) << timeout << " " << samples;
    }
}

TEST(BoardCreatorWorker, GameDefaultsPlaceAnEasyBoardInOneAttempt) {
    BoardCreator::BoardConfig config;  // 2000 ms, no minimum count, clock seed
    EXPECT_EQ(config.algoTimeoutInMilliseconds, 2000);
    EXPECT_EQ(config.numSamplesToGenerate, 0);
    EXPECT_EQ(config.randomCharacters, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(config.rows, 0);
    config.rows = config.cols = 10;
    config.words = {"cat", "dog", "owl"};
    auto worker = RunJob(config);
    ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
    EXPECT_EQ(worker->CompletedBoard()->words.size(), 3u);
    // The clock seed gives another board on each run, but the count is certain: two three-letter
    // words touch at most six of the ten rows, so the third always finds an empty row and the
    // first attempt is complete.
    EXPECT_EQ(worker->AttemptCount(), 1);
}

TEST(BoardCreatorWorker, AFailureInsideTheJobBecomesItsError) {
    auto config = Exhaustive(Config(3, 3, {"AB"}));
    // The word itself fits; it is the missing filler alphabet that makes the job fail.
    config.randomCharacters = "";
    auto worker = RunJob(config);
    EXPECT_FALSE(worker->CompletedBoard());
    // rfind with position 0 matches only at the start of the text, so this compares the beginning
    // of the message and leaves open what follows it.
    EXPECT_EQ(worker->Error().rfind("BoardConfig.randomCharacters is empty\n", 0), 0u) << worker->Error();
    EXPECT_TRUE(worker->Stopped());

    // 25 million cells are turned down with an error that names the size, so an oversized request
    // also ends as a message and not as a board.
    auto huge = RunJob(Exhaustive(Config(5000, 5000, {"AB"})));
    EXPECT_FALSE(huge->CompletedBoard());
    EXPECT_EQ(huge->Error().rfind("A board of 5000x5000 cells is too large", 0), 0u) << huge->Error();
}

TEST(BoardCreatorWorker, DebugDumps) {
    BoardCreatorWorker worker(Config(2, 2, {}));
    BoardCreatorWorker::WorkingBoard wb(worker.Config());
    worker.InitWorkingBoard(wb);
    wb.BeginUndo();
    worker.PlaceWord(wb, U"AB", wb.At(0, 0), WordDirection::Right);
    LogCapture log;
    EXPECT_EQ(BoardCreatorWorker::PrintCells(wb), "AB\n__\n");
    // Each line gives the starting cell, the direction, the letter and its index. From (1,0)
    // straight up the A is one step away, hence "A 1". The top row has no lines, because AB runs
    // along it and closes it.
    const std::string reqs = "1,0 Up A 1\n1,0 UpRight B 1\n1,1 Up B 1\n1,1 UpLeft A 1\n";
    EXPECT_EQ(BoardCreatorWorker::PrintLetterReqs(wb), reqs);
    // A line of the log each, so a dump never runs into the next line.
    for (const char* line : {"AB", "__", "1,0 Up A 1", "1,0 UpRight B 1", "1,1 Up B 1", "1,1 UpLeft A 1"})
        EXPECT_TRUE(log.Has(LogLevel::Info, line)) << line;
}

TEST(BoardCreatorWorker, FillBlankSpacesUsesTheAlphabet) {
    Board b;
    b.rows = 1;
    b.cols = 3;
    b.boardCharacters = {{U'A', Board::BlankChar, U'C'}};
    // With one letter in the alphabet the random choice has a single outcome, so the result can be
    // compared exactly. A and C must stay as they are.
    BoardCreatorWorker::FillBlankSpaces(b, "z");
    EXPECT_EQ(b.boardCharacters, (std::vector<std::vector<char32_t>>{{U'A', U'z', U'C'}}));
}

// Words and filler letters beyond A to Z: each letter takes one cell, in both search modes.
struct UnicodeWords {
    const char* name;
    std::vector<std::string> words;  // UTF-8
    std::string alphabet;            // UTF-8
    int rows, cols;
};

class BoardCreatorWorkerUnicode : public ::testing::TestWithParam<UnicodeWords> {};

TEST_P(BoardCreatorWorkerUnicode, PlacesEveryLetterInOneCell) {
    const UnicodeWords& c = GetParam();
    // Every letter on the board must come from the alphabet or from a word. A letter split into
    // its bytes would give values outside this set.
    std::u32string allowed = Board::LettersOf(c.alphabet);
    for (const auto& w : c.words) allowed += Board::LettersOf(w);
    for (int mode = 0; mode < 2; ++mode) {
        auto config = Config(c.rows, c.cols, c.words, 7);
        config.randomCharacters = c.alphabet;
        // An attempt may leave words out, so in this mode the full word count checked below rests
        // on seed 7 and twenty tries being enough.
        auto worker = RunJob(mode == 0 ? Exhaustive(config) : Attempts(config, 20));
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        const Board& b = *worker->CompletedBoard();
        EXPECT_EQ(BoardChecker::CheckBoard(b), std::vector<std::string>{});
        ASSERT_EQ(b.words.size(), c.words.size()) << "mode " << mode;
        // Each word is listed as written, a phrase with its space.
        for (const auto& w : c.words) EXPECT_NE(std::find(b.words.begin(), b.words.end(), w), b.words.end()) << w;
        for (const auto& row : b.boardCharacters) {
            // Counts letters, not bytes: a two-byte letter must take up one cell, or the row would
            // be too long.
            ASSERT_EQ(static_cast<int>(row.size()), c.cols);
            for (char32_t ch : row) EXPECT_NE(allowed.find(ch), std::u32string::npos) << utf8::CodeName(ch);
        }
        // What the level tool writes reads back as the same board.
        auto back = Board::FromText(b.ToJson().Dump());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, b);
    }
}

// Some literals are split, as in "\xC3\x9C" "BER", because a hex escape takes in every hex digit
// that follows. Written in one piece, the B and E would become part of the escape. No split is
// needed before H or L.
INSTANTIATE_TEST_SUITE_P(
    Letters, BoardCreatorWorkerUnicode,
    ::testing::Values(
        UnicodeWords{"Spanish", {"CAF\xC3\x89", "NI\xC3\x91O", "DOG"}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\x89\xC3\x91", 4, 4},
        UnicodeWords{"German", {"M\xC3\x9CHLE", "\xC3\x9C" "BER", "GR\xC3\x9CN"}, "\xC3\x9C", 5, 5},
        UnicodeWords{"Danish", {"\xC3\x98L", "S\xC3\x98", "BR\xC3\x98" "D"}, "\xC3\x98\xC3\x85\xC3\x86", 4, 4},
        UnicodeWords{"GreekPhrase", {"\xCE\x91\xCE\x9B\xCE\xA6\xCE\x91 \xCE\xA9", "\xCE\x94\xCE\x95\xCE\x9B\xCE\xA4\xCE\x91"},
                     "\xCE\x91\xCE\x92\xCE\x93\xCE\x94\xCE\xA9", 6, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardCreatorWorker, TextThatIsNotUtf8IsAnErrorNotABoard) {
    // The bytes C, A, F have offsets 0 to 2. At offset 3 stands 0xC9, which opens a two-byte
    // sequence with nothing after it, hence "byte 3". The word number in the message counts from 0
    // as well.
    auto word = RunJob(Exhaustive(Config(4, 4, {"CAF\xC9"})));
    EXPECT_FALSE(word->CompletedBoard());
    EXPECT_EQ(word->Error().rfind("Word 0 is not UTF-8 text: invalid UTF-8 at byte 3", 0), 0u) << word->Error();
    auto alphabet = Config(4, 4, {"DOG"});
    // 0xFF never occurs in UTF-8, so the fault lies at offset 2.
    alphabet.randomCharacters = "AB\xFF";
    auto filler = RunJob(Exhaustive(alphabet));
    EXPECT_FALSE(filler->CompletedBoard());
    EXPECT_EQ(filler->Error().rfind("BoardConfig.randomCharacters is not UTF-8 text: invalid UTF-8 at byte 2", 0), 0u)
        << filler->Error();
}

TEST(BoardCreatorWorker, SortsByLettersNotBytes) {
    // \u00C9\u00C9\u00C9 is three letters in six bytes: it comes before the four-letter word.
    OpenWorker worker(Config(5, 5, {"DOGS", "\xC3\x89\xC3\x89\xC3\x89"}));
    worker.Begin();
    EXPECT_EQ(worker.Config().words, (std::vector<std::string>{"\xC3\x89\xC3\x89\xC3\x89", "DOGS"}));
}

// Every generated board keeps the placement rules, by the same checker as the level tool.
TEST(BoardCreatorWorker, PropertySweepOfSeededBoards) {
    const auto pool = LoadPool();
    ASSERT_FALSE(pool.empty());
    Rng rng(2024);
    int full = 0;
    for (int i = 0; i < 3000; ++i) {
        // The upper bound of Next is exclusive, which is also why the pool's size can be passed to
        // it for an index. The sides here run from 3 to 12.
        const int rows = rng.Next(3, 13), cols = rng.Next(3, 13);
        // Every third board, 1000 of the 3000, is exhaustive.
        const bool exhaustive = i % 3 == 0;
        const int side = std::max(rows, cols);
        // Exhaustive boards stay easy enough to finish at once; attempts may leave words out.
        const int count = exhaustive ? rng.Next(1, std::max(2, side / 2)) : rng.Next(1, side + 4);
        std::vector<std::string> words;
        for (int k = 0; k < count; ++k) {
            std::string w = pool[static_cast<std::size_t>(rng.Next(0, static_cast<int>(pool.size())))];
            // Cut to the shorter side, an exhaustive word fits along rows and columns alike. In
            // attempt mode the longer side is the limit, so a word may fit in one of the two only.
            w.resize(std::min<std::size_t>(w.size(), static_cast<std::size_t>(exhaustive ? std::min(rows, cols) : side)));
            // Cutting can make two different pool words equal, and the later one is then left out.
            // The list may thus end up shorter than count.
            if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
        }
        auto config = Config(rows, cols, words, static_cast<std::uint64_t>(i));
        auto worker = RunJob(exhaustive ? Exhaustive(config) : Attempts(config, 3));
        ASSERT_TRUE(worker->CompletedBoard()) << i << ": " << worker->Error();
        const Board& b = *worker->CompletedBoard();
        const auto problems = BoardChecker::CheckBoard(b);
        ASSERT_TRUE(problems.empty()) << i << ": " << problems[0];
        for (const auto& row : b.boardCharacters)
            for (char32_t ch : row) ASSERT_TRUE((ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z')) << i;
        if (exhaustive) {
            ASSERT_EQ(b.words.size(), words.size()) << i;
        } else {
            // An attempt places the shortest words first and stops at the first that has no start.
            std::vector<std::string> sorted = words;
            // A stable sort keeps words of equal length in their given order. The worker must
            // break ties the same way, or a board that stops among equal lengths would hold other
            // words than expected.
            std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& c) { return a.size() < c.size(); });
            // If two of three words with 3, 5 and 5 letters were placed, they must be the first
            // two of this order. Both lists are then sorted by name, since the board lists its
            // words longest first.
            std::vector<std::string> expected(sorted.begin(), sorted.begin() + static_cast<long>(b.words.size()));
            std::vector<std::string> got = b.words;
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << i;
        }
        if (b.words.size() == words.size()) ++full;
    }
    // The 1000 exhaustive boards are full by the check above, so passing this takes at least one
    // attempt-mode board that holds all its words.
    EXPECT_GT(full, 1000);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

struct DirectionSet {
    const char* name;
    std::vector<std::string> directions;
};

class AllowedDirections : public ::testing::TestWithParam<DirectionSet> {};

TEST_P(AllowedDirections, EveryWordRunsOnlyInTheAllowedDirections) {
    auto mask = word_directions::FromNames(GetParam().directions);
    ASSERT_TRUE(mask.ok()) << mask.error();
    // Collects direction numbers over all twelve seeds, since a single board of six words need not
    // use every allowed direction.
    std::set<int> used;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        auto config = Attempts(Config(8, 8, {"CAT", "HORSE", "EAGLE", "TIGER", "OTTER", "ZEBRA"}, seed), 20);
        config.allowedDirections = *mask;
        auto worker = RunJob(config);
        ASSERT_TRUE(worker->CompletedBoard()) << worker->Error();
        for (const auto& p : worker->CompletedBoard()->wordPlacements) {
            int d = 0;
            // Finds the direction number again by comparing the placement's step with each of the
            // eight. If none matches, d ends at 8 and the assertion after the loop stops the test
            // before d is used as a direction.
            for (; d < 8; ++d) {
                int dr = 0, dc = 0;
                BoardCreatorWorker::WordDirectionToRowColInc(static_cast<WordDirection>(d), dr, dc);
                if (dr == p.verticalDirection && dc == p.horizontalDirection) break;
            }
            ASSERT_LT(d, 8);
            EXPECT_TRUE(word_directions::Has(*mask, static_cast<WordDirection>(d))) << p.word;
            used.insert(d);
        }
    }
    // Not merely a subset: with a dozen boards every allowed direction turns up.
    EXPECT_EQ(static_cast<int>(used.size()), static_cast<int>(GetParam().directions.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, AllowedDirections,
    ::testing::Values(DirectionSet{"RightOnly", {"Right"}}, DirectionSet{"Forward", {"Right", "Down"}},
                      DirectionSet{"ForwardAndDownwardDiagonals", {"Right", "Down", "DownRight", "DownLeft"}},
                      DirectionSet{"BackwardOnly", {"Left", "Up", "UpLeft"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllowedDirections, AllEightUnlessSet) {
    // Unset, the search is the one every board code and level file was made with.
    EXPECT_EQ(BoardCreator::BoardConfig{}.allowedDirections, word_directions::kAll);
}

}  // namespace
}  // namespace lg
