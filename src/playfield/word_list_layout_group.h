#pragma once
// WordListLayoutGroup: the word list's wrapping layout. Labels run left to right from the top-left
// margin and wrap so that they fill `rows` rows; see WordFlowLayout for the rule. Every child
// counts, the hidden labels of the pool too (with no size, but with their spacing).
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

namespace lg {

class WordListLayoutGroup : public LayoutGroup {
public:
    int spacing = 0;
    int rows = 1;
    /// When set (> 0), no row grows past this width: a row ends before the label that would cross
    /// it, so the list stays inside its panel. Parked labels are then left out altogether.
    float maxRowWidth = 0;
    /// Rows shorter than the widest one are centred in it.
    bool centreRows = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void CollectSizes();
    void PlaceAlongAxis(int axis);
    bool Fitted() const { return maxRowWidth > 0 || centreRows; }

    std::vector<RectTransform*> children_;
    std::vector<Vec2> sizes_;
};

}  // namespace lg
