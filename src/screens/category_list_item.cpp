/*
 * Shows one category in a reusable list row. Initialize ignores its argument and only hooks up the
 * menu button; Setup stores the category and refills the row, and the button's listener reads the
 * stored one when tapped, so it serves whichever category the row then holds. Each further
 * Initialize would add another listener and repeat the callback. Progress and lock state come from
 * the game manager; without one the row shows nothing done and unlocked.
 */
#include "src/screens/category_list_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/ui/progress_bar.h"
#include "src/support/texts.h"

namespace lg {

void CategoryListItem::Initialize(const CategoryInfo& /*category*/) {
    if (menuButton) menuButton->onClick().AddListener(*this, [this] {
        if (OnMenuClicked) {
            // Called through a copy, so the function being run stays alive even if the callback
            // replaces OnMenuClicked.
            auto callback = OnMenuClicked;
            callback(category_);
        }
    });
}

void CategoryListItem::Setup(const CategoryInfo& category) {
    category_ = category;
    if (nameText) nameText->SetText(texts::CategoryName(category.saveId, category.displayName));
    if (iconImage) {
        // With no lookup function, no icon name or no picture found, the image is switched off, so
        // a reused row doesn't keep the last category's icon.
        SpriteRef sprite = iconSprites && !category.icon.empty() ? iconSprites(category.icon) : nullptr;
        iconImage->SetSprite(sprite);
        iconImage->gameObject().SetActive(sprite != nullptr);
        iconImage->SetColor(category.categoryIconColor);
    }
    if (backgroundImage) backgroundImage->SetColor(category.categoryColor);
    if (iconImageColor) {
        Color disc = category.categoryIconColor;
        // Scales the colour's own alpha, so 0.8 becomes 0.2. disc is a copy, and the icon keeps
        // its full colour.
        disc.a *= 0.25f;
        iconImageColor->SetColor(disc);
    }
    SetProgress(category);
    SetLocked(category);
}

void CategoryListItem::SetProgress(const CategoryInfo& category) {
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const int total = static_cast<int>(category.levelFiles.size());
    int done = 0;
    if (gm) {
        auto it = gm->LastCompletedLevels().find(category.saveId);
        // The stored value is the 0-based index of the last completed level, so 2 means three
        // levels done; a category with no entry stays at 0.
        if (it != gm->LastCompletedLevels().end()) done = it->second + 1;
    }
    // A category without levels shows an empty bar instead of dividing by zero; 3 of 30 gives 0.1.
    if (levelProgressBar) levelProgressBar->SetProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    if (levelProgressText) levelProgressText->SetText(std::to_string(done) + " / " + std::to_string(total));
}

void CategoryListItem::SetLocked(const CategoryInfo& category) {
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const bool locked = gm && gm->IsCategoryLocked(category);
    if (progressBarContainer) progressBarContainer->SetActive(!locked);
    if (lockedContainer) lockedContainer->SetActive(locked);
    // Only the price of the category's own kind is shown.
    if (coinsUnlockContainer) coinsUnlockContainer->SetActive(category.lockType == CategoryInfo::LockType::Coins);
    // Both price containers follow the lock type and not the locked state, so a coin category that
    // has been unlocked keeps its coin container active.
    if (keysUnlockContainer) keysUnlockContainer->SetActive(category.lockType == CategoryInfo::LockType::Keys);
    switch (category.lockType) {
        case CategoryInfo::LockType::Coins:
            if (coinsUnlockAmountText) coinsUnlockAmountText->SetText(std::to_string(category.unlockAmount));
            break;
        case CategoryInfo::LockType::Keys:
            if (keysUnlockAmountText) keysUnlockAmountText->SetText(std::to_string(category.unlockAmount));
            break;
        case CategoryInfo::LockType::None: break;
    }
}

}  // namespace lg
