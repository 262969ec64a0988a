#pragma once
// Selectable: base of the controls that take input (Button, InputField): an interactable flag
// combined with the canvas groups above, and a pressed look on the target graphic.
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace lg {


class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Interactable itself and under interactable groups, and active and enabled.
    bool IsInteractable() const;
    /// The graphic tinted while pressed (the element's own graphic unless set).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = Ref<Graphic>(g); }
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

protected:
    void SetPressedLook(bool pressed);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
};

}  // namespace lg
