#pragma once
// MobileAdsSettings: which networks serve which kind of ad on each platform, their ids, whether and
// where consent is asked, and where the region check goes. One shared copy, read from the
// "MobileAdsSettings" section of content/game.json by the app before the ads manager starts.
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace lg {
class SettingsReport;
}

namespace lg {

struct MobileAdsSettings {
    enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
    enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

    /// The network serving each kind; kNoNetwork turns that kind off.
    struct PlatformSettings {
        std::string bannerNetworkId = kNoNetwork;
        std::string interstitialNetworkId = kNoNetwork;
        std::string rewardNetworkId = kNoNetwork;
    };

    struct FirstNetworkConfig {
        enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
        struct Config {
            std::string appId;
            std::string bannerUnitId;
            std::string interstitialUnitId;
            std::string rewardUnitId;
            bool showBannerOnStart = false;
            std::vector<std::string> deviceTestIds;
            BannerSize bannerSize = BannerSize::Banner;
            BannerPosition bannerPosition = BannerPosition::Bottom;
        };
        Config android;
        Config ios;
        bool isChildDirected = false;
    };

    struct SecondNetworkConfig {
        struct Config {
            std::string gameId;
            std::string bannerPlacement;
            std::string interstitialPlacement;
            std::string rewardPlacement;
            bool showBannerOnAppStart = false;
            BannerPosition bannerPosition = BannerPosition::Bottom;
        };
        Config android;
        Config ios;
        bool enableTestAds = false;
    };

    static constexpr const char* kNoNetwork = "None";
    static constexpr const char* kFirstNetworkId = "first_network";
    static constexpr const char* kSecondNetworkId = "second_network";
    static constexpr const char* kSectionName = "MobileAdsSettings";

    bool adsEnabled = false;
    ConsentSetting consentSetting = ConsentSetting::RequireOnlyInEEA;
    PlatformSettings androidSettings;
    PlatformSettings iosSettings;
    FirstNetworkConfig firstNetworkConfig;
    SecondNetworkConfig secondNetworkConfig;
    /// Base address ("https://host") of the ad network's region lookup; empty: none, and the
    /// check ends as a network error.
    std::string regionCheckHost;

    /// The settings of the running platform (desktops take the Android ones: phones come first).
    const PlatformSettings& CurrentPlatform() const;
    const FirstNetworkConfig::Config& FirstNetworkForPlatform() const;
    const SecondNetworkConfig::Config& SecondNetworkForPlatform() const;
    /// adsEnabled and that kind's network id is not "None".
    bool IsEnabled(const std::string& networkId) const { return adsEnabled && networkId != kNoNetwork && !networkId.empty(); }

    /// Reads the section through its tables: a missing field keeps its default; an enum is its
    /// number or its name ("RequireOnlyInEEA"); what cannot be taken keeps the default and goes
    /// into the report (when one is given) under path.
    static MobileAdsSettings FromJson(const JsonNode& section, SettingsReport* report = nullptr,
                                      const std::string& path = "ads.MobileAdsSettings");

    /// The shared settings, made with their defaults on first use.
    static MobileAdsSettings& Shared();
};

}  // namespace lg
