#pragma once
// ToggleSliderHandle: sits on a toggle slider's handle and takes the drags that start there, doing
// nothing with them, so that such a drag neither moves the handle nor scrolls a list behind the
// slider; the release still reaches the slider's pointer-up rule.
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace lg {

class ToggleSliderHandle : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace lg
