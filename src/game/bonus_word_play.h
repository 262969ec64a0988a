#pragma once
// BonusWordPlay: real words on the grid that are not on the board's list. They are found once when
// a board is set up; a drag that spells one keeps it with the board and counts toward a coin.
// Part of the game manager, whose board, dictionary and coins it uses.
#include <set>
#include <string>

#include "src/board/fwd.h"

namespace lg {

class GameManager;

class BonusWordPlay {
public:
    explicit BonusWordPlay(GameManager& owner) : owner_(owner) {}

    /// Finds the bonus words of a board being set up (none without a dictionary).
    void Setup(const Board& board);
    /// A selection that spelled no list word: true, once per board and word, when it reads a
    /// bonus word of the board; every bonusWordsPerCoin-th one pays a coin (never on a code's board).
    bool Selected(const std::string& selectedWord);
    const std::set<std::string>& Words() const { return words_; }
    /// Bonus words found on the active board.
    int FoundOnBoard() const;
    /// Bonus words found since the last coin they paid (kept in the save record).
    int TowardCoin() const { return towardCoin_; }
    void SetTowardCoin(int count) { towardCoin_ = count; }

private:
    GameManager& owner_;
    std::set<std::string> words_;
    int towardCoin_ = 0;
};

}  // namespace lg
