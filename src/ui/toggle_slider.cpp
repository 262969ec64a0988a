/*
 * SetToggle stores the value, calls OnValueChanged and then has MoveHandle slide or place the
 * handle. Pointer events become an x on the track whose sign picks the side; with
 * handleFollowsMouse a press or drag moves just the handle, and the release decides the value.
 * While the handle is held or sliding, Update derives the look from its position; at the end of a
 * slide or after a jump the look is set outright.
 */
#include "src/ui/toggle_slider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"
#include "src/ui/ui_animation.h"

namespace lg {

float ToggleSlider::TrackWidth() const { return handleSlideArea ? handleSlideArea->rect().width : 0; }

void ToggleSlider::Start() {
    started_ = true;
    uiCamera = Ref<Canvas>(rectTransform().canvas());
    // Code that set the switch before it started (a settings popup filling itself in) keeps its
    // value; otherwise the default applies and is announced.
    if (setBeforeStart_) {
        MoveHandle(isOn_, false);
        return;
    }
    SetToggle(defaultIsOn, false);
}

void ToggleSlider::SetToggle(bool on, bool animate) {
    if (!started_) setBeforeStart_ = true;
    isOn_ = on;
    if (OnValueChanged) {
        // Called through a copy, since the handler may assign OnValueChanged and so destroy the
        // function that is running.
        auto cb = OnValueChanged;
        cb(on);
    }
    MoveHandle(on, animate);
}

float ToggleSlider::HandleTarget(bool on) const {
    const float w = TrackWidth();
    return on ? w / 2 : -w / 2;
}

void ToggleSlider::MoveHandle(bool on, bool animate) {
    const float target = HandleTarget(on);
    if (animate && handleAnimSpeed > 0 && handle) {
        UIAnimation& a = UIAnimation::PositionX(*handle, target, handleAnimSpeed);
        a.style = UIAnimation::Style::EaseOut;
        isHandleAnimating = true;
        Ref<ToggleSlider> self(this);
        // The Ref is tested in case this component is gone when the slide ends. The final look is
        // set here because Update stops deriving it once the flag clears.
        a.OnAnimationFinished = [self, on](GameObject&) {
            if (!self) return;
            self->isHandleAnimating = false;
            self->SetLook(on ? 1.0f : 0.0f);
        };
        a.Play();
    } else {
        // A slide still running would carry the handle off to the side it was heading for.
        if (handle)
            if (UIAnimation* slide = UIAnimation::GetAnimation(handle->gameObject(), UIAnimation::Type::PositionX))
                slide->DestroyAnimation();
        isHandleAnimating = false;
        PlaceHandle(target);
        SetLook(on ? 1.0f : 0.0f);
    }
}

void ToggleSlider::PlaceHandle(float x) {
    if (!handle) return;
    handle->SetAnchoredPosition({x, handle->anchoredPosition().y});
}

void ToggleSlider::SetLook(float s) {
    if (handleColorGraphic) handleColorGraphic->SetColor(Color::Lerp(handleOffColor, handleOnColor, s));
    if (onText) {
        Color c = onText->color();
        c.a = s;
        onText->SetColor(c);
    }
    if (offText) {
        Color c = offText->color();
        c.a = 1 - s;
        offText->SetColor(c);
    }
}

void ToggleSlider::Update() {
    if (!(isHandleMoving || isHandleAnimating) || !handle) return;
    Engine::Current().RequestFrame();
    const float w = TrackWidth();
    if (w <= 0) return;
    // On a track 100 wide, a handle at x 25 gives (25 + 50) / 100 = 0.75, three quarters of the
    // way to the on look.
    SetLook((handle->anchoredPosition().x + w / 2) / w);
}

float ToggleSlider::TrackX(const PointerEventData& e) const {
    if (!handleSlideArea) return 0;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*handleSlideArea, e.position, &local)) return 0;
    const float half = TrackWidth() / 2;
    return std::clamp(local.x, -half, half);
}

void ToggleSlider::Follow(float x) {
    if (handleFollowsMouse) {
        PlaceHandle(x);
        return;
    }
    // The exact middle counts as off, and testing isOn_ keeps a drag along one side from
    // announcing the same value again.
    if (x > 0 && !isOn_) SetToggle(true, true);
    else if (x <= 0 && isOn_) SetToggle(false, true);
}

void ToggleSlider::SetInteractable(bool interactable) {
    interactable_ = interactable;
    CG().SetAlpha(interactable ? 1.0f : 0.4f);
    // OnPointerUp returns early on a disabled switch, so a press in progress is ended here;
    // otherwise Update would keep asking for frames.
    if (!interactable) isHandleMoving = false;
}

void ToggleSlider::OnPointerDown(PointerEventData& e) {
    if (!interactable_) return;
    isHandleMoving = true;
    Follow(TrackX(e));
}

void ToggleSlider::OnDrag(PointerEventData& e) {
    if (interactable_) Follow(TrackX(e));
}

void ToggleSlider::OnPointerUp(PointerEventData& e) {
    if (!interactable_) return;
    isHandleMoving = false;
    const float x = TrackX(e);
    // Without handleFollowsMouse the press or drag has usually switched already, and then neither
    // of the first two tests holds.
    if (x > 0 && !isOn_) SetToggle(true, true);
    else if (x <= 0 && isOn_) SetToggle(false, true);
    else if (handleFollowsMouse && handle && handle->anchoredPosition().x != HandleTarget(isOn_))
        MoveHandle(isOn_, true);  // let go on its own side: back to its end, nothing to announce
}

}  // namespace lg
