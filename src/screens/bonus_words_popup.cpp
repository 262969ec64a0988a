#include "src/screens/bonus_words_popup.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"

namespace lg {

void BonusWordsPopup::Start() {
    if (subscribed_ || !closeButton) return;
    subscribed_ = true;
    closeButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void BonusWordsPopup::OnShowing(const PopupData& inData) {
    Popup::OnShowing(inData);
    Refresh();
}

void BonusWordsPopup::Refresh() {
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const Board* board = gm && gm->ActiveBoard() ? gm->ActiveBoard().get() : nullptr;
    std::string words;
    if (board)
        for (const std::string& w : board->bonusWordsFound) words += (words.empty() ? "" : "   ") + w;
    const int found = board ? static_cast<int>(board->bonusWordsFound.size()) : 0;
    const int total = gm ? static_cast<int>(gm->ActiveBonusWords().size()) : 0;
    if (countText) countText->SetText(std::to_string(found) + " of " + std::to_string(total) + " found");
    if (wordsText)
        wordsText->SetText(words.empty() ? "Drag across any real word of four letters or more that is not on the list."
                                         : words);
    if (coinText) {
        const int per = gm ? gm->bonusWordsPerCoin : 0;
        const int left = per > 0 ? per - gm->BonusWordsTowardCoin() : 0;
        coinText->SetText(per <= 0 ? "" : left == 1 ? "1 more for a coin" : std::to_string(left) + " more for a coin");
    }
}

}  // namespace lg
