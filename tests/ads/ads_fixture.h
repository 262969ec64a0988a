#pragma once
// A small world for the ads tests: a save manager on a fresh data folder, a popup manager with a
// consent popup and the reward notice, the ads manager, and a scripted ad network SDK bound to the
// first network (or none), stepped with a fixed frame time and scripted HTTP replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/canvas.h"
#include "persistence/data_folder.h"
#include "src/ads/ad_sdk.h"
#include "src/ads/mobile_ads_manager.h"
#include "src/ads/mobile_ads_settings.h"
#include "src/persistence/save_manager.h"
#include "src/ui/popup.h"
#include "src/ui/popup_manager.h"

namespace lg::test {

constexpr float kFrame = 0.1f;
constexpr const char* kConsentPopupId = "ads_consent";

/// An ad network SDK driven by the test: it records what it is asked and reports what the test says.
class ScriptedSdk : public AdSdk {
public:
    struct Call {
        std::string what;
        AdKind kind;
    };
    Listener listener;
    std::vector<Call> calls;
    bool personalized = false;
    int initializeCalls = 0;

    void Initialize(const std::string&, Listener l) override {
        ++initializeCalls;
        listener = std::move(l);
    }
    void Load(AdKind kind, const std::string&) override { calls.push_back({"load", kind}); }
    void Show(AdKind kind, const std::string&) override { calls.push_back({"show", kind}); }
    void SetPersonalized(bool p) override { personalized = p; }

    int Count(const std::string& what, AdKind kind) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what && c.kind == kind;
        return n;
    }
    void Ready() { listener.initialized(true, ""); }
};

class AdsWorld : public ::testing::Test {
protected:
    DataFolder data;
    Engine engine;
    LogCapture log;
    HeadlessHttp* http = nullptr;
    ScriptedSdk sdk;
    MobileAdsManager* ads = nullptr;
    PopupManager* popups = nullptr;
    SaveManager* saves = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        Http::SetBackend(std::move(backend));
        MobileAdsSettings& s = MobileAdsSettings::Shared();
        s = MobileAdsSettings{};
        s.adsEnabled = true;
        s.consentSetting = MobileAdsSettings::ConsentSetting::RequireOnlyInEEA;
        s.androidSettings.rewardNetworkId = MobileAdsSettings::kFirstNetworkId;
        s.firstNetworkConfig.android.appId = "app-1";
        s.regionCheckHost = "https://ads.example";
    }
    void TearDown() override {
        AdSdk::Unbind(MobileAdsSettings::kFirstNetworkId, &sdk);
        engine.DestroyAll();
        Http::ResetBackend();
        MobileAdsSettings::Shared() = MobileAdsSettings{};
    }

    void BindSdk() { AdSdk::Bind(MobileAdsSettings::kFirstNetworkId, &sdk); }
    void WriteSave(const std::string& json) { ASSERT_TRUE(WriteFileAtomic(data.File("save.json"), json).ok()); }
    void RegionReply(HttpFakeReply reply) { http->SetReply(MobileAdsManager::kRegionCheckPath, std::move(reply)); }

    /// Builds the world; `extra` adds to the scene after the ads manager.
    void Launch(std::function<void(Scene&)> extra = {}) {
        engine.scenes().Register("ads", [this, extra](Scene& scene) {
            saves = &scene.CreateRoot("save_manager").AddComponent<SaveManager>();
            popups = &scene.CreateRoot("popup_manager").AddComponent<PopupManager>();
            canvas = &scene.CreateRoot("Canvas");
            canvas->AddComponent<Canvas>();
            for (const char* id : {kConsentPopupId, "reward_ad_granted"}) {
                GameObject& g = canvas->CreateChild(id);
                g.CreateChild("panel");
                popups->Register(id, g.AddComponent<Popup>());
            }
            GameObject& manager = scene.CreateRoot("MobileAdsManager");
            ads = &manager.AddComponent<MobileAdsManager>();
            ads->showConsentPopup = true;
            ads->consentPopupId = kConsentPopupId;
            if (extra) extra(scene);
        });
        engine.scenes().LoadScene("ads");
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    /// Steps until the seconds have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    AdNetworkHandler* First() const { return ads ? ads->HandlerOf(MobileAdsSettings::kFirstNetworkId) : nullptr; }
    bool ConsentPopupOpen() const { return popups && popups->IsOpen(kConsentPopupId); }
    /// Initialised with the scripted SDK ready: consent not needed.
    void LaunchReady() {
        MobileAdsSettings::Shared().consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
        BindSdk();
        Launch();
        Step();
        ASSERT_TRUE(ads->IsInitialized());
        sdk.Ready();
    }
};

}  // namespace lg::test
