/*
 * Runs the base's shared row-or-column code with isVertical fixed to false, on axis 0 (width) and
 * axis 1 (height).
 */
#pragma once
// HorizontalLayoutGroup: children side by side, left to right.
#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace lg {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        // Child collection is requested only in this step, so it has to run before the others.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace lg
