/*
 * Lays out children in a row or a column, with one implementation serving both through an axis
 * index (0 for x, 1 for y) and isVertical. CalcAlongAxis adds up the children's sizes into the
 * group's totals, and SetChildrenAlongAxis shares out the actual size using those totals, so it
 * must run after the calculation for the same axis. Both take child sizes from GetChildSizes,
 * which keeps measuring and placing consistent.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace lg {

namespace {
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float ScaleOn(const RectTransform& r, int axis) { return axis == 0 ? r.localScale().x : r.localScale().y; }
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) { if (s != spacing_) { spacing_ = s; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) { if (v != forceExpand_[0]) { forceExpand_[0] = v; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) { if (v != forceExpand_[1]) { forceExpand_[1] = v; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) { if (v != control_[0]) { control_[0] = v; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) { if (v != control_[1]) { control_[1] = v; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool v) { if (v != useScale_[0]) { useScale_[0] = v; SetDirty(); } }
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool v) { if (v != useScale_[1]) { useScale_[1] = v; SetDirty(); } }

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// it can neither shrink nor grow.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float* min,
                                                    float* preferred, float* flexible) const {
    if (!control_[axis]) {
        *min = Axis(child.sizeDelta(), axis);
        *preferred = *min;
        *flexible = 0;
    } else {
        *min = LayoutUtility::GetMinSize(child, axis);
        *preferred = LayoutUtility::GetPreferredSize(child, axis);
        *flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand gives even rigid children a share of the spare space, while a larger flexible
    // value of their own is kept.
    if (forceExpand_[axis]) *flexible = std::max(*flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction, as with the widths in a vertical
    // group. There the largest child decides; along the stacking direction the sizes add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(*child, axis, &mn, &pref, &flex);
        if (useScale_[axis]) {
            const float s = ScaleOn(*child, axis);
            mn *= s;
            pref *= s;
            flex *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(mn + combinedPadding, totalMin);
            totalPreferred = std::max(pref + combinedPadding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + spacing_;
            totalPreferred += pref + spacing_;
            totalFlexible += flex;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        // The loop added a spacing after every child, and the last one has no gap behind it. An
        // empty group added none, hence the check.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Axis(rectTransform().rect().size(), axis);
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float innerPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    if (alongOtherAxis) {
        const float innerSize = size - innerPadding;
        for (RectTransform* child : rectChildren_) {
            float mn, pref, flex;
            GetChildSizes(*child, axis, &mn, &pref, &flex);
            const float scale = useScale_[axis] ? ScaleOn(*child, axis) : 1.0f;
            // Across the stack, a child fills the inner size only if it is flexible; otherwise it
            // stops at its preferred size. With a size of 200, padding 20, minimum 50 and
            // preferred 100, a rigid child gets 100 and a flexible one 180. The inner max keeps
            // the upper bound from dropping below the lower one, which std::clamp requires.
            const float required = std::clamp(innerSize, mn, std::max(mn, flex > 0 ? size : pref));
            const float start = GetStartOffset(axis, required * scale);
            if (control_[axis]) {
                SetChildAlongAxisWithScale(*child, axis, start, required, scale);
            } else {
                // The child keeps its size and is shifted within the space reserved for it: 100
                // wide in 180 at alignment 0.5 moves by 40.
                const float offsetInCell = (required - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxisWithScale(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is aligned instead; the padding is
        // taken off because the total includes it. Otherwise the surplus is split by flexible
        // weight: 100 spare over a total of 2 gives 50 per unit.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - innerPadding);
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // When minimum and preferred are equal there is nothing to interpolate, and the division would
    // be by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                                0.0f, 1.0f);
    for (RectTransform* child : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(*child, axis, &mn, &pref, &flex);
        const float scale = useScale_[axis] ? ScaleOn(*child, axis) : 1.0f;
        // Children shrink together between preferred and minimum. With totals of 100 and 200 and a
        // size of 150 the factor is 0.5, so a child with 40 and 80 gets 60. Below the total
        // minimum they stay at their minimum and overflow.
        float childSize = mn + (pref - mn) * minMaxLerp;
        childSize += flex * itemFlexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxisWithScale(*child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxisWithScale(*child, axis, pos + offsetInCell, scale);
        }
        // childSize is unscaled, so the scale is applied here to advance by the space the child
        // really covers.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace lg
