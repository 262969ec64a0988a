#include "src/game/bonus_word_play.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "src/board/board.h"
#include "src/board/bonus_words.h"
#include "src/game/game_manager.h"
#include "src/game/word_check.h"

namespace lg {

void BonusWordPlay::Setup(const Board& board) {
    // Once per board: a drag then asks a set, not the dictionary.
    words_ = owner_.bonusDictionary ? BonusWords::Find(board, *owner_.bonusDictionary) : std::set<std::string>{};
}

bool BonusWordPlay::Selected(const std::string& selectedWord) {
    const std::shared_ptr<Board> board = owner_.ActiveBoard();
    if (!board || words_.empty()) return false;
    const std::optional<std::string> word = WordCheck::MatchBonus(words_, selectedWord);
    if (!word || !board->bonusWordsFound.insert(*word).second) return false;
    // A board from a code never pays: it must not change the player's coins.
    const int perCoin = owner_.bonusWordsPerCoin;
    if (perCoin > 0 && owner_.ActiveGameMode() != GameManager::GameMode::Code && ++towardCoin_ >= perCoin) {
        towardCoin_ = 0;
        owner_.GiveCoins(1);
        Log::Info("GameManager", std::to_string(perCoin) + " bonus words pay a coin");
    }
    return true;
}

int BonusWordPlay::FoundOnBoard() const {
    const std::shared_ptr<Board>& board = owner_.ActiveBoard();
    return board ? static_cast<int>(board->bonusWordsFound.size()) : 0;
}

}  // namespace lg
