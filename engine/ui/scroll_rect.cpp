/*
 * Scrolls by changing the content's anchored position. UpdateBounds() measures view and content in
 * the view's local space, CalculateOffset() reads those stored boxes to find the correction a move
 * would need, and SetContentAnchoredPosition() applies the result and measures again. Bounds must
 * therefore be fresh before an offset is asked for. Drag and wheel handlers move the content at
 * once, while LateUpdate() runs the glide and the spring back, tracks the drag speed and reports
 * changes.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"

namespace lg {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Damps a pull past the edge so that it approaches the view size but never reaches it. In a view
// of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the sign of the input is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

// Moves towards the target like a critically damped spring, with the speed kept by the caller
// between frames. The polynomial stands in for e^-x and stays stable for long frames.
float SmoothDamp(float current, float target, float* currentVelocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (*currentVelocity + omega * change) * deltaTime;
    *currentVelocity = (*currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step reached or passed the target, so it lands exactly there with zero speed instead of
    // swinging back.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        *currentVelocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
    }
    return output;
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
    if (viewport_) return *viewport_.get();
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform& view = viewRect();
    Affine2 inv;
    // A view collapsed to zero scale has no inverse, so the bounds come back empty.
    if (!content_ || !view.LocalToCanvas().Inverse(&inv)) return {};
    const Affine2 m = inv * content_->LocalToCanvas();
    const Rect r = content_->rect();
    // All four corners are mapped because a turned content's extremes may lie at any of them.
    const Vec2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                       m.Apply({r.xMax(), r.yMin()})};
    Bounds b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Refreshes the mutable boxes, which is why const queries can call it.
void ScrollRect::UpdateBounds() const {
    const Rect vr = viewRect().rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    contentBounds_ = ContentBoundsInView();
    if (!content_) return;
    // Content smaller than the view counts as the view's size, placed by the content's pivot, so
    // that a short list rests at its top.
    Vec2 size = contentBounds_.size();
    Vec2 pos = contentBounds_.center();
    const Vec2 pivot = content_->pivot();
    const Vec2 excess = viewBounds_.size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (At(excess, axis) > 0) {
            // Extends the box away from the pivot. In a view from 0 to 100, content 60 high
            // resting at the top with pivot 1 has centre 70 and excess 40; the centre moves to 50
            // and the box becomes 0 to 100, so no correction is needed.
            At(pos, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = {pos - size / 2, pos + size / 2};
}

Rect ScrollRect::viewBounds() const {
    UpdateBounds();
    return {viewBounds_.min.x, viewBounds_.min.y, viewBounds_.size().x, viewBounds_.size().y};
}

Rect ScrollRect::contentBounds() const {
    UpdateBounds();
    return {contentBounds_.min.x, contentBounds_.min.y, contentBounds_.size().x, contentBounds_.size().y};
}

// Returns what must be added to `delta` so that no gap opens between content and view. With a view
// from 0 to 100 and content from 0 to 300, a delta of 20 leaves a gap on the left and returns -20.
// Left is tested before right and top before bottom; the small tolerance ignores rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vec2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewBounds_.max.x - max.x;
        const float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds_.max.y - max.y;
        const float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    if (!content_) return;
    const Vec2 current = content_->anchoredPosition();
    // An axis that does not scroll keeps its current position, whatever the caller computed.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!(position == current)) {
        content_->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::ScrollIntoView(const RectTransform& target, float margin) {
    if (!content_) return;
    Affine2 inv;
    if (!viewRect().LocalToCanvas().Inverse(&inv)) return;
    const Affine2 m = inv * target.LocalToCanvas();
    const Rect r = target.rect();
    const Vec2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                       m.Apply({r.xMax(), r.yMin()})};
    Bounds b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    b.min = b.min - Vec2{margin, margin};
    b.max = b.max + Vec2{margin, margin};
    UpdateBounds();
    Vec2 move{0, 0};
    // Right and bottom first, then left and top, so that a target larger than the view shows its
    // start (screen y grows upwards: the top is max.y).
    if (b.max.x > viewBounds_.max.x) move.x = viewBounds_.max.x - b.max.x;
    // Tested with the first move included, so the left edge wins. For a view from 0 to 100 and a
    // target from 20 to 150, the right edge asks for -50, which puts the left at -30; the move
    // becomes -20 instead.
    if (b.min.x + move.x < viewBounds_.min.x) move.x = viewBounds_.min.x - b.min.x;
    if (b.min.y < viewBounds_.min.y) move.y = viewBounds_.min.y - b.min.y;
    if (b.max.y + move.y > viewBounds_.max.y) move.y = viewBounds_.max.y - b.max.y;
    if (!horizontal_) move.x = 0;
    if (!vertical_) move.y = 0;
    // Comes before the early return, so it also applies when the target is already in view.
    StopMovement();
    if (move.x == 0 && move.y == 0) return;
    // Trims the move at the ends of the content, where the target cannot be brought fully to the
    // wanted place.
    const Vec2 offset = CalculateOffset(move);
    SetContentAnchoredPosition(content_->anchoredPosition() + move + offset);
}

// 0 means the lower edges meet, 1 the upper edges: content 300 long in a view of 100, starting 50
// below the view, gives 50 / 200 = 0.25. Content that fits has no range to divide by, so it yields
// just 0 or 1.
float ScrollRect::NormalizedAxis(int axis) const {
    UpdateBounds();
    const float content = At(contentBounds_.size(), axis);
    const float view = At(viewBounds_.size(), axis);
    if (content <= view + 0.001f) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) + 0.001f ? 1.0f : 0.0f;
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (content - view);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }

float ScrollRect::verticalNormalizedPosition() const {
    // A list no taller than its view sits at its top.
    UpdateBounds();
    if (At(contentBounds_.size(), 1) <= At(viewBounds_.size(), 1) + 0.001f) return 1;
    return NormalizedAxis(1);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

// Inverse of NormalizedAxis(): 0.25 with 200 hidden puts the content's lower edge 50 below the
// view's. The value is not clamped, and a change of 0.01 or less leaves both position and velocity
// alone.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    if (!content_) return;
    UpdateBounds();
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    const float contentMin = At(viewBounds_.min, axis) - value * hidden;
    Vec2 pos = content_->anchoredPosition();
    const float target = At(pos, axis) + contentMin - At(contentBounds_.min, axis);
    if (std::fabs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        content_->SetAnchoredPosition(pos);
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

// Records the pointer and the content position as the fixed reference for the whole drag. If the
// point cannot be converted, the drag does not start and OnDrag() ignores later moves.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActive() || !content_) return;
    UpdateBounds();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, &pointerStartLocalCursor_))
        return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActive() || !content_) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, &local)) return;
    UpdateBounds();
    const Vec2 pointerDelta = local - pointerStartLocalCursor_;
    Vec2 position = contentStartPosition_ + pointerDelta;
    // The stored bounds describe the content where it is now, so the wanted position is passed as
    // a difference from that and not from the drag's start.
    const Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The position was just pulled back to the edge; this returns a damped part of the excess.
        // Pulled 100 past the edge of a view of 100, the content shows about 35.5 beyond it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !content_) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above: the content goes down
    if (vertical_ && !horizontal_) {
        // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel
        // still scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Only clamped movement is corrected here; an elastic overshoot is left for LateUpdate() to
    // spring back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    UpdateBounds();
    const float dt = Engine::Current().deltaTime();
    const Vec2 offset = CalculateOffset({0, 0});
    if (dt > 0) {
        if (!dragging_ && (!(offset == Vec2{0, 0}) || !(velocity_ == Vec2{0, 0}))) {
            Vec2 position = content_->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The axes are handled separately: one can spring back while the other still
                // glides.
                if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
                    float speed = At(velocity_, axis);
                    const float cur = At(content_->anchoredPosition(), axis);
                    At(position, axis) = SmoothDamp(cur, cur + At(offset, axis), &speed, elasticity_, dt);
                    // Speeds below 1 count as rest; otherwise the tail of the motion would keep
                    // requesting frames.
                    if (std::fabs(speed) < 1) speed = 0;
                    At(velocity_, axis) = speed;
                } else if (inertia_) {
                    // Raising the rate to the frame time makes the decay independent of frame
                    // rate: a rate of 0.25 halves the speed over half a second, in one frame or
                    // many.
                    At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                    if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                    At(position, axis) += At(velocity_, axis) * dt;
                } else {
                    At(velocity_, axis) = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                const Vec2 o = CalculateOffset(position - content_->anchoredPosition());
                position += o;
                // Stopping at an end ends the glide there.
                if (o.x != 0) velocity_.x = 0;
                if (o.y != 0) velocity_.y = 0;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            // Must run before prevPosition_ is updated below, or the measured speed would be zero.
            // The blend smooths uneven pointer motion: a frame of 0.02 s takes a fifth of the new
            // speed. What remains at release becomes the glide.
            const Vec2 newVelocity = (content_->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
        }
    }
    // A glide, a spring back or a held finger (whose speed settles frame by frame) needs frames.
    if (dragging_ || !(velocity_ == Vec2{0, 0}) || !(CalculateOffset({0, 0}) == Vec2{0, 0}))
        Engine::Current().RequestFrame();
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(content_->anchoredPosition() == prevPosition_)) {
        // The first pass only records a baseline and notifies nobody.
        const bool first = !hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = content_->anchoredPosition();
        hasPrev_ = true;
        // Invoked after the previous values are stored, so a listener that moves the content is
        // noticed as a new change on the next pass.
        if (!first) onValueChanged_.Invoke(normalizedPosition());
    }
}

// Ends the drag and the glide, so neither resumes when the component is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

}  // namespace lg
