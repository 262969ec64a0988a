#include "src/ads/reward_ad_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "src/ads/mobile_ads_manager.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/ui/popup_manager.h"

namespace lg {

void RewardAdButton::Awake() {
    if (Button* button = GetComponent<Button>())
        button->onClick().AddListener(*this, [this] { OnClick(); });
    MobileAdsManager* ads = MobileAdsManager::Instance();
    SetShown(ads && ads->RewardAdState() == AdState::Loaded);
    if (ads)
        ads->OnRewardAd.loaded.AddListener(*this, [this] { SetShown(true); });
}

void RewardAdButton::SetShown(bool shown) { gameObject().SetActive(shown); }

void RewardAdButton::OnClick() {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads || ads->RewardAdState() != AdState::Loaded) {
        SetShown(false);
        Log::Warning("[RewardAdButton] The reward button was clicked but there is no ad loaded to show.");
        return;
    }
    Ref<RewardAdButton> self(this);
    awaitingReward_ = true;
    const bool shown = ads->ShowRewardAd(
        [self] {
            if (self) self->OnAdClosed();
        },
        [self](const std::string&, double) {
            if (self) self->OnRewardGranted();
        });
    if (!shown) awaitingReward_ = false;
}

void RewardAdButton::OnAdClosed() { SetShown(false); }

void RewardAdButton::OnRewardGranted() {
    // A network may report a grant twice for one ad; only the first of each watched ad pays.
    if (!awaitingReward_) {
        Log::Warning("[RewardAdButton] A reward was granted again for the same ad; no coins are given");
        return;
    }
    awaitingReward_ = false;
    if (GameManager* game = GameManager::Instance()) {
        game->GiveCoins(coinsToReward);
        // Reported at once: the next launch takes the coin count from the server, and a reward
        // left for the next board's report would be lost if the player quit before it.
        CommonMgr* common = CommonMgr::Instance();
        if (DataMgr::instance && common) game->StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
    }
    if (PopupManager* popups = PopupManager::Instance()) popups->Show(kGrantedPopupId);
}

}  // namespace lg
