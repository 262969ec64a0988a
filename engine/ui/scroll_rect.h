#pragma once
// ScrollRect: a scroll view. Its content (a child rectangle, usually taller than the viewport)
// moves under the pointer while dragged, glides on with inertia after release, and stops at the
// ends (Clamped) or springs back (Elastic). onValueChanged gets the normalised position whenever
// the content moved; verticalNormalizedPosition 1 is the top, 0 the bottom.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace lg {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = Ref<RectTransform>(r); }
    /// The visible area; the scroll view's own rectangle when unset.
    RectTransform& viewRect() const;
    void SetViewport(RectTransform* r) { viewport_ = Ref<RectTransform>(r); }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    /// Share of the velocity left after one second of gliding.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    /// UI units per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    /// Moves the content to its top and stops any glide.
    void ScrollToTop() { StopMovement(); SetVerticalNormalizedPosition(1); }
    /// Moves the content the least that shows the whole of target (something inside it) and
    /// `margin` view units around it, never past the content's ends; a target taller or wider
    /// than the view shows its top or left end. Stops any glide.
    void ScrollIntoView(const RectTransform& target, float margin = 0);

    /// Called with normalizedPosition() after the content moved (checked once per frame).
    UIEvent<Vec2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

    /// The visible area and the content's box, in the viewport's local space (for recycling lists).
    Rect viewBounds() const;
    Rect contentBounds() const;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) / 2; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds() const;
    Bounds ContentBoundsInView() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    float NormalizedAxis(int axis) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 60;

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStartLocalCursor_{0, 0};
    Vec2 contentStartPosition_{0, 0};
    mutable Bounds viewBounds_{};
    mutable Bounds contentBounds_{};
    Bounds prevViewBounds_{};
    Bounds prevContentBounds_{};
    Vec2 prevPosition_{0, 0};
    bool hasPrev_ = false;
    UIEvent<Vec2> onValueChanged_;
};

}  // namespace lg
