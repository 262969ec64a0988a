// The attempt search (the game's mode) against a plain, table-by-table transcription of the
// placement rules: maps of lists instead of fixed arrays and pools, one undo list per group, the
// same draws from the seeded generator. Both must build the same board from the same seed, draw
// for draw, which also pins the start enumeration order, the lazy shuffle, the requirement and
// length updates and the rollback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/board/board_creator_worker.h"
#include "board/board_fixture.h"

namespace lg {
namespace {

// Run goes through sorting, Init, the recursive PlaceNextWord and CreateBoard, all sharing cells_,
// placed_, undos_ and random_. Since the result is compared draw for draw, adding, dropping or
// moving a single call to random_ changes every later choice, even if the placement rules stay the
// same.
class ReferenceSearch {
public:
    // One square of the board. A letter of 0 means empty; the maps are keyed by direction, 0 to 7,
    // and describe words that would start here and run that way.
    struct Cell {
        int row = 0, col = 0;
        char letter = 0;
        // False where the edge leaves fewer than two cells, or where a placed word already covers
        // this cell along the same line.
        std::map<int, bool> canPlaceWord;
        // Starts as the distance to the edge, this cell included, and shrinks when a word is
        // placed further along the same line.
        std::map<int, int> maxWordLength;
        // Pairs of letter and index: a word starting here must have that letter at that index if
        // it is long enough to reach it.
        std::map<int, std::vector<std::pair<char, int>>> letterReqs;
    };
    // One change to a cell. obj holds the value from before the change, and is not used for type
    // 3, which is undone by dropping the newest requirement.
    struct Undo {
        int row, col, direction, type, obj;  // type: 0 letter, 1 canPlaceWord, 2 maxWordLength, 3 letterReq
    };
    struct Placed {
        std::string word;
        int row, col, direction;
    };

    ReferenceSearch(int rows, int cols, std::vector<std::string> words, std::string alphabet, long long timeout,
                    int samples, std::uint64_t seed)
        : rows_(rows), cols_(cols), words_(std::move(words)), alphabet_(std::move(alphabet)), timeout_(timeout),
          samples_(samples), random_(seed) {}

    // Begin and DoWork with a budget that never runs out by the clock (timeout <= 0).
    std::vector<Board> Run() {
        // Sorting comes before trimming, so outer white space counts as length: " CAT\t" has five
        // characters and goes after DOGS. The stable sort keeps words of equal length in their
        // given order, which decides the order of placing.
        std::stable_sort(words_.begin(), words_.end(),
                         [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        for (auto& w : words_) {
            std::size_t b = 0, e = w.size();
            while (b < e && std::isspace(static_cast<unsigned char>(w[b]))) ++b;
            while (e > b && std::isspace(static_cast<unsigned char>(w[e - 1]))) --e;
            w = w.substr(b, e - b);
        }
        std::vector<Board> out;
        // With neither a budget nor a count this is the full search: one pass that backtracks
        // until every word is placed, or returns no board at all.
        if (timeout_ <= 0 && samples_ < 1) {
            Init();
            if (PlaceNextWord(0)) out.push_back(CreateBoard());
            return out;
        }
        bool haveBest = false;
        Board best;
        for (int attempts = 0;; ++attempts) {
            if (attempts >= samples_) break;
            Init();
            PlaceNextWord(0);
            // Only a strictly larger number of words replaces the best, so the first of equals
            // stays. CreateBoard draws filler letters, and does so only for an attempt that
            // improves: if five attempts place 3, 5, 5, 4 and 5 words, only the first two use up
            // draws for filler.
            if (!haveBest || best.words.size() < placed_.size()) {
                best = CreateBoard();
                haveBest = true;
                if (best.words.size() == words_.size()) break;
            }
        }
        if (haveBest) out.push_back(best);
        return out;
    }

private:
    // Directions run clockwise from up, so opposites lie four apart: 2 is right (0, 1) and (2 + 4)
    // % 8 = 6 is left (0, -1).
    static void Steps(int d, int& dr, int& dc) {
        static const int kR[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        static const int kC[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        dr = d >= 0 && d < 8 ? kR[d] : 0;
        dc = d >= 0 && d < 8 ? kC[d] : 0;
    }
    bool Inside(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }

    // Clears the board for a new attempt but leaves random_ alone, so the next attempt goes on in
    // the same stream of draws instead of repeating the last one.
    void Init() {
        cells_.assign(static_cast<std::size_t>(rows_), std::vector<Cell>(static_cast<std::size_t>(cols_)));
        placed_.clear();
        undos_.clear();
        const int R = rows_, C = cols_;
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                Cell& cell = cells_[r][c];
                cell.row = r;
                cell.col = c;
                // Cells from here to the edge, this one included. On 4 rows by 6 columns, cell (1,
                // 4) gets 2 up, 2 right, 3 down and 5 left; a diagonal takes the smaller of its
                // two sides, so down-right is min(3, 2) = 2.
                const int len[8] = {r + 1,          std::min(r + 1, C - c), C - c, std::min(R - r, C - c),
                                    R - r,          std::min(R - r, c + 1), c + 1, std::min(r + 1, c + 1)};
                for (int d = 0; d < 8; ++d) {
                    cell.maxWordLength[d] = len[d];
                    // Two cells are needed even for a one-letter word, so such a word is never
                    // given a direction that leaves the board at once.
                    cell.canPlaceWord[d] = len[d] >= 2;
                    cell.letterReqs[d] = {};
                }
            }
    }

    // The setters record the old value in the newest undo group, so a group must be open before
    // they are called. An unchanged value leaves no entry, as when a crossing word brings the
    // letter already there.
    void SetLetter(int r, int c, char letter) {
        if (cells_[r][c].letter == letter) return;
        undos_.back().push_back({r, c, 0, 0, cells_[r][c].letter});
        cells_[r][c].letter = letter;
    }
    void SetCanPlaceWord(int r, int c, int d, bool v) {
        if (cells_[r][c].canPlaceWord[d] == v) return;
        undos_.back().push_back({r, c, d, 1, cells_[r][c].canPlaceWord[d] ? 1 : 0});
        cells_[r][c].canPlaceWord[d] = v;
    }
    void SetMaxWordLength(int r, int c, int d, int v) {
        if (cells_[r][c].maxWordLength[d] == v) return;
        undos_.back().push_back({r, c, d, 2, cells_[r][c].maxWordLength[d]});
        cells_[r][c].maxWordLength[d] = v;
    }
    // Unlike the setters, this appends even when the same requirement is already listed, so each
    // entry in the group matches exactly one pop_back in UndoGroup.
    void AddLetterReq(int r, int c, int d, std::pair<char, int> req) {
        undos_.back().push_back({r, c, d, 3, 0});
        cells_[r][c].letterReqs[d].push_back(req);
    }
    // Takes back the newest word only. Going through the group from its start is enough because
    // one word changes a given letter, flag or length at most once, and requirements are merely
    // popped as often as they were added.
    void UndoGroup() {
        const std::vector<Undo> group = undos_.back();
        undos_.pop_back();
        for (const Undo& u : group) {
            Cell& cell = cells_[u.row][u.col];
            if (u.type == 0) cell.letter = static_cast<char>(u.obj);
            if (u.type == 1) cell.canPlaceWord[u.direction] = u.obj != 0;
            if (u.type == 2) cell.maxWordLength[u.direction] = u.obj;
            if (u.type == 3) cell.letterReqs[u.direction].pop_back();
        }
    }

    // Lists every cell and direction where the word can begin, by row, column and then direction.
    // The order is part of the contract: the draws choose by index, so another order would give
    // another board.
    std::vector<std::pair<Cell*, int>> Starts(const std::string& word) {
        std::vector<std::pair<Cell*, int>> out;
        const int length = static_cast<int>(word.size());
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                Cell& cell = cells_[r][c];
                if (cell.letter != 0 && cell.letter != word[0]) continue;
                for (int d = 0; d < 8; ++d) {
                    if (!cell.canPlaceWord[d] || length > cell.maxWordLength[d]) continue;
                    bool ok = true;
                    // Requirements past the word's end do not bind it: T at index 4 rejects a
                    // five-letter word ending in S but says nothing about a four-letter one.
                    for (const auto& [letter, index] : cell.letterReqs[d])
                        if (index < length && word[static_cast<std::size_t>(index)] != letter) {
                            ok = false;
                            break;
                        }
                    // The pointers stay good through the recursion, since cells_ is resized only
                    // by Init.
                    if (ok) out.push_back({&cell, d});
                }
            }
        return out;
    }

    // Tells every cell on one line out from a placed letter what a word running back must carry.
    // For a T at (2, 2) and direction 2, cell (2, 5) is k = 3 steps off and gets {T, 3} for
    // direction 6, left.
    void SetLetterReqs(int row, int col, int d, char letter) {
        int dr, dc;
        Steps(d, dr, dc);
        for (int k = 1; Inside(row + k * dr, col + k * dc); ++k) AddLetterReq(row + k * dr, col + k * dc, (d + 4) % 8, {letter, k});
    }
    // Walks away from one end of a placed word and limits words that run towards it. The cell k
    // steps off has room for k letters before it meets the word, so words on one line may touch
    // but not overlap.
    void SetNewMaxLengths(int row, int col, int move, int set) {
        int dr, dc;
        Steps(move, dr, dc);
        for (int k = 1; Inside(row + k * dr, col + k * dc); ++k) {
            // A smaller limit here comes from something nearer in the way, which already bounds
            // the cells beyond it more tightly.
            if (cells_[row + k * dr][col + k * dc].maxWordLength[set] < k) break;
            SetMaxWordLength(row + k * dr, col + k * dc, set, k);
        }
    }
    // The word's own line is closed to others by the flags on its cells and by the lengths beyond
    // both ends. The six other directions stay open for crossings and get letter requirements
    // instead.
    void PlaceWord(const std::string& word, int row, int col, int d) {
        int dr, dc;
        Steps(d, dr, dc);
        const int o = (d + 4) % 8;
        for (int i = 0; i < static_cast<int>(word.size()); ++i) {
            const int r = row + i * dr, c = col + i * dc;
            SetLetter(r, c, word[static_cast<std::size_t>(i)]);
            SetCanPlaceWord(r, c, d, false);
            SetCanPlaceWord(r, c, o, false);
            for (int e = 0; e < 8; ++e)
                if (e != d && e != o) SetLetterReqs(r, c, e, word[static_cast<std::size_t>(i)]);
        }
        const int last = static_cast<int>(word.size()) - 1;
        SetNewMaxLengths(row, col, o, d);
        SetNewMaxLengths(row + last * dr, col + last * dc, d, o);
    }

    // Places the word at wordIndex and, by recursion, all that follow. A true result means the
    // search stops here with what it has, which need not be every word.
    bool PlaceNextWord(int wordIndex) {
        if (wordIndex >= static_cast<int>(words_.size())) return true;
        std::string word;
        // Inner spaces take no cell: a word written "CA TS" lies on the board as CATS.
        for (char ch : words_[static_cast<std::size_t>(wordIndex)])
            if (ch != ' ') word.push_back(ch);
        auto starts = Starts(word);
        for (int k = 0; k < static_cast<int>(starts.size()); ++k) {
            // A shuffle done one step at a time: each start tried costs one draw from those not
            // yet tried. Shuffling the whole list first would use up more draws and shift
            // everything after it.
            const int j = random_.Next(k, static_cast<int>(starts.size()));
            std::swap(starts[static_cast<std::size_t>(k)], starts[static_cast<std::size_t>(j)]);
            const auto [cell, d] = starts[static_cast<std::size_t>(k)];
            const int row = cell->row, col = cell->col;
            // Opens the group that the setters in PlaceWord write to, one for each word on the
            // path.
            undos_.emplace_back();
            PlaceWord(word, row, col, d);
            // Placements are recorded while the recursion returns, so placed_ and the finished
            // board list the last word placed first.
            if (PlaceNextWord(wordIndex + 1)) {
                // The board lists the word as written; only its letters were placed.
                placed_.push_back({words_[static_cast<std::size_t>(wordIndex)], row, col, d});
                return true;
            }
            UndoGroup();
        }
        // Reached when no start is left. With both limits zero, false sends the caller back to try
        // another start. Otherwise true ends the attempt, and this word and all the later ones are
        // left out.
        return timeout_ != 0 || samples_ != 0;
    }

    Board CreateBoard() {
        Board b;
        b.rows = rows_;
        b.cols = cols_;
        for (const Placed& p : placed_) {
            b.words.push_back(p.word);
            Board::WordPlacement wp;
            wp.word = p.word;
            wp.startingPosition = Position(p.row, p.col);
            Steps(p.direction, wp.verticalDirection, wp.horizontalDirection);
            b.wordPlacements.push_back(wp);
        }
        for (int r = 0; r < rows_; ++r) {
            auto& row = b.boardCharacters.emplace_back();
            for (int c = 0; c < cols_; ++c) {
                char letter = cells_[r][c].letter;
                // Only empty cells use a draw, row by row, so the filler depends on how many cells
                // the words cover. The letter goes to the board and not into cells_.
                if (letter == 0) letter = alphabet_[static_cast<std::size_t>(random_.Next(0, static_cast<int>(alphabet_.size())))];
                row.push_back(letter);
            }
        }
        return b;
    }

    int rows_, cols_;
    std::vector<std::string> words_;
    std::string alphabet_;
    long long timeout_;
    int samples_;
    Rng random_;
    std::vector<std::vector<Cell>> cells_;
    std::vector<Placed> placed_;
    std::vector<std::vector<Undo>> undos_;
};

using testing_board::LoadPool;

struct Mode {
    const char* name;
    long long timeout;
    int samples;
};

class AttemptSearchMatchesTheRules : public ::testing::TestWithParam<Mode> {};

// Builds 400 random cases and runs the worker and the reference on the same input and seed. The
// cases come from a generator of their own, so drawing them does not touch the stream under test.
TEST_P(AttemptSearchMatchesTheRules, SameBoardDrawForDraw) {
    const Mode mode = GetParam();
    const auto pool = LoadPool();
    ASSERT_FALSE(pool.empty());
    Rng rng(77);
    for (int i = 0; i < 400; ++i) {
        const int rows = rng.Next(2, 11), cols = rng.Next(2, 11);
        // A small alphabet of word letters makes crossings, requirement rejections and dead
        // ends common; some entries carry spaces and surrounding white space.
        const int count = rng.Next(0, std::max(rows, cols) + 6);
        std::vector<std::string> words;
        for (int k = 0; k < count; ++k) {
            std::string w = pool[static_cast<std::size_t>(rng.Next(0, static_cast<int>(pool.size())))];
            // Cuts the word to a random length of at most one more than the longer side, so that
            // some words cannot fit in any direction.
            w.resize(static_cast<std::size_t>(rng.Next(1, std::min<int>(static_cast<int>(w.size()), std::max(rows, cols) + 1) + 1)));
            if (rng.Next(0, 6) == 0 && w.size() > 2) w.insert(w.size() / 2, " ");
            // The added white space changes the sorting length but not the placed letters, which
            // checks that both sides trim after sorting.
            if (rng.Next(0, 6) == 0) w = " " + w + "\t";
            words.push_back(w);
        }
        const std::uint64_t seed = 1000u + static_cast<std::uint64_t>(i);

        BoardCreator::BoardConfig config;
        config.rows = rows;
        config.cols = cols;
        config.words = words;
        config.randomCharacters = "EAST";
        config.algoTimeoutInMilliseconds = mode.timeout;
        config.numSamplesToGenerate = mode.samples;
        config.random.Seed(seed);
        auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
        worker->Run();

        const auto expected = ReferenceSearch(rows, cols, words, "EAST", mode.timeout, mode.samples, seed).Run();
        ASSERT_EQ(worker->CompletedBoard() != nullptr, !expected.empty()) << i << ": " << worker->Error();
        if (expected.empty()) continue;
        EXPECT_EQ(worker->Error(), "") << i;
        const Board& got = *worker->CompletedBoard();
        // The parts are compared first so that a failure shows which one differs; comparing the
        // whole boards last covers the remaining fields.
        ASSERT_EQ(got.words, expected[0].words) << i;
        ASSERT_EQ(got.wordPlacements, expected[0].wordPlacements) << i;
        ASSERT_EQ(got.boardCharacters, expected[0].boardCharacters) << i;
        ASSERT_EQ(got, expected[0]) << i;
    }
}

// The negative modes make a single pass in the reference, like the full search, but a limit that
// is not zero makes a dead end count as finished, so a board with words missing is still returned.
INSTANTIATE_TEST_SUITE_P(Modes, AttemptSearchMatchesTheRules,
                         ::testing::Values(Mode{"OneAttempt", 0, 1}, Mode{"FiveAttempts", 0, 5},
                                           Mode{"NegativeBudget", -1, 0}, Mode{"NegativeCount", 0, -3}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
