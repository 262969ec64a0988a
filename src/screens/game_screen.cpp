#include "src/screens/game_screen.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/ui/popup_manager.h"
#include "src/support/texts.h"

namespace lg {

void GameScreen::Initialize() {
    Screen::Initialize();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (wordHintCostText) wordHintCostText->SetText(std::to_string(gm->CoinCostWordHint()));
    if (letterHintCostText) letterHintCostText->SetText(std::to_string(gm->CoinCostLetterHint()));
    if (wordHintButton) wordHintButton->onClick().AddListener([] {
        if (GameManager* m = GameManager::Instance()) m->HintHighlightWord();
    });
    if (letterHintButton) letterHintButton->onClick().AddListener([] {
        if (GameManager* m = GameManager::Instance()) m->HintHighlightLetter();
    });
    if (bonusButton) bonusButton->onClick().AddListener([] {
        if (PopupManager* p = PopupManager::Instance()) p->Show(GameManager::kBonusWordsPopupId);
    });
}

void GameScreen::LateUpdate() {
    Screen::LateUpdate();
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    const int coins = gm.Coins();
    // A hint that waits for a board being generated looks as unavailable as one that costs too much.
    const bool blocked = gm.HintsBlocked();
    if (wordHintGroup) wordHintGroup->SetAlpha(!blocked && coins >= gm.CoinCostWordHint() ? 1.0f : unaffordableAlpha);
    if (letterHintGroup)
        letterHintGroup->SetAlpha(!blocked && coins >= gm.CoinCostLetterHint() ? 1.0f : unaffordableAlpha);
    // Bonus words need the language's dictionary; a language without one has no counter.
    if (const bool offered = gm.bonusDictionary != nullptr; bonusButton && bonusButton->gameObject().activeSelf() != offered)
        bonusButton->gameObject().SetActive(offered);
    // Only on a change: a text set every frame would redraw a still screen.
    const int bonus = gm.ActiveBonusWordsFound();
    if (bonusCountText && (bonus != shownBonusCount_ || TextTable::Generation() != shownGeneration_)) {
        shownGeneration_ = TextTable::Generation();
        shownBonusCount_ = bonus;
        bonusCountText->SetText(TextTable::Format(texts::kBonusCount, {std::to_string(bonus)}));
    }
}

}  // namespace lg
