// Maps grid points to cell centres in the board root's local space (XY plane) and back, for square cells.
// A value held by the board that built it.
#pragma once

#include "platform/grid/GridPoint.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

class BoardLayout {
public:
    BoardLayout() = default;
    /// A width x height grid of cellSide squares whose centre (middle-centre anchor) lies on `center`;
    /// cell (0, 0) is the bottom-left one.
    BoardLayout(int width, int height, float cellSide, Vec2 center);

    /// Centred in a screen rectangle with the given cell side.
    static BoardLayout Windowed(int width, int height, float cellSide, const Rect& window);
    /// Centred in a screen rectangle, cells as large as fit: side = min(window w / width, window h / height).
    static BoardLayout Windowed(int width, int height, const Rect& window);
    /// Centred on a world point (a window of zero size there).
    static BoardLayout WindowedAt(int width, int height, float cellSide, Vec2 worldPoint);
    /// No window: cell (0, 0) is centred on the origin, cell (x, y) at (x * side, y * side).
    static BoardLayout Plain(float cellSide);

    /// Centre of the cell; defined for any point, inside the grid or not.
    Vec2 GridToWorld(GridPoint p) const;
    Vec2 operator[](GridPoint p) const { return GridToWorld(p); }
    /// The cell containing the position, also outside the grid (callers check Contains). Cells are half-open:
    /// a position on a shared edge belongs to the cell to its right / above.
    GridPoint WorldToGrid(Vec2 position) const;

    /// The cell's square.
    Rect CellRect(GridPoint p) const;
    /// The square area the whole grid covers (empty for a plain layout).
    Rect GridRect() const;
    bool Contains(GridPoint p) const { return p.x >= 0 && p.x < _width && p.y >= 0 && p.y < _height; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    float CellSide() const { return _cellSide; }
    /// Centre of cell (0, 0).
    Vec2 FirstCellCenter() const { return _firstCellCenter; }

private:
    BoardLayout(int width, int height, float cellSide, Vec2 firstCellCenter, bool);

    int _width = 0;
    int _height = 0;
    float _cellSide = 1.0f;
    Vec2 _firstCellCenter;
};

}  // namespace Platform
