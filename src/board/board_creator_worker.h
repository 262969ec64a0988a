#pragma once
// BoardCreatorWorker: the word placement search. Words are placed one at a time, shortest first,
// each at a start drawn at random from every start that is legal at that moment. Legality is
// kept in per-cell, per-direction tables (may a word start here, how long may it be) and in the
// letters placed, which a start's line must match; every change goes to an undo log, so a failed
// branch is rolled back exactly. The tables keep a word from running along another word's line,
// so the letters a start's line meets are all crossings. With no budget and no attempt count the search backtracks until every word
// is placed or no arrangement exists; otherwise it makes repeated single attempts and keeps the
// one that placed the most words.
//
// This is the hottest code of the game: the tables are fixed arrays of eight, the working board's
// storage is kept between attempts, and an attempt allocates nothing per cell.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/board/board.h"
#include "src/board/board_creator.h"
#include "src/board/worker.h"

namespace lg {

/// The job that turns a BoardCreator::BoardConfig into a Board.
class BoardCreatorWorker : public Worker {
public:
    using WordDirection = Board::WordDirection;
    using BoardConfig = BoardCreator::BoardConfig;
    static constexpr int kDirections = 8;
    /// Largest side the search takes; bigger requests fail with an error.
    static constexpr int kMaxSide = 1024;  // a letter's index must fit LetterReq
    static constexpr int kMaxCells = 1 << 18;  // 512 x 512: a record this size still reads in bounded memory
    /// The start lists kept along the search path, in starts (8 bytes each, 32 MB): beyond it a
    /// level collects its list again after a failed branch, so the lists take at most 32 MB plus
    /// one level's worst case (16 MB at 512 x 512), whatever the number of words. What is left
    /// grows with the cells and with the words placed (the undo log): about 70 MB at 256 x 256 and
    /// 85 MB at 512 x 512 with 1000 words (bench_board_memory).
    static constexpr std::size_t kKeptStarts = std::size_t{4} << 20;
    /// With the fairness pass, the most arrangements of every word the search tries (within its
    /// budget) for one that the filler repair can make fair.
    static constexpr int kFairArrangements = 20;

    /// A word starting here in this direction, longer than index, must have letter at index
    /// (a letter of a crossing word; WorkingBoard::LetterReqs lists them for a start). A code
    /// point needs 21 bits; an index is below kMaxSide.
    struct LetterReq {
        std::uint32_t letter : 21 = 0;
        std::uint32_t index : 11 = 0;
    };
    static_assert(sizeof(LetterReq) == 4 && kMaxSide <= (1 << 11));


    /// How a job searches, decided once per job from the config's time budget and attempt count.
    enum class SearchMode {
        /// No budget and no attempt count (both exactly 0): backtracks until every word is placed,
        /// or fails when no arrangement exists.
        Exhaustive,
        /// Neither is positive but one is negative: a single attempt that leaves out a word without
        /// a start (and every word after it) instead of backtracking, so it never fails.
        SingleAttempt,
        /// A positive budget or attempt count: repeated attempts until both are spent; the attempt
        /// that placed the most words wins.
        Attempts,
    };
    static SearchMode SearchModeOf(const BoardConfig& config);

    /// One cell of the search state. The two direction tables are read eight at a time as
    /// 64-bit words when the starts are collected, hence their one-byte and two-byte entries.
    struct Cell {
        Position pos;
        Board::Letter letter = Board::BlankChar;
        std::array<bool, kDirections> canPlaceWord{};
        std::array<std::int16_t, kDirections> maxWordLength{};
    };
    static_assert(sizeof(bool) == 1 && kMaxSide < (1 << 15));

    /// One recorded change, replayed by Undo.
    struct Undo {
        enum class Type : std::uint8_t { Letter = 0, CanPlaceWord = 1, MaxWordLength = 2 };
        std::int32_t row = 0;
        std::int32_t col = 0;
        std::uint8_t direction = 0;  // 0 for letter changes
        Type type = Type::Letter;
        std::int32_t obj = 0;  // the value before the change (a letter's code point)
    };

    /// A candidate start: a cell (index into cells, row-major) and a direction.
    struct WordStart {
        int cell;
        WordDirection direction;
        bool operator==(const WordStart&) const = default;
    };

    /// A word the search placed: the word as placed, its start cell and direction.
    struct PlacedWord {
        std::u32string_view word;
        int row = 0;
        int col = 0;
        WordDirection direction = WordDirection::Up;
    };

    /// The search state of one job, rebuilt by InitWorkingBoard for every attempt.
    class WorkingBoard {
    public:
        /// Takes the config's words in order, or in reverse order (longest first) for the full search.
        explicit WorkingBoard(BoardConfig& config, bool longestFirst = false);

        BoardConfig& config() const { return *config_; }
        int rows() const { return rows_; }
        int cols() const { return cols_; }
        /// The words as they are placed: the config's words as code points, without their spaces.
        const std::vector<std::u32string>& placeWords() const { return placeWords_; }
        /// The config's filler letters as code points.
        const std::u32string& alphabet() const { return alphabet_; }

        Cell& At(int row, int col) { return cells[static_cast<std::size_t>(row * cols_ + col)]; }
        const Cell& At(int row, int col) const { return cells[static_cast<std::size_t>(row * cols_ + col)]; }
        bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
        /// The letters a word starting at cell in this direction must match, nearest first: the
        /// letters on its line up to the edge, except those of a word along the same line (which
        /// no start may run into).
        std::vector<LetterReq> LetterReqs(const Cell& cell, int direction) const;

        void SetLetter(int row, int col, Board::Letter letter);
        void SetCanPlaceWord(int row, int col, int direction, bool canPlace);
        void SetMaxWordLength(int row, int col, int direction, int maxLen);
        void BeginUndo();
        void Undo();

        int UndoGroupCount() const { return static_cast<int>(undoGroups_.size()); }
        std::span<const BoardCreatorWorker::Undo> UndoGroup(int index) const;

        std::vector<Cell> cells;  // rows x cols, row-major
        std::vector<PlacedWord> placedWords;

    private:
        friend class BoardCreatorWorker;
        void Reset();
        /// The tables of an empty board of this size, lists packed (shared by the jobs of a size).
        static std::shared_ptr<const std::vector<Cell>> FreshCells(int rows, int cols);
        void Touch() { touched_ = true; }
        void Record(int row, int col, int direction, BoardCreatorWorker::Undo::Type type, int obj) {
            // Changes made while no group is open are permanent: nothing could roll them back.
            if (undoGroups_.empty()) return;
            undoRecords_.push_back(BoardCreatorWorker::Undo{row, col, static_cast<std::uint8_t>(direction), type, obj});
        }

        BoardConfig* config_;
        int rows_ = 0;
        int cols_ = 0;
        std::vector<std::u32string> placeWords_;
        std::u32string alphabet_;
        std::shared_ptr<const std::vector<Cell>> initialCells_;  // a fresh attempt's cells, copied in by Reset
        bool longestFirst_ = false;
        bool touched_ = false;           // cells changed since they were last copied from initialCells_
        std::vector<BoardCreatorWorker::Undo> undoRecords_;
        std::vector<std::uint32_t> undoGroups_;  // start of each open group in undoRecords_
        // The start lists of the words on the current search path, one after the other: each
        // level of the recursion takes the room above the level before it.
        // Not a vector: the room is reserved per level but only the starts found are written.
        std::unique_ptr<WordStart[]> startPool_;
        std::size_t startCapacity_ = 0;
        std::size_t startTop_ = 0;
    };

    BoardCreatorWorker() = default;
    explicit BoardCreatorWorker(BoardConfig config) : config_(std::move(config)) {}

    /// The start lists kept along the path (kKeptStarts); tests lower it to run the collecting
    /// again, which must give the same boards.
    void SetKeptStarts(std::size_t starts) { keptStarts_ = starts; }
    /// The most starts the pool has held at once (its capacity), for the memory benchmark.
    std::size_t StartPoolCapacity(const WorkingBoard& workingBoard) const { return workingBoard.startCapacity_; }

    BoardConfig& Config() { return config_; }
    const BoardConfig& Config() const { return config_; }
    /// The failure text; empty on success. Read it only once Stopped() is true.
    const std::string& Error() const { return error_; }
    /// The result, or nullptr. Read it only once Stopped() is true.
    const std::shared_ptr<Board>& CompletedBoard() const { return completedBoard_; }

    void InitWorkingBoard(WorkingBoard& workingBoard);
    bool PlaceNextWord(WorkingBoard& workingBoard, int wordIndex);
    std::vector<WordStart> GetAllPossibleWordStarts(WorkingBoard& workingBoard, std::u32string_view word);
    void GetAllPossibleWordStarts(WorkingBoard& workingBoard, std::u32string_view word, std::vector<WordStart>& out);
    void PlaceWord(WorkingBoard& workingBoard, std::u32string_view word, const Cell& startingCell, WordDirection direction);
    void SetNewMaxLengths(WorkingBoard& workingBoard, const Cell& startingCell, WordDirection moveDirection,
                          WordDirection setDirection);
    Board CreateBoard(WorkingBoard& workingBoard);
    /// Grows the start pool to hold needed starts, keeping the ones below its top.
    void EnsureStartRoom(WorkingBoard& workingBoard, std::size_t needed) const;
    /// GetAllPossibleWordStarts into out, which has room for every cell and direction; returns the count.
    int CollectWordStarts(const WorkingBoard& workingBoard, std::u32string_view word, WordStart* out) const;

    static void WordDirectionToRowColInc(WordDirection direction, int& rowInc, int& colInc);
    static WordDirection Opposite(WordDirection direction) {
        return static_cast<WordDirection>((static_cast<int>(direction) + 4) % kDirections);
    }
    /// Replaces blank cells from the alphabet (UTF-8, one letter per code point) with the
    /// engine's global random source.
    static void FillBlankSpaces(Board& board, const std::string& randomCharacters);
    /// One line per row, "_" for an empty cell; also written to the log.
    static std::string PrintCells(const WorkingBoard& workingBoard);
    /// "{row},{col} {direction} {letter} {index}" per requirement; also written to the log.
    static std::string PrintLetterReqs(const WorkingBoard& workingBoard);

    /// When the config asks for a fair board and the repair could not make it one: the first
    /// problem left (BoardFairness::Describe); empty otherwise. Read it only once Stopped() is true.
    const std::string& FairnessProblem() const { return fairnessProblem_; }
    /// Time the fairness repairs took, in nanoseconds (0 without the pass).
    std::int64_t RepairNanoseconds() const { return repairNanoseconds_; }

    /// The job's search mode, set by Begin.
    SearchMode Mode() const { return searchMode_; }
    /// Placement attempts DoWork made (runs of the full search, counting its restarts).
    std::int64_t AttemptCount() const { return attempts_; }
    /// Whole milliseconds since DoWork started the timer.
    std::int64_t ElapsedMilliseconds() const;

protected:
    void Begin() override;
    void DoWork() override;

private:
    void StartTimer();
    void StopTimer();
    bool RunFullSearch(WorkingBoard& workingBoard);
    /// The fairness repair of a finished board; false when it is left unfair.
    bool MakeFair(Board& board);

    // The full search restarts with a fresh random order when a run tries more starts than its
    // limit (limits follow the Luby sequence), which cuts off the long tail of unlucky orders
    // while staying complete: a run that ends within its limit has tried every arrangement.
    std::uint64_t nodeLimit_ = 0;  // 0: no limit
    std::uint64_t nodesTried_ = 0;
    bool restartRequested_ = false;

    BoardConfig config_;
    std::size_t keptStarts_ = kKeptStarts;
    SearchMode searchMode_ = SearchMode::Exhaustive;
    std::int64_t attempts_ = 0;
    std::string error_;
    std::shared_ptr<Board> completedBoard_;
    std::string fairnessProblem_;
    std::int64_t repairNanoseconds_ = 0;

    std::chrono::steady_clock::time_point timerStart_{};
    std::chrono::steady_clock::duration timerElapsed_{};
    bool timerRunning_ = false;
};

}  // namespace lg
