/*
 * Decides when ads may start, creates a handler for each enabled network in use, and routes load
 * and show requests to the handler chosen for that kind of ad. Init restores the saved consent;
 * Start then goes to InitializeAds directly or by way of the region check, and a later consent
 * answer enters InitializeAds again if it had stopped. Events come back through the relays made in
 * Connect, which run the caller's callbacks, schedule retries and raise the manager's own events.
 */
#include "src/ads/mobile_ads_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/platform/http.h"
#include "src/ads/first_network_handler.h"
#include "src/ads/second_network_handler.h"
#include "src/persistence/save_manager.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

// The enum value is the subscript of kindNetwork_, retries_ and retrying_ (Banner 0, Interstitial
// 1, Reward 2), so renumbering AdKind affects all three.
std::size_t Index(AdKind kind) { return static_cast<std::size_t>(kind); }

const char* TitleOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "Banner";
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Reward: break;
    }
    return "Reward";
}

}  // namespace

// ---- Creation ----

void MobileAdsManager::Awake() { Init(); }

// The body runs once, however often it is called. A duplicate manager leaves before
// instanceInitialized_ is set, and that flag keeps its Start and InitializeAds from doing
// anything.
void MobileAdsManager::Init() {
    if (initCalled_) return;
    initCalled_ = true;
    if (!TakeInstanceSlot()) {
        log_.Log("There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
        GameObject::Destroy(this);
        return;
    }
    log_.Log("Initializing instance");
    instanceInitialized_ = true;
    // Only the instance keeps a record: a second one would write the same save id twice.
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->Register(*this);
        if (auto record = saves->LoadSave(*this); record && record->IsObject()) {
            const int stored = (*record)["consent_status"].AsInt(0);
            // Only 1 and 2 are cast. A stored 7 becomes Unknown, just as 0 does, so an unexpected
            // value counts as no answer rather than as consent.
            ConsentStatus = stored == 1 || stored == 2 ? static_cast<ConsentType>(stored) : ConsentType::Unknown;
        }
    }
    if (!gameObject().parent()) GameObject::DontDestroyOnLoad(gameObject());
}

JsonNode MobileAdsManager::Save() {
    JsonNode record = JsonNode::Object();
    // Written as the enum's number, which Init reads back. This is not the 0/1 coding of
    // SetConsentStatus(int), where 0 is an answer.
    record.Set("consent_status", static_cast<int>(ConsentStatus));
    return record;
}

void MobileAdsManager::Start() {
    if (!instanceInitialized_) return;
    // The location matters only in this case: the other settings ignore it, and once an answer is
    // known InitializeAds goes on wherever the player is.
    if (ConsentStatus == ConsentType::Unknown &&
        MobileAdsSettings::Shared().consentSetting == ConsentSetting::RequireOnlyInEEA) {
        log_.Log("User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in "
                 "EEA now...");
        StartRoutine(CheckRegion());
        return;
    }
    InitializeAds();
}

// ---- Region check ----

Routine MobileAdsManager::CheckRegion() {
    const std::string host = MobileAdsSettings::Shared().regionCheckHost;
    // Without a host nothing is awaited. The error text is set directly and the location stays
    // Unknown, which IsConsentRequired treats like the EEA.
    HttpRequest reply = host.empty() ? HttpRequest() : Http::GetFrom(host, kRegionCheckPath);
    if (!host.empty()) reply = co_await reply;
    std::string error;
    if (host.empty()) error = "no region check host is set";
    else if (!reply.error().empty()) error = reply.error();
    if (!error.empty()) {
        log_.LogWarning("Error when checking users location, error: " + error);
        userLocation = UserLocation::Unknown;
    } else {
        const std::optional<bool> inEea = ReadRegionReply(reply.text());
        if (!inEea) {
            log_.LogWarning("Could not parse response, invalid or unexpected format");
            userLocation = UserLocation::Unknown;
        } else {
            userLocation = *inEea ? UserLocation::InEEA : UserLocation::NotInEEA;
        }
    }
    log_.Log(std::string("User location: ") + UserLocationName(userLocation));
    // Reached after a failed check too, so the consent question can still be asked. If the player
    // answered while the request was pending, the ads may already be initialised and this call
    // does nothing.
    InitializeAds();
}

// Gives a value only for a JSON object whose field is a real boolean; the string "true" in that
// field yields nullopt, as does malformed text. The size is checked before parsing, so an
// oversized reply is never parsed.
std::optional<bool> MobileAdsManager::ReadRegionReply(std::string_view body) {
    if (body.size() > kMaxRegionReplyBytes) return std::nullopt;
    // The answer is one small object; a few hundred values is already far more than it holds.
    auto json = JsonNode::Parse(body, 256);
    if (!json.ok() || !json->IsObject()) return std::nullopt;
    const JsonNode answer = (*json)["is_request_in_eea_or_unknown"];
    if (!answer.IsBool()) return std::nullopt;
    return answer.AsBool();
}

// Apart from NotRequired, the one combination that gives false is RequireOnlyInEEA with NotInEEA.
bool MobileAdsManager::IsConsentRequired(ConsentSetting setting, UserLocation location) {
    switch (setting) {
        case ConsentSetting::NotRequired: return false;
        case ConsentSetting::RequireAll: return true;
        case ConsentSetting::RequireOnlyInEEA: break;
    }
    // An unknown location counts as in the EEA.
    return location != UserLocation::NotInEEA;
}

// ---- Initialising the ads ----

void MobileAdsManager::InitializeAds() {
    // Start, the region check and SetConsentStatus may each get here. adsInitialized_ is set only
    // at the end, so a call that stops at the settings or at the consent question leaves the way
    // open for a later one.
    if (!instanceInitialized_ || adsInitialized_) return;
    log_.Log("Initializing ads");
    const MobileAdsSettings& settings = MobileAdsSettings::Shared();
    if (!settings.adsEnabled) {
        log_.Log("Ads are not enabled in settings, ads will not be initialized or requested");
        return;
    }
    if (IsConsentRequired(settings.consentSetting, userLocation)) {
        if (ConsentStatus == ConsentType::Unknown) {
            log_.Log("Consent is required and has not been given, ads will not be initialized or requested");
            // The popup's answer returns through SetConsentStatus, which calls this method again
            // with the status known.
            if (showConsentPopup)
                if (PopupManager* popups = PopupManager::Instance()) popups->Show(consentPopupId);
            return;
        }
        log_.Log(std::string("Consent type is set to: ") + ConsentTypeName(ConsentStatus));
    }
    const MobileAdsSettings::PlatformSettings& platform = settings.CurrentPlatform();
    // All kinds are connected before the loop below initialises a handler. A handler that serves
    // several kinds therefore has its enabled flags complete and its relays in place before its
    // network can report anything.
    CreateHandler(AdKind::Banner, platform.bannerNetworkId);
    CreateHandler(AdKind::Interstitial, platform.interstitialNetworkId);
    CreateHandler(AdKind::Reward, platform.rewardNetworkId);
    for (auto& [id, handler] : networkHandlers_) {
        // Consent goes in before Initialize, so the handler already holds the answer when it
        // starts its network.
        handler->SetConsentStatus(ConsentStatus);
        if (!handler->isInitialized) handler->Initialize();
    }
    // Set before the event, so a listener that changes the consent takes the update path in
    // SetConsentStatus and does not start the initialisation again.
    adsInitialized_ = true;
    OnInitialized.Invoke();
}

// Finds or makes the network's handler and assigns the kind to it. If banner and reward name the
// same network, the second call reuses the handler and adds only the reward flag and relays. A
// disabled or unknown network returns early, so the kind gets no handler and its requests end in a
// "not enabled" warning.
void MobileAdsManager::CreateHandler(AdKind kind, const std::string& networkId) {
    if (!MobileAdsSettings::Shared().IsEnabled(networkId)) return;
    AdNetworkHandler* handler = HandlerOf(networkId);
    if (!handler) {
        std::unique_ptr<AdNetworkHandler> made;
        if (networkId == MobileAdsSettings::kFirstNetworkId)
            made = std::make_unique<FirstNetworkHandler>(MobileAdsSettings::Shared());
        else if (networkId == MobileAdsSettings::kSecondNetworkId)
            made = std::make_unique<SecondNetworkHandler>(MobileAdsSettings::Shared());
        if (!made) {
            log_.LogError(std::string("Could not create ") + AdKindName(kind) +
                          " AdNetworkHandler: Unknown ad network id: " + networkId);
            return;
        }
        // The plain pointer is taken before the move, which leaves made empty; the map owns the
        // handler from then on.
        handler = made.get();
        networkHandlers_[networkId] = std::move(made);
    }
    if (kind == AdKind::Banner) handler->bannerAdsEnabled = true;
    else if (kind == AdKind::Interstitial) handler->interstitialAdsEnabled = true;
    else handler->rewardAdsEnabled = true;
    kindNetwork_[Index(kind)] = networkId;
    Connect(*handler, kind);
}

void MobileAdsManager::Connect(AdNetworkHandler& handler, AdKind kind) {
    // The relays are this manager's: they go with it, should a handler outlive it.
    AdKindEvents& from = handler.EventsOf(kind);
    // The relays capture this reference, which is valid as long as they are because it names a
    // member of the manager.
    AdKindEvents& to = kind == AdKind::Banner ? OnBannerAd : kind == AdKind::Interstitial ? OnInterstitialAd : OnRewardAd;
    from.loading.AddListener(*this, [&to] { to.loading.Invoke(); });
    from.loaded.AddListener(*this, [&to] { to.loaded.Invoke(); });
    from.showing.AddListener(*this, [&to] { to.showing.Invoke(); });
    from.shown.AddListener(*this, [&to] { to.shown.Invoke(); });
    from.failedToLoad.AddListener(*this, [this, kind, &to](const std::string& error) {
        // Scheduled before the event is passed on, so a listener that calls Load at once cancels
        // the retry and the ad is not requested twice.
        if (retryLoadIfFailed) StartRetry(kind);
        to.failedToLoad.Invoke(error);
    });
    from.closed.AddListener(*this, [this, kind, &to] {
        if (kind == AdKind::Interstitial && interstitialClosed_) {
            // Called through a copy, because the callback may show another ad and so replace the
            // stored function while it is still running. The reward callbacks below are copied for
            // the same reason.
            auto callback = interstitialClosed_;
            callback();
        }
        if (kind == AdKind::Reward && rewardClosed_) {
            auto callback = rewardClosed_;
            callback();
        }
        to.closed.Invoke();
    });
    if (kind == AdKind::Reward)
        handler.OnRewardAdGranted.AddListener(*this, [this](const std::string& id, double amount) {
            if (rewardGranted_) {
                auto callback = rewardGranted_;
                callback(id, amount);
            }
            OnRewardAdGranted.Invoke(id, amount);
        });
}

// ---- Retries ----

void MobileAdsManager::StartRetry(AdKind kind) {
    // Keeps at most one retry waiting for each kind; another failure starts the wait afresh.
    CancelRetry(kind);
    if (!isActiveAndEnabled()) return;
    retries_[Index(kind)] = StartRoutine(RetryLoad(kind));
    retrying_[Index(kind)] = true;
}

void MobileAdsManager::CancelRetry(AdKind kind) {
    // retrying_ tells whether retries_ holds a routine that is still waiting, so a finished one is
    // not stopped.
    if (!retrying_[Index(kind)]) return;
    retrying_[Index(kind)] = false;
    StopRoutine(retries_[Index(kind)]);
}

Routine MobileAdsManager::RetryLoad(AdKind kind) {
    co_await WaitSeconds(retryWaitTime);
    // Cleared before Load, whose CancelRetry would otherwise stop the very routine that is calling
    // it.
    retrying_[Index(kind)] = false;
    // The state may have changed during the wait; an ad that is loading, loaded or on screen by
    // now needs no new request.
    if (StateOf(kind) == AdState::None) Load(kind);
}

// ---- Requests ----

AdNetworkHandler* MobileAdsManager::HandlerOf(const std::string& networkId) const {
    auto it = networkHandlers_.find(networkId);
    return it == networkHandlers_.end() ? nullptr : it->second.get();
}

AdNetworkHandler* MobileAdsManager::HandlerFor(AdKind kind) const {
    const std::string& id = kindNetwork_[Index(kind)];
    // An empty id means that CreateHandler connected no network to this kind.
    return id.empty() ? nullptr : HandlerOf(id);
}

AdState MobileAdsManager::StateOf(AdKind kind) const {
    AdNetworkHandler* h = HandlerFor(kind);
    return h ? h->StateOf(kind) : AdState::None;
}

void MobileAdsManager::Load(AdKind kind) {
    if (!IsInitialized()) return;
    AdNetworkHandler* h = HandlerFor(kind);
    if (!h) {
        log_.LogWarning(std::string(TitleOf(kind)) + " ads are not enabled");
        return;
    }
    // A direct request replaces the waiting retry, which would otherwise ask a second time later.
    CancelRetry(kind);
    if (kind == AdKind::Banner) h->LoadBannerAd();
    else if (kind == AdKind::Interstitial) h->LoadInterstitialAd();
    else h->LoadRewardAd();
}

void MobileAdsManager::LoadBannerAd() { Load(AdKind::Banner); }
void MobileAdsManager::LoadInterstitialAd() { Load(AdKind::Interstitial); }
void MobileAdsManager::LoadRewardAd() { Load(AdKind::Reward); }

void MobileAdsManager::ShowBannerAd() {
    if (!IsInitialized()) return;
    if (AdNetworkHandler* h = HandlerFor(AdKind::Banner)) h->ShowBannerAd();
    else log_.LogWarning("Banner ads are not enabled");
}

void MobileAdsManager::HideBannerAd() {
    if (!IsInitialized()) return;
    if (AdNetworkHandler* h = HandlerFor(AdKind::Banner)) h->HideBannerAd();
    else log_.LogWarning("Banner ads are not enabled");
}

bool MobileAdsManager::ShowInterstitialAd(InterstitialClosed onFinished) {
    if (!IsInitialized()) return false;
    AdNetworkHandler* h = HandlerFor(AdKind::Interstitial);
    if (!h) {
        log_.LogWarning("Interstitial ads are not enabled");
        return false;
    }
    // Stored before the request, so the callback is in place even if the network reports the
    // closing inside the call. The early returns above drop it uncalled.
    interstitialClosed_ = std::move(onFinished);
    return h->ShowInterstitialAd();
}

// The result tells only whether the request was accepted. Whether the player earned the reward is
// known when the granted callback runs, which is separate from the closed one.
bool MobileAdsManager::ShowRewardAd(RewardClosed onClosedCallback, RewardGranted onRewardGrantedCallback) {
    if (!IsInitialized()) return false;
    AdNetworkHandler* h = HandlerFor(AdKind::Reward);
    if (!h) {
        log_.LogWarning("Reward ads are not enabled");
        return false;
    }
    rewardClosed_ = std::move(onClosedCallback);
    rewardGranted_ = std::move(onRewardGrantedCallback);
    return h->ShowRewardAd();
}

// ---- Consent ----

void MobileAdsManager::SetConsentStatus(int consent) {
    // The integers are the popup's coding: 0 becomes NonPersonalized (2 in the enum) and 1
    // Personalized. Anything else, even 2, is logged and leaves the status as it was.
    if (consent == 0) SetConsentStatus(ConsentType::NonPersonalized);
    else if (consent == 1) SetConsentStatus(ConsentType::Personalized);
    else
        log_.LogError("Invalid constent status: " + std::to_string(consent) +
                      ". Must be either 0 (non-personalized) or 1 (personalized)");
}

void MobileAdsManager::SetConsentStatus(ConsentType consent) {
    log_.Log(std::string("Setting consent status to: ") + ConsentTypeName(consent));
    // Assigned first because InitializeAds reads it to decide whether the ads may start.
    ConsentStatus = consent;
    if (!adsInitialized_) {
        InitializeAds();
        return;
    }
    for (auto& [id, handler] : networkHandlers_) {
        // Handlers that already hold this answer are skipped, so repeating it does not notify
        // their networks again.
        if (handler->consentStatus == consent) continue;
        handler->SetConsentStatus(consent);
        // A handler that is not ready yet only keeps the new status; its network is not told here.
        if (handler->isInitialized) handler->ConsentStatusUpdated();
    }
}

// ---- Banner geometry ----

float MobileAdsManager::GetBannerHeightInPixels() const {
    AdNetworkHandler* h = HandlerFor(AdKind::Banner);
    // Zero when banners have no handler or their network is not ready.
    return h && h->isInitialized ? h->GetBannerHeightInPixels() : 0.0f;
}

MobileAdsManager::BannerPosition MobileAdsManager::GetBannerPosition() const {
    AdNetworkHandler* h = HandlerFor(AdKind::Banner);
    // Unlike the height, the position does not wait for the network to be ready; without a banner
    // handler it is Bottom.
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

}  // namespace lg
