#include "src/game/hint_play.h"

#include <memory>
#include <optional>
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

void HintPlay::HighlightWord() {
    if (owner_.HintsBlocked()) return;
    // Keep the board alive even if completing it starts another one.
    std::shared_ptr<Board> board = owner_.ActiveBoard();
    if (!board) return;
    const std::vector<std::string> unfound = WordCheck::Unfound(board->words, board->foundWords);
    if (unfound.empty()) return;
    if (!owner_.wallet_.CanPay(owner_.coinCostWordHint)) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(GameManager::kNotEnoughCoinsPopupId);
        return;
    }
    const std::string word = unfound[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unfound.size())))];
    // The check compares letters without spaces, so a word such as "ICE CREAM" is handed over as
    // its letters; otherwise it would be revealed and paid for but never counted as found.
    // Completing the board here (the last word) awards before the price is taken.
    const std::optional<std::string> found = owner_.OnWordSelected(WordCheck::AsSelection(word));
    if (owner_.characterGrid) owner_.characterGrid->ShowWordHint(found ? *found : word);
    Pay(owner_.coinCostWordHint);
}

void HintPlay::HighlightLetter() {
    if (owner_.HintsBlocked()) return;
    if (!owner_.wallet_.CanPay(owner_.coinCostLetterHint)) {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(GameManager::kNotEnoughCoinsPopupId);
        return;
    }
    Ref<GameManager> self(&owner_);
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<HighlightLetterPopupData>(
            {owner_.ActiveBoard()}, [self](bool cancelled, const HighlightLetterPopupData::Out* outData) {
                if (self) self->OnChooseHighlightLetterPopupClosed(cancelled, outData);
            });
}

void HintPlay::LetterPicked(bool cancelled, const HighlightLetterPopupData::Out* outData) {
    if (cancelled) return;
    if (!outData) {
        Log::Error("GameManager", "The letter picker closed without a letter; nothing is highlighted");
        return;
    }
    // Without a board there is nothing to mark, and the player would pay for nothing.
    if (!owner_.ActiveBoard()) {
        Log::Error("GameManager", "The letter picker closed with no board in play; nothing is highlighted");
        return;
    }
    owner_.ActiveBoard()->letterHintsUsed.insert(outData->letter);
    if (owner_.characterGrid) owner_.characterGrid->ShowLetterHint(outData->letter);
    Pay(owner_.coinCostLetterHint);
}

void HintPlay::Pay(int price) {
    owner_.wallet_.Pay(price);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play(GameManager::kHintUsedSoundId);
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    common->SetCredits(owner_.wallet_.Coins());
    // Not awaited: a failure is logged by the server client and the local count stands.
    if (DataMgr::instance)
        owner_.StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
    else
        Log::Warning("GameManager", "No server client; the credits are not reported");
}

}  // namespace lg
