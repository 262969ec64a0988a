#pragma once
// FirstNetworkHandler: the first supported ad network, with its ids from the settings'
// firstNetworkConfig of the running platform. The game links no SDK for it: unless one is bound
// (AdSdk), it reports that the network has not been set up and refuses every request.
#include <string>

#include "src/ads/ad_network_handler.h"

namespace lg {

class FirstNetworkHandler : public AdNetworkHandler {
public:
    explicit FirstNetworkHandler(const MobileAdsSettings& settings);

    std::string AppId;
    std::string BannerAdUnitId;
    std::string InterstitialAdUnitId;
    std::string RewardAdUnitId;

    std::string LogTag() const override { return "FirstAdNetwork"; }
    void ConsentStatusUpdated() override;

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override { return bannerPosition_; }

private:
    BannerPosition bannerPosition_;
};

}  // namespace lg
