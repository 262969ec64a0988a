/*
 * Sends pointer clicks and presses from code through one interactability check.
 */
#include "engine/ui/button.h"

namespace lg {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace lg
