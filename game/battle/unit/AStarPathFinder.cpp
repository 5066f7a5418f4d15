/*
 * Finds a unit's way across the square board and turns it into a single step. MakePathTo stores
 * its result in path, which FindNextPointTo reads for the step and DrawPath and ErasePath use to
 * select and deselect cells.
 */
#include "game/battle/unit/AStarPathFinder.h"

#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskCell.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/grid/GridAlgorithms.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock {

using Platform::GridPoint;

void AStarPathFinder::Awake() {
    if (!veskKnight) veskKnight = Object().GetComponent<Battlefield::Board::Knight::VeskKnight>();
}

const std::optional<std::vector<GridPoint>>& AStarPathFinder::MakePathTo(GridPoint goal) {
    // Reset first, so a unit without a board ends with no path instead of the previous one.
    path.reset();
    auto* unit = veskKnight.Get();
    const Battlefield::Board::VeskBoard* grid = unit ? unit->board.Get() : nullptr;
    if (!grid) return path;
    path = Platform::FindPath(
        grid->size, grid->size, unit->point, goal, [grid](GridPoint p) { return grid->IsEmpty(p); },
        Platform::ManhattanCost, Platform::ManhattanCost);
    return path;
}

GridPoint AStarPathFinder::FindNextPointTo(GridPoint goal) {
    auto* unit = veskKnight.Get();
    const GridPoint anchor = unit ? unit->point : GridPoint::Zero;
    const auto& found = MakePathTo(goal);
    if (!found) {
        Platform::Log::Warning("can't find way thru from: " + anchor.ToString() + " to: " + goal.ToString());
        return GridPoint::Zero;
    }
    // The path begins with the unit's own cell, so fewer than two points means there is no step to
    // take. Zero therefore stands for both arrival and failure; only failure logs.
    if (found->size() < 2) return GridPoint::Zero;
    // An offset, not a cell: from (2,5) with (2,4) next, the result is (0,-1).
    return (*found)[1] - anchor;
}

void AStarPathFinder::DrawPath() const {
    if (!Platform::AppHost::IsEditor() || !path) return;
    auto* unit = veskKnight.Get();
    const Battlefield::Board::VeskBoard* grid = unit ? unit->board.Get() : nullptr;
    if (!grid) return;
    for (const GridPoint& p : *path)
        if (auto* cell = grid->CellAt(p)) cell->Select(true);
}

// Works on the stored path, so it must run before the next MakePathTo replaces it, or the old
// cells stay selected.
void AStarPathFinder::ErasePath() const {
    if (!path) return;
    auto* unit = veskKnight.Get();
    const Battlefield::Board::VeskBoard* grid = unit ? unit->board.Get() : nullptr;
    if (!grid) return;
    for (const GridPoint& p : *path)
        if (auto* cell = grid->CellAt(p)) cell->Select(false);
}

}  // namespace Mirelock
