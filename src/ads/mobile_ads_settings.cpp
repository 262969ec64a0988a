/*
 * Turns the ads section of the game settings into a MobileAdsSettings value and picks the part of
 * it that fits the running platform. Each block of the section has its own table of field names,
 * and FromJson reads the blocks one after another into a single object and a single report. Enums,
 * text lists and the flags inside the network blocks go through small reader functions, which
 * either store a value or give the reason they refused it. The accessors then hand out references
 * into that same object.
 */
#include "src/ads/mobile_ads_settings.h"

#include <array>
#include <string>
#include <vector>
#include <string_view>

#include "engine/platform/application.h"
#include "src/support/settings_table.h"

namespace lg {
namespace {

using M = MobileAdsSettings;
using Platform = MobileAdsSettings::PlatformSettings;
using First = MobileAdsSettings::FirstNetworkConfig::Config;
using Second = MobileAdsSettings::SecondNetworkConfig::Config;

// A name's index is cast straight to the enum, so the order must match BannerPosition: "Bottom" is
// at index 3 and becomes BannerPosition::Bottom. The array length also bounds the numbers
// accepted, so a new enum value needs its name here too.
constexpr std::array<std::string_view, 6> kPositions = {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight"};
constexpr std::array<std::string_view, 5> kBannerSizes = {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner"};
constexpr std::array<std::string_view, 3> kConsentSettings = {"NotRequired", "RequireOnlyInEEA", "RequireAll"};

/// An enum field given as its number or as one of its names (in value order).
template <class T, class E, std::size_t N>
typename SettingField<T>::Custom Enum(E T::*field, const std::array<std::string_view, N>& names) {
    // The names are captured by reference, so the array passed in must outlive the returned
    // function; the constexpr arrays above last for the whole program.
    return [field, &names](const JsonNode& v, T* settings, std::string* why) {
        int value = -1;
        for (std::size_t i = 0; v.IsString() && i < names.size(); ++i)
            if (v.AsString() == names[i]) value = static_cast<int>(i);
        // Number text reads as its number; any other word is not one of the names.
        double number = 0;
        // ReadInt's own reason is dropped, because the message built below covers wrong words and
        // wrong numbers alike.
        std::string ignored;
        // The range is checked before the cast, so an out-of-range number never becomes an enum
        // value. With the six positions, 5 gives BottomRight while 6 and -1 are refused.
        if (value < 0 && settings_detail::ReadInt(v, &number, &ignored) && number >= 0 && number < static_cast<double>(N))
            value = static_cast<int>(number);
        if (value < 0) {
            *why = "should be one of";
            // For the consent names this reads "should be one of NotRequired, RequireOnlyInEEA,
            // RequireAll or its number from 0".
            for (std::size_t i = 0; i < names.size(); ++i) *why += (i ? ", " : " ") + std::string(names[i]);
            *why += " or its number from 0";
            return false;
        }
        // Without a target object the value is only checked and nothing is stored.
        if (settings) settings->*field = static_cast<E>(value);
        return true;
    };
}

// Takes a list whole or not at all: one element that is not text refuses the entire list and
// leaves the field as it was. An empty array is accepted and gives an empty list.
template <class T>
typename SettingField<T>::Custom TextList(std::vector<std::string> T::*field) {
    return [field](const JsonNode& v, T* settings, std::string* why) {
        bool text = v.IsArray();
        for (int i = 0; text && i < v.Count(); ++i) text = v[i].IsString();
        if (!text) {
            *why = "should be a list of text";
            return false;
        }
        // Clearing first makes the list replace what the field held instead of adding to it.
        if (settings) {
            (settings->*field).clear();
            for (int i = 0; i < v.Count(); ++i) (settings->*field).push_back(v[i].AsString());
        }
        return true;
    };
}

const SettingsTable<Platform>& PlatformTable() {
    static const SettingsTable<Platform> table = {
        {"bannerNetworkId", &Platform::bannerNetworkId},
        {"interstitialNetworkId", &Platform::interstitialNetworkId},
        {"rewardNetworkId", &Platform::rewardNetworkId},
    };
    return table;
}

const SettingsTable<First>& FirstTable() {
    static const SettingsTable<First> table = {
        {"appId", &First::appId},
        {"bannerUnitId", &First::bannerUnitId},
        {"interstitialUnitId", &First::interstitialUnitId},
        {"rewardUnitId", &First::rewardUnitId},
        {"showBannerOnStart", &First::showBannerOnStart},
        {"deviceTestIds", TextList<First>(&First::deviceTestIds)},
        {"bannerSize", Enum<First>(&First::bannerSize, kBannerSizes)},
        {"bannerPosition", Enum<First>(&First::bannerPosition, kPositions)},
    };
    return table;
}

// The start flag is keyed "showBannerOnAppStart" here but "showBannerOnStart" in the first
// network's table, so the two blocks cannot share one table.
const SettingsTable<Second>& SecondTable() {
    static const SettingsTable<Second> table = {
        {"gameId", &Second::gameId},
        {"bannerPlacement", &Second::bannerPlacement},
        {"interstitialPlacement", &Second::interstitialPlacement},
        {"rewardPlacement", &Second::rewardPlacement},
        {"showBannerOnAppStart", &Second::showBannerOnAppStart},
        {"bannerPosition", Enum<Second>(&Second::bannerPosition, kPositions)},
    };
    return table;
}

// Dotted names reach into nested blocks. The ReadElsewhere entries are blocks that FromJson reads
// through their own tables, while the two nested flags need custom readers because a member
// pointer of the outer struct cannot name a field of an inner one.
const SettingsTable<M>& SectionTable() {
    using F = SettingField<M>;
    static const SettingsTable<M> table = {
        {"adsEnabled", &M::adsEnabled},
        {"consentSetting", Enum<M>(&M::consentSetting, kConsentSettings)},
        {"androidSettings", F::ReadElsewhere{}},
        {"iosSettings", F::ReadElsewhere{}},
        {"firstNetworkConfig.android", F::ReadElsewhere{}},
        {"firstNetworkConfig.ios", F::ReadElsewhere{}},
        {"firstNetworkConfig.isChildDirected", F::Custom([](const JsonNode& v, M* m, std::string* why) {
             // Reading into a local first means a refused value leaves the setting at its default.
             bool b = false;
             if (!settings_detail::ReadBool(v, &b, why)) return false;
             if (m) m->firstNetworkConfig.isChildDirected = b;
             return true;
         })},
        {"secondNetworkConfig.android", F::ReadElsewhere{}},
        {"secondNetworkConfig.ios", F::ReadElsewhere{}},
        {"secondNetworkConfig.enableTestAds", F::Custom([](const JsonNode& v, M* m, std::string* why) {
             bool b = false;
             if (!settings_detail::ReadBool(v, &b, why)) return false;
             if (m) m->secondNetworkConfig.enableTestAds = b;
             return true;
         })},
        {"regionCheckHost", &M::regionCheckHost},
    };
    return table;
}

// The one platform test behind the three accessors below, so they always agree on which side to
// use.
bool IsIos() { return Application::platform() == RuntimePlatform::IPhone; }

}  // namespace

// The reference points into this object, so it must not be kept longer than the settings it came
// from.
const MobileAdsSettings::PlatformSettings& MobileAdsSettings::CurrentPlatform() const {
    return IsIos() ? iosSettings : androidSettings;
}
const MobileAdsSettings::FirstNetworkConfig::Config& MobileAdsSettings::FirstNetworkForPlatform() const {
    return IsIos() ? firstNetworkConfig.ios : firstNetworkConfig.android;
}
const MobileAdsSettings::SecondNetworkConfig::Config& MobileAdsSettings::SecondNetworkForPlatform() const {
    return IsIos() ? secondNetworkConfig.ios : secondNetworkConfig.android;
}

MobileAdsSettings MobileAdsSettings::FromJson(const JsonNode& s, SettingsReport* report, const std::string& path) {
    MobileAdsSettings m;
    // Stands in when the caller passes no report, so the reads below need no null checks; what it
    // gathers is dropped on return.
    SettingsReport local("game.json");
    SettingsReport& r = report ? *report : local;
    // Covers the section's own fields and the two nested flags; the calls after it fill the
    // per-platform blocks. Each passes its full path, so a problem in the iOS block is reported
    // under "ads.MobileAdsSettings.iosSettings" when the default path is used.
    ReadSettings(s, path, SectionTable(), &m, r);
    ReadSettings(s["androidSettings"], path + ".androidSettings", PlatformTable(), &m.androidSettings, r);
    ReadSettings(s["iosSettings"], path + ".iosSettings", PlatformTable(), &m.iosSettings, r);
    const JsonNode first = s["firstNetworkConfig"];
    ReadSettings(first["android"], path + ".firstNetworkConfig.android", FirstTable(), &m.firstNetworkConfig.android, r);
    ReadSettings(first["ios"], path + ".firstNetworkConfig.ios", FirstTable(), &m.firstNetworkConfig.ios, r);
    const JsonNode second = s["secondNetworkConfig"];
    ReadSettings(second["android"], path + ".secondNetworkConfig.android", SecondTable(), &m.secondNetworkConfig.android, r);
    ReadSettings(second["ios"], path + ".secondNetworkConfig.ios", SecondTable(), &m.secondNetworkConfig.ios, r);
    return m;
}

// Callers get a mutable reference to one object, so assigning to it changes what every holder of
// the reference sees. Only its creation is guarded between threads, not later writes.
MobileAdsSettings& MobileAdsSettings::Shared() {
    static MobileAdsSettings shared;
    return shared;
}

}  // namespace lg
