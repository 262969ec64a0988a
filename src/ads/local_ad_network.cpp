/*
 * Plays the part of an ad SDK with timers: Load and Show report their first steps inside the call,
 * and a delayed Invoke reports the outcome. Initialize has to come first, because it stores the
 * listener that receives these reports. Update moves only the countdown text; the closing comes
 * from the timer that Show starts.
 */
#include "src/ads/local_ad_network.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/support/texts.h"

namespace lg {

void LocalAdNetwork::Awake() {
    AdSdk::Bind(networkId, this);
    if (card) card->SetActive(false);
}

void LocalAdNetwork::OnDestroy() { AdSdk::Unbind(networkId, this); }

void LocalAdNetwork::Initialize(const std::string& appId, Listener listener) {
    (void)appId;
    listener_ = std::move(listener);
    // Like a real SDK, ready a moment later rather than inside the call.
    Ref<LocalAdNetwork> self(this);
    // The callback tests its Ref before use, since the component may be gone when the timer fires.
    Invoke("initialized", 0, [self] {
        if (self && self->listener_.initialized) self->listener_.initialized(true, "");
    });
}

void LocalAdNetwork::Load(AdKind kind, const std::string& unitId) {
    (void)unitId;
    if (listener_.loading) listener_.loading(kind);
    // The outcome is fixed when the load is requested, not when the timer fires: with failLoads at
    // 2, the first two calls fail and the third loads.
    const bool fail = failLoads > 0;
    if (fail) --failLoads;
    Ref<LocalAdNetwork> self(this);
    Invoke(std::string("load_") + AdKindName(kind), loadDelaySeconds, [self, kind, fail] {
        if (!self) return;
        const Listener& l = self->listener_;
        if (fail) {
            if (l.failedToLoad) l.failedToLoad(kind, "no fill");
        } else if (l.loaded) {
            l.loaded(kind);
        }
    });
}

void LocalAdNetwork::Show(AdKind kind, const std::string& unitId) {
    (void)unitId;
    if (listener_.showing) listener_.showing(kind);
    showingKind_ = kind;
    showingLeft_ = showSeconds;
    if (card) {
        card->SetAsLastSibling();
        card->SetActive(true);
    }
    SetCountdown();
    if (listener_.shown) listener_.shown(kind);
    Ref<LocalAdNetwork> self(this);
    Invoke("close", showSeconds, [self] {
        if (!self) return;
        // Zeroed before the callbacks run, so showing() is already false for whoever hears of the
        // closing.
        self->showingLeft_ = 0;
        if (self->card) self->card->SetActive(false);
        // Copies: a listener may start the next load, which reuses these members.
        const Listener l = self->listener_;
        const AdKind kind = self->showingKind_;
        // A rewarded ad that played to its end pays before it closes, as the networks do.
        if (kind == AdKind::Reward && l.rewardGranted) l.rewardGranted(self->rewardId, self->rewardAmount);
        if (l.closed) l.closed(kind);
    });
}

void LocalAdNetwork::Update() {
    if (showingLeft_ <= 0) return;
    Engine::Current().RequestFrame();
    // The floor keeps showing() true until the close timer ends the ad. With 0.01 s left and a
    // frame of 0.016 s the result is 0.001, which still displays as 1.
    showingLeft_ = std::max(0.001f, showingLeft_ - Time::deltaTime());
    SetCountdown();
}

void LocalAdNetwork::SetCountdown() {
    if (!countdownText) return;
    // Rounded up, so 2.98 s left reads 3 and 2.0 s reads 2.
    const int seconds = static_cast<int>(std::ceil(showingLeft_));
    countdownText->SetText(TextTable::Format(texts::kAdClosesIn, {std::to_string(seconds)}));
}

}  // namespace lg
