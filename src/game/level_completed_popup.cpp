#include "src/game/level_completed_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"
#include "src/game/category_table.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/ui/screen_manager.h"

namespace lg {

namespace {

constexpr const char* kLevelsScreenId = "levels";

/// 2 -> "2nd", 3 -> "3rd", 11 -> "11th", 21 -> "21st".
std::string Ordinal(int n) {
    const int lastTwo = n % 100, last = n % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}

GameObject* ObjectOf(const Ref<Button>& b) { return b ? &b->gameObject() : nullptr; }

}  // namespace

void LevelCompletedPopup::Start() {
    Ref<LevelCompletedPopup> self(this);
    if (nextLevelButton) nextLevelButton->onClick().AddListener([self] {
        if (self) self->HideWithAction(kNextAction);
    });
    if (backToCategoriesButton) backToCategoriesButton->onClick().AddListener([self] {
        if (self) self->HideWith(true, PopupAction{kCategoriesAction});
    });
    if (openNextThemeButton) openNextThemeButton->onClick().AddListener([self] {
        if (self) self->ClickedOpenNextTheme();
    });
}

void LevelCompletedPopup::OnShowingIn(const In& in) {
    GameManager* gm = GameManager::Instance();
    if (gm) RaiseCategoryCounter(*gm, in.levelIndex);
    ReportProgress();

    SetShown(playAgainButton.get(), false);
    const std::string next = gm ? CategoryTable::NextInChain(gm->ActiveCategoryInfo() ? gm->ActiveCategoryInfo()->saveId : "") : "";
    // After the last level the way on is the next category; after the last category there is
    // none, so the player goes back to the levels.
    const bool endOfCategory = in.progressMode && in.lastLevel;
    const bool offerNextTheme = endOfCategory && !next.empty();
    SetShown(ObjectOf(nextLevelButton), !endOfCategory);
    SetShown(ObjectOf(backToCategoriesButton), !offerNextTheme);
    SetShown(ObjectOf(openNextThemeButton), offerNextTheme);
    if (backButtonText) backButtonText->SetText(BackButtonLabel());
    if (nextThemeText && gm) {
        std::string name = next;
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (c.saveId == next) name = c.displayName;
        nextThemeText->SetText(name.empty() ? std::string() : "Unlock " + name);
    }
    if (titleText)
        titleText->SetText(in.progressMode && in.levelIndex >= 0 ? "Level " + std::to_string(in.levelIndex + 1) + " complete!"
                                                                 : std::string("Board complete!"));

    SetShown(coinRewardContainer.get(), in.coinsAwarded > 0);
    SetShown(keyRewardContainer.get(), in.keysAwarded > 0);
    const bool both = in.coinsAwarded > 0 && in.keysAwarded > 0;
    const auto place = [](const Ref<GameObject>& chip, float x) {
        if (chip) chip->rect().SetAnchoredPosition({x, chip->rect().anchoredPosition().y});
    };
    place(coinRewardContainer, both ? -rewardChipOffset : 0);
    place(keyRewardContainer, both ? rewardChipOffset : 0);
    SetShown(rewardsContainer.get(), in.coinsAwarded > 0 || in.keysAwarded > 0);
    SetShown(noRewardBadge.get(), in.coinsAwarded <= 0 && in.keysAwarded <= 0);
    if (coinRewardAmountText) coinRewardAmountText->SetText("+" + std::to_string(in.coinsAwarded));
    if (keyRewardAmountText) keyRewardAmountText->SetText("+" + std::to_string(in.keysAwarded));
    if (captionText && gm) captionText->SetText(CoinsCaption(*gm, in.coinsAwarded));
    const std::string what = in.progressMode && in.levelIndex >= 0 ? "Level " + std::to_string(in.levelIndex + 1)
                                                                    : std::string("Casual board");
    Log::Info("[LevelCompletedPopup] " + what + " complete, " + std::to_string(in.coinsAwarded) + " coins and " +
              std::to_string(in.keysAwarded) + " keys awarded");
}

std::string LevelCompletedPopup::BackButtonLabel() {
    // Closing cancelled goes back one screen: the level list when the level came from there, home
    // after Continue, the category menu's "Play level" or a casual board.
    ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
    const bool toLevels = screens && !screens->backStack().empty() && screens->backStack().back() == kLevelsScreenId;
    return toLevels ? "Levels" : "Menu";
}

void LevelCompletedPopup::ClickedOpenNextTheme() {
    if (state() == State::Hidding || state() == State::Hidden) return;
    if (GameManager* gm = GameManager::Instance()) {
        const CategoryInfo* active = gm->ActiveCategoryInfo();
        const std::string next = CategoryTable::NextInChain(active ? active->saveId : "");
        if (!next.empty()) gm->UnlockedCategories().insert(next);
    }
    // Cancelled: not cancelled would start a level past the category's last.
    HideWith(true, PopupAction{kNextCategoryAction});
}

void LevelCompletedPopup::ReportProgress() {
    // The credits and every counter, the one just raised included; a failure is only logged and
    // the counter goes again with the next report.
    if (!DataMgr::instance) {
        Log::Warning("[LevelCompletedPopup] No server client; the progress is not reported");
        return;
    }
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
}

std::string LevelCompletedPopup::CoinsCaption(const GameManager& gm, int coinsAwarded) {
    if (coinsAwarded > 0) return "coins won";
    if (!gm.awardCoinsEveryLevel && gm.numLevelsToAwardCoins > 1 && gm.coinsToAward > 0)
        return "Coins every " + Ordinal(gm.numLevelsToAwardCoins) + " level";
    return "coins";
}

void LevelCompletedPopup::RaiseCategoryCounter(const GameManager& gameManager, int completedLevelIndex) {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    const int row = gameManager.GetCurrentCategoryIndex();
    int& counter = common->Category(row + 1);
    if (counter - 1 < completedLevelIndex) ++counter;
    if (counter > CategoryTable::CounterMaximum(row)) counter = CategoryTable::CounterMaximum(row);
}

}  // namespace lg
