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
};

}  // namespace lg
