#include "src/playfield/grid_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lg {

float GridGeometry::CellSide(float width, float height, int rows, int columns, float maxCellSize) {
    if (rows <= 0 || columns <= 0) return maxCellSize;
    return std::min({width / static_cast<float>(columns), height / static_cast<float>(rows), maxCellSize});
}

Vec2 GridGeometry::CellCenter(float width, float height, int rows, int columns, float s, Position cell) {
    // The block is centred in the area; the frame's origin is the area's top-left corner, y up.
    const float left = (width - s * static_cast<float>(columns)) / 2;
    const float top = (height - s * static_cast<float>(rows)) / 2;
    return {left + (static_cast<float>(cell.col) + 0.5f) * s, -(top + (static_cast<float>(cell.row) + 0.5f) * s)};
}

bool GridGeometry::HitsCell(Vec2 fromCenter, float s) {
    const float x = fromCenter.x + s / 2;
    const float y = fromCenter.y + s / 2;
    return x >= 0 && x < s && y >= 0 && y < s;
}

int GridGeometry::AssignKeepSign(int a, int b) {
    const int m = std::abs(b);
    return a < 0 ? -m : m;
}

Position GridGeometry::SnapEnd(Position start, Position hit, int columns) {
    int dr = hit.row - start.row;
    int dc = hit.col - start.col;
    if (dc == 0 || dr == 0 || dr == dc) return hit;
    const int adr = std::abs(dr);
    const int adc = std::abs(dc);
    // A minor offset under half the major one snaps onto the straight line; anything else onto
    // the diagonal, whose length comes from the row offset.
    if (adc > adr) {
        if (adc - adr > adr) dr = 0;
        else dc = AssignKeepSign(dc, dr);
    } else {
        if (adr - adc > adc) dc = 0;
        else dc = AssignKeepSign(dc, dr);
    }
    // Only the column can leave the board: the row offset never grows.
    if (start.col + dc < 0) {
        dc = -start.col;
        dr = AssignKeepSign(dr, dc);
    } else if (start.col + dc >= columns) {
        dc = columns - 1 - start.col;
        dr = AssignKeepSign(dr, dc);
    }
    return {start.row + dr, start.col + dc};
}

GridRun GridGeometry::Walk(Position start, Position end) {
    const int dr = end.row - start.row;
    const int dc = end.col - start.col;
    GridRun run;
    run.rowStep = (dr > 0) - (dr < 0);
    run.colStep = (dc > 0) - (dc < 0);
    run.steps = std::max(std::abs(dr), std::abs(dc));
    return run;
}

BarPlacement GridGeometry::PlaceBar(Vec2 p, Vec2 q, float c, float e, float imageHeight) {
    BarPlacement bar;
    const float h = imageHeight > 0 ? imageHeight : 1.0f;
    const Vec2 v = q - p;
    const float d = v.Length();
    bar.scale = (c + e) / h;
    bar.size = {bar.scale > 0 ? (d + c + e) / bar.scale : 0.0f, h};
    bar.center = p + v / 2;
    if (d > 0) {
        const float cosine = std::clamp(v.x / d, -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * 180.0f / 3.14159265358979f;
        bar.angle = v.y >= 0 ? degrees : -degrees;
    }
    return bar;
}

float GridGeometry::LetterDelay(int row, int col) {
    const float product = static_cast<float>((60 + row) * (60 + col));
    return product / 800.0f - 4.2f;
}

}  // namespace lg
