// Walls between cells: the board-wide wall table and the queries the core, gravity and the controls ask.
// Owned by the board mechanics subsystem; declared here with the least behaviour (the wall table built from the
// cells' "CellDividers" mechanics and the cells' wall masks) until the wall feature node lands.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/mechanics/CellMechanics.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Mechanic::Cell {

class CellDividersMechanicNode {
public:
    // Walled cell pairs, equal in either order.
    static inline std::vector<std::pair<Platform::GridPoint, Platform::GridPoint>> DividerKeys;

    static bool IsThereBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2) {
        return std::any_of(DividerKeys.begin(), DividerKeys.end(), [&](const auto& k) {
            return (k.first == p1 && k.second == p2) || (k.first == p2 && k.second == p1);
        });
    }

    static bool IsThereBorderBetweenWith(Platform::GridPoint point, Platform::GridPoint direction) {
        return IsThereBorderBetween(point, point + direction);
    }

    // A wall directly between a and b, or, for a diagonal step, two walls closing the corner it crosses.
    static bool IsThereBorderBetweenDiagAndOrthCases(Platform::GridPoint a, Platform::GridPoint b) {
        if (IsThereBorderBetween(a, b)) return true;
        const Platform::GridPoint step = b - a;
        if (step.x == 0 || step.y == 0) return false;
        const Platform::GridPoint s{step.x, 0};
        const Platform::GridPoint t{0, step.y};
        const auto wall = [](Platform::GridPoint p, Platform::GridPoint d) { return IsThereBorderBetweenWith(p, d); };
        return (wall(b, -s) && wall(b, -t)) || (wall(a, s) && wall(a, t)) || (wall(a, s) && wall(b, -s)) ||
               (wall(a, t) && wall(b, -t));
    }

    // The cell's wall mask has the bit of that side.
    static bool IsThereBorderWith(const CellController* cell, Platform::GridPoint direction) {
        return cell && (cell->BorderMask & MaskBit(direction)) != 0;
    }

    // Gravity's question: a wall closes the cell's South side.
    static void OnBorderBelowEvent(M3Gravity::EventResponse& response, CellController* cell) {
        if (IsThereBorderWith(cell, Platform::GridPoint::S)) response.success = true;
    }
    // The node subscribes its answer while enabled; until the node lands, whoever stands in for it holds the
    // returned token and unsubscribes with it.
    static Platform::EventToken SubscribeBorderBelow() {
        return M3Gravity::BorderBelowEvent.Subscribe(
            [](M3Gravity::EventResponse& response, CellController* cell) { OnBorderBelowEvent(response, cell); });
    }

    static void AddBorder(Platform::GridPoint p1, Platform::GridPoint p2) {
        if (!IsThereBorderBetween(p1, p2)) DividerKeys.emplace_back(p1, p2);
    }

    // Wall mask bits: North 1, South 2, East 4, West 8.
    static int MaskBit(Platform::GridPoint direction) {
        if (direction == Platform::GridPoint::N) return 1;
        if (direction == Platform::GridPoint::S) return 2;
        if (direction == Platform::GridPoint::E) return 4;
        if (direction == Platform::GridPoint::W) return 8;
        return 0;
    }

    // Rebuilds the wall table from the "CellDividers" mechanics of the running board and every cell's wall mask.
    static void UpdateDividerKeysAndCellBorderMasks() {
        DividerKeys.clear();
        M3Core* core = M3Core::Instance();
        Board* board = core ? core->Board() : nullptr;
        if (!board || !board->HasCells()) return;
        for (const auto& [point, cell] : board->Cells()) {
            auto* walls = cell ? dynamic_cast<CellDividersMechanic*>(cell->TryGetMechanic("CellDividers")) : nullptr;
            if (!walls) continue;
            for (int side = 0; side < static_cast<int>(CellController::BorderDirections.size()); ++side)
                if (walls->HasBorderWithDirection(side))
                    AddBorder(point, point + CellController::BorderDirections[side]);
        }
        for (const auto& [point, cell] : board->Cells()) {
            if (!cell) continue;
            int mask = 0;
            for (const auto& direction : CellController::BorderDirections)
                if (IsThereBorderBetween(point, point + direction)) mask |= MaskBit(direction);
            cell->BorderMask = mask;
        }
    }
};

}  // namespace Quorvane::Match3::Mechanic::Cell
