/*
 * Ties the click of the Button on the same object to opening url: Start subscribes, a click runs
 * OpenLink, and OnDestroy unsubscribes with the saved listener id.
 */
#include "src/ui/open_link_button.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"

namespace lg {

void OpenLinkButton::Start() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Log::Error("[OpenLinkButton] There is no Button component on object " + name());
        return;
    }
    button_ = Ref<Button>(button);
    clickListener_ = button->onClick().AddListener(*this, [this] { OpenLink(); });
}

void OpenLinkButton::OnDestroy() {
    // The listener holds a raw this, so it goes before the component does; button_ tests empty if
    // the button was destroyed first.
    if (clickListener_ != 0 && button_) button_->onClick().RemoveListener(clickListener_);
    clickListener_ = 0;
}

bool OpenLinkButton::OpenLink() {
    if (url.empty()) {
        Log::Warning("[OpenLinkButton] No address is set on object " + name());
        return false;
    }
    if (!Application::OpenURL(url)) {
        Log::Warning("[OpenLinkButton] Could not open " + url);
        return false;
    }
    return true;
}

}  // namespace lg
