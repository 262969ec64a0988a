/*
 * Sizes and places children in a grid of equal cells. The two calculate passes turn the child
 * count and the constraint into column and row counts, and from those into the group's own size.
 * The layout passes then work out the counts again from the actual rectangle and position each
 * child. Order matters: horizontal goes before vertical, because a flexible grid derives its row
 * count from the final width.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

// Like the setters below, marks the layout dirty only on a real change, so setting the same value
// again costs no rebuild.
void GridLayoutGroup::SetStartCorner(Corner c) { if (c != startCorner_) { startCorner_ = c; SetDirty(); } }
void GridLayoutGroup::SetStartAxis(Axis a) { if (a != startAxis_) { startAxis_ = a; SetDirty(); } }
void GridLayoutGroup::SetCellSize(Vec2 s) { if (!(s == cellSize_)) { cellSize_ = s; SetDirty(); } }
void GridLayoutGroup::SetSpacing(Vec2 s) { if (!(s == spacing_)) { spacing_ = s; SetDirty(); } }
void GridLayoutGroup::SetConstraint(Constraint c) { if (c != constraint_) { constraint_ = c; SetDirty(); } }
void GridLayoutGroup::SetConstraintCount(int n) {
    // At least 1, because the count is used as a divisor in both the size calculation and the
    // placement.
    n = std::max(1, n);
    if (n != constraintCount_) {
        constraintCount_ = n;
        SetDirty();
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        minColumns = 1;
        // Prefers a roughly square block: 10 children give a root of about 3.16, so 4 columns. The
        // minimum is a single column.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // There is one gap fewer than there are columns, so one spacing is taken off again: 3 columns
    // of 100 with spacing 10 make 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Reads the width already assigned, so the horizontal layout must have been applied first.
        // One spacing is added because the last column needs no gap: a width of 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps such an exact fit from
        // rounding down to 2.
        const float width = rectTransform().rect().width;
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    const float pad = static_cast<float>(padding().vertical());
    const float h = pad + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // The horizontal pass only sizes the cells; the vertical pass places them, once both sizes are known.
    if (axis == 0) {
        for (RectTransform* child : rectChildren_) {
            // Both anchors sit on the parent's top-left corner, so the size delta is the cell's
            // full size and does not stretch with the parent.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    const int count = static_cast<int>(rectChildren_.size());
    const Vec2 size = rectTransform().rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 full rows plus 1. With no
        // more children than columns, the single row set above stands.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell and spacing that add up to zero or less would break the division, so the count
        // becomes unlimited; the clamp to the child count below brings the block back to a finite
        // size.
        cellCountX = cellSize_.x + spacing_.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.x - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        cellCountY = cellSize_.y + spacing_.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.y - static_cast<float>(padding().vertical()) + spacing_.y + 0.001f) /
                                           (cellSize_.y + spacing_.y))));
    }
    // The enum values encode the corner: the remainder is 1 for right, the quotient is 1 for
    // lower. LowerLeft is 2, which gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The block to be aligned covers only the cells in use: with room for 5 columns but 3
        // children, it is 3 wide. Wrapping still goes by the unclamped cellsPerMainAxis.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1,
                             std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) /
                                                                    static_cast<float>(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1,
                             std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) /
                                                                    static_cast<float>(cellsPerMainAxis)))));
    }
    const Vec2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    // The offset is computed for the block as a whole, so a partly filled last row lines up with
    // the others instead of being aligned by itself.
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis_ == Axis::Horizontal) {
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors the index inside the block when filling starts at the right: with 3 columns,
        // index 0 goes to column 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        SetChildAlongAxis(*rectChildren_[static_cast<std::size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(posX), cellSize_.x);
        SetChildAlongAxis(*rectChildren_[static_cast<std::size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(posY), cellSize_.y);
    }
}

}  // namespace lg
