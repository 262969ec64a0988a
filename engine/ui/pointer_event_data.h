#pragma once
// PointerEventData: one pointer's state as the EventSystem routes it. Positions are SCREEN
// positions in pixels with y UP from the bottom-left corner of the window (the EventSystem's entry
// points take SDL's y-down positions and turn them round).
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class GameObject;

struct PointerEventData {
    /// 0 for the mouse, 1, 2, ... for touches; never -1.
    int pointerId = 0;
    Vec2 position;
    /// Movement since the previous event of this pointer.
    Vec2 delta;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// Wheel or trackpad scroll, in lines (y up).
    Vec2 scrollDelta;
    /// The scroll came with Ctrl held, which asks for a zoom (browsers report a trackpad's pinch
    /// so too).
    bool scrollWithCtrl = false;
    /// The topmost pointer target under the pointer at this event.
    Ref<GameObject> pointerCurrentRaycast;
    /// The target hit when the pointer went down.
    Ref<GameObject> pointerPressRaycast;
    /// The object that took pointer down (the first down or click handler up from the hit).
    Ref<GameObject> pointerPress;
    /// The object that takes drags (the first drag handler up from the hit).
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    /// A click is still possible (no drag began since the press).
    bool eligibleForClick = false;
    /// Drags begin only after the pointer moved the drag threshold; a handler may turn it off.
    bool useDragThreshold = true;
    int clickCount = 0;
    double pressTime = 0;
    bool pressed = false;
};

}  // namespace lg
