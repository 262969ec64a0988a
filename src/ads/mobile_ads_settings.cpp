/*
 * Turns the settings section of the game's JSON into a MobileAdsSettings and picks the part that
 * fits the running platform. FromJson starts from a default-built object and hands each nested
 * node to a reader, which overwrites only the fields it can read. The result is a separate object:
 * Shared() changes only when someone assigns to it.
 */
#include "src/ads/mobile_ads_settings.h"

#include <array>
#include <string_view>

#include "engine/platform/application.h"

namespace lg {
namespace {

/// An enum field given as its number or as one of its names (in value order).
template <class E, std::size_t N>
void ReadEnum(const JsonNode& node, const std::array<std::string_view, N>& names, E* out) {
    // Leaves the target untouched unless the value is valid, so the default survives bad input.
    // For kPositions, "TopRight" matches at index 2 and becomes TopRight, "3" passes the digit
    // test and is read as a number, and "Middle" is ignored.
    if (node.IsNull()) return;
    if (node.IsString()) {
        int i = 0;
        for (std::string_view name : names) {
            if (node.AsString() == name) {
                *out = static_cast<E>(i);
                return;
            }
            ++i;
        }
        // Number text reads as its number; any other word is not one of the names.
        const std::string text = node.AsString();
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return;
    }
    const int value = node.AsInt(-1);
    // The number of names is the upper bound, so with six positions 5 is accepted and 6 is
    // ignored. The -1 fallback fails the same test.
    if (value >= 0 && value < static_cast<int>(names.size())) *out = static_cast<E>(value);
}

void ReadString(const JsonNode& node, std::string* out) {
    if (!node.IsNull()) *out = node.AsString();
}
void ReadBool(const JsonNode& node, bool* out) {
    // The current value is the fallback, so a node that cannot be read as a boolean keeps the
    // default.
    if (!node.IsNull()) *out = node.AsBool(*out);
}

// The index of a name is cast straight to the enum, so the three tables must list every value in
// enum order, starting at 0 without gaps. A new enum value needs its name at the same place here,
// or both its name and its number are refused.
constexpr std::array<std::string_view, 6> kPositions = {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight"};
constexpr std::array<std::string_view, 5> kBannerSizes = {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner"};
constexpr std::array<std::string_view, 3> kConsentSettings = {"NotRequired", "RequireOnlyInEEA", "RequireAll"};

MobileAdsSettings::PlatformSettings ReadPlatform(const JsonNode& n) {
    MobileAdsSettings::PlatformSettings p;
    ReadString(n["bannerNetworkId"], &p.bannerNetworkId);
    ReadString(n["interstitialNetworkId"], &p.interstitialNetworkId);
    ReadString(n["rewardNetworkId"], &p.rewardNetworkId);
    return p;
}

MobileAdsSettings::FirstNetworkConfig::Config ReadFirst(const JsonNode& n) {
    MobileAdsSettings::FirstNetworkConfig::Config c;
    ReadString(n["appId"], &c.appId);
    ReadString(n["bannerUnitId"], &c.bannerUnitId);
    ReadString(n["interstitialUnitId"], &c.interstitialUnitId);
    ReadString(n["rewardUnitId"], &c.rewardUnitId);
    ReadBool(n["showBannerOnStart"], &c.showBannerOnStart);
    const JsonNode ids = n["deviceTestIds"];
    for (int i = 0; i < ids.Count(); ++i) c.deviceTestIds.push_back(ids[i].AsString());
    ReadEnum(n["bannerSize"], kBannerSizes, &c.bannerSize);
    ReadEnum(n["bannerPosition"], kPositions, &c.bannerPosition);
    return c;
}

MobileAdsSettings::SecondNetworkConfig::Config ReadSecond(const JsonNode& n) {
    MobileAdsSettings::SecondNetworkConfig::Config c;
    ReadString(n["gameId"], &c.gameId);
    ReadString(n["bannerPlacement"], &c.bannerPlacement);
    ReadString(n["interstitialPlacement"], &c.interstitialPlacement);
    ReadString(n["rewardPlacement"], &c.rewardPlacement);
    ReadBool(n["showBannerOnAppStart"], &c.showBannerOnAppStart);
    ReadEnum(n["bannerPosition"], kPositions, &c.bannerPosition);
    return c;
}

// The one platform test behind the three getters below, so they cannot disagree; anything but an
// iPhone takes the Android side.
bool IsIos() { return Application::platform() == RuntimePlatform::IPhone; }

}  // namespace

const MobileAdsSettings::PlatformSettings& MobileAdsSettings::CurrentPlatform() const {
    return IsIos() ? iosSettings : androidSettings;
}
const MobileAdsSettings::FirstNetworkConfig::Config& MobileAdsSettings::FirstNetworkForPlatform() const {
    return IsIos() ? firstNetworkConfig.ios : firstNetworkConfig.android;
}
const MobileAdsSettings::SecondNetworkConfig::Config& MobileAdsSettings::SecondNetworkForPlatform() const {
    return IsIos() ? secondNetworkConfig.ios : secondNetworkConfig.android;
}

MobileAdsSettings MobileAdsSettings::FromJson(const JsonNode& s) {
    MobileAdsSettings m;
    ReadBool(s["adsEnabled"], &m.adsEnabled);
    ReadEnum(s["consentSetting"], kConsentSettings, &m.consentSetting);
    m.androidSettings = ReadPlatform(s["androidSettings"]);
    m.iosSettings = ReadPlatform(s["iosSettings"]);
    const JsonNode first = s["firstNetworkConfig"];
    m.firstNetworkConfig.android = ReadFirst(first["android"]);
    m.firstNetworkConfig.ios = ReadFirst(first["ios"]);
    // This flag and enableTestAds sit beside the android and ios objects, not inside them, and so
    // apply to both platforms.
    ReadBool(first["isChildDirected"], &m.firstNetworkConfig.isChildDirected);
    const JsonNode second = s["secondNetworkConfig"];
    m.secondNetworkConfig.android = ReadSecond(second["android"]);
    m.secondNetworkConfig.ios = ReadSecond(second["ios"]);
    ReadBool(second["enableTestAds"], &m.secondNetworkConfig.enableTestAds);
    ReadString(s["regionCheckHost"], &m.regionCheckHost);
    return m;
}

// Returns the one object by mutable reference, so assigning to it changes the settings for all
// callers, including those holding references from CurrentPlatform().
MobileAdsSettings& MobileAdsSettings::Shared() {
    static MobileAdsSettings shared;
    return shared;
}

}  // namespace lg
