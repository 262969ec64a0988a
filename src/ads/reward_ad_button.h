#pragma once
// RewardAdButton: on a button that offers coins for watching a rewarded ad. It shows itself while a
// reward ad is loaded, plays it when pressed and, when the network says the ad was watched, gives
// coinsToReward coins and opens the "reward_ad_granted" notice. Each ad it plays pays once.
#include "engine/core/component.h"
#include "src/support/logger.h"

namespace lg {

class RewardAdButton : public Component {
public:
    static constexpr const char* kGrantedPopupId = "reward_ad_granted";

    /// Coins a watched ad gives (the network's own reward id and amount are not used).
    int coinsToReward = 0;

    void OnClick();

    void Awake() override;

private:
    void SetShown(bool shown);
    void OnAdClosed();
    void OnRewardGranted();

    /// Set when this button starts an ad; its first grant pays and clears it.
    bool awaitingReward_ = false;
};

}  // namespace lg
