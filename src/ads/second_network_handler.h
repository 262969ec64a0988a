#pragma once
// SecondNetworkHandler: the second supported ad network, with its placements from the settings'
// secondNetworkConfig of the running platform. The game links no SDK for it: unless one is bound
// (AdSdk), it reports that the network has not been set up and refuses every request.
#include <string>

#include "src/ads/ad_network_handler.h"

namespace lg {

class SecondNetworkHandler : public AdNetworkHandler {
public:
    explicit SecondNetworkHandler(const MobileAdsSettings& settings);

    std::string GameId;
    std::string BannerPlacement;
    std::string InterstitialPlacement;
    std::string RewardPlacement;
    /// Dots per inch of the screen the banner goes on; the engine reports none, so the reference
    /// density of one pixel per density-independent pixel.
    float screenDpi = 160;

    /// Pixel height of a 50 dp banner at dpi.
    static float BannerHeightForDpi(float dpi);

    std::string LogTag() const override { return "SecondAdNetwork"; }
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
    float DoGetBannerHeightInPixels() override { return BannerHeightForDpi(screenDpi); }
    BannerPosition DoGetBannerPosition() override { return bannerPosition_; }

private:
    BannerPosition bannerPosition_;
};

}  // namespace lg
