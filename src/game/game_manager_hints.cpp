// GameManager's two hints, bought with coins on the game screen: the word hint reveals a word still
// to be found, the letter hint marks every cell holding a letter the player picks in a popup.
// Every paid hint hands the new balance to the server's credits and reports it.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/word_check.h"
#include "src/online/data_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/ui/popup_manager.h"

namespace lg {

void GameManager::HintHighlightWord() {
    if (HintsBlocked()) return;
    // Keep the board alive even if completing it starts another one.
    std::shared_ptr<Board> board = activeBoard_;
    if (!board) return;
    const std::vector<std::string> unfound = WordCheck::Unfound(board->words, board->foundWords);
    if (unfound.empty()) return;
    if (!wallet_.CanPay(coinCostWordHint)) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(kNotEnoughCoinsPopupId);
        return;
    }
    const std::string word = unfound[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unfound.size())))];
    // The check compares letters without spaces, so a word such as "ICE CREAM" is handed over as
    // its letters; otherwise it would be revealed and paid for but never counted as found.
    // Completing the board here (the last word) awards before the price is taken.
    const std::optional<std::string> found = OnWordSelected(WordCheck::AsSelection(word));
    if (characterGrid) characterGrid->ShowWordHint(found ? *found : word);
    PayForHint(coinCostWordHint);
}

void GameManager::HintHighlightLetter() {
    if (HintsBlocked()) return;
    if (!wallet_.CanPay(coinCostLetterHint)) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(kNotEnoughCoinsPopupId);
        return;
    }
    Ref<GameManager> self(this);
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<HighlightLetterPopupData>(
            {activeBoard_}, [self](bool cancelled, const HighlightLetterPopupData::Out* outData) {
                if (self) self->OnChooseHighlightLetterPopupClosed(cancelled, outData);
            });
}

void GameManager::OnChooseHighlightLetterPopupClosed(bool cancelled, const HighlightLetterPopupData::Out* outData) {
    if (cancelled) return;
    if (!outData) {
        Log::Error("[GameManager] The letter picker closed without a letter; nothing is highlighted");
        return;
    }
    // Without a board there is nothing to mark, and the player would pay for nothing.
    if (!activeBoard_) {
        Log::Error("[GameManager] The letter picker closed with no board in play; nothing is highlighted");
        return;
    }
    activeBoard_->letterHintsUsed.insert(outData->letter);
    if (characterGrid) characterGrid->ShowLetterHint(outData->letter);
    PayForHint(coinCostLetterHint);
}

void GameManager::GiveCoins(int amount) {
    wallet_.AddCoins(amount);
    CreditsFromCoins();
}

void GameManager::CreditsFromCoins() {
    if (CommonMgr* common = CommonMgr::Instance()) common->SetCredits(wallet_.Coins());
}

void GameManager::PayForHint(int price) {
    wallet_.Pay(price);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play(kHintUsedSoundId);
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    common->SetCredits(wallet_.Coins());
    // Not awaited: a failure is logged by the server client and the local count stands.
    if (DataMgr::instance)
        StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
    else
        Log::Warning("[GameManager] No server client; the credits are not reported");
}

}  // namespace lg
