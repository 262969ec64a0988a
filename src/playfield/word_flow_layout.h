#pragma once
// WordFlowLayout: the wrapping arrangement of the word list. Labels run left to right and a row
// ends after the label that brings it to the target width, which is the labels' total length
// shared out over the wanted number of rows.
#include <vector>

#include "engine/core/math.h"

namespace lg {

class WordFlowLayout {
public:
    /// Target row width: (sum of widths + (n - 1) x spacing) / rows.
    static float TargetRowWidth(const std::vector<Vec2>& sizes, float spacing, int rows);

    /// Top-left corner of each item, measured from the container's top-left corner (x to the right,
    /// y downwards), starting at the (left, top) margin.
    static std::vector<Vec2> Place(const std::vector<Vec2>& sizes, float spacing, int rows, float left, float top);

    /// Width the container reports: the widest finished row run (each item adding its width and
    /// the spacing) plus both side margins.
    static float ReportedWidth(const std::vector<Vec2>& sizes, float spacing, int rows, float left, float right);

    /// Height the container reports: the first item's height for every row, the spacing between
    /// rows, and both margins.
    static float ReportedHeight(const std::vector<Vec2>& sizes, float spacing, int rows, float top, float bottom);

    /// The rows of a list that must stay inside a panel: each row is filled up to maxWidth and
    /// ends before a label that would take it past; a label wider than maxWidth gets a row of its
    /// own. With no limit (0) the rows are the balanced ones above. Rows may be centred in the
    /// widest one.
    struct Flow {
        std::vector<Vec2> at;  ///< top-left corner of each item, from the content's top-left corner
        float width = 0;       ///< the widest row, without trailing spacing
        float height = 0;      ///< every row's tallest item plus the spacing between rows
        int rows = 0;
    };
    static Flow Arrange(const std::vector<Vec2>& sizes, float spacing, int rows, float maxWidth, bool centreRows);
};

}  // namespace lg
