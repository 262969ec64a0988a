#pragma once
// CodePlay: boards opened from a code (a shared board, the daily puzzle, a made puzzle), played in
// the game manager's Code mode, which never changes category progress, coins or counters. Part of
// the game manager, whose play field and boards in progress it uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "src/board/fwd.h"
#include "src/game/category_info.h"
#include "src/game/code_boards.h"

namespace lg {

class GameManager;

class CodePlay {
public:
    explicit CodePlay(GameManager& owner) : owner_(owner) {}

    /// Save key of the board opened from a code, while it is played.
    static constexpr const char* kCodeBoardKey = "code_board";
    /// The content codes draw from: the game manager's categories, difficulties, alphabet, blocklist.
    CodeContent CodeContentOf() const;
    /// Opens the board of a code (typed, pasted, a link, or --play): refused with the reason when
    /// the code is damaged, of a newer game, or names content this game lacks. The board in
    /// progress of the same code is played on. The daily flag files the result as today's daily.
    Status PlayCode(std::string_view text, bool daily = false);
    /// Opens today's daily puzzle (UTC) at a difficulty.
    Status PlayDaily(int difficultyIndex);
    /// Today's daily code at a difficulty, or empty.
    std::string DailyCode(int difficultyIndex) const;
    /// What a category's menu shares: its casual board in progress, else its next level.
    std::string ShareCodeOf(const CategoryInfo& category);
    /// The code of the board on the play field (shareable), or empty.
    std::string ActiveBoardCode() const;
    /// The title of a made puzzle being played, or empty.
    const std::string& ActivePuzzleTitle() const { return activePuzzleTitle_; }
    /// The board being played is the daily puzzle.
    bool PlayingDaily() const;
    int ActiveDailyDifficulty() const { return activeDailyDifficulty_; }
    std::int64_t ActiveDailyDay() const { return activeDailyDay_; }
    /// Today as days since 1970-01-01 (UTC), from the clock below.
    std::int64_t Today() const;
    /// The wall clock in Unix seconds; tests set their own.
    void SetClock(std::function<std::int64_t()> unixSeconds) { clock_ = std::move(unixSeconds); }
    /// Called when a daily puzzle is completed (day, difficulty, seconds): the leaderboard report.
    std::function<void(std::int64_t, int, int)> onDailyCompleted;

    /// Another kind of game starts: the daily and made-puzzle state goes.
    void Leave();
    /// A code's board completed: no award; the daily puzzle is recorded and reported.
    void Completed(int seconds, int bestBefore, bool newBest);

private:
    /// The search's delivery, checked before it is played.
    void OnBoardDelivered(std::uint64_t request, std::shared_ptr<Board> board);
    void StartBoard(const std::shared_ptr<Board>& board);

    GameManager& owner_;
    std::string activePuzzleTitle_;
    int activeDailyDifficulty_ = -1;
    std::int64_t activeDailyDay_ = 0;
    std::optional<CodeBoards::Recipe> pendingRecipe_;
    std::function<std::int64_t()> clock_;
};

}  // namespace lg
