#include "src/board/board_creator_worker.h"

#include <cassert>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "src/board/board_fairness.h"
#include "src/support/text.h"
#include "src/support/texts.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define LG_HAVE_EXECINFO 1
#endif

namespace lg {
namespace {

// Row and column steps by direction number, clockwise from straight up: 2 is right (0, 1), 3 is
// down-right (1, 1). InitialMaxLength switches on the same numbers, so the order must change in
// both places or in neither.
constexpr int kRowInc[BoardCreatorWorker::kDirections] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kColInc[BoardCreatorWorker::kDirections] = {0, 1, 1, 1, 0, -1, -1, -1};

// The C++ runtime has no trace of the throw site; the trace of the catching thread still tells
// which job failed.
std::string StackTrace() {
#ifdef LG_HAVE_EXECINFO
    void* frames[32];
    const int n = backtrace(frames, 32);
    std::string out;
    // backtrace_symbols returns one allocated block that holds the pointers and their strings, so
    // the single free below releases it all. On failure it returns null and the trace stays empty.
    if (char** names = backtrace_symbols(frames, n)) {
        for (int i = 0; i < n; ++i) {
            if (i) out += "\n";
            out += "  at ";
            out += names[i];
        }
        free(names);
    }
    return out;
#else
    return "  (no stack trace)";
#endif
}

// Counts the cells from (r, c) to the border in direction d, the cell itself included; a diagonal
// ends at whichever border comes first. In a 5x8 grid, cell (1, 6) has min(2, 2) = 2 cells
// up-right and min(4, 7) = 4 down-left.
int InitialMaxLength(int d, int r, int c, int rows, int cols) {
    switch (d) {
        case 0: return r + 1;
        case 1: return std::min(r + 1, cols - c);
        case 2: return cols - c;
        case 3: return std::min(rows - r, cols - c);
        case 4: return rows - r;
        case 5: return std::min(rows - r, c + 1);
        case 6: return c + 1;
        case 7: return std::min(r + 1, c + 1);
        default: return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WorkingBoard

BoardCreatorWorker::WorkingBoard::WorkingBoard(BoardConfig& config, bool longestFirst) : config_(&config) {
    rows_ = std::max(0, config.rows);
    cols_ = std::max(0, config.cols);
    if (rows_ > kMaxSide || cols_ > kMaxSide || static_cast<std::int64_t>(rows_) * cols_ > kMaxCells)
        throw std::length_error("A board of " + std::to_string(config.rows) + "x" + std::to_string(config.cols) +
                                " cells is too large; at most " + std::to_string(kMaxSide) +
                                " rows and columns and " + std::to_string(kMaxCells) + " cells");

    placeWords_.reserve(config.words.size());
    for (std::size_t i = 0; i < config.words.size(); ++i) {
        placeWords_.push_back(Board::LettersOf(config.words[i]));
        // No letters: only spaces, or text that is not UTF-8, which must not become a board.
        if (placeWords_.back().empty())
            if (const auto decoded = utf8::Decode(config.words[i]); !decoded)
                throw std::invalid_argument("Word " + std::to_string(i) + " is not UTF-8 text: " + decoded.error());
    }
    const auto alphabet = utf8::Decode(config.randomCharacters);
    if (!alphabet) throw std::invalid_argument("BoardConfig.randomCharacters is not UTF-8 text: " + alphabet.error());
    alphabet_ = *alphabet;
    longestFirst_ = longestFirst;
    if (longestFirst) std::reverse(placeWords_.begin(), placeWords_.end());
    undoRecords_.reserve(static_cast<std::size_t>(rows_) * cols_ * 16);

    initialCells_ = FreshCells(rows_, cols_);
    cells = *initialCells_;
}

std::shared_ptr<const std::vector<BoardCreatorWorker::Cell>> BoardCreatorWorker::WorkingBoard::FreshCells(int rows,
                                                                                                      int cols) {
    // Building the tables is most of a small board's fixed cost and they depend on the size
    // alone, so the sizes the game keeps asking for are built once. Never destroyed: a job may
    // still be running while the process exits.
    struct Cache {
        std::mutex lock;
        std::vector<std::pair<std::pair<int, int>, std::shared_ptr<const std::vector<Cell>>>> sizes;
    };
    static Cache* const cache = new Cache;
    constexpr std::int64_t kCachedCells = 64 * 64;
    constexpr std::size_t kCachedSizes = 16;
    const bool cached = static_cast<std::int64_t>(rows) * cols <= kCachedCells;
    if (cached) {
        std::lock_guard<std::mutex> lock(cache->lock);
        for (const auto& [size, fresh] : cache->sizes)
            if (size == std::make_pair(rows, cols)) return fresh;
    }

    auto fresh = std::make_shared<std::vector<Cell>>(static_cast<std::size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Cell& cell = (*fresh)[static_cast<std::size_t>(r * cols + c)];
            cell.pos = Position(r, c);
            cell.letter = Board::BlankChar;
            for (int d = 0; d < kDirections; ++d) {
                const int len = InitialMaxLength(d, r, c, rows, cols);
                cell.maxWordLength[d] = static_cast<std::int16_t>(len);
                cell.canPlaceWord[d] = len >= 2;
            }
        }
    }
    if (cached) {
        std::lock_guard<std::mutex> lock(cache->lock);
        if (cache->sizes.size() >= kCachedSizes) cache->sizes.erase(cache->sizes.begin());
        cache->sizes.emplace_back(std::make_pair(rows, cols), fresh);
    }
    return fresh;
}

void BoardCreatorWorker::WorkingBoard::Reset() {
    if (touched_) cells = *initialCells_;
    touched_ = false;
    placedWords.clear();
    undoRecords_.clear();
    undoGroups_.clear();
    startTop_ = 0;
}

std::vector<BoardCreatorWorker::LetterReq> BoardCreatorWorker::WorkingBoard::LetterReqs(const Cell& cell,
                                                                                      int direction) const {
    std::vector<LetterReq> out;
    if (direction < 0 || direction >= kDirections) return out;
    // A letter whose cell may start no word back along this line lies on a word of this line:
    // only placing one clears that entry, for a cell of this line that is not at its edge.
    const int back = static_cast<int>(Opposite(static_cast<WordDirection>(direction)));
    int r = cell.pos.row + kRowInc[direction], c = cell.pos.col + kColInc[direction];
    for (int k = 1; Inside(r, c); ++k, r += kRowInc[direction], c += kColInc[direction]) {
        const Cell& at = At(r, c);
        if (at.letter != Board::BlankChar && at.canPlaceWord[static_cast<std::size_t>(back)])
            out.push_back(LetterReq{static_cast<std::uint32_t>(at.letter), static_cast<std::uint32_t>(k)});
    }
    return out;
}

// A group is stored only as the index of its first record and ends where the next begins; the last
// runs to the end of the log. With groups {0, 40} and 95 records, group 0 is 0 to 39 and group 1
// is 40 to 94. The index is not checked.
std::span<const BoardCreatorWorker::Undo> BoardCreatorWorker::WorkingBoard::UndoGroup(int index) const {
    const std::size_t begin = undoGroups_[static_cast<std::size_t>(index)];
    const std::size_t end = static_cast<std::size_t>(index) + 1 < undoGroups_.size()
                                ? undoGroups_[static_cast<std::size_t>(index) + 1]
                                : undoRecords_.size();
    return {undoRecords_.data() + begin, end - begin};
}

void BoardCreatorWorker::WorkingBoard::SetLetter(int row, int col, Board::Letter letter) {
    Cell& cell = At(row, col);
    if (cell.letter == letter) return;
    Touch();
    Record(row, col, 0, BoardCreatorWorker::Undo::Type::Letter, static_cast<std::int32_t>(cell.letter));
    cell.letter = letter;
}

void BoardCreatorWorker::WorkingBoard::SetCanPlaceWord(int row, int col, int direction, bool canPlace) {
    Cell& cell = At(row, col);
    bool& v = cell.canPlaceWord[static_cast<std::size_t>(direction)];
    if (v == canPlace) return;
    Touch();
    Record(row, col, direction, BoardCreatorWorker::Undo::Type::CanPlaceWord, v ? 1 : 0);
    v = canPlace;
}

void BoardCreatorWorker::WorkingBoard::SetMaxWordLength(int row, int col, int direction, int maxLen) {
    Cell& cell = At(row, col);
    std::int16_t& v = cell.maxWordLength[static_cast<std::size_t>(direction)];
    if (v == maxLen) return;
    Touch();
    Record(row, col, direction, BoardCreatorWorker::Undo::Type::MaxWordLength, v);
    v = static_cast<std::int16_t>(maxLen);
}

// Opens a group that takes every later record until the next call. Call it before PlaceWord, or
// the word's changes join the previous word's group and are undone with it.
void BoardCreatorWorker::WorkingBoard::BeginUndo() {
    undoGroups_.push_back(static_cast<std::uint32_t>(undoRecords_.size()));
}

void BoardCreatorWorker::WorkingBoard::Undo() {
    if (undoGroups_.empty()) return;
    const std::size_t begin = undoGroups_.back();
    undoGroups_.pop_back();
    // Recording order: each table entry changes at most once per group, so this is exact.
    for (std::size_t i = begin; i < undoRecords_.size(); ++i) {
        const BoardCreatorWorker::Undo& u = undoRecords_[i];
        Cell& cell = At(u.row, u.col);
        switch (u.type) {
            case BoardCreatorWorker::Undo::Type::Letter:
                cell.letter = static_cast<Board::Letter>(u.obj);
                break;
            case BoardCreatorWorker::Undo::Type::CanPlaceWord:
                cell.canPlaceWord[u.direction] = u.obj != 0;
                break;
            case BoardCreatorWorker::Undo::Type::MaxWordLength:
                cell.maxWordLength[u.direction] = static_cast<std::int16_t>(u.obj);
                break;
        }
    }
    undoRecords_.resize(begin);
}

// ---------------------------------------------------------------------------------------------
// The job

void BoardCreatorWorker::StartTimer() {
    // A second start while running is ignored; restarting the clock would lose the time since the
    // first.
    if (timerRunning_) return;
    timerStart_ = std::chrono::steady_clock::now();
    timerRunning_ = true;
}

void BoardCreatorWorker::StopTimer() {
    if (!timerRunning_) return;
    timerElapsed_ += std::chrono::steady_clock::now() - timerStart_;
    timerRunning_ = false;
}

// Adds the stretch still running to the finished ones, so the search can test its budget without
// stopping the timer.
std::int64_t BoardCreatorWorker::ElapsedMilliseconds() const {
    auto elapsed = timerElapsed_;
    if (timerRunning_) elapsed += std::chrono::steady_clock::now() - timerStart_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

// A positive budget or sample count means repeated attempts: (2000, 0) and (-1, 5) both do. (0, 0)
// asks for the exhaustive search, and what remains, such as (-1, 0), for one attempt.
BoardCreatorWorker::SearchMode BoardCreatorWorker::SearchModeOf(const BoardConfig& config) {
    const std::int64_t budget = config.algoTimeoutInMilliseconds;
    const int samples = config.numSamplesToGenerate;
    if (budget > 0 || samples > 0) return SearchMode::Attempts;
    return budget == 0 && samples == 0 ? SearchMode::Exhaustive : SearchMode::SingleAttempt;
}

// Must run before DoWork, which reads the mode and the cleaned list. Words dropped here do not
// count as missing later, because DoWork calls a board full when it holds every word that is left.
void BoardCreatorWorker::Begin() {
    timerElapsed_ = {};
    timerRunning_ = false;
    searchMode_ = SearchModeOf(config_);

    auto& words = config_.words;
    // Any order of equal lengths is allowed; a stable sort gives the same order everywhere, so a
    // seed gives the same board on every platform.
    // Lengths in letters (code points), not bytes.
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return utf8::Length(a) < utf8::Length(b); });
    for (auto& w : words) w = std::string(TrimWhitespace(w));
    // An entry of nothing but white space cannot be placed nor found; it would only end every
    // attempt at its first word.
    words.erase(std::remove_if(words.begin(), words.end(), [](const std::string& w) { return w.empty(); }),
                words.end());
    // A word that no arrangement can show fairly would make every board of it unfair.
    if (config_.blocklist) words = BoardFairness::FairWords(words, *config_.blocklist);
}

void BoardCreatorWorker::DoWork() {
    try {
        StartTimer();
        // Only the backtracking search gets the longest-first order: a single attempt that leaves
        // out a word without a start must leave out the longer ones, as attempts do.
        WorkingBoard workingBoard(config_, searchMode_ == SearchMode::Exhaustive);
        if (searchMode_ != SearchMode::Attempts) {
            bool placed = false;
            if (searchMode_ == SearchMode::Exhaustive) {
                placed = RunFullSearch(workingBoard);
            } else {
                InitWorkingBoard(workingBoard);
                ++attempts_;
                placed = PlaceNextWord(workingBoard, 0);
            }
            if (placed) {
                auto board = std::make_shared<Board>(CreateBoard(workingBoard));
                FillBlankSpaces(*board, config_.randomCharacters);
                if (config_.blocklist) MakeFair(*board);
                completedBoard_ = std::move(board);
            } else {
                // In English here: the worker may run off the main thread; the one who shows it translates.
                error_ = texts::kWordsNotPlaced.english;
            }
        } else {
            std::shared_ptr<Board> best;
            int fairArrangements = 0;
            for (;;) {
                if (ElapsedMilliseconds() >= config_.algoTimeoutInMilliseconds &&
                    attempts_ >= config_.numSamplesToGenerate)
                    break;
                // After a stop every further attempt is empty and can never beat the best one,
                // so leaving now gives the same board without spinning out the budget.
                if (best && Stopping()) break;
                InitWorkingBoard(workingBoard);
                ++attempts_;
                PlaceNextWord(workingBoard, 0);
                const std::size_t placed = workingBoard.placedWords.size();
                const bool full = placed == config_.words.size();
                // Ties keep the earlier attempt, except that a full arrangement replaces one whose
                // crossing words spell something the filler repair cannot mend.
                const bool again = full && best && best->words.size() == placed && !fairnessProblem_.empty();
                if (!best || best->words.size() < placed || again) {
                    best = std::make_shared<Board>(CreateBoard(workingBoard));
                    if (!full) continue;
                    if (!config_.blocklist) break;
                    FillBlankSpaces(*best, config_.randomCharacters);
                    if (MakeFair(*best) || ++fairArrangements >= kFairArrangements) break;
                }
            }
            // Attempts that ran out before any placed every word leave it to the full search,
            // which places them all whenever an arrangement exists (boards the attempts complete
            // stay as they are).
            if (config_.fullSearchWhenAttemptsFail && best && best->words.size() < config_.words.size() &&
                !Stopping()) {
                WorkingBoard full(config_, true);
                const SearchMode mode = searchMode_;
                searchMode_ = SearchMode::Exhaustive;
                const bool placed = RunFullSearch(full);
                searchMode_ = mode;
                if (placed) {
                    auto board = std::make_shared<Board>(CreateBoard(full));
                    FillBlankSpaces(*board, config_.randomCharacters);
                    if (config_.blocklist) MakeFair(*board);
                    completedBoard_ = std::move(board);
                    best.reset();
                }
            }
            if (completedBoard_) {
                // The full search's board, made above.
            } else if (best) {
                FillBlankSpaces(*best, config_.randomCharacters);
                // A full board has had its repair; one that holds fewer words gets it here.
                if (config_.blocklist && best->words.size() < config_.words.size()) MakeFair(*best);
                completedBoard_ = std::move(best);
            } else {
                error_ = "The time budget ran out before the first placement attempt";
            }
        }
    } catch (const std::exception& e) {
        completedBoard_.reset();
        error_ = std::string(e.what()) + "\n" + StackTrace();
    } catch (...) {
        completedBoard_.reset();
        error_ = "Unknown exception\n" + StackTrace();
    }
    StopTimer();
    Stop();
}

void BoardCreatorWorker::InitWorkingBoard(WorkingBoard& workingBoard) { workingBoard.Reset(); }

// Needs config_.blocklist to be set. It replaces fairnessProblem_ on each call, so the text
// belongs to the board repaired last, and adds up the repair time over all calls.
bool BoardCreatorWorker::MakeFair(Board& board) {
    const auto start = std::chrono::steady_clock::now();
    const auto repaired = BoardFairness::Repair(board, *config_.blocklist, config_.randomCharacters, config_.random);
    repairNanoseconds_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    fairnessProblem_.clear();
    if (!repaired.fair) {
        const auto problems = BoardFairness::Describe(repaired.left);
        // The text must not be empty for an unfair board: DoWork and the delivery both take an
        // empty one to mean fair.
        fairnessProblem_ = problems.empty() ? "the board is not fair" : problems.front();
    }
    return repaired.fair;
}

namespace {

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ...
std::uint64_t Luby(std::uint64_t i) {
    // Finds the smallest k with 2^k - 1 >= i. If they are equal the value is 2^(k-1); otherwise i
    // lies in a repeat of the earlier sequence and is moved back into it. For i = 6, k is 3, i
    // becomes 6 - 3 = 3, then k is 2 and the result is 2. i must be at least 1.
    for (;;) {
        int k = 1;
        while (k < 63 && (1ull << k) - 1 < i) ++k;
        if ((1ull << k) - 1 == i) return 1ull << (k - 1);
        i -= (1ull << (k - 1)) - 1;
    }
}

}  // namespace

// Backtracking with random restarts: a run that made bad early choices is given up after a limited
// number of tries and begun again with other draws. With 10 words the unit is 160, so the limits
// run 160, 160, 320, 160 and so on. The occasional long runs let a hard board be searched to the
// end.
bool BoardCreatorWorker::RunFullSearch(WorkingBoard& workingBoard) {
    const std::uint64_t unit = 16 * std::max<std::uint64_t>(1, workingBoard.placeWords().size());
    bool placed = false;
    for (std::uint64_t run = 1;; ++run) {
        InitWorkingBoard(workingBoard);
        nodeLimit_ = unit * std::min<std::uint64_t>(Luby(run), 1ull << 40);
        nodesTried_ = 0;
        restartRequested_ = false;
        ++attempts_;
        placed = PlaceNextWord(workingBoard, 0);
        // A run that fails without asking for a restart has tried every start at every level, so
        // no arrangement exists and another run would be pointless.
        if (placed || !restartRequested_ || Stopping()) break;
    }
    // Zero means no limit in PlaceNextWord.
    nodeLimit_ = 0;
    restartRequested_ = false;
    // Placed longest first, so the unwinding listed them shortest first; the board lists them
    // longest first.
    if (placed) std::reverse(workingBoard.placedWords.begin(), workingBoard.placedWords.end());
    return placed;
}

void BoardCreatorWorker::EnsureStartRoom(WorkingBoard& workingBoard, std::size_t needed) const {
    if (workingBoard.startCapacity_ >= needed) return;
    std::size_t capacity = std::max(needed, std::min(2 * workingBoard.startCapacity_, keptStarts_ + needed));
    // A small board gets the room of every level at once instead of growing level by level.
    constexpr std::size_t kSmallPool = std::size_t{1} << 16;
    const std::size_t everyLevel =
        workingBoard.cells.size() * kDirections * std::max<std::size_t>(1, workingBoard.placeWords().size());
    if (workingBoard.startCapacity_ == 0 && everyLevel <= kSmallPool) capacity = std::max(capacity, everyLevel);
    // Left uninitialised, as make_unique_for_overwrite would (which the browser build lacks).
    std::unique_ptr<WordStart[]> grown(new WordStart[capacity]);
    std::copy_n(workingBoard.startPool_.get(), workingBoard.startTop_, grown.get());
    workingBoard.startPool_ = std::move(grown);
    workingBoard.startCapacity_ = capacity;
}

bool BoardCreatorWorker::PlaceNextWord(WorkingBoard& workingBoard, int wordIndex) {
    if (Stopping() || restartRequested_) return false;
    const auto& words = workingBoard.placeWords();
    if (wordIndex >= static_cast<int>(words.size())) return true;
    // The full search has no budget of its own, also when it takes over from spent attempts.
    if (searchMode_ != SearchMode::Exhaustive && config_.algoTimeoutInMilliseconds >= 1 &&
        ElapsedMilliseconds() >= config_.algoTimeoutInMilliseconds)
        return true;

    const std::u32string& word = words[static_cast<std::size_t>(wordIndex)];
    auto& pool = workingBoard.startPool_;
    const std::size_t base = workingBoard.startTop_;
    const std::size_t room = workingBoard.cells.size() * kDirections;
    EnsureStartRoom(workingBoard, base + room);
    const int count = CollectWordStarts(workingBoard, word, pool.get() + base);
    workingBoard.startTop_ = base + static_cast<std::size_t>(count);
    // The lists of every level on the path would take cells x words room: past a bound a level
    // gives its room to the levels below it and, after a failed branch, collects its list again
    // (the undo restores the board exactly, so it is the same list) and replays its draws on it.
    const bool kept = workingBoard.startTop_ <= keptStarts_;
    std::vector<int> draws;
    // Deeper levels may move the pool; positions are kept as indices.
    struct Release {
        WorkingBoard& wb;
        std::size_t top;
        ~Release() { wb.startTop_ = top; }
    } release{workingBoard, base};

    for (int k = 0; k < count; ++k) {
        if (Stopping() || restartRequested_) return false;
        if (nodeLimit_ != 0 && ++nodesTried_ > nodeLimit_) {
            restartRequested_ = true;
            return false;
        }
        if (!kept && k > 0) {
            EnsureStartRoom(workingBoard, base + room);
            const int again = CollectWordStarts(workingBoard, word, pool.get() + base);
            (void)again;
            assert(again == count && "the undo restores the board the list was made from");
            WordStart* list = pool.get() + base;
            for (int i = 0; i < k; ++i) std::swap(list[i], list[draws[static_cast<std::size_t>(i)]]);
            workingBoard.startTop_ = base + static_cast<std::size_t>(count);
        }
        // Lazy Fisher-Yates: only the starts actually tried cost a draw.
        const int j = config_.random.Next(k, count);
        WordStart* starts = pool.get() + base;
        std::swap(starts[k], starts[j]);
        const WordStart start = starts[k];
        if (!kept) {
            draws.push_back(j);
            workingBoard.startTop_ = base;
        }
        const Cell& cell = workingBoard.cells[static_cast<std::size_t>(start.cell)];
        const Position pos = cell.pos;

        workingBoard.BeginUndo();
        PlaceWord(workingBoard, word, cell, start.direction);
        if (PlaceNextWord(workingBoard, wordIndex + 1)) {
            workingBoard.placedWords.push_back(PlacedWord{word, pos.row, pos.col, start.direction});
            return true;
        }
        workingBoard.Undo();
    }
    // Only the exhaustive search backtracks; every other mode keeps what it has placed so far.
    return searchMode_ != SearchMode::Exhaustive;
}

std::vector<BoardCreatorWorker::WordStart> BoardCreatorWorker::GetAllPossibleWordStarts(WorkingBoard& workingBoard,
                                                                                       std::u32string_view word) {
    std::vector<WordStart> out;
    GetAllPossibleWordStarts(workingBoard, word, out);
    return out;
}

void BoardCreatorWorker::GetAllPossibleWordStarts(WorkingBoard& workingBoard, std::u32string_view word,
                                                  std::vector<WordStart>& out) {
    // Sized for the worst case first, as CollectWordStarts writes without checking, then cut to
    // the number found.
    out.resize(workingBoard.cells.size() * kDirections);
    out.resize(static_cast<std::size_t>(CollectWordStarts(workingBoard, word, out.data())));
}

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kLittleEndian = true;
#else
constexpr bool kLittleEndian = false;
#endif

// The directions whose entry is true, one bit each: the eight one-byte entries read as one word
// and their low bits gathered by a multiplication that makes no carries.
unsigned TrueDirections(const std::array<bool, BoardCreatorWorker::kDirections>& entries) {
    if constexpr (kLittleEndian) {
        std::uint64_t v = 0;
        std::memcpy(&v, entries.data(), sizeof v);
        return static_cast<unsigned>((v * 0x0102040810204080ull) >> 56);
    } else {
        unsigned mask = 0;
        for (int d = 0; d < BoardCreatorWorker::kDirections; ++d) mask |= static_cast<unsigned>(entries[d]) << d;
        return mask;
    }
}

// The directions whose limit is at least the length (1..kMaxSide), one bit each: four two-byte
// limits per word, each compared by a subtraction under its own top bit, which no borrow crosses
// since a limit stays below 2^15.
unsigned LongEnoughDirections(const std::array<std::int16_t, BoardCreatorWorker::kDirections>& limits, int length) {
    if constexpr (kLittleEndian) {
        constexpr std::uint64_t kTop = 0x8000800080008000ull;
        constexpr std::uint64_t kGather = (1ull << 48) | (1ull << 33) | (1ull << 18) | (1ull << 3);
        const std::uint64_t lengths = static_cast<std::uint64_t>(length) * 0x0001000100010001ull;
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, limits.data(), sizeof low);
        std::memcpy(&high, limits.data() + 4, sizeof high);
        low = (((low | kTop) - lengths) & kTop) >> 15;
        high = (((high | kTop) - lengths) & kTop) >> 15;
        return static_cast<unsigned>(((low * kGather) >> 48) & 0xF) |
               static_cast<unsigned>((((high * kGather) >> 48) & 0xF) << 4);
    } else {
        unsigned mask = 0;
        for (int d = 0; d < BoardCreatorWorker::kDirections; ++d) mask |= static_cast<unsigned>(length <= limits[d]) << d;
        return mask;
    }
}

}  // namespace

int BoardCreatorWorker::CollectWordStarts(const WorkingBoard& workingBoard, std::u32string_view word,
                                          WordStart* out) const {
    if (word.empty()) return 0;  // nothing to place
    // Longer than any side: no start anywhere (and the limits' word compare needs it).
    if (word.size() > static_cast<std::size_t>(kMaxSide)) return 0;
    const int length = static_cast<int>(word.size());
    const Board::Letter first = word[0];
    const Cell* cells = workingBoard.cells.data();
    const unsigned allowed = workingBoard.config().allowedDirections & 0xFFu;
    const int cellCount = static_cast<int>(workingBoard.cells.size());
    int steps[kDirections];
    for (int d = 0; d < kDirections; ++d) steps[d] = kRowInc[d] * workingBoard.cols() + kColInc[d];
    int count = 0;
    for (int i = 0; i < cellCount; ++i) {
        const Cell& cell = cells[i];
        if (cell.letter != Board::BlankChar && cell.letter != first) continue;
        // The two table tests of all eight directions at once; the letters on the line only for
        // the directions that pass them, which keeps the line inside the board and off every
        // word along it.
        unsigned open = TrueDirections(cell.canPlaceWord) & LongEnoughDirections(cell.maxWordLength, length) & allowed;
        if (!open) continue;
        if (Stopping()) return count;
        while (open) {
            const int d = __builtin_ctz(open);
            open &= open - 1;
            const int step = steps[d];
            // The same number of steps for every start and no branch on the letters, which the
            // predictor could not learn.
            bool fits = true;
            for (int k = 1, at = i + step; k < length; ++k, at += step) {
                const Board::Letter letter = cells[at].letter;
                fits &= (letter == Board::BlankChar) | (letter == word[static_cast<std::size_t>(k)]);
            }
            out[count] = WordStart{i, static_cast<WordDirection>(d)};
            count += fits;
        }
    }
    return count;
}

void BoardCreatorWorker::PlaceWord(WorkingBoard& workingBoard, std::u32string_view word, const Cell& startingCell,
                                   WordDirection direction) {
    int dr = 0, dc = 0;
    WordDirectionToRowColInc(direction, dr, dc);
    const int dir = static_cast<int>(direction);
    const WordDirection opposite = Opposite(direction);
    const int opp = static_cast<int>(opposite);
    const Position start = startingCell.pos;
    const int length = static_cast<int>(word.size());

    for (int i = 0; i < length; ++i) {
        const int r = start.row + i * dr;
        const int c = start.col + i * dc;
        const Board::Letter letter = word[static_cast<std::size_t>(i)];
        workingBoard.SetLetter(r, c, letter);
        // No other word may start on this word's cells along its own line.
        workingBoard.SetCanPlaceWord(r, c, dir, false);
        workingBoard.SetCanPlaceWord(r, c, opp, false);
    }
    if (length == 0) return;
    SetNewMaxLengths(workingBoard, workingBoard.At(start.row, start.col), opposite, direction);
    const Cell& last = workingBoard.At(start.row + (length - 1) * dr, start.col + (length - 1) * dc);
    SetNewMaxLengths(workingBoard, last, direction, opposite);
}

// Limits words that head towards a placed word so that they end just before it. A cell k steps
// away has k cells free, itself included: if the placed word starts in column 5 and runs right,
// columns 4, 3 and 2 get right-hand limits 1, 2 and 3.
void BoardCreatorWorker::SetNewMaxLengths(WorkingBoard& workingBoard, const Cell& startingCell,
                                          WordDirection moveDirection, WordDirection setDirection) {
    int dr = 0, dc = 0;
    WordDirectionToRowColInc(moveDirection, dr, dc);
    const int set = static_cast<int>(setDirection);
    const Position start = startingCell.pos;
    int r = start.row + dr, c = start.col + dc;
    for (int k = 1; workingBoard.Inside(r, c); ++k, r += dr, c += dc) {
        // A tighter limit comes from a word in between, which already limits every cell further out.
        if (workingBoard.At(r, c).maxWordLength[static_cast<std::size_t>(set)] < k) break;
        workingBoard.SetMaxWordLength(r, c, set, k);
    }
}

Board BoardCreatorWorker::CreateBoard(WorkingBoard& workingBoard) {
    Board board;
    board.rows = config_.rows;
    board.cols = config_.cols;
    board.words.reserve(workingBoard.placedWords.size());
    board.wordPlacements.reserve(workingBoard.placedWords.size());
    // The working board's words are the config's, as letters, in the same or the reverse order.
    const auto& letters = workingBoard.placeWords();
    const std::size_t wordCount = config_.words.size();
    const bool sameWords = workingBoard.config_ == &config_ && letters.size() == wordCount;
    for (const PlacedWord& p : workingBoard.placedWords) {
        // The list shows a word as written ("PRAIRIE DOG"); only the grid holds its bare letters.
        // The first word of the config with these letters, as before.
        std::string written;
        bool found = false;
        for (std::size_t k = 0; k < wordCount && !found; ++k) {
            if (sameWords) {
                const std::u32string& l = letters[workingBoard.longestFirst_ ? wordCount - 1 - k : k];
                found = l == p.word;
            } else {
                found = Board::LettersOf(config_.words[k]) == p.word;
            }
            if (found) written = config_.words[k];
        }
        if (!found) written = utf8::Encode(p.word);
        board.words.push_back(std::move(written));
        Board::WordPlacement wp;
        wp.word = board.words.back();
        wp.startingPosition = Position(p.row, p.col);
        WordDirectionToRowColInc(p.direction, wp.verticalDirection, wp.horizontalDirection);
        board.wordPlacements.push_back(std::move(wp));
    }
    const std::u32string& alphabet = workingBoard.alphabet();
    board.boardCharacters.resize(static_cast<std::size_t>(workingBoard.rows()));
    for (int r = 0; r < workingBoard.rows(); ++r) {
        auto& row = board.boardCharacters[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(workingBoard.cols()));
        for (int c = 0; c < workingBoard.cols(); ++c) {
            Board::Letter letter = workingBoard.At(r, c).letter;
            if (letter == Board::BlankChar) {
                if (alphabet.empty()) throw std::invalid_argument("BoardConfig.randomCharacters is empty");
                letter = alphabet[static_cast<std::size_t>(config_.random.Next(0, static_cast<int>(alphabet.size())))];
            }
            row.push_back(letter);
        }
    }
    return board;
}

void BoardCreatorWorker::WordDirectionToRowColInc(WordDirection direction, int& rowInc, int& colInc) {
    const int d = static_cast<int>(direction);
    // A number outside 0 to 7 gives a zero step instead of reading past the tables.
    if (d < 0 || d >= kDirections) {
        rowInc = 0;
        colInc = 0;
        return;
    }
    rowInc = kRowInc[d];
    colInc = kColInc[d];
}

void BoardCreatorWorker::FillBlankSpaces(Board& board, const std::string& randomCharacters) {
    // A board the search made has none left; it needs no alphabet.
    bool blank = false;
    for (const auto& row : board.boardCharacters)
        blank = blank || std::find(row.begin(), row.end(), Board::BlankChar) != row.end();
    if (!blank) return;
    std::u32string letters;
    if (!utf8::Decode(randomCharacters, &letters) || letters.empty()) return;
    for (auto& row : board.boardCharacters)
        for (Board::Letter& ch : row)
            if (ch == Board::BlankChar)
                ch = letters[static_cast<std::size_t>(Random::Range(0, static_cast<int>(letters.size())))];
}

std::string BoardCreatorWorker::PrintCells(const WorkingBoard& workingBoard) {
    std::string out;
    out.reserve(static_cast<std::size_t>(workingBoard.rows() * (workingBoard.cols() + 1)));
    for (int r = 0; r < workingBoard.rows(); ++r) {
        for (int c = 0; c < workingBoard.cols(); ++c) {
            const Board::Letter letter = workingBoard.At(r, c).letter;
            utf8::Append(out, letter == Board::BlankChar ? U'_' : letter);
        }
        out.push_back('\n');
    }
    Log::InfoLines(out);
    return out;
}

std::string BoardCreatorWorker::PrintLetterReqs(const WorkingBoard& workingBoard) {
    std::string out;
    for (const Cell& cell : workingBoard.cells) {
        for (int d = 0; d < kDirections; ++d) {
            for (const LetterReq& req : workingBoard.LetterReqs(cell, d)) {
                out += std::to_string(cell.pos.row) + "," + std::to_string(cell.pos.col) + " " +
                       Board::WordDirectionName(static_cast<WordDirection>(d)) + " " + utf8::Encode(req.letter) + " " +
                       std::to_string(req.index) + "\n";
            }
        }
    }
    Log::InfoLines(out);
    return out;
}

}  // namespace lg
