#pragma once
// A cell of a letter grid: row 0 is the top row, column 0 the left column.

namespace lg {

/// Grid coordinates of one cell.
struct Position {
    int row = 0;
    int col = 0;

    Position() = default;
    Position(int row_, int col_) : row(row_), col(col_) {}

    bool operator==(const Position&) const = default;
};

}  // namespace lg
