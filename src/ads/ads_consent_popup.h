#pragma once
// AdsConsentPopup: asks the player whether ads may be personalised. Its two buttons hand the
// answer to the ads manager (which keeps it in the save file and starts the ads) and close the
// popup. Dismissed without an answer, the question comes again at the next launch.
#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class Button;

class AdsConsentPopup : public Popup {
public:
    static constexpr const char* kPersonalizedAction = "personalized";
    static constexpr const char* kNonPersonalizedAction = "non_personalized";

    Ref<Button> personalizedButton;
    Ref<Button> nonPersonalizedButton;

    void OnPersonalized();
    void OnNonPersonalized();

    void Initialize() override;

private:
    bool wired_ = false;
};

}  // namespace lg
