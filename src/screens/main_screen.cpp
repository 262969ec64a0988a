/*
 * Runs the home screen: the Continue button, the category list, and the popups for playing or
 * unlocking a category. Show calls UpdateUI, which renews the Continue text and creates the list
 * on its first run or refreshes it later. Taps on a row or its menu button arrive through
 * callbacks; a locked category leads to the unlock offer, an open one to its levels or its menu.
 * Popup answers come back later to the two closing methods, so those callbacks carry their own
 * copy of the category. Rows may hold old category data, which is why taps look the category up
 * again by save id.
 */
#include "src/screens/main_screen.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/screens/category_list_item.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {

namespace {

/// The category by save id in the game manager's list (the one rows were built from may be a copy).
const CategoryInfo* Find(const GameManager& gm, const std::string& saveId) {
    // The pointer leads into the manager's own list, so use it at once or copy the category, as
    // the callers that keep it do.
    for (const CategoryInfo& c : gm.CategoryInfos())
        if (c.saveId == saveId) return &c;
    return nullptr;
}

}  // namespace

void MainScreen::Initialize() {
    Screen::Initialize();
    if (continueButton) continueButton->onClick().AddListener(*this, [this] { ClickedContinue(); });
}

void MainScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    UpdateUI();
}

void MainScreen::UpdateUI() {
    ++updateCount_;
    GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (!gm) return;
    // Runs before the list work, so Continue is right even when the list cannot be built.
    UpdateContinue();
    // The handler is made once and its callbacks stay connected; later updates only redraw its
    // rows.
    if (categoryListHandler) {
        categoryListHandler->Refresh();
        return;
    }
    if (!categoryListItemTemplate || !categoryListContainer || !categoryListScrollRect) return;
    Ref<MainScreen> self(this);
    // Each row's menu button reports its category to this screen.
    Prefab row = [self, made = categoryListItemTemplate](GameObject& parent) -> GameObject& {
        // Wraps the row template so that the menu callback is attached as each row is made.
        // Recycled rows keep it, and it receives the category to act on as its argument.
        GameObject& g = made(parent);
        if (CategoryListItem* item = g.GetComponent<CategoryListItem>())
            item->OnMenuClicked = [self](const CategoryInfo& category) {
                if (self) self->OnCategoryMenuClicked(category);
            };
        return g;
    };
    categoryListHandler = std::make_unique<RecyclableListHandler<CategoryInfo>>(
        gm->CategoryInfos(), std::move(row), *categoryListContainer, *categoryListScrollRect);
    categoryListHandler->OnListItemClicked = [self](const CategoryInfo& category) {
        if (self) self->OnCategoryListItemClicked(category);
    };
    // Called last, after the click callback is in place.
    categoryListHandler->Setup();
}

// Picks the active category if it is in the manager's list and unlocked, otherwise the first
// unlocked one in list order. If the active one is locked and the list runs locked, locked, open,
// the third is chosen. Null means there is nothing to continue.
const CategoryInfo* MainScreen::ContinueCategory() const {
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (!gm) return nullptr;
    if (const CategoryInfo* active = gm->ActiveCategoryInfo())
        if (const CategoryInfo* c = Find(*gm, active->saveId); c && !gm->IsCategoryLocked(*c)) return c;
    for (const CategoryInfo& c : gm->CategoryInfos())
        if (!gm->IsCategoryLocked(c)) return &c;
    return nullptr;
}

// A category is found only when a game manager exists, so gm needs no test of its own after the
// early return.
void MainScreen::UpdateContinue() {
    const GameManager* gm = GameManager::Instance();
    const CategoryInfo* category = ContinueCategory();
    if (continueButton) continueButton->gameObject().SetActive(category != nullptr);
    if (!category || !continueText) return;
    // Zero-based, so 4 is shown as level 5. A negative value means every level is done and selects
    // the other text.
    const int level = gm->NextLevelToPlay(*category);
    const std::string name = texts::CategoryName(category->saveId, category->displayName);
    continueText->SetText(level >= 0 ? TextTable::Format(texts::kContinueLevel, {name, std::to_string(level + 1)})
                                     : TextTable::Format(texts::kContinueAllDone, {name}));
}

void MainScreen::ClickedContinue() {
    GameManager* gm = GameManager::Instance();
    const CategoryInfo* category = ContinueCategory();
    if (!gm || !category) return;
    // Copied because the pointer leads into the manager's list, and starting a level changes the
    // manager's state.
    const CategoryInfo chosen = *category;
    Log::Info("MainScreen", "Continue " + chosen.saveId);
    gm->StartNextLevel(chosen);
}

void MainScreen::OnCategoryListItemClicked(const CategoryInfo& tapped) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The category as the game manager holds it now: a language switch gives it other files.
    const CategoryInfo* current = Find(*gm, tapped.saveId);
    // Falls back to the row's own data when the save id is no longer in the list.
    const CategoryInfo& category = current ? *current : tapped;
    if (gm->IsCategoryLocked(category)) {
        ShowUnlockOffer(category);
        return;
    }
    // Must come before the screen is shown, because the level list reads the active category in
    // its Show.
    gm->SetActiveCategory(category);
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("levels");
}

// Collects all the popup needs to draw itself, so the popup gets plain values and its answer
// returns to OnCategoryMenuClosed.
void MainScreen::OnCategoryMenuClicked(const CategoryInfo& tapped) {
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    if (!gm || !popups) return;
    const CategoryInfo* current = Find(*gm, tapped.saveId);
    const CategoryInfo& category = current ? *current : tapped;
    if (gm->IsCategoryLocked(category)) {
        ShowUnlockOffer(category);
        return;
    }
    CategoryMenuPopupData::In in;
    in.categoryName = texts::CategoryName(category.saveId, category.displayName);
    in.categoryColor = category.categoryColor;
    in.nextLevel = gm->NextLevelToPlay(category);
    in.levelCount = static_cast<int>(category.levelFiles.size());
    in.hasSavedCasualBoard = gm->HasSavedCasualBoard(category);
    for (const DifficultyInfo& d : gm->difficultyInfos) in.difficultyNames.push_back(texts::DifficultyName(d.name));
    in.shareCode = gm->Codes().ShareCodeOf(category);
    Ref<MainScreen> self(this);
    // Capturing category by value copies the whole object, though the local name is a reference.
    // The popup closes long after this method has returned, when the reference could be stale.
    popups->Show<CategoryMenuPopupData>(std::move(in), [self, category](bool cancelled, const CategoryMenuPopupData::Out* out) {
        if (self) self->OnCategoryMenuClosed(category, cancelled, out);
    });
}

void MainScreen::OnCategoryMenuClosed(const CategoryInfo& category, bool cancelled,
                                      const CategoryMenuPopupData::Out* outData) {
    GameManager* gm = GameManager::Instance();
    // An answer without data is treated like a cancel.
    if (cancelled || !outData || !gm) return;
    const std::string& action = outData->action;
    if (action == CategoryMenuPopup::kCasualNewGame) {
        const int difficulty = outData->difficultyIndex;
        PopupManager* popups = PopupManager::Instance();
        // Asks first only when a started casual board would be lost and the confirm popup is
        // registered. In other cases the new board starts at once.
        if (gm->CasualBoardHasProgress(category) && popups &&
            popups->GetPopupById(GameManager::kConfirmNewBoardPopupId)) {
            // Captures the difficulty as a number, since outData belongs to the popup that is
            // closing. The callback does not use this screen, so it needs no Ref to it.
            popups->Show(GameManager::kConfirmNewBoardPopupId, [category, difficulty](bool declined, const PopupData&) {
                GameManager* game = GameManager::Instance();
                if (!declined && game) game->StartCasual(category, difficulty);
            });
            return;
        }
        gm->StartCasual(category, difficulty);
    } else if (action == CategoryMenuPopup::kCasualContinue) {
        gm->ContinueCasual(category);
    } else if (action == CategoryMenuPopup::kProgressPlay) {
        gm->StartNextLevel(category);
    } else if (action == CategoryMenuPopup::kProgressLevels) {
        gm->SetActiveCategory(category);
        if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("levels");
    } else {
        Log::Warning("MainScreen", "Unknown category menu action " + action);
    }
}

// Only makes the offer; nothing is paid until the popup closes without a cancel.
void MainScreen::ShowUnlockOffer(const CategoryInfo& category) {
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    if (!gm || !popups) return;
    UnlockCategoryPopupData::In in;
    in.categoryName = texts::CategoryName(category.saveId, category.displayName);
    in.categoryColor = category.categoryColor;
    in.lockType = category.lockType;
    in.price = category.unlockAmount;
    // The amount must be in the same currency as the price: keys for a key lock, coins for other
    // lock types.
    in.owned = category.lockType == CategoryInfo::LockType::Keys ? gm->Keys() : gm->Coins();
    Ref<MainScreen> self(this);
    popups->Show<UnlockCategoryPopupData>(std::move(in), [self, category](bool cancelled, const PopupAction* out) {
        if (self) self->OnUnlockCategoryPopupClosed(category, cancelled, out);
    });
}

void MainScreen::OnUnlockCategoryPopupClosed(const CategoryInfo& category, bool cancelled, const PopupAction* /*out*/) {
    GameManager* gm = GameManager::Instance();
    if (cancelled || !gm) return;
    // A successful purchase redraws the rows and may change what Continue offers; after a failed
    // one the screen stays as it is.
    if (gm->BuyCategory(category)) UpdateUI();
}

}  // namespace lg
