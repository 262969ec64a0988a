#pragma once
// HintPlay: the two hints bought with coins on the game screen. The word hint reveals a word still
// to be found; the letter hint marks every cell holding a letter the player picks in a popup.
// Every paid hint hands the new balance to the server's credits and reports it. Part of the game
// manager, whose board, wallet and play field it uses.
#include "src/game/highlight_letter_popup.h"

namespace lg {

class GameManager;

class HintPlay {
public:
    explicit HintPlay(GameManager& owner) : owner_(owner) {}

    void HighlightWord();
    void HighlightLetter();
    /// The letter picker's closed callback.
    void LetterPicked(bool cancelled, const HighlightLetterPopupData::Out* outData);

private:
    /// Takes a hint's price, hands the new balance to the server's credits and reports it.
    void Pay(int price);

    GameManager& owner_;
};

}  // namespace lg
