/*
 * Converts between grid cells and world positions for a board of square cells. Construction
 * settles the centre of cell (0, 0), and the conversions work from that point and the cell side
 * alone, so cells outside the board convert too.
 */
#include "platform/grid/BoardLayout.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// The unused bool only tells this overload, which takes the first cell's centre, from the one that
// takes the board's centre.
BoardLayout::BoardLayout(int width, int height, float cellSide, Vec2 firstCellCenter, bool)
    : _width(width), _height(height), _cellSide(cellSide), _firstCellCenter(firstCellCenter) {}

// Four cells of side 2 around x = 0 put the centres at -3, -1, 1 and 3.
BoardLayout::BoardLayout(int width, int height, float cellSide, Vec2 center)
    : BoardLayout(width, height, cellSide,
                  center - Vec2{static_cast<float>(width - 1), static_cast<float>(height - 1)} * (cellSide * 0.5f),
                  true) {}

BoardLayout BoardLayout::Windowed(int width, int height, float cellSide, const Rect& window) {
    return {width, height, cellSide, window.Center()};
}

BoardLayout BoardLayout::Windowed(int width, int height, const Rect& window) {
    // A 10 x 5 board in a 100 x 40 window gets min(10, 8) = 8.
    float side = (width > 0 && height > 0)
                     ? std::min(window.width / static_cast<float>(width), window.height / static_cast<float>(height))
                     : 1.0f;
    return {width, height, side, window.Center()};
}

BoardLayout BoardLayout::WindowedAt(int width, int height, float cellSide, Vec2 worldPoint) {
    return {width, height, cellSide, worldPoint};
}

BoardLayout BoardLayout::Plain(float cellSide) {
    return {0, 0, cellSide, Vec2::Zero, true};
}

Vec2 BoardLayout::GridToWorld(GridPoint p) const {
    return _firstCellCenter + Vec2{static_cast<float>(p.x), static_cast<float>(p.y)} * _cellSide;
}

GridPoint BoardLayout::WorldToGrid(Vec2 position) const {
    // Shift by half a cell so the cell's lower-left corner maps to a whole number, then floor.
    Vec2 local = (position - _firstCellCenter) / _cellSide;
    // floor, unlike a bare cast, rounds down below zero too: -0.05 gives cell -1, not 0.
    return {static_cast<int>(std::floor(local.x + 0.5f)), static_cast<int>(std::floor(local.y + 0.5f))};
}

Rect BoardLayout::CellRect(GridPoint p) const {
    return Rect::FromCenter(GridToWorld(p), {_cellSide, _cellSide});
}

Rect BoardLayout::GridRect() const {
    Vec2 half{_cellSide * 0.5f, _cellSide * 0.5f};
    Vec2 min = _firstCellCenter - half;
    return {min, Vec2{static_cast<float>(_width), static_cast<float>(_height)} * _cellSide};
}

}  // namespace Platform
