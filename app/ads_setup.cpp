/*
 * Sets up the ads part of a scene in code, from the content file and the command line. Load merges
 * both into the shared MobileAdsSettings and returns the remaining values as an AdsContent, which
 * the manager, popups, reward button and local network are then built from. The launch values live
 * in one static object, so SetLaunch has to run before Load and BuildLocalNetwork, which both read
 * it. Load must also come before BuildLocalNetwork, which takes the reward network's id from the
 * shared settings.
 */
#include "app/ads_setup.h"

#include <limits>
#include <string>

#include "app/json_fields.h"
#include "app/menu_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "src/ads/ads_consent_popup.h"
#include "src/ads/local_ad_network.h"
#include "src/ads/mobile_ads_manager.h"
#include "src/ads/mobile_ads_settings.h"
#include "src/ads/reward_ad_button.h"
#include "src/support/settings_table.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

using namespace menu_parts;

constexpr Color kLight = Color::FromBytes(240, 241, 250);
// Deep enough for the white labels on it.
constexpr Color kRewardColor = Color::FromBytes(180, 92, 0);
constexpr Color kAdCardColor = Color::FromBytes(38, 36, 70);

// The object is made on the first call, so it needs no place in the start-up order of globals.
// SetLaunch writes it and Launch reads it; until SetLaunch runs, local is false and regionHost is
// empty.
AdsLaunch& LaunchState() {
    static AdsLaunch launch;
    return launch;
}

// Both callers run PopupCard on the root first, so PanelOf is asked only after the card has been
// built.
void Animate(Popup& popup, GameObject& root, const MenuSettings& m) {
    popup.animType = m.popupAnimType;
    popup.animDuration = m.popupAnimDuration;
    popup.animCurve = m.popupAnimCurve;
    popup.animContainer = &PanelOf(root);
}

// y counts from the card's top edge, so negative values go down. A height of 0 means 1.4 times the
// font size: the title's 60 gives a box 84 high.
Text& Line(GameObject& card, const char* name, float y, int size, Color color, const Label& text, const MenuSettings& m,
           float width = 760, float height = 0) {
    GameObject& g = Place(card, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {width, height > 0 ? height : size * 1.4f});
    return Shrinking(Words(g, m.font, size, color, text));
}

// The height must be given here: Line's own default at size 38 would be 53.2, room for a single
// line, while this text wraps.
Text& Paragraph(GameObject& card, const char* name, float y, float height, const Label& text, const MenuSettings& m) {
    Text& t = Line(card, name, y, 38, Soft(m.ink, 0.7f), text, m, 720, height);
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    return t;
}

}  // namespace

// The nested settings section is listed as ReadElsewhere because MobileAdsSettings::FromJson reads
// it in Load; the entry keeps its key known to this table. Times and counts have a lower bound of
// 0 and no upper one.
const SettingsTable<AdsContent>& AdsSetup::ContentTable() {
    using C = AdsContent;
    constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    static const SettingsTable<AdsContent> table = {
        {MobileAdsSettings::kSectionName, SettingField<AdsContent>::ReadElsewhere{}},
        {"retryLoadIfFailed", &C::retryLoadIfFailed},
        {"retryWaitTime", &C::retryWaitTime, 0, kNoLimit},
        {"showConsentPopup", &C::showConsentPopup},
        {"consentPopupId", &C::consentPopupId},
        {"coinsToReward", &C::coinsToReward, 0, kNoLimit},
        {"localNetwork.loadDelaySeconds", &C::localLoadDelaySeconds, 0, kNoLimit},
        {"localNetwork.showSeconds", &C::localShowSeconds, 0, kNoLimit},
        {"localNetwork.failLoads", &C::localFailLoads, 0, kNoLimit},
    };
    return table;
}

void AdsSetup::SetLaunch(AdsLaunch launch) { LaunchState() = std::move(launch); }
const AdsLaunch& AdsSetup::Launch() { return LaunchState(); }

// If game.json can't be read, the result keeps the defaults of AdsContent and the settings keep
// theirs. The launch overrides apply either way, so a local launch turns ads on even then.
AdsContent AdsSetup::Load(const std::string& contentDir) {
    using namespace json_fields;
    AdsContent c;
    MobileAdsSettings settings;
    if (auto root = ReadGameJson(contentDir); root.ok()) {
        const JsonNode ads = (*root)["ads"];
        // Both readers below add to this one report, so LogAll has to follow the two of them.
        SettingsReport report(ContentPath(contentDir, "game.json"));
        settings = MobileAdsSettings::FromJson(ads[MobileAdsSettings::kSectionName], &report,
                                               std::string("ads.") + MobileAdsSettings::kSectionName);
        ReadSettings(ads, "ads", ContentTable(), &c, report);
        report.LogAll("AdsSetup");
    } else {
        Log::Warning("AdsSetup", root.error() + "; ads stay off");
    }
    const AdsLaunch& launch = Launch();
    // An empty host means no override, and the file's value stays.
    if (!launch.regionHost.empty()) settings.regionCheckHost = launch.regionHost;
    if (launch.local) {
        // The local test network serves the reward kind on whichever network the settings name.
        settings.adsEnabled = true;
        // Both platforms are filled in, so it doesn't matter which one CurrentPlatform picks
        // later. A network already named in the settings is kept.
        for (MobileAdsSettings::PlatformSettings* p : {&settings.androidSettings, &settings.iosSettings})
            if (p->rewardNetworkId == MobileAdsSettings::kNoNetwork || p->rewardNetworkId.empty())
                p->rewardNetworkId = MobileAdsSettings::kFirstNetworkId;
    }
    // Stored only after the overrides, replacing the whole shared object, so readers never see the
    // file's values without them.
    MobileAdsSettings::Shared() = settings;
    return c;
}

// The fields are set after AddComponent returns, so code that runs while the component is being
// added doesn't see them yet. The popup id is the same one BuildPopups registers.
void AdsSetup::AddManager(Scene& scene, const AdsContent& content) {
    MobileAdsManager& ads = scene.CreateRoot("MobileAdsManager").AddComponent<MobileAdsManager>();
    ads.retryLoadIfFailed = content.retryLoadIfFailed;
    ads.retryWaitTime = content.retryWaitTime;
    ads.showConsentPopup = content.showConsentPopup;
    ads.consentPopupId = content.consentPopupId;
}

void AdsSetup::BuildPopups(GameObject& canvas, PopupManager& popups, const AdsContent& content, const MenuSettings& m) {
    // Only the id decides whether the popup is built; showConsentPopup is merely passed to the
    // manager. With an empty id the reward notice below is still made.
    if (!content.consentPopupId.empty()) {
        GameObject& root = canvas.CreateChild(content.consentPopupId);
        const Card c = PopupCard(root, texts::kYourPrivacy, {880, 980}, m.accent, m);
        AdsConsentPopup& p = root.AddComponent<AdsConsentPopup>();
        Animate(p, root, m);
        Line(*c.card, "title", -170, 60, m.ink, texts::kAdsThatSuit, m);
        Paragraph(*c.card, "caption", -370, 250,
                  texts::kAdsExplained,
                  m);
        p.personalizedButton = &PillButton(*c.card, "personalized_button", texts::kPersonalisedAds, {0, -110}, {660, 130},
                                           m.accent, Color::White(), m, 50);
        p.nonPersonalizedButton = &PillButton(*c.card, "non_personalized_button", texts::kNonPersonalisedAds, {0, -280},
                                              {660, 130}, kLight, m.ink, m, 50);
        popups.Register(content.consentPopupId, p);
    }

    GameObject& root = canvas.CreateChild(RewardAdButton::kGrantedPopupId);
    const Card c = PopupCard(root, texts::kThanks, {860, 640}, kRewardColor, m);
    Popup& p = root.AddComponent<Popup>();
    Animate(p, root, m);
    Coin(*c.card, m, {0.5f, 1}, {-110, -200}, 110);
    // The pivot is at the left middle, so the text starts 40 left of the card's centre and longer
    // amounts grow to the right, away from the coin.
    GameObject& amount = Place(*c.card, "amount", {0.5f, 1}, {0, 0.5f}, {-40, -200}, {300, 100});
    Words(amount, m.font, 72, {"ink", m.ink}, "+" + std::to_string(content.coinsToReward), TextAnchor::MiddleLeft);
    Line(*c.card, "caption", -300, 38, Soft(m.ink, 0.75f), texts::kCoinsForAd, m);
    Button& ok = PillButton(*c.card, "ok_button", texts::kOk, {0, -190}, {600, 130}, kRewardColor, Color::White(), m);
    // The listener keeps a Ref and tests it on each press, so a press does nothing once the Ref is
    // empty.
    Ref<Popup> self(&p);
    ok.onClick().AddListener([self] {
        if (self) self->HideWithAction("ok");
    });
    popups.Register(RewardAdButton::kGrantedPopupId, p);
}

// The button's centre is 60 + 140 / 2 = 130 above the foot of the screen, which leaves 60 clear
// beneath it.
void AdsSetup::BuildRewardButton(GameObject& screen, const AdsContent& content, const MenuSettings& m) {
    const Vec2 size{m.listWidth - 140, 140};
    GameObject& b = Place(screen, "reward_ad_button", {0.5f, 0}, {0.5f, 0.5f}, {0, 60 + size.y / 2}, size);
    ShadowUnder(b, "reward", {0.5f, 0.5f}, {0, 0}, size, m.shadow, 12, 40);
    GameObject& face = b.CreateChild("face");
    Stretch(face);
    Picture(face, "pill", kRewardColor, true);
    SoundingButton(b);
    GameObject& play = Place(face, "play", {0, 0.5f}, {0.5f, 0.5f}, {24 + 46, 0}, {92, 92});
    Picture(play, "circle", Color::White());
    Chevron(play, {0.5f, 0.5f}, {5, 0}, 50, kRewardColor, true);
    // The label runs from 140 to size.x - 260, and the chip starts at size.x - 242, so 18 stays
    // free between them. A listWidth of 540 or less would leave the label no width.
    GameObject& label = Place(face, "label", {0, 0.5f}, {0, 0.5f}, {140, 0}, {size.x - 400, 90});
    Words(label, m.font, 52, Color::White(), texts::kWatchAnAd, TextAnchor::MiddleLeft);
    GameObject& chip = Place(face, "reward_chip", {1, 0.5f}, {1, 0.5f}, {-22, 0}, {220, 100});
    Picture(chip, "pill", Color::White());
    Coin(chip, m, {0, 0.5f}, {50, 0}, 66);
    GameObject& amount = Place(chip, "amount", {0, 0.5f}, {0, 0.5f}, {92, 0}, {120, 90});
    Words(amount, m.font, 50, {"ink", m.ink}, "+" + std::to_string(content.coinsToReward), TextAnchor::MiddleLeft);
    // The same value as in the chip's text, which is written once here and doesn't follow later
    // changes.
    b.AddComponent<RewardAdButton>().coinsToReward = content.coinsToReward;
}

void AdsSetup::BuildLocalNetwork(Scene& scene, GameObject& canvas, const AdsContent& content, const MenuSettings& m) {
    if (!Launch().local) return;
    GameObject& card = canvas.CreateChild("local_ad_card");
    Stretch(card);
    Picture(card, "none", kAdCardColor, true);  // takes every touch while the ad plays
    GameObject& panel = Place(card, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 900});
    FitOnScreen(card, panel);
    Picture(panel, "round", Color::FromBytes(58, 55, 104));
    GameObject& badge = Place(panel, "badge", {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {300, 80});
    Picture(badge, "pill", kRewardColor);
    GameObject& badgeText = badge.CreateChild("badge_text");
    Stretch(badgeText);
    Words(badgeText, m.font, 40, Color::White(), texts::kAdBadge);
    GameObject& play = Place(panel, "play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {220, 220});
    Picture(play, "circle", Color(1, 1, 1, 0.12f));
    Chevron(play, {0.5f, 0.5f}, {12, 0}, 110, Color::White(), true);
    GameObject& title = Place(panel, "title", {0.5f, 0}, {0.5f, 0.5f}, {0, 250}, {760, 80});
    Words(title, m.font, 56, Color::White(), texts::kLocalTestAd);
    GameObject& countdown = Place(panel, "countdown", {0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {760, 60});
    Text& countdownText = Words(countdown, m.font, 40, Color(1, 1, 1, 0.7f), "");
    // Hidden only once its parts are built; the network gets the card and its countdown text
    // below.
    card.SetActive(false);

    LocalAdNetwork& network = scene.CreateRoot("local_ad_network").AddComponent<LocalAdNetwork>();
    const MobileAdsSettings::PlatformSettings& platform = MobileAdsSettings::Shared().CurrentPlatform();
    // Unbind must run while networkId still holds the old id, or the wrong entry would be
    // addressed. The new id is then set and bound, so requests for the network named in the
    // settings reach this one. When the ids already match, nothing is rebound.
    if (platform.rewardNetworkId != network.networkId) {
        AdSdk::Unbind(network.networkId, &network);
        network.networkId = platform.rewardNetworkId;
        AdSdk::Bind(network.networkId, &network);
    }
    network.loadDelaySeconds = content.localLoadDelaySeconds;
    network.showSeconds = content.localShowSeconds;
    network.failLoads = content.localFailLoads;
    // The network pays out the same number of coins that the button and the notice show.
    network.rewardAmount = content.coinsToReward;
    network.card = &card;
    network.countdownText = &countdownText;
    Log::Info("AdsSetup", "The local ad network serves the reward ads");
}

}  // namespace lg
