#pragma once
// HorizontalOrVerticalLayoutGroup: children in a row or a column, with spacing, optional control
// of their sizes from their layout sizes, and forced expansion into spare room.
#include "engine/ui/layout_group.h"

namespace lg {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandWidth(bool v);
    void SetChildForceExpandHeight(bool v);
    /// Whether the group sets its children's width / height (else it only places them).
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlWidth(bool v);
    void SetChildControlHeight(bool v);
    /// Whether the children's local scale counts in their size.
    bool childScaleWidth() const { return useScale_[0]; }
    bool childScaleHeight() const { return useScale_[1]; }
    void SetChildScaleWidth(bool v);
    void SetChildScaleHeight(bool v);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, float* min, float* preferred, float* flexible) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool useScale_[2] = {false, false};
};

}  // namespace lg
