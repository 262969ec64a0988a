#pragma once
// GridGeometry: the arithmetic of the letter grid, kept apart from scene objects so that every
// rule (cell size, cell centres, hit squares, snapping a drag onto a word line, bar placement,
// the letters' wave) can be checked on its own.
#include "engine/core/math.h"
#include "src/board/position.h"

namespace lg {

/// Steps of a straight run from one cell to another.
struct GridRun {
    int rowStep = 0;   // -1, 0 or +1
    int colStep = 0;   // -1, 0 or +1
    int steps = 0;     // cells visited = steps + 1
};

/// Where a highlight bar goes, in the grid's frame (origin at its top-left corner, y up).
struct BarPlacement {
    Vec2 center;       // midpoint of the two cell centres
    Vec2 size;         // rectangle size before scaling
    float scale = 1;   // uniform scale in the plane
    float angle = 0;   // degrees, counter-clockwise
};

class GridGeometry {
public:
    /// Cell side for a rows x columns board in a width x height area: the largest square that
    /// fits every column and row, never above maxCellSize.
    static float CellSide(float width, float height, int rows, int columns, float maxCellSize);

    /// Centre of a cell in the grid's frame, for a block of s-sided cells centred in width x height.
    static Vec2 CellCenter(float width, float height, int rows, int columns, float s, Position cell);

    /// True when a point, given relative to a cell's centre, lies in that cell's hit square of side
    /// s. Left and bottom edges belong to the cell, right and top edges do not.
    static bool HitsCell(Vec2 fromCenter, float s);

    /// |b| with the sign of a (a = 0 counts as positive).
    static int AssignKeepSign(int a, int b);

    /// The end cell of a selection pressed on start and dragged over hit: snapped onto one of the
    /// eight word lines through start, then kept inside the board's columns.
    static Position SnapEnd(Position start, Position hit, int columns);

    /// Row step, column step and step count of the straight run from start to end.
    static GridRun Walk(Position start, Position end);

    /// Bar over the run from centre p to centre q with cell side c, extra size e and a bar image
    /// of height imageHeight: d + c + e long, c + e thick, centred between p and q.
    static BarPlacement PlaceBar(Vec2 p, Vec2 q, float c, float e, float imageHeight);

    /// Seconds before the letter at (row, col) starts appearing: the top-left letter after 0.3 s,
    /// later ones in a wave that grows along rows and columns.
    static float LetterDelay(int row, int col);
};

}  // namespace lg
