#pragma once
// ToggleSlider: an on/off switch whose handle slides along a track. Pressing and releasing on the
// far side of the middle switches it (animated); with handleFollowsMouse the handle follows the
// pointer while pressed. The handle's colour and the on/off texts fade with the handle's place.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/ui_base.h"

namespace lg {

class ToggleSlider : public UIBase, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    bool defaultIsOn = true;
    /// The rectangle that slides.
    Ref<RectTransform> handle;
    /// The track; the handle's x runs from -w/2 to +w/2 of its width w.
    Ref<RectTransform> handleSlideArea;
    /// Seconds of the handle's slide; 0 or less jumps.
    float handleAnimSpeed = 0;
    bool handleFollowsMouse = false;
    /// Tinted from handleOffColor (off) to handleOnColor (on).
    Ref<Graphic> handleColorGraphic;
    Color handleOnColor = Color::White();
    Color handleOffColor = Color::White();
    /// Shown (alpha 1) when on / off; their colours otherwise stay.
    Ref<Graphic> onText;
    Ref<Graphic> offText;
    /// The UI root the pointer is converted through (found at start).
    Ref<Canvas> uiCamera;
    bool isHandleMoving = false;
    bool isHandleAnimating = false;
    /// Called with the new value by every SetToggle (also when it did not change).
    std::function<void(bool)> OnValueChanged;

    bool IsOn() const { return isOn_; }
    /// A switch that cannot be used now keeps its value, takes no press and shows faded.
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    void SetToggle(bool on, bool animate);
    void Toggle() { SetToggle(!isOn_, true); }

    void Start() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    bool interactable_ = true;
    float TrackWidth() const;
    /// The pointer's x on the track, clamped to the track.
    float TrackX(const PointerEventData& eventData) const;
    /// The handle's x at the on or off end of the track.
    float HandleTarget(bool on) const;
    /// Slides (or places) the handle at that end and sets the look, without announcing anything.
    void MoveHandle(bool on, bool animate);
    void SetLook(float s);
    void PlaceHandle(float x);
    void Follow(float x);

    bool isOn_ = false;
    bool setBeforeStart_ = false;
    bool started_ = false;
};

}  // namespace lg
