/*
 * Measures the container's children, reports the container's size and places the children, leaving
 * the row arithmetic to WordFlowLayout. With a width limit or centred rows, Arrange supplies both
 * size and positions; otherwise the Reported functions and Place do. The calculate calls fill
 * children_ and sizes_ and the set calls only read them, so placing uses whatever was last
 * measured.
 */
#include "src/playfield/word_list_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "src/playfield/word_flow_layout.h"

namespace lg {

void WordListLayoutGroup::CollectSizes() {
    children_.clear();
    sizes_.clear();
    for (const auto& child : gameObject().children()) {
        // Outside fitted mode inactive children stay in and widen the rows by their spacing: three
        // labels of 50 with spacing 10 total 170, and two parked ones make that 190, so with 2
        // rows the target goes from 85 to 95.
        if (Fitted() && !child->activeSelf()) continue;
        RectTransform& r = child->rect();
        // Both lists grow together, so index i means the same child in each.
        children_.push_back(&r);
        // Parked labels are inactive and so have no preferred size.
        sizes_.push_back({LayoutUtility::GetPreferredWidth(r), LayoutUtility::GetPreferredHeight(r)});
    }
}

void WordListLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CollectSizes();
    const RectOffset pad = padding();
    if (Fitted()) {
        // maxRowWidth limits the rows without the margins: rows filled to 300 with side margins of
        // 10 report 320.
        const float w = WordFlowLayout::Arrange(sizes_, static_cast<float>(spacing), rows, maxRowWidth, centreRows).width +
                        static_cast<float>(pad.left + pad.right);
        SetLayoutInputForAxis(w, w, w, 0);
        return;
    }
    const float w = WordFlowLayout::ReportedWidth(sizes_, static_cast<float>(spacing), rows,
                                                  static_cast<float>(pad.left), static_cast<float>(pad.right));
    SetLayoutInputForAxis(w, w, w, 0);
}

void WordListLayoutGroup::CalculateLayoutInputVertical() {
    // Heights may have changed with the widths just set (they do not for one-line labels).
    CollectSizes();
    const RectOffset pad = padding();
    if (Fitted()) {
        const float h = WordFlowLayout::Arrange(sizes_, static_cast<float>(spacing), rows, maxRowWidth, centreRows).height +
                        static_cast<float>(pad.top + pad.bottom);
        SetLayoutInputForAxis(h, h, h, 1);
        return;
    }
    const float h = WordFlowLayout::ReportedHeight(sizes_, static_cast<float>(spacing), rows,
                                                   static_cast<float>(pad.top), static_cast<float>(pad.bottom));
    SetLayoutInputForAxis(h, h, h, 1);
}

void WordListLayoutGroup::SetLayoutHorizontal() { PlaceAlongAxis(0); }

void WordListLayoutGroup::SetLayoutVertical() { PlaceAlongAxis(1); }

void WordListLayoutGroup::PlaceAlongAxis(int axis) {
    const RectOffset pad = padding();
    std::vector<Vec2> at;
    if (Fitted()) {
        // Worked out afresh for each axis, but from the same sizes and settings, so both passes
        // put a label in the same row.
        at = WordFlowLayout::Arrange(sizes_, static_cast<float>(spacing), rows, maxRowWidth, centreRows).at;
        // Arrange counts from the content's corner, so the margins are added here; Place is given
        // them and includes them already.
        for (Vec2& p : at) p += Vec2{static_cast<float>(pad.left), static_cast<float>(pad.top)};
    } else {
        at = WordFlowLayout::Place(sizes_, static_cast<float>(spacing), rows,
                                                       static_cast<float>(pad.left), static_cast<float>(pad.top));
    }
    for (std::size_t i = 0; i < children_.size() && i < at.size(); ++i) {
        const float pos = axis == 0 ? at[i].x : at[i].y;
        const float size = axis == 0 ? sizes_[i].x : sizes_[i].y;
        SetChildAlongAxis(*children_[i], axis, pos, size);
    }
}

}  // namespace lg
