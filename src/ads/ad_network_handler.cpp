/*
 * Stands between callers asking for ads and the SDK that delivers them. Load and Show check the
 * ready flag, the enabled flags and the kind's AdState before handing over to the Do methods; what
 * then happens comes back through Notify, which moves the state, writes the log line and raises
 * the event. A full-screen kind normally runs from None through Loading, Loaded, Showing and Shown
 * back to None. With a bound SDK, StartBoundSdk wires its callbacks to Notify, and OnSdkReady sets
 * isInitialized and starts the first loads.
 */
#include "src/ads/ad_network_handler.h"

namespace lg {
namespace {

/// The words of one kind's log lines.
struct Words {
    const char* lower;    // "interstitial"
    const char* title;    // "Interstitial"
    const char* other;    // the other full-screen kind: "reward"
};

Words WordsOf(AdKind kind) {
    if (kind == AdKind::Interstitial) return {"interstitial", "Interstitial", "reward"};
    return {"reward", "Reward", "interstitial"};
}

std::string WithError(std::string text, const std::string& error) {
    if (!error.empty()) text += ", error: " + error;
    return text;
}

}  // namespace

AdNetworkHandler::AdNetworkHandler() = default;

AdState AdNetworkHandler::StateOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner: return BannerAdState;
        case AdKind::Interstitial: return InterstitialAdState;
        case AdKind::Reward: return RewardAdState;
    }
    return AdState::None;
}

AdKindEvents& AdNetworkHandler::EventsOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return OnBannerAd;
        case AdKind::Interstitial: return OnInterstitialAd;
        case AdKind::Reward: break;
    }
    return OnRewardAd;
}

void AdNetworkHandler::Initialize() {
    if (isInitialized || initializeCalled_) return;
    // Set before DoInitialize, because isInitialized turns true only once the network reports
    // ready: a second call in the meantime, or one made from inside DoInitialize, must not start
    // it again.
    initializeCalled_ = true;
    DoInitialize();
}

// ---- Banner ----

bool AdNetworkHandler::LoadBannerAd() {
    if (!isInitialized) {
        Log().LogError("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        Log().LogError("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    // Unlike the full-screen kinds, a banner has no state check, so repeated calls all get
    // through. True means the request was passed on, not that a banner has loaded.
    DoLoadBannerAd();
    return true;
}

// With pre-loading off, LoadBannerAd is not called at all, so no error is logged for a banner
// nobody asked for.
bool AdNetworkHandler::PreLoadBannerAd() { return preLoadBannerAds && LoadBannerAd(); }

bool AdNetworkHandler::ShowBannerAd() {
    Log().Log("Showing banner ad");
    if (!isInitialized) {
        Log().LogError("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        Log().LogError("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoShowBannerAd();
    return true;
}

bool AdNetworkHandler::HideBannerAd() {
    Log().Log("Hiding banner ad");
    if (!isInitialized) {
        Log().LogError("Cannot show/hide banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        Log().LogError("Cannot show/hide banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoHideBannerAd();
    return true;
}

// ---- Interstitial and reward: one set of rules, two sets of words ----

bool AdNetworkHandler::Load(AdKind kind) {
    const Words w = WordsOf(kind);
    const bool assigned = kind == AdKind::Interstitial ? interstitialAdsEnabled : rewardAdsEnabled;
    if (!isInitialized) {
        Log().LogError(std::string("Cannot pre-load ") + w.lower + " ad, network handler has not been initialized");
        return false;
    }
    if (!assigned) {
        Log().LogError(std::string("Cannot pre-load ") + w.lower + " ad, " + w.lower +
                       " ads have not been selected for this ad network");
        return false;
    }
    // Only None may start a load, so an ad that is loading, loaded or on screen is not asked for
    // twice. Closed and FailedToLoad both return the state to None, which makes the next load
    // possible.
    if (StateOf(kind) != AdState::None) {
        Log().Log(std::string(w.title) + " ad will not be pre-loaded because the AdState is not None, AdState: " +
                  AdStateName(StateOf(kind)));
        return false;
    }
    if (kind == AdKind::Interstitial) DoLoadInterstitialAd();
    else DoLoadRewardAd();
    return true;
}

bool AdNetworkHandler::Show(AdKind kind) {
    const Words w = WordsOf(kind);
    const std::string title = w.title;
    const bool assigned = kind == AdKind::Interstitial ? interstitialAdsEnabled : rewardAdsEnabled;
    Log().Log(std::string("Showing ") + w.lower + " ad");
    if (!isInitialized) {
        Log().LogError(std::string("Cannot show ") + w.lower + " ad, network handler has not been initialized");
        return false;
    }
    if (!assigned) {
        Log().LogError(std::string("Cannot show ") + w.lower + " ad, " + w.lower +
                       " ads have not been selected for this ad network");
        return false;
    }
    // The other kind is checked before this one's own state, so while a reward ad is on screen,
    // ShowInterstitialAd returns false without even starting a load.
    const AdState other = kind == AdKind::Interstitial ? RewardAdState : InterstitialAdState;
    if (other == AdState::Showing || other == AdState::Shown) {
        Log().Log(title + " ad will not show because the " + w.other + " ad is showing");
        return false;
    }
    const std::string noAd = title + " ad will not show because there is no loaded " + w.lower + " ad to show, ";
    switch (StateOf(kind)) {
        case AdState::None:
            Log().Log(noAd + "loading one now");
            // Only the load is started, and nothing in this method waits for it: the result is
            // false, and Show has to be called again once the ad is loaded.
            Load(kind);
            return false;
        case AdState::Loading:
            Log().Log(noAd + "the " + w.lower + " ad is currently being loaded");
            return false;
        case AdState::Loaded:
            if (kind == AdKind::Interstitial) DoShowInterstitialAd();
            else DoShowRewardAd();
            return true;
        case AdState::Showing:
            Log().Log(title + " ad is about to show");
            return false;
        case AdState::Shown:
            Log().Log(title + " ad is already showing");
            return false;
        // No row of RowOf leads to Wait. While it is set, Show refuses here and Load refuses
        // because the state is not None.
        case AdState::Wait:
            Log().Log(title + " ad will not show because the AdState is set to Wait");
            return false;
    }
    return false;
}

bool AdNetworkHandler::LoadInterstitialAd() { return Load(AdKind::Interstitial); }
bool AdNetworkHandler::ShowInterstitialAd() { return Show(AdKind::Interstitial); }
bool AdNetworkHandler::LoadRewardAd() { return Load(AdKind::Reward); }
bool AdNetworkHandler::ShowRewardAd() { return Show(AdKind::Reward); }
bool AdNetworkHandler::PreLoadInterstitialAd() { return preLoadInterstitialAds && Load(AdKind::Interstitial); }
bool AdNetworkHandler::PreLoadRewardAd() { return preLoadRewardAds && Load(AdKind::Reward); }

// ---- Notifications: one table of kind x event ----

namespace {

using Event = AdKindEvents::Event;

/// One event of the table: the words after "<Kind> Ad", the state it leaves a full-screen kind in
/// and the event raised (the failure raises failedToLoad with the error instead).
struct EventRow {
    const char* words;
    AdState next;
    // Names one event inside AdKindEvents without tying it to an object, so the same row serves
    // any kind's set of events. Null in the failure row, whose event takes an error text.
    UIEvent<> AdKindEvents::*raised;
};

EventRow RowOf(AdKind kind, Event event) {
    switch (event) {
        case Event::Loading: return {"loading", AdState::Loading, &AdKindEvents::loading};
        case Event::Loaded: return {"loaded", AdState::Loaded, &AdKindEvents::loaded};
        case Event::FailedToLoad: return {"failed to load", AdState::None, nullptr};
        case Event::Showing: return {"showing", AdState::Showing, &AdKindEvents::showing};
        case Event::Shown: return {"shown", AdState::Shown, &AdKindEvents::shown};
        // Closing returns a full-screen kind to None, so a new ad can be loaded. For a banner the
        // same event means it was hidden.
        case Event::Closed: return {kind == AdKind::Banner ? "hidden" : "closed", AdState::None, &AdKindEvents::closed};
    }
    return {"", AdState::None, nullptr};
}

}  // namespace

// Null for a banner: Notify then logs and raises its events but leaves BannerAdState unchanged.
AdState* AdNetworkHandler::StateSlot(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return nullptr;
        case AdKind::Interstitial: return &InterstitialAdState;
        case AdKind::Reward: break;
    }
    return &RewardAdState;
}

void AdNetworkHandler::Notify(AdKind kind, Event event, const std::string& error) {
    if (kind == AdKind::Banner && event == Event::Showing) return;
    const EventRow row = RowOf(kind, event);
    const std::string line = std::string(AdKindTitle(kind)) + " Ad " + row.words;
    AdState* state = StateSlot(kind);
    AdKindEvents& events = EventsOf(kind);
    // Handled apart and left early, because this row's raised pointer is null and must not reach
    // the call at the end.
    if (event == Event::FailedToLoad) {
        Log().LogError(WithError(line, error));
        if (state) *state = AdState::None;
        events.failedToLoad.Invoke(error);
        return;
    }
    Log().Log(line);
    // The state changes before the event is raised, so a listener that reacts at once sees the new
    // one: on closed, a call to LoadRewardAd finds None and is not refused for its state.
    if (state) *state = row.next;
    (events.*row.raised).Invoke();
}

void AdNetworkHandler::NotifyBannerAdLoading() { Notify(AdKind::Banner, Event::Loading); }
void AdNetworkHandler::NotifyBannerAdLoaded() { Notify(AdKind::Banner, Event::Loaded); }
void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    Notify(AdKind::Banner, Event::FailedToLoad, error);
}
void AdNetworkHandler::NotifyBannerAdShown() { Notify(AdKind::Banner, Event::Shown); }
void AdNetworkHandler::NotifyBannerAdHidden() { Notify(AdKind::Banner, Event::Closed); }

void AdNetworkHandler::NotifyInterstitialAdLoading() { Notify(AdKind::Interstitial, Event::Loading); }
void AdNetworkHandler::NotifyInterstitialAdLoaded() { Notify(AdKind::Interstitial, Event::Loaded); }
void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    Notify(AdKind::Interstitial, Event::FailedToLoad, error);
}
void AdNetworkHandler::NotifyInterstitialAdShowing() { Notify(AdKind::Interstitial, Event::Showing); }
void AdNetworkHandler::NotifyInterstitialAdShown() { Notify(AdKind::Interstitial, Event::Shown); }
void AdNetworkHandler::NotifyInterstitialAdClosed() { Notify(AdKind::Interstitial, Event::Closed); }

void AdNetworkHandler::NotifyRewardAdLoading() { Notify(AdKind::Reward, Event::Loading); }
void AdNetworkHandler::NotifyRewardAdLoaded() { Notify(AdKind::Reward, Event::Loaded); }
void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    Notify(AdKind::Reward, Event::FailedToLoad, error);
}
void AdNetworkHandler::NotifyRewardAdShowing() { Notify(AdKind::Reward, Event::Showing); }
void AdNetworkHandler::NotifyRewardAdShown() { Notify(AdKind::Reward, Event::Shown); }
void AdNetworkHandler::NotifyRewardAdClosed() { Notify(AdKind::Reward, Event::Closed); }
// to_string gives six decimals, so 2.5 starts as "2.500000" and is logged as "2.5"; listeners get
// the number itself. RewardAdState is left alone, as showing and closing arrive as events of their
// own.
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    std::string amount = std::to_string(rewardAmount);
    // "25.000000" reads as 25: the amount is shown as the network gave it, without trailing zeros.
    if (amount.find('.') != std::string::npos) {
        while (amount.ends_with('0')) amount.pop_back();
        if (amount.ends_with('.')) amount.pop_back();
    }
    Log().Log("Reward Ad reward granted, rewardId: " + rewardId + ", rewardAmount: " + amount);
    OnRewardAdGranted.Invoke(rewardId, rewardAmount);
}

// ---- A bound SDK ----

AdSdk* AdNetworkHandler::BoundSdk() const { return sdkNetworkId_.empty() ? nullptr : AdSdk::Bound(sdkNetworkId_); }

// False when no SDK is bound under networkId, with the handler unchanged. True only says that the
// SDK was told to start; whether it is ready is reported through OnSdkReady.
bool AdNetworkHandler::StartBoundSdk(const std::string& networkId, const std::string& appId) {
    AdSdk* sdk = AdSdk::Bound(networkId);
    if (!sdk) return false;
    // Stored before sdk->Initialize, so that a callback made from inside that call already finds
    // the SDK through BoundSdk.
    sdkNetworkId_ = networkId;
    // The SDK may call back after this handler is gone: every callback checks the handler's life.
    std::weak_ptr<int> life = life_;
    AdNetworkHandler* self = this;
    // The weak pointer does not prolong life_, so expired() turns true once the handler's own is
    // gone; self may be used only after this check.
    auto live = [life] { return !life.expired(); };
    AdSdk::Listener l;
    l.initialized = [live, self](bool ready, const std::string& error) {
        if (live()) self->OnSdkReady(ready, error);
    };
    // A banner has no showing; Notify leaves it out.
    auto forward = [live, self](AdKindEvents::Event event) {
        return [live, self, event](AdKind kind) {
            if (live()) self->Notify(kind, event);
        };
    };
    l.loading = forward(Event::Loading);
    l.loaded = forward(Event::Loaded);
    l.failedToLoad = [live, self](AdKind kind, const std::string& error) {
        if (live()) self->Notify(kind, Event::FailedToLoad, error);
    };
    l.showing = forward(Event::Showing);
    l.shown = forward(Event::Shown);
    l.closed = [live, self](AdKind kind) {
        if (!live()) return;
        // Listeners run inside this call and one of them may destroy the handler, so its life is
        // checked again before self is used below. Notify has also set the state to None, without
        // which the new load would be refused.
        self->Notify(kind, Event::Closed);
        if (kind == AdKind::Banner) return;
        // The next ad of the kind is made ready while the player plays on.
        if (live() && self->isInitialized) {
            if (kind == AdKind::Interstitial) self->PreLoadInterstitialAd();
            else self->PreLoadRewardAd();
        }
    };
    l.rewardGranted = [live, self](const std::string& id, double amount) {
        if (live()) self->NotifyRewardAdGranted(id, amount);
    };
    sdk->Initialize(appId, std::move(l));
    return true;
}

void AdNetworkHandler::OnSdkReady(bool ready, const std::string& error) {
    if (!ready) {
        Log().LogError(WithError("The ad network could not be initialized", error));
        return;
    }
    // Must come before the pre-loads, which would otherwise be refused as not initialized.
    isInitialized = true;
    Log().Log("Ad network initialized");
    // The consent choice reaches the SDK before the first ad requests below. Any status other than
    // Personalized is passed as false.
    if (AdSdk* sdk = BoundSdk()) sdk->SetPersonalized(consentStatus == ConsentType::Personalized);
    // The enabled flag is tested first because loading logs an error for a kind that was not
    // selected, which would happen here whenever its pre-load flag is on.
    if (bannerAdsEnabled) PreLoadBannerAd();
    if (interstitialAdsEnabled) PreLoadInterstitialAd();
    if (rewardAdsEnabled) PreLoadRewardAd();
}

}  // namespace lg
