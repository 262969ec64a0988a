/*
 * Wraps a run of boxes into rows by arithmetic alone, with no state kept between calls.
 * TargetRowWidth gives the wrap threshold that Place and ReportedWidth both test against, so they
 * must be given the same sizes, spacing and rows for the positions and the reported width to
 * agree. ReportedHeight goes by the wanted row count and does not walk the items.
 */
#include "src/playfield/word_flow_layout.h"

#include <algorithm>

namespace lg {

namespace {
// No rows would divide by zero; a list always fills at least one.
int RowCount(int rows) { return rows < 1 ? 1 : rows; }
}  // namespace

float WordFlowLayout::TargetRowWidth(const std::vector<Vec2>& sizes, float spacing, int rows) {
    float sum = 0;
    for (const Vec2& s : sizes) sum += s.x;
    // The count becomes an int before 1 is taken off, so an empty list gives -1 and not a huge
    // unsigned value. Widths 40, 60 and 50 with spacing 10 and 2 rows give (150 + 20) / 2 = 85.
    sum += static_cast<float>(static_cast<int>(sizes.size()) - 1) * spacing;
    return sum / static_cast<float>(RowCount(rows));
}

std::vector<Vec2> WordFlowLayout::Place(const std::vector<Vec2>& sizes, float spacing, int rows, float left,
                                        float top) {
    const float width = TargetRowWidth(sizes, spacing, rows);
    std::vector<Vec2> out;
    out.reserve(sizes.size());
    float x = left, y = top;
    for (const Vec2& s : sizes) {
        out.push_back({x, y});
        x += s.x + spacing;
        // The test comes after the item is placed, so the item that crosses the threshold stays in
        // its row. With a target of 85 and spacing 10, widths 40 and 60 bring x to 50, then 120,
        // and the third item starts the next row.
        if (x - left >= width) {
            x = left;
            y += s.y + spacing;
        }
    }
    return out;
}

float WordFlowLayout::ReportedWidth(const std::vector<Vec2>& sizes, float spacing, int rows, float left,
                                    float right) {
    const float width = TargetRowWidth(sizes, spacing, rows);
    float run = 0, widest = 0;
    for (const Vec2& s : sizes) {
        run += s.x + spacing;
        // A last run that stays below width is not recorded; it could not beat a finished run,
        // which is at least width.
        if (run >= width) {
            widest = std::max(widest, run);
            run = 0;
        }
    }
    return widest + left + right;
}

float WordFlowLayout::ReportedHeight(const std::vector<Vec2>& sizes, float spacing, int rows, float top,
                                     float bottom) {
    if (sizes.empty()) return top + bottom;
    const int n = RowCount(rows);
    return sizes.front().y * static_cast<float>(n) + static_cast<float>(n - 1) * spacing + top + bottom;
}

}  // namespace lg
