/*
 * Tells whether a control may take input and tints its target graphic from pointer down until
 * pointer up or disable, with pressed_ remembering the state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace lg {

namespace {
constexpr Color kPressedTint{0.784f, 0.784f, 0.784f, 1};
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (target_) return target_.get();
    return GetComponent<Graphic>();
}

void Selectable::SetPressedLook(bool pressed) {
    pressed_ = pressed;
    if (Graphic* g = targetGraphic()) g->SetTint(pressed ? kPressedTint : Color::White());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressedLook(true);
}

// Not gated by IsInteractable: a control locked while held must still lose its pressed tint.
void Selectable::OnPointerUp(PointerEventData&) { SetPressedLook(false); }

void Selectable::OnDisable() {
    if (pressed_) SetPressedLook(false);
}

}  // namespace lg
