#pragma once
// LocalAdNetwork: a local test ad network for development and tests (build/lumigrid --ads-local),
// never bound by default. Bound as a network's SDK, it is ready on the next frame, "loads" an ad
// after loadDelaySeconds (the first failLoads loads fail, to exercise the retries) and "shows" it
// as a full-screen placeholder card for showSeconds, after which a reward ad grants its reward and
// closes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "src/ads/ad_sdk.h"
#include "src/ads/mobile_ads_settings.h"

namespace lg {

class GameObject;
class Text;

class LocalAdNetwork : public Component, public AdSdk {
public:
    /// The network whose SDK this stands in for.
    std::string networkId = MobileAdsSettings::kFirstNetworkId;
    float loadDelaySeconds = 1.5f;
    float showSeconds = 3.0f;
    /// How many loads fail before they start to succeed.
    int failLoads = 0;
    std::string rewardId = "coins";
    double rewardAmount = 1;
    /// The placeholder shown while an ad plays (hidden otherwise), and its countdown text.
    Ref<GameObject> card;
    Ref<Text> countdownText;

    void Initialize(const std::string& appId, Listener listener) override;
    void Load(AdKind kind, const std::string& unitId) override;
    void Show(AdKind kind, const std::string& unitId) override;
    void HideBanner() override {}
    void SetPersonalized(bool personalized) override { personalized_ = personalized; }

    bool personalized() const { return personalized_; }
    bool showing() const { return showingLeft_ > 0; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetCountdown();

    Listener listener_;
    bool personalized_ = false;
    float showingLeft_ = 0;
    AdKind showingKind_ = AdKind::Reward;
};

}  // namespace lg
