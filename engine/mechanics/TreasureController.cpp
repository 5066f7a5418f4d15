#include "engine/mechanics/TreasureController.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/CellMechanics.h"

namespace Quorvane::Match3 {

TreasureController& TreasureController::Instance() {
    static TreasureController controller;
    return controller;
}

void TreasureController::UpdateAll() {
    _treasureCells.clear();
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    for (const auto& [point, cell] : board->Cells()) {
        if (!cell || cell->TreasureLevel() <= 0) continue;
        for (const auto& [key, mechanic] : cell->_mechanics)
            if (dynamic_cast<TreasureCellIntMechanicBase*>(mechanic.get())) {
                _treasureCells.push_back(mechanic);
                break;
            }
    }
}

std::vector<TreasureCellIntMechanicBase*> TreasureController::TreasureCells() const {
    std::vector<TreasureCellIntMechanicBase*> live;
    for (const auto& weak : _treasureCells)
        if (auto mechanic = weak.lock()) live.push_back(dynamic_cast<TreasureCellIntMechanicBase*>(mechanic.get()));
    return live;
}

}  // namespace Quorvane::Match3
