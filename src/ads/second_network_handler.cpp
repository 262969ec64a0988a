/*
 * Copies the platform's placement ids out of the settings once, then passes each load, show, hide
 * and consent change on to the bound ad SDK. Every request looks the SDK up again and does nothing
 * when there is none.
 */
#include "src/ads/second_network_handler.h"

#include <cmath>

namespace lg {

SecondNetworkHandler::SecondNetworkHandler(const MobileAdsSettings& settings) {
    const auto& c = settings.SecondNetworkForPlatform();
    GameId = c.gameId;
    BannerPlacement = c.bannerPlacement;
    InterstitialPlacement = c.interstitialPlacement;
    RewardPlacement = c.rewardPlacement;
    bannerPosition_ = c.bannerPosition;
}

// Density-independent pixels are defined at 160 dpi, so a 50 dp banner is 50 pixels there, 75 at
// 240 dpi and 131 at 420 dpi (131.25 rounded).
float SecondNetworkHandler::BannerHeightForDpi(float dpi) { return std::round(dpi * 50.0f / 160.0f); }

void SecondNetworkHandler::DoInitialize() {
    Log().Log("Initializing, game id: " + GameId);
    // A failed start is only logged; later requests then depend on what BoundSdk() returns.
    if (!StartBoundSdk(MobileAdsSettings::kSecondNetworkId, GameId))
        Log().LogError("The second ad network has not been set up in the ads settings");
}

void SecondNetworkHandler::ConsentStatusUpdated() {
    // Any status other than Personalized is passed on as false.
    if (AdSdk* sdk = BoundSdk()) sdk->SetPersonalized(consentStatus == ConsentType::Personalized);
}

void SecondNetworkHandler::DoLoadBannerAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Banner, BannerPlacement);
}
void SecondNetworkHandler::DoShowBannerAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Banner, BannerPlacement);
}
void SecondNetworkHandler::DoHideBannerAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->HideBanner();
}
void SecondNetworkHandler::DoLoadInterstitialAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Interstitial, InterstitialPlacement);
}
void SecondNetworkHandler::DoShowInterstitialAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Interstitial, InterstitialPlacement);
}
void SecondNetworkHandler::DoLoadRewardAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Reward, RewardPlacement);
}
void SecondNetworkHandler::DoShowRewardAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Reward, RewardPlacement);
}

}  // namespace lg
