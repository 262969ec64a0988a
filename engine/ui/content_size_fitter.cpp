/*
 * Resizes an element to its own minimum or preferred size, one axis at a time. The setters mark
 * the rect dirty only on a real change, and the layout calls apply the size through the current
 * anchors.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == fit_[0]) return;
    fit_[0] = m;
    rectTransform().SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == fit_[1]) return;
    fit_[1] = m;
    rectTransform().SetDirty();
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode m = fit_[axis];
    // An unconstrained axis keeps the size it has.
    if (m == FitMode::Unconstrained) return;
    RectTransform& rt = rectTransform();
    const float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace lg
