#pragma once
// RectTransform: placement of a UI element relative to its parent's rectangle — anchors, pivot,
// anchored position, size delta (or the equivalent offsets), local scale and rotation (degrees about
// z). Every GameObject has one.
//
// Coordinates: UI space has y up. An element's local space has its origin at its pivot; rect() is
// its rectangle there. A root object is placed in its canvas's space (origin at the lower-left of
// the window, in canvas units); a root that carries a Canvas covers the whole window.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/affine2.h"

namespace lg {

class Canvas;
namespace detail {
struct UINode;
}

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec3 localScale() const { return localScale_; }
    /// Rotation in degrees, counter-clockwise about the pivot.
    float localRotation() const { return rotation_; }
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v) { if (!(anchorMin_ == v)) { anchorMin_ = v; Touch(); } }
    void SetAnchorMax(Vec2 v) { if (!(anchorMax_ == v)) { anchorMax_ = v; Touch(); } }
    void SetAnchors(Vec2 min, Vec2 max) { SetAnchorMin(min); SetAnchorMax(max); }
    void SetPivot(Vec2 v) { if (!(pivot_ == v)) { pivot_ = v; Touch(); } }
    void SetAnchoredPosition(Vec2 v) { if (!(anchoredPosition_ == v)) { anchoredPosition_ = v; Touch(); } }
    void SetSizeDelta(Vec2 v) { if (!(sizeDelta_ == v)) { sizeDelta_ = v; Touch(); } }
    void SetLocalScale(Vec3 v) { if (!(localScale_ == v)) { localScale_ = v; Touch(); } }
    void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }
    void SetLocalRotation(float degrees) { if (rotation_ != degrees) { rotation_ = degrees; Touch(); } }
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(Vec2 v);
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(Vec2 v);
    /// Makes the rectangle `size` long along the axis under the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Sets one component of the anchored position / size delta.
    void SetAnchoredPositionAxis(int axis, float value);
    void SetSizeDeltaAxis(int axis, float value);

    /// The rectangle in local space (relative to the pivot), sized against the parent now.
    Rect rect() const;
    /// Width and height of rect().
    Vec2 size() const { return rect().size(); }
    /// Where the pivot sits in the parent's local space.
    Vec2 localPosition() const;
    /// Local space to canvas space (canvas units, origin at the canvas's lower-left).
    Affine2 LocalToCanvas() const;
    /// Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 out[4]) const;
    /// The canvas this element is drawn on (the Canvas of its root object), or nullptr.
    Canvas* canvas() const;
    /// Scale from canvas units to screen pixels for this element (its canvas's scale factor).
    float canvasScaleFactor() const;

    /// Bumped on every change, so caches (layout, drawing) can tell when to recompute.
    unsigned version() const { return version_; }
    /// Bumps version() without moving anything: content that decides the layout changed
    /// (a text, a sprite, a layout setting).
    void SetDirty() { Touch(); }

    // Placement math, shared by the tree walks that pass the parent rectangle down.
    /// The rectangle in local space when the parent's local rectangle is parentRect.
    Rect ComputeRect(const Rect& parentRect) const;
    /// The pivot's place in the parent's local space for that parent rectangle.
    Vec2 ComputeLocalPosition(const Rect& parentRect) const;
    /// Local to parent-local map for that parent rectangle.
    Affine2 ComputeLocalToParent(const Rect& parentRect) const;
    /// The rectangle a root object is placed against (its canvas space), or the parent's rect().
    Rect parentRect() const;

    // Internal: per-object cache of the UI components, rebuilt when the components change.
    detail::UINode& node() const;
    void InvalidateNode() const;

private:
    void Touch() { ++version_; }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec3 localScale_{1, 1, 1};
    float rotation_ = 0;
    unsigned version_ = 0;
    mutable std::unique_ptr<detail::UINode> node_;
};

}  // namespace lg
