#pragma once
// RectTransform: placement of a UI element relative to its parent's rectangle — anchors, pivot,
// anchored position, size delta, local scale and rotation (degrees about z). Every GameObject has one.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lg {

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec3 localScale() const { return localScale_; }
    /// Rotation in degrees, counter-clockwise about the pivot.
    float localRotation() const { return rotation_; }

    void SetAnchorMin(Vec2 v) { anchorMin_ = v; Touch(); }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; Touch(); }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; Touch(); }
    void SetPivot(Vec2 v) { pivot_ = v; Touch(); }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; Touch(); }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; Touch(); }
    void SetLocalScale(Vec3 v) { localScale_ = v; Touch(); }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; Touch(); }
    void SetLocalRotation(float degrees) { rotation_ = degrees; Touch(); }

    /// Bumped on every change, so caches (layout, drawing) can tell when to recompute.
    unsigned version() const { return version_; }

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
};

}  // namespace lg
