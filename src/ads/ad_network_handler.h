#pragma once
// AdNetworkHandler: one ad network behind the ads manager. It keeps the state of each kind of ad
// (None, Loading, Loaded, Showing, Shown, Wait), refuses with a log line every request that does not
// fit that state, and turns its network's callbacks (the Notify... calls) into state changes and
// events. A subclass is the seam to one network's SDK (the Do... operations).
#include <memory>
#include <string>

#include "engine/ui/ui_event.h"
#include "src/ads/ad_sdk.h"
#include "src/ads/ad_types.h"
#include "src/ads/mobile_ads_settings.h"
#include "src/support/logger.h"

namespace lg {

/// The events of one kind of ad (a banner raises no showing; its closed is "hidden").
struct AdKindEvents {
    /// What a network says of an ad of one kind.
    enum class Event { Loading, Loaded, FailedToLoad, Showing, Shown, Closed };

    UIEvent<> loading;
    UIEvent<> loaded;
    UIEvent<const std::string&> failedToLoad;
    UIEvent<> showing;
    UIEvent<> shown;
    UIEvent<> closed;
};

class AdNetworkHandler {
public:
    using BannerPosition = MobileAdsSettings::BannerPosition;

    AdNetworkHandler();
    virtual ~AdNetworkHandler() = default;
    AdNetworkHandler(const AdNetworkHandler&) = delete;
    AdNetworkHandler& operator=(const AdNetworkHandler&) = delete;

    bool isInitialized = false;
    bool bannerAdsEnabled = false;
    bool interstitialAdsEnabled = false;
    bool rewardAdsEnabled = false;
    bool preLoadBannerAds = true;
    bool preLoadInterstitialAds = true;
    bool preLoadRewardAds = true;
    ConsentType consentStatus = ConsentType::Unknown;
    AdState BannerAdState = AdState::None;
    AdState InterstitialAdState = AdState::None;
    AdState RewardAdState = AdState::None;

    AdKindEvents OnBannerAd;
    AdKindEvents OnInterstitialAd;
    AdKindEvents OnRewardAd;
    UIEvent<const std::string&, double> OnRewardAdGranted;

    /// Initialises the network once, and only while it is not initialised.
    void Initialize();
    bool LoadBannerAd();
    bool ShowBannerAd();
    bool HideBannerAd();
    bool LoadInterstitialAd();
    bool ShowInterstitialAd();
    bool LoadRewardAd();
    bool ShowRewardAd();
    /// As the loads, when that kind's pre-load flag is set (else nothing, false).
    bool PreLoadBannerAd();
    bool PreLoadInterstitialAd();
    bool PreLoadRewardAd();
    void SetConsentStatus(ConsentType consent) { consentStatus = consent; }
    float GetBannerHeightInPixels() { return DoGetBannerHeightInPixels(); }
    BannerPosition GetBannerPosition() { return DoGetBannerPosition(); }

    AdState StateOf(AdKind kind) const;
    AdKindEvents& EventsOf(AdKind kind);

    /// The network's display name, the tag of its log lines.
    virtual std::string LogTag() const = 0;
    /// Tells the network that the player's consent changed.
    virtual void ConsentStatusUpdated() {}

    // Called from the network's callbacks (on the main thread).
    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);
    /// Every Notify... above but the reward's grant: the kind's log line ("Reward Ad shown"), its new
    /// state (a banner keeps none) and its event. A banner has no showing; that one does nothing.
    void Notify(AdKind kind, AdKindEvents::Event event, const std::string& error = {});

protected:
    virtual void DoInitialize() = 0;
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    virtual float DoGetBannerHeightInPixels() = 0;
    virtual BannerPosition DoGetBannerPosition() = 0;

    Logger Log() const { return Logger(LogTag()); }

    /// Hands the network's callbacks to the SDK bound under networkId and starts it: when it is
    /// ready the handler is initialised and pre-loads its kinds; after an ad closes the next one is
    /// pre-loaded. False (nothing started) when no SDK is bound.
    bool StartBoundSdk(const std::string& networkId, const std::string& appId);
    /// The SDK bound under the network id given to StartBoundSdk, or nullptr.
    AdSdk* BoundSdk() const;

private:
    bool Load(AdKind kind);
    bool Show(AdKind kind);
    void OnSdkReady(bool ready, const std::string& error);
    AdState* StateSlot(AdKind kind);

    std::string sdkNetworkId_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool initializeCalled_ = false;
};

}  // namespace lg
