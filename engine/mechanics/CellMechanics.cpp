/*
 * Lists the board points a treasure covers, from its cell, direction and size.
 */
#include "engine/mechanics/CellMechanics.h"

#include "engine/core/CellController.h"

namespace Quorvane::Match3 {

std::vector<Platform::GridPoint> TreasureCellIntMechanicBase::GetTreasurePoints() const {
    std::vector<Platform::GridPoint> points;
    if (!Cell) return points;
    const int side = TreasureDirection();
    const Platform::GridPoint d = CellController::BorderDirections[static_cast<std::size_t>(side & 3)];
    // The direction turned by 270 degrees: North gives East, East gives South.
    const Platform::GridPoint p{d.y, -d.x};
    // Facing North, value 1 gives the cell and the point north of it; value 2 gives eight points,
    // four long and two wide.
    const int n = IntValue();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 2 * n; ++j) points.push_back(Cell->Point + d * j + p * i);
    return points;
}

}  // namespace Quorvane::Match3
