#pragma once
// ScaleToFit: keeps a fixed-size part of a stretched object whole on a small window. When the
// content, with a margin around it, would not fit the parent, the object is scaled down about its
// centre and its rectangle grown by the inverse ratio, so it still covers the parent exactly: a
// popup's backdrop stays full-screen while its card shrinks into a short landscape window.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_behaviour.h"

namespace lg {

class ScaleToFit : public UIBehaviour {
public:
    /// The part that must stay whole (its size in this object's units).
    Ref<RectTransform> content;
    /// Kept clear around the content, in the parent's units.
    float margin = 40;

    /// The scale at which content of this size fits a parent of that size (never above 1).
    static float ScaleFor(Vec2 parent, Vec2 content, float margin);
    /// Fits now (also done when enabled and every frame; applied only when it changed).
    void Fit();

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace lg
