/*
 * Writes the found bonus words, their count and the distance to the next coin from the active
 * board and the game manager. The texts are a snapshot taken at each opening, so a later change
 * shows only after another Refresh. With no manager or no board the found count is 0 and the
 * placeholder line stands in for the words.
 */
#include "src/screens/bonus_words_popup.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/support/texts.h"

namespace lg {

void BonusWordsPopup::Start() {
    if (subscribed_ || !closeButton) return;
    // Set only once there is a button to listen to, so a repeated call adds no second listener.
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
    if (countText) countText->SetText(TextTable::Format(texts::kBonusFound, {std::to_string(found), std::to_string(total)}));
    if (wordsText)
        wordsText->SetText(words.empty() ? TextTable::Get(texts::kBonusNone) : words);
    if (coinText) {
        const int per = gm ? gm->bonusWordsPerCoin : 0;
        // With 5 words to a coin and 3 counted, 2 are left; at 4 counted, 1 is left and the
        // singular text is used. per is above 0 only when gm is set, so a null gm is not read
        // here.
        const int left = per > 0 ? per - gm->BonusWordsTowardCoin() : 0;
        coinText->SetText(per <= 0     ? std::string()
                          : left == 1 ? TextTable::Get(texts::kBonusOneMore)
                                      : TextTable::Format(texts::kBonusMore, {std::to_string(left)}));
    }
}

}  // namespace lg
