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

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void CollectSizes();
    void PlaceAlongAxis(int axis);

    std::vector<RectTransform*> children_;
    std::vector<Vec2> sizes_;
};

}  // namespace lg
