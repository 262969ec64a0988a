#pragma once
// Button: calls onClick() on a click while interactable (its own flag and every canvas group above).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace lg {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& onClick() { return onClick_; }
    void OnPointerClick(PointerEventData& eventData) override;
    /// A click from code (keyboard, tests): the same rule as a pointer click.
    void Press();

private:
    UIEvent<> onClick_;
};

}  // namespace lg
