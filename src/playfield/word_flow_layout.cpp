/*
 * Flows boxes of given sizes into rows, left to right and top to bottom, with no state kept
 * between calls. TargetRowWidth gives the width at which Place, ReportedWidth and an Arrange
 * without a maximum width end a row. Arrange with a maximum fills rows up to that instead, and
 * PlayfieldLayout reads its height to search for the list's scale.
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
    // The size becomes an int before the subtraction, since an unsigned 0 - 1 would wrap to a huge
    // count for an empty list.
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
        // The box that reaches the target stays in its row and the next one wraps: four 50 wide
        // with spacing 10 in 2 rows give a target of 115, reached at 120 after two.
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
        // A last run short of the target can be left out, as an earlier row has already reached
        // it.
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
    // Counts the rows asked for, not those filled, all as tall as the first box.
    return sizes.front().y * static_cast<float>(n) + static_cast<float>(n - 1) * spacing + top + bottom;
}

WordFlowLayout::Flow WordFlowLayout::Arrange(const std::vector<Vec2>& sizes, float spacing, int rows, float maxWidth,
                                             bool centreRows) {
    Flow flow;
    flow.at.reserve(sizes.size());
    if (sizes.empty()) return flow;
    // Within a width, rows are filled up to it: the list takes as few rows as its panel allows.
    const float target = maxWidth > 0 ? maxWidth : TargetRowWidth(sizes, spacing, rows);

    struct Row {
        std::size_t first = 0, count = 0;
        float width = 0, height = 0;
    };
    std::vector<Row> lines(1);
    float x = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Vec2 s = sizes[i];
        // The count check lets a box wider than maxWidth take a row of its own instead of leaving
        // an empty one before it.
        if (lines.back().count > 0 && maxWidth > 0 && x + s.x > maxWidth) {
            lines.push_back(Row{i, 0, 0, 0});
            x = 0;
        }
        Row& row = lines.back();
        flow.at.push_back({x, 0});
        ++row.count;
        row.width = x + s.x;
        row.height = std::max(row.height, s.y);
        x += s.x + spacing;
        if (x >= target && i + 1 < sizes.size()) {
            lines.push_back(Row{i + 1, 0, 0, 0});
            x = 0;
        }
    }
    if (lines.back().count == 0) lines.pop_back();

    float y = 0;
    for (const Row& row : lines) flow.width = std::max(flow.width, row.width);
    for (const Row& row : lines) {
        // Centres within the widest row, not maxWidth: rows of 90 and 40 shift by 0 and 25.
        const float shift = centreRows ? (flow.width - row.width) / 2 : 0;
        for (std::size_t k = row.first; k < row.first + row.count; ++k) {
            flow.at[k].x += shift;
            flow.at[k].y = y;
        }
        y += row.height + spacing;
    }
    flow.rows = static_cast<int>(lines.size());
    flow.height = y - spacing;
    return flow;
}

}  // namespace lg
