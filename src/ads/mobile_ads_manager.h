#pragma once
// MobileAdsManager: the one front of the ads layer. It decides whether ads may be requested at all
// (the settings, the player's consent, the player's region), makes one network handler per network
// in use, relays the handlers' events, retries failed loads after a wait, and keeps the player's
// consent choice in the save file under "mobile_ads_manager".
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"
#include "src/ads/ad_network_handler.h"
#include "src/ads/ad_types.h"
#include "src/ads/mobile_ads_settings.h"
#include "src/persistence/i_saveable.h"
#include "src/support/logger.h"
#include "src/support/singleton_component.h"

namespace lg {

class MobileAdsManager : public SingletonComponent<MobileAdsManager, InstanceRule::CreateOnFirstUse>, public ISaveable {
public:
    using BannerPosition = MobileAdsSettings::BannerPosition;
    using ConsentSetting = MobileAdsSettings::ConsentSetting;

    static constexpr const char* kSaveId = "mobile_ads_manager";
    static constexpr const char* kRegionCheckPath = "/getconfig/pubvendors";
    /// Largest region reply read; anything longer is not the small object the lookup answers.
    static constexpr std::size_t kMaxRegionReplyBytes = 16 * 1024;

    bool retryLoadIfFailed = true;
    float retryWaitTime = 3;
    bool showConsentPopup = false;
    /// The popup manager id of the consent popup.
    std::string consentPopupId;

    UserLocation userLocation = UserLocation::Unknown;
    ConsentType ConsentStatus = ConsentType::Unknown;

    UIEvent<> OnInitialized;
    AdKindEvents OnBannerAd;
    AdKindEvents OnInterstitialAd;
    AdKindEvents OnRewardAd;
    UIEvent<const std::string&, double> OnRewardAdGranted;

    using InterstitialClosed = std::function<void()>;
    using RewardClosed = std::function<void()>;
    using RewardGranted = std::function<void(const std::string& rewardId, double rewardAmount)>;

    /// Instance and ads both initialised.
    bool IsInitialized() const { return instanceInitialized_ && adsInitialized_; }

    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    bool ShowInterstitialAd() { return ShowInterstitialAd(nullptr); }
    bool ShowInterstitialAd(InterstitialClosed onFinished);
    void LoadRewardAd();
    bool ShowRewardAd() { return ShowRewardAd(nullptr, nullptr); }
    bool ShowRewardAd(RewardClosed onClosedCallback, RewardGranted onRewardGrantedCallback);

    AdState BannerAdState() const { return StateOf(AdKind::Banner); }
    AdState InterstitialAdState() const { return StateOf(AdKind::Interstitial); }
    AdState RewardAdState() const { return StateOf(AdKind::Reward); }

    /// For a consent dialog: 0 non-personalised, 1 personalised; anything else is refused.
    void SetConsentStatus(int consent);
    void SetConsentStatus(ConsentType consent);

    float GetBannerHeightInPixels() const;
    BannerPosition GetBannerPosition() const;

    /// The region reply's answer: true in the EEA, false outside; nullopt when the body is not an
    /// object holding a boolean "is_request_in_eea_or_unknown" (or is longer than the cap).
    static std::optional<bool> ReadRegionReply(std::string_view body);
    /// Whether consent must be given before ads are requested, for the settings and location.
    static bool IsConsentRequired(ConsentSetting setting, UserLocation location);

    /// The handler of a network, or nullptr (tests and the safe-area code look).
    AdNetworkHandler* HandlerOf(const std::string& networkId) const;
    const std::map<std::string, std::unique_ptr<AdNetworkHandler>>& networkHandlers() const { return networkHandlers_; }

    /// Run once on the instance: claims the instance slot (or gives way to the one there is).
    void Init();

    std::string SaveId() const override { return kSaveId; }
    JsonNode Save() override;

    void Awake() override;
    void Start() override;

private:
    AdState StateOf(AdKind kind) const;
    AdNetworkHandler* HandlerFor(AdKind kind) const;
    void InitializeAds();
    void CreateHandler(AdKind kind, const std::string& networkId);
    void Connect(AdNetworkHandler& handler, AdKind kind);
    Routine CheckRegion();
    Routine RetryLoad(AdKind kind);
    void StartRetry(AdKind kind);
    void CancelRetry(AdKind kind);
    void Load(AdKind kind);

    Logger log_{"MobileAdsManager"};
    bool instanceInitialized_ = false;
    bool initCalled_ = false;
    bool adsInitialized_ = false;
    std::map<std::string, std::unique_ptr<AdNetworkHandler>> networkHandlers_;
    std::array<std::string, 3> kindNetwork_;  // the network id serving each kind, "" for none
    std::array<RoutineId, 3> retries_{};
    std::array<bool, 3> retrying_{};
    InterstitialClosed interstitialClosed_;
    RewardClosed rewardClosed_;
    RewardGranted rewardGranted_;
};

}  // namespace lg
