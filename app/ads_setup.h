#pragma once
// The ads layer in the play scene: the ads manager configured from the "ads" section of
// content/game.json, the consent popup and the reward notice, the reward button at the foot of the
// home screen and, with --ads-local only, the local test network with its placeholder card.
#include <string>

#include "app/menu_settings.h"

namespace lg {

class GameObject;
class PopupManager;
class Scene;

/// What the command line says about ads (set once, before the scenes are built).
struct AdsLaunch {
    bool local = false;
    std::string regionHost;
};

/// The values of the "ads" section besides the settings resource.
struct AdsContent {
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3;
    bool showConsentPopup = false;
    std::string consentPopupId;
    int coinsToReward = 25;
    float localLoadDelaySeconds = 1.5f;
    float localShowSeconds = 3;
    int localFailLoads = 0;
};

class AdsSetup {
public:
    static void SetLaunch(AdsLaunch launch);
    static const AdsLaunch& Launch();

    /// Reads the section into the shared ads settings (with the launch's overrides) and returns the rest.
    static AdsContent Load(const std::string& contentDir);
    /// The "ads" section's own keys, one per field (its MobileAdsSettings have tables of their own).
    static const SettingsTable<AdsContent>& ContentTable();
    /// The ads manager, a root object; after the save manager, so its record is read.
    static void AddManager(Scene& scene, const AdsContent& content);
    /// The consent popup and the reward notice, registered with the popup manager.
    static void BuildPopups(GameObject& canvas, PopupManager& popups, const AdsContent& content, const MenuSettings& m);
    /// The reward button, floating over the foot of the home screen (hidden until an ad is loaded).
    static void BuildRewardButton(GameObject& screen, const AdsContent& content, const MenuSettings& m);
    /// With --ads-local: the local network and its card, last on the canvas so it covers everything.
    static void BuildLocalNetwork(Scene& scene, GameObject& canvas, const AdsContent& content, const MenuSettings& m);
};

}  // namespace lg
