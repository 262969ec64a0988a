/*
 * Shows the panel when polling finds a request for kPopupId in the popup manager, and hides it on
 * OK, with open_ marking which of the two is awaited.
 */
#include "app/not_enough_coins_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "src/ui/popup_manager.h"

namespace lg {

void NotEnoughCoinsPanel::Start() {
    if (panel && !open_) panel->SetActive(false);
    Ref<NotEnoughCoinsPanel> self(this);
    if (okButton) okButton->onClick().AddListener([self] {
        if (self) self->ClickedOk();
    });
}

void NotEnoughCoinsPanel::Update() {
    if (open_) return;
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->OpenRequest(kPopupId)) return;
    open_ = true;
    if (panel) panel->SetActive(true);
}

void NotEnoughCoinsPanel::ClickedOk() {
    if (!open_) return;
    // The requests are closed as well, since one left over would reopen the panel at the next
    // Update.
    open_ = false;
    if (panel) panel->SetActive(false);
    // Several presses while it was open each asked for it; one OK answers them all.
    if (PopupManager* popups = PopupManager::Instance())
        while (popups->Close(kPopupId, true)) {
        }
}

}  // namespace lg
