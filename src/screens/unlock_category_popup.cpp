/*
 * Shows what a locked category costs and lets the player agree to the price. OnShowingIn fills the
 * popup and settles canAfford_, which ClickedUnlock tests later. An accepted press only closes the
 * popup with kUnlockAction; nothing is paid here.
 */
#include "src/screens/unlock_category_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/support/texts.h"

namespace lg {

void UnlockCategoryPopup::Start() {
    if (unlockButton) unlockButton->onClick().AddListener(*this, [this] { ClickedUnlock(); });
    if (closeButton) closeButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void UnlockCategoryPopup::ClickedUnlock() {
    // Dimming changes only the group's alpha, so the price is checked here as well. The state test
    // drops a second tap while the popup is already closing.
    if (!canAfford_ || (state() != State::Showing && state() != State::Shown)) return;
    HideWithAction(kUnlockAction);
}

void UnlockCategoryPopup::OnShowingIn(const In& in) {
    const bool coins = in.lockType != CategoryInfo::LockType::Keys;
    canAfford_ = in.owned >= in.price;
    if (titleText) titleText->SetText(in.categoryName);
    if (headerImage) headerImage->SetColor(in.categoryColor);
    if (priceText) priceText->SetText(std::to_string(in.price));
    if (coinIcon) coinIcon->SetActive(coins);
    if (keyIcon) keyIcon->SetActive(!coins);
    if (captionText)
        captionText->SetText(TextTable::Get(coins ? texts::kEarnCoins : texts::kEarnKey));
    if (unlockText) {
        // With a price of 50 and 49 owned, missing is 1 and the singular text is used. When the
        // player can pay, missing is zero or less and isn't shown.
        const int missing = in.price - in.owned;
        const TextId need = coins ? (missing == 1 ? texts::kNeedCoin : texts::kNeedCoins) : (missing == 1 ? texts::kNeedKey : texts::kNeedKeys);
        unlockText->SetText(canAfford_ ? TextTable::Get(texts::kUnlock) : TextTable::Format(need, {std::to_string(missing)}));
    }
    if (unlockGroup) unlockGroup->SetAlpha(canAfford_ ? 1.0f : 0.5f);
}

}  // namespace lg
