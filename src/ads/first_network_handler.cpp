/*
 * Connects the handler's Do... operations to the SDK bound under kFirstNetworkId, adding the ad
 * unit ids copied from the settings. DoInitialize must have found an SDK first; until then
 * BoundSdk gives nullptr and the operations do nothing.
 */
#include "src/ads/first_network_handler.h"

namespace lg {

FirstNetworkHandler::FirstNetworkHandler(const MobileAdsSettings& settings) {
    const auto& c = settings.FirstNetworkForPlatform();
    AppId = c.appId;
    BannerAdUnitId = c.bannerUnitId;
    InterstitialAdUnitId = c.interstitialUnitId;
    RewardAdUnitId = c.rewardUnitId;
    bannerPosition_ = c.bannerPosition;
}

void FirstNetworkHandler::DoInitialize() {
    Log().Log("Initializing, app id: " + AppId);
    // False means that no SDK is bound; the handler then stays uninitialised and the base class
    // refuses its requests.
    if (!StartBoundSdk(MobileAdsSettings::kFirstNetworkId, AppId))
        Log().LogError("The first ad network has not been set up in the ads settings");
}

void FirstNetworkHandler::ConsentStatusUpdated() {
    // Reads consentStatus, so the new consent must be stored before this is called.
    if (AdSdk* sdk = BoundSdk()) sdk->SetPersonalized(consentStatus == ConsentType::Personalized);
}

void FirstNetworkHandler::DoLoadBannerAd() {
    // The SDK is looked up on every call rather than kept, so one that has unbound itself is no
    // longer used.
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Banner, BannerAdUnitId);
}
void FirstNetworkHandler::DoShowBannerAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Banner, BannerAdUnitId);
}
void FirstNetworkHandler::DoHideBannerAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->HideBanner();
}
void FirstNetworkHandler::DoLoadInterstitialAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Interstitial, InterstitialAdUnitId);
}
void FirstNetworkHandler::DoShowInterstitialAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Interstitial, InterstitialAdUnitId);
}
void FirstNetworkHandler::DoLoadRewardAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Load(AdKind::Reward, RewardAdUnitId);
}
void FirstNetworkHandler::DoShowRewardAd() {
    if (AdSdk* sdk = BoundSdk()) sdk->Show(AdKind::Reward, RewardAdUnitId);
}
float FirstNetworkHandler::DoGetBannerHeightInPixels() {
    AdSdk* sdk = BoundSdk();
    // Without an SDK the banner takes up no height.
    return sdk ? sdk->BannerHeightInPixels() : 0.0f;
}

}  // namespace lg
