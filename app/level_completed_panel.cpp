#include "app/level_completed_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"
#include "src/game/category_table.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"

namespace lg {

void LevelCompletedPanel::Start() {
    if (panel && !open_) panel->SetActive(false);
    Ref<LevelCompletedPanel> self(this);
    if (nextButton) nextButton->onClick().AddListener([self] {
        if (self) self->ClickedNext();
    });
    if (homeButton) homeButton->onClick().AddListener([self] {
        if (self) self->ClickedHome();
    });
}

void LevelCompletedPanel::Update() {
    if (open_) return;
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    const PopupManager::ShowRequest* request = popups->OpenRequest(kPopupId);
    if (!request) return;
    // Shown by id alone it has nothing to say; it still comes up so the player can go on.
    const LevelCompletedPopupData::In* inData = request->InputOf<LevelCompletedPopupData>();
    Open(inData ? *inData : LevelCompletedPopupData::In{});
}

void LevelCompletedPanel::Open(const LevelCompletedPopupData::In& inData) {
    const bool progress = inData.progressMode;
    const int coins = inData.coinsAwarded;
    const int levelIndex = inData.levelIndex;
    const bool lastLevel = inData.lastLevel;
    open_ = true;
    if (gameManager) RaiseCategoryCounter(*gameManager, levelIndex);
    ReportProgress();

    if (titleText)
        titleText->SetText(progress && levelIndex >= 0 ? "Level " + std::to_string(levelIndex + 1) + " complete!"
                                                        : std::string("Board complete!"));
    if (coinsText) coinsText->SetText("+" + std::to_string(coins));
    if (captionText && gameManager) captionText->SetText(CoinsCaption(*gameManager, coins));
    // Past the last level there is no next one to start.
    if (nextButton) nextButton->gameObject().SetActive(!(progress && lastLevel));
    if (panel) panel->SetActive(true);
    Log::Info("[LevelCompletedPanel] Level " + std::to_string(levelIndex + 1) + " complete, " + std::to_string(coins) +
              " coins awarded");
}

void LevelCompletedPanel::ReportProgress() {
    // The credits and every counter, the one just raised included; a failure is only logged and
    // the counter goes again with the next report.
    if (!DataMgr::instance) {
        Log::Warning("[LevelCompletedPanel] No server client; the progress is not reported");
        return;
    }
    StartRoutine(DataMgr::instance->Save_QZ_Point(CommonMgr::Instance()->Credits()));
}

void LevelCompletedPanel::ClickedNext() { CloseWith(false); }
void LevelCompletedPanel::ClickedHome() { CloseWith(true); }

void LevelCompletedPanel::CloseWith(bool cancelled) {
    if (!open_) return;
    open_ = false;
    if (panel) panel->SetActive(false);
    // Hidden first: the callback may start the next level, whose completion opens the panel again.
    if (PopupManager* popups = PopupManager::Instance()) popups->Close(kPopupId, cancelled);
}

std::string LevelCompletedPanel::CoinsCaption(const GameManager& gm, int coinsAwarded) {
    if (coinsAwarded > 0) return "coins won";
    if (!gm.awardCoinsEveryLevel && gm.numLevelsToAwardCoins > 1 && gm.coinsToAward > 0)
        return "coins every " + std::to_string(gm.numLevelsToAwardCoins) + " levels";
    return "coins";
}

void LevelCompletedPanel::RaiseCategoryCounter(GameManager& gameManager, int completedLevelIndex) {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    const int row = gameManager.GetCurrentCategoryIndex();
    int& counter = common->Category(row + 1);
    if (counter - 1 < completedLevelIndex) ++counter;
    if (counter > CategoryTable::CounterMaximum(row)) counter = CategoryTable::CounterMaximum(row);
}

}  // namespace lg
