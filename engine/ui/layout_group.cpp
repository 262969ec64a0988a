/*
 * Gathers the children to lay out, keeps the totals computed for each axis and turns distances
 * from the top-left into anchored positions. The horizontal input step fills rectChildren_, and
 * nothing here refills it until that step runs again, so the later steps work on the same
 * children. Totals stored through SetLayoutInputForAxis are what the size getters then report.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

void LayoutGroup::SetPadding(RectOffset p) {
    if (p == padding_) return;
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == childAlignment_) return;
    childAlignment_ = a;
    SetDirty();
}

void LayoutGroup::SetDirty() { rectTransform().SetDirty(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (const auto& child : gameObject().children()) {
        if (!child->activeInHierarchy()) continue;
        bool ignore = false;
        // One enabled ignorer that says yes is enough to leave the child out; a disabled one has
        // no say.
        for (const auto& [ig, c] : child->rect().node().ignorers)
            if (c->enabled() && ig->ignoreLayout()) ignore = true;
        if (!ignore) rectChildren_.push_back(&child->rect());
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(childAlignment_) : VerticalAlignment(childAlignment_);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Vec2 size = rectTransform().rect().size();
    const float available = axis == 0 ? size.x : size.y;
    // With width 200, padding 10 + 10 and content 100 the surplus is 80, so centred content (0.5)
    // starts at 10 + 40 = 50. Content that does not fit makes the surplus negative, and centring
    // then moves the start back by half the excess.
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

namespace {
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxisWithScale(child, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor) {
    child.SetAnchors({0, 1}, {0, 1});
    const float size = Axis(child.sizeDelta(), axis);
    const float p = Axis(child.pivot(), axis);
    // The y axis points up from the top-left anchor, so vertical positions are negated: pos 10,
    // size 40, pivot 0.5 and scale 1 give -30. The scale affects only the distance from edge to
    // pivot; the size delta stays unscaled.
    child.SetAnchoredPositionAxis(axis, axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1 - p) * scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDeltaAxis(axis, size);
    const float p = Axis(child.pivot(), axis);
    child.SetAnchoredPositionAxis(axis, axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1 - p) * scaleFactor);
}

}  // namespace lg
