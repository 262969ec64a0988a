/*
 * Links two hint buttons to the game manager: clicks pass through to it, while LateUpdate keeps
 * comparing the coins with both prices. References are checked before use, so a scene may leave
 * parts unbound.
 */
#include "app/hint_bar.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"

namespace lg {

void HintBar::Start() {
    if (gameManager) {
        if (wordHintPriceText) wordHintPriceText->SetText(std::to_string(gameManager->CoinCostWordHint()));
        if (letterHintPriceText) letterHintPriceText->SetText(std::to_string(gameManager->CoinCostLetterHint()));
    }
    // The listeners test a Ref instead of using a bare this, so a click that finds the bar gone
    // does nothing.
    Ref<HintBar> self(this);
    if (wordHintButton) wordHintButton->onClick().AddListener([self] {
        if (self) self->ClickedWordHint();
    });
    if (letterHintButton) letterHintButton->onClick().AddListener([self] {
        if (self) self->ClickedLetterHint();
    });
}

void HintBar::ClickedWordHint() {
    if (gameManager) gameManager->HintHighlightWord();
}

void HintBar::ClickedLetterHint() {
    if (gameManager) gameManager->HintHighlightLetter();
}

void HintBar::LateUpdate() {
    if (!gameManager) return;
    const int coins = gameManager->Coins();
    // Holding exactly the price is enough: at a price of 20, 20 coins give alpha 1 and 19 give
    // 0.55.
    if (wordHintGroup) wordHintGroup->SetAlpha(coins >= gameManager->CoinCostWordHint() ? 1.0f : kUnaffordableAlpha);
    if (letterHintGroup)
        letterHintGroup->SetAlpha(coins >= gameManager->CoinCostLetterHint() ? 1.0f : kUnaffordableAlpha);
}

}  // namespace lg
