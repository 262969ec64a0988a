/*
 * Carries a board's elapsed time over from one visit to the next, and builds the keys for running
 * and best times. Keep stores the seconds under SaveKey and Resume reads them back, so both must
 * run with the same mode, category and level active.
 */
#include "src/game/board_clock.h"

#include "src/board/board.h"
#include "src/game/game_manager.h"

namespace lg {

void BoardClock::Resume() {
    const auto kept = record_.BoardSeconds().find(SaveKey());
    elapsed_ = kept != record_.BoardSeconds().end() ? kept->second : 0;
}

void BoardClock::Keep() {
    const std::shared_ptr<Board>& board = owner_.ActiveBoard();
    // A board with all its words found keeps no running time.
    if (!board || board->foundWords.size() >= board->words.size()) return;
    if (owner_.ActiveGameState() != GameManager::GameState::BoardActive) return;
    const std::string key = SaveKey();
    // The cast drops any fraction of a second; without a category the key can be empty and nothing
    // is stored.
    if (!key.empty()) record_.BoardSeconds()[key] = static_cast<int>(elapsed_);
}

std::string BoardClock::SaveKey() const {
    const CategoryInfo* category = owner_.ActiveCategoryInfo();
    const CodePlay& codes = owner_.Codes();
    switch (owner_.ActiveGameMode()) {
        case GameManager::GameMode::Code:
            // The daily key leaves out the day, unlike BestTimeKey: difficulty 2 on day 5 gives
            // "daily_2" here and "daily_5_2" there.
            return codes.ActiveDailyDifficulty() >= 0 ? "daily_" + std::to_string(codes.ActiveDailyDifficulty())
                                                      : CodePlay::kCodeBoardKey;
        case GameManager::GameMode::Progress:
            return category ? GameManager::GetSaveKey(*category, owner_.ActiveLevelIndex()) : std::string();
        case GameManager::GameMode::Casual: break;
    }
    return category ? GameManager::GetSaveKey(*category, -1) : std::string();
}

std::string BoardClock::BestTimeKey() const {
    const CodePlay& codes = owner_.Codes();
    switch (owner_.ActiveGameMode()) {
        case GameManager::GameMode::Code:
            if (codes.ActiveDailyDifficulty() >= 0)
                return "daily_" + std::to_string(codes.ActiveDailyDay()) + "_" +
                       std::to_string(codes.ActiveDailyDifficulty());
            return "code_" + codes.ActiveBoardCode();
        case GameManager::GameMode::Progress: return "level_" + SaveKey();
        case GameManager::GameMode::Casual: break;
    }
    // Casual best times are shared by all boards of one category and difficulty.
    const CategoryInfo* category = owner_.ActiveCategoryInfo();
    return "casual_" + (category ? category->saveId : std::string()) + "_" +
           std::to_string(owner_.ActiveDifficultyIndex());
}

}  // namespace lg
