/*
 * Connects the two consent buttons to handlers that close the popup and pass the answer on to the
 * ads manager.
 */
#include "src/ads/ads_consent_popup.h"

#include "engine/ui/button.h"
#include "src/ads/mobile_ads_manager.h"

namespace lg {

void AdsConsentPopup::Initialize() {
    Popup::Initialize();
    // A repeated Initialize must not add the listeners again, or one click would report twice.
    if (wired_) return;
    wired_ = true;
    if (personalizedButton)
        personalizedButton->onClick().AddListener(*this, [this] { OnPersonalized(); });
    if (nonPersonalizedButton)
        nonPersonalizedButton->onClick().AddListener(*this, [this] { OnNonPersonalized(); });
}

void AdsConsentPopup::OnPersonalized() {
    HideWithAction(kPersonalizedAction);
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) ads->SetConsentStatus(1);
}

void AdsConsentPopup::OnNonPersonalized() {
    HideWithAction(kNonPersonalizedAction);
    // This 0 is SetConsentStatus(int)'s own coding, not ConsentType::Unknown.
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) ads->SetConsentStatus(0);
}

}  // namespace lg
