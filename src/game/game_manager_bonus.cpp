// Bonus words: real words on the grid that are not on the board's list. They are found when the
// board is set up (GameManager::SetupGame); a drag that spells one keeps it with the board and
// counts toward a coin.
#include "engine/core/log.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/game/word_check.h"

namespace lg {

bool GameManager::OnBonusWordSelected(const std::string& selectedWord) {
    const std::shared_ptr<Board> board = activeBoard_;
    if (!board || activeBonusWords_.empty()) return false;
    const std::optional<std::string> word = WordCheck::MatchBonus(activeBonusWords_, selectedWord);
    if (!word || !board->bonusWordsFound.insert(*word).second) return false;
    // A board from a code never pays: it must not change the player's coins.
    if (bonusWordsPerCoin > 0 && activeGameMode_ != GameMode::Code && ++bonusWordsTowardCoin_ >= bonusWordsPerCoin) {
        bonusWordsTowardCoin_ = 0;
        GiveCoins(1);
        Log::Info("[GameManager] " + std::to_string(bonusWordsPerCoin) + " bonus words pay a coin");
    }
    return true;
}

int GameManager::ActiveBonusWordsFound() const {
    return activeBoard_ ? static_cast<int>(activeBoard_->bonusWordsFound.size()) : 0;
}

}  // namespace lg
