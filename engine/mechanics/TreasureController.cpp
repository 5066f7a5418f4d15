/*
 * Tracks the board's treasures and decides when one comes out. UpdateAll collects weak references
 * from the cells, and RevealTreasure and GetTargetPoints walk the live ones, testing each
 * footprint against the "CoverCell" levels. A reveal may lower a treasure's level and so re-enter
 * UpdateAll during the walk.
 */
#include "engine/mechanics/TreasureController.h"

#include <algorithm>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/TreasureCellIntMechanic.h"
#include "engine/mechanics/TreasureMechanicNode.h"

namespace Quorvane::Match3 {

TreasureController& TreasureController::Instance() {
    if (TreasureMechanicNode* node = TreasureMechanicNode::_instance.Get()) return node->TreasureController;
    static TreasureController none;
    // The shared fallback is emptied on each call, so nothing an earlier caller put into it is
    // seen by the next.
    none.Clear();
    return none;
}

void TreasureController::UpdateAll() {
    // Emptied before the board checks, so a missing board leaves no old treasures behind.
    _treasureCells.clear();
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    for (const auto& [point, cell] : board->Cells()) {
        if (!cell || cell->TreasureLevel() <= 0) continue;
        for (const auto& [key, mechanic] : cell->_mechanics)
            if (dynamic_cast<TreasureCellIntMechanicBase*>(mechanic.get())) {
                _treasureCells.push_back(mechanic);
                // One entry per cell: a second treasure mechanic on the same cell is not added.
                break;
            }
    }
}

void TreasureController::RevealTreasure(const std::optional<std::vector<Platform::GridPoint>>& triggers) {
    // A reveal changes levels, which rebuilds the set: walk a copy.
    for (TreasureCellIntMechanicBase* treasure : TreasureCells())
        if (treasure) RevealOne(triggers, treasure->GetTreasurePoints(), *treasure);
}

void TreasureController::RevealOne(const std::optional<std::vector<Platform::GridPoint>>& triggers,
                                   const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& footprint,
                                   TreasureCellIntMechanicBase& treasure) {
    // No triggers lets each treasure through, while an empty list lets none through. Only the
    // first point is compared; later ones are ignored.
    if (triggers && (triggers->empty() || !footprint.Contains(triggers->front()))) return;
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    for (const Platform::GridPoint& p : footprint) {
        const CellController* cell = board->GetCell(p);
        // A footprint that reaches past the board's cells blocks the reveal, just as one remaining
        // layer of grass does. A level 1 treasure thus needs both its cells present and bare.
        if (!cell || (*cell)["CoverCell"] >= 1) return;
    }
    treasure.OnRevealed();
}

std::vector<Platform::GridPoint> TreasureController::GetTargetPoints() const {
    std::vector<Platform::GridPoint> points;
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return points;
    for (TreasureCellIntMechanicBase* treasure : TreasureCells())
        for (const Platform::GridPoint& p : treasure->GetTreasurePoints()) {
            const CellController* cell = board->GetCell(p);
            // Footprints may overlap, so a shared cell is listed once, at its first place in set
            // order.
            if (cell && (*cell)["CoverCell"] > 0 && std::find(points.begin(), points.end(), p) == points.end())
                points.push_back(p);
        }
    return points;
}

std::vector<TreasureCellIntMechanicBase*> TreasureController::TreasureCells() const {
    std::vector<TreasureCellIntMechanicBase*> live;
    // Expired entries are skipped but stay in the set until the next rebuild. The returned raw
    // pointers do not keep the mechanics alive, so use them at once and do not store them.
    for (const auto& weak : _treasureCells)
        if (auto mechanic = weak.lock()) live.push_back(dynamic_cast<TreasureCellIntMechanicBase*>(mechanic.get()));
    return live;
}

}  // namespace Quorvane::Match3
