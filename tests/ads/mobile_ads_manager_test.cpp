/*
 * Drives the ads manager through its start-up decision with scripted region replies, save files
 * and settings, then checks its state, its log lines, the HTTP requests and the consent popup.
 * Each test sets the shared settings, the save file and the reply first, then launches the scene
 * and steps frames, because the manager acts on them as the frames run. A known stored consent
 * skips the region check, and so does a setting other than the EEA-only one; otherwise the reply
 * decides between starting the ads and asking. Later tests cover consent set by hand, damaged
 * records, the single instance, the sharing of handlers between ad kinds, and the reading of the
 * settings section.
 */
#include <gtest/gtest.h>

#include "src/support/settings_table.h"

#include <string>

#include "ads/ads_fixture.h"
#include "src/ads/first_network_handler.h"
#include "case_names.h"

namespace lg::test {
namespace {

const std::string kTag = "[MobileAdsManager] ";

// ---- The region check decides whether consent is asked ----

struct RegionCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    // Status, body and transport error, in that order; a failed connection is status 0 with an
    // error text.
    HttpFakeReply reply;
    UserLocation location;
    /// The line that tells how the reply was read (empty: only "User location").
    std::string line;
    // Read only when the line is not empty; the two cases that parse well carry Info just to fill
    // the field.
    LogLevel level;
};

class RegionReplyTest : public AdsWorld, public ::testing::WithParamInterface<RegionCase> {};

// Runs one table row from start to decision. NotInEea, for example, gives NotInEEA, so asked is
// false: the ads are initialised, no popup opens and the "Consent is required" line must be
// absent.
TEST_P(RegionReplyTest, TheReplyDecidesTheLocationAndWhetherConsentIsAsked) {
    const RegionCase& c = GetParam();
    // Scripted before the launch, so the answer is in place when the manager sends its request.
    RegionReply(c.reply);
    Launch();
    Step(3);
    // An assertion that stops the test, since the next line takes the front of the request list
    // and needs it to be non-empty.
    ASSERT_EQ(http->RequestsTo(MobileAdsManager::kRegionCheckPath).size(), 1u);
    EXPECT_EQ(http->requests().front()->url, "https://ads.example/getconfig/pubvendors");
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "User consent is unknown and the consent setting is \"require only in "
                                                "EEA\", checking is user is in EEA now..."));
    EXPECT_EQ(ads->userLocation, c.location);
    if (!c.line.empty()) {
        EXPECT_TRUE(log.Has(c.level, kTag + c.line)) << c.line;
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "User location: " + UserLocationName(c.location)));
    // Unknown falls on the same side as InEEA, so a failed check can never start the ads without
    // consent.
    const bool asked = c.location != UserLocation::NotInEEA;
    // Outside the EEA ads start without asking; anywhere else (unknown too) consent comes first.
    EXPECT_EQ(ads->IsInitialized(), !asked);
    EXPECT_EQ(ConsentPopupOpen(), asked);
    // Compared with the flag rather than just expected, so the line must appear when consent is
    // asked and must not appear when it isn't.
    EXPECT_EQ(log.Has(LogLevel::Info, kTag + "Consent is required and has not been given, ads will not be initialized "
                                             "or requested"),
              asked);
}

const std::string kUnparsed = "Could not parse response, invalid or unexpected format";

// Only a real JSON boolean under the expected key settles the location. TooLong is well-formed and
// says false, yet its padding of 20000 characters gets it rejected as unparsed; HttpError also
// carries a readable false, but status 503 wins over the body. Both end as Unknown, so consent is
// still asked.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegionReplyTest,
    ::testing::Values(
        RegionCase{"InEea", {200, R"({"is_request_in_eea_or_unknown":true})", ""}, UserLocation::InEEA, "", LogLevel::Info},
        RegionCase{"NotInEea", {200, R"({"is_request_in_eea_or_unknown":false,"x":1})", ""}, UserLocation::NotInEEA, "",
                   LogLevel::Info},
        RegionCase{"KeyMissing", {200, R"({"other":false})", ""}, UserLocation::Unknown, kUnparsed, LogLevel::Warning},
        RegionCase{"NotAnObject", {200, R"([false])", ""}, UserLocation::Unknown, kUnparsed, LogLevel::Warning},
        RegionCase{"BooleanAsText", {200, R"({"is_request_in_eea_or_unknown":"false"})", ""}, UserLocation::Unknown,
                   kUnparsed, LogLevel::Warning},
        RegionCase{"NotJson", {200, "<html>", ""}, UserLocation::Unknown, kUnparsed, LogLevel::Warning},
        RegionCase{"TooLong",
                   {200, R"({"is_request_in_eea_or_unknown":false,"pad":")" + std::string(20000, 'x') + "\"}", ""},
                   UserLocation::Unknown, kUnparsed, LogLevel::Warning},
        RegionCase{"HttpError", {503, R"({"is_request_in_eea_or_unknown":false})", ""}, UserLocation::Unknown,
                   "Error when checking users location, error: HTTP status 503", LogLevel::Warning},
        RegionCase{"NoConnection", {0, "", "could not connect"}, UserLocation::Unknown,
                   "Error when checking users location, error: could not connect", LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty host fails before a request is made, yet it goes through the same error path as a
// failed reply: a warning, an Unknown location and the consent popup.
TEST_F(AdsWorld, WithNoRegionHostTheCheckEndsAsANetworkError) {
    MobileAdsSettings::Shared().regionCheckHost = "";
    Launch();
    Step(2);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, kTag + "Error when checking users location, error: no region check host is set"));
    EXPECT_EQ(ads->userLocation, UserLocation::Unknown);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_TRUE(ConsentPopupOpen());
}

// The address is refused before it reaches the HTTP backend, so the request list stays empty and
// the location stays Unknown.
TEST_F(AdsWorld, ARegionHostThatIsNotAWebAddressIsRefused) {
    MobileAdsSettings::Shared().regionCheckHost = "file:///etc";
    Launch();
    Step(2);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, kTag + "Error when checking users location, error: refused address: file:///etc"));
    EXPECT_EQ(ads->userLocation, UserLocation::Unknown);
}

TEST_F(AdsWorld, WithoutThePopupSetTheConsentQuestionWaitsSilently) {
    RegionReply({200, "{}", ""});
    Launch();
    // Launch sets this flag to true while it builds the scene, so it can be cleared only
    // afterwards, and it must be cleared before the first frame runs.
    ads->showConsentPopup = false;
    Step(3);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_FALSE(ConsentPopupOpen());
}

class ConsentSettingTest : public AdsWorld, public ::testing::WithParamInterface<MobileAdsSettings::ConsentSetting> {};

// Both settings give the answer without a location: NotRequired starts the ads at once and
// RequireAll opens the popup, in each case with no request sent.
TEST_P(ConsentSettingTest, SettingsOtherThanEeaOnlyNeverCheckTheRegion) {
    MobileAdsSettings::Shared().consentSetting = GetParam();
    Launch();
    Step(2);
    const bool asked = GetParam() == MobileAdsSettings::ConsentSetting::RequireAll;
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(ads->IsInitialized(), !asked);
    EXPECT_EQ(ConsentPopupOpen(), asked);
}

INSTANTIATE_TEST_SUITE_P(Settings, ConsentSettingTest,
                         ::testing::Values(MobileAdsSettings::ConsentSetting::NotRequired,
                                           MobileAdsSettings::ConsentSetting::RequireAll),
                         [](const ::testing::TestParamInfo<MobileAdsSettings::ConsentSetting>& info) {
                             // The suffix is spelled out because a test name takes only letters,
                             // digits and underscores; a new setting in the list would need its
                             // own name here.
                             return info.param == MobileAdsSettings::ConsentSetting::RequireAll ? "RequireAll" : "NotRequired";
                         });

// Checks the rule as a static function, without a scene. The location matters only for
// RequireOnlyInEEA: NotRequired is false even in the EEA, and RequireAll is true even outside it.
TEST(MobileAdsConsentRule, AnUnknownLocationCountsAsInTheEea) {
    using S = MobileAdsSettings::ConsentSetting;
    struct Case {
        S setting;
        UserLocation location;
        bool required;
    };
    for (Case c : {Case{S::NotRequired, UserLocation::InEEA, false}, Case{S::RequireAll, UserLocation::NotInEEA, true},
                   Case{S::RequireOnlyInEEA, UserLocation::InEEA, true}, Case{S::RequireOnlyInEEA, UserLocation::Unknown, true},
                   Case{S::RequireOnlyInEEA, UserLocation::NotInEEA, false}})
        EXPECT_EQ(MobileAdsManager::IsConsentRequired(c.setting, c.location), c.required)
            << static_cast<int>(c.setting) << " " << UserLocationName(c.location);
}

// ---- Consent given later ----

TEST_F(AdsWorld, ConsentGivenAfterTheQuestionStartsTheAdsAndIsSaved) {
    // The SDK is bound before the launch so that the handler made once consent is given finds it.
    BindSdk();
    // The reply lacks the expected key, so the location is Unknown and the manager stops at the
    // consent question.
    RegionReply({200, R"({"unexpected":1})", ""});
    Launch();
    Step(3);
    ASSERT_FALSE(ads->IsInitialized());
    int initialised = 0;
    // Added while the ads are still waiting, so it counts the one start; the last check shows that
    // a second consent change doesn't raise the event again.
    ads->OnInitialized.AddListener([&] { ++initialised; });
    // The argument is 1 for personalized and 0 for non-personalized, which is not the stored
    // numbering: the record holds 1 for Personalized but 2 for NonPersonalized.
    ads->SetConsentStatus(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "Setting consent status to: Personalized"));
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "Consent type is set to: Personalized"));
    EXPECT_EQ(ads->ConsentStatus, ConsentType::Personalized);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(initialised, 1);
    ASSERT_NE(First(), nullptr);
    EXPECT_EQ(First()->consentStatus, ConsentType::Personalized);
    sdk.Ready();
    // The flag starts as false in the scripted SDK, so true shows that the handler passed the
    // consent on.
    EXPECT_TRUE(sdk.personalized);
    ASSERT_TRUE(saves->Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"mobile_ads_manager":{"consent_status":1}})");

    // A later change reaches the handler (and its network) once.
    ads->SetConsentStatus(0);
    EXPECT_EQ(First()->consentStatus, ConsentType::NonPersonalized);
    EXPECT_FALSE(sdk.personalized);
    EXPECT_EQ(initialised, 1);
}

// Only 0 and 1 are accepted. With 5 the error is logged and the consent stays Unknown, so the ads
// remain uninitialised.
TEST_F(AdsWorld, AnInvalidConsentValueChangesNothing) {
    RegionReply({200, "{}", ""});
    Launch();
    Step(3);
    ads->SetConsentStatus(5);
    EXPECT_TRUE(log.Has(LogLevel::Error, kTag + "Invalid constent status: 5. Must be either 0 (non-personalized) or 1 "
                                                "(personalized)"));
    EXPECT_EQ(ads->ConsentStatus, ConsentType::Unknown);
    EXPECT_FALSE(ads->IsInitialized());
    // The value is checked before the change is announced, so a refused one leaves no "Setting"
    // line behind.
    EXPECT_FALSE(log.Contains("Setting consent status"));
}

// ---- The record ----

TEST_F(AdsWorld, TheStoredConsentIsReadBackAndWrittenAgain) {
    // Written before the launch, so the save manager can hand it to the ads manager. The 2 is the
    // stored form of NonPersonalized, not an argument that SetConsentStatus would take.
    WriteSave(R"({"mobile_ads_manager":{"consent_status":2}})");
    Launch();
    Step(2);
    EXPECT_EQ(ads->ConsentStatus, ConsentType::NonPersonalized);
    // A known answer needs no region check.
    EXPECT_TRUE(http->requests().empty());
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "Consent type is set to: NonPersonalized"));
    ASSERT_TRUE(saves->Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"mobile_ads_manager":{"consent_status":2}})");
}

class DamagedRecordTest : public AdsWorld, public ::testing::WithParamInterface<const char*> {};

// A record that can't be read as a known consent counts as no answer. The reply then places the
// user in the EEA, so the popup must open again instead of the ads starting on a bad value.
TEST_P(DamagedRecordTest, ReadsAsUnknownConsentAndTheQuestionComesAgain) {
    WriteSave(std::string(R"({"mobile_ads_manager":)") + GetParam() + "}");
    RegionReply({200, R"({"is_request_in_eea_or_unknown":true})", ""});
    Launch();
    Step(3);
    EXPECT_EQ(ads->ConsentStatus, ConsentType::Unknown);
    EXPECT_TRUE(ConsentPopupOpen());
}

// Covers a number above the range, a text, an array in place of the object, a missing key and a
// negative number.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordTest,
                         ::testing::Values(R"({"consent_status":7})", R"({"consent_status":"x"})", R"([1])", R"({})",
                                           R"({"consent_status":-1})"),
                         case_names::ByPrintedValue());

// ---- One instance ----

TEST_F(AdsWorld, ASecondManagerGivesWayToTheFirst) {
    // A Ref rather than a raw pointer, because the object is destroyed during the test and the Ref
    // then tests as false.
    Ref<MobileAdsManager> second;
    Launch([&](Scene& scene) { second = &scene.CreateRoot("other").AddComponent<MobileAdsManager>(); });
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "Initializing instance"));
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "There is already an instance of MobileAdsManager in the scene, "
                                               "destroying second instance now."));
    EXPECT_EQ(MobileAdsManager::Instance(), ads);
    // The second manager is checked for destruction only after a frame has run, while the first
    // must be the instance already.
    Step();
    EXPECT_FALSE(second);
    // Just the surviving manager may stay registered for saving; a second entry would mean two
    // writers of the same record.
    EXPECT_EQ(saves->saveables().size(), 1u);
}

// The scene is empty, so the first call to Instance has to create the object itself, and the
// second call must return that same one.
TEST_F(AdsWorld, TheFirstUseMakesAManagerWhenThereIsNone) {
    engine.scenes().Register("empty", [](Scene&) {});
    engine.scenes().LoadScene("empty");
    MobileAdsManager* made = MobileAdsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "MobileAdsManager");
    EXPECT_EQ(MobileAdsManager::Instance(), made);
    EXPECT_EQ(log.Count(LogLevel::Info), 1);  // "Initializing instance", once
}

// ---- Settings and ids ----

TEST_F(AdsWorld, DisabledAdsStopBeforeConsent) {
    // The stored consent of 1 would otherwise let the ads start, so this shows that the switch is
    // tested first and that no handler is made.
    MobileAdsSettings::Shared().adsEnabled = false;
    WriteSave(R"({"mobile_ads_manager":{"consent_status":1}})");
    Launch();
    Step(2);
    EXPECT_TRUE(log.Has(LogLevel::Info, kTag + "Ads are not enabled in settings, ads will not be initialized or requested"));
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_TRUE(ads->networkHandlers().empty());
}

TEST_F(AdsWorld, AnUnknownNetworkIdIsLoggedAndTheOtherKindsGoOn) {
    MobileAdsSettings& s = MobileAdsSettings::Shared();
    s.consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
    // With the reward network from SetUp, three kinds are configured: banner fails on its id,
    // interstitial uses the second network and reward the first. That leaves two handlers, and a
    // banner request only logs a warning.
    s.androidSettings.bannerNetworkId = "third_network";
    s.androidSettings.interstitialNetworkId = MobileAdsSettings::kSecondNetworkId;
    Launch();
    Step();
    EXPECT_TRUE(log.Has(LogLevel::Error, kTag + "Could not create banner AdNetworkHandler: Unknown ad network id: third_network"));
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->networkHandlers().size(), 2u);
    ads->ShowBannerAd();
    EXPECT_TRUE(log.Has(LogLevel::Warning, kTag + "Banner ads are not enabled"));
}

// All three kinds name the first network (reward comes from SetUp), so they must share one
// handler, and its SDK must be initialised once rather than three times.
TEST_F(AdsWorld, OneHandlerServesEveryKindOfItsNetwork) {
    MobileAdsSettings& s = MobileAdsSettings::Shared();
    s.consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
    s.androidSettings.bannerNetworkId = MobileAdsSettings::kFirstNetworkId;
    s.androidSettings.interstitialNetworkId = MobileAdsSettings::kFirstNetworkId;
    BindSdk();
    Launch();
    Step();
    ASSERT_EQ(ads->networkHandlers().size(), 1u);
    EXPECT_EQ(sdk.initializeCalls, 1);
    AdNetworkHandler* h = First();
    EXPECT_TRUE(h->bannerAdsEnabled && h->interstitialAdsEnabled && h->rewardAdsEnabled);
    sdk.Ready();
    // Ready: every kind of it is pre-loaded.
    EXPECT_EQ(sdk.Count("load", AdKind::Banner), 1);
    EXPECT_EQ(sdk.Count("load", AdKind::Interstitial), 1);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 1);
}

TEST(MobileAdsSettingsTest, TheSectionIsReadLenientlyWithNamesOrNumbers) {
    // Mixes the accepted forms: enums by name or by number (bannerPosition 0 is Top), and a
    // boolean given as 1. Keys left out, such as the android banner network, keep their defaults.
    auto json = JsonNode::Parse(R"({"adsEnabled": true, "consentSetting": "RequireAll",
        "androidSettings": {"rewardNetworkId": "first_network"},
        "iosSettings": {"bannerNetworkId": "second_network"},
        "firstNetworkConfig": {"android": {"appId": "a", "rewardUnitId": "r", "bannerPosition": 0,
                                            "bannerSize": "SmartBanner", "deviceTestIds": ["d1", "d2"]},
                               "isChildDirected": true},
        "secondNetworkConfig": {"ios": {"gameId": "g", "bannerPosition": "TopRight"}, "enableTestAds": 1},
        "regionCheckHost": "https://r.example"})");
    ASSERT_TRUE(json.ok());
    const MobileAdsSettings s = MobileAdsSettings::FromJson(*json);
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_EQ(s.consentSetting, MobileAdsSettings::ConsentSetting::RequireAll);
    EXPECT_EQ(s.androidSettings.rewardNetworkId, "first_network");
    EXPECT_EQ(s.androidSettings.bannerNetworkId, "None");
    EXPECT_EQ(s.iosSettings.bannerNetworkId, "second_network");
    EXPECT_EQ(s.firstNetworkConfig.android.appId, "a");
    EXPECT_EQ(s.firstNetworkConfig.android.bannerPosition, MobileAdsSettings::BannerPosition::Top);
    EXPECT_EQ(s.firstNetworkConfig.android.bannerSize, MobileAdsSettings::FirstNetworkConfig::BannerSize::SmartBanner);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s.firstNetworkConfig.android.deviceTestIds, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(s.firstNetworkConfig.isChildDirected);
    EXPECT_EQ(s.secondNetworkConfig.ios.bannerPosition, MobileAdsSettings::BannerPosition::TopRight);
    EXPECT_TRUE(s.secondNetworkConfig.enableTestAds);
    EXPECT_EQ(s.regionCheckHost, "https://r.example");
    // Unknown names and numbers out of range keep the default.
    auto odd = JsonNode::Parse(R"({"consentSetting": "Sometimes", "firstNetworkConfig": {"android": {"bannerPosition": 9}},
        "adsEnabeld": true})");
    ASSERT_TRUE(odd.ok());
    // The given name starts each problem line. The list is compared in order, and the unknown key
    // comes first although it stands last in the JSON.
    SettingsReport report("game.json");
    const MobileAdsSettings d = MobileAdsSettings::FromJson(*odd, &report);
    // And each is told with its key path.
    EXPECT_EQ(report.problems(),
              (std::vector<std::string>{
                  "game.json: ads.MobileAdsSettings.adsEnabeld: is not a setting this game reads (did you mean \"adsEnabled\"?)",
                  "game.json: ads.MobileAdsSettings.consentSetting: should be one of NotRequired, RequireOnlyInEEA, "
                  "RequireAll or its number from 0, not \"Sometimes\"",
                  "game.json: ads.MobileAdsSettings.firstNetworkConfig.android.bannerPosition: should be one of Top, "
                  "TopLeft, TopRight, Bottom, BottomLeft, BottomRight or its number from 0, not 9"}));
    EXPECT_EQ(d.consentSetting, MobileAdsSettings::ConsentSetting::RequireOnlyInEEA);
    EXPECT_EQ(d.firstNetworkConfig.android.bannerPosition, MobileAdsSettings::BannerPosition::Bottom);
    // The misspelled key is reported with a suggestion but not applied, so the ads stay off.
    EXPECT_FALSE(d.adsEnabled);
}

}  // namespace
}  // namespace lg::test
