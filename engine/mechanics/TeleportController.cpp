#include "engine/mechanics/TeleportController.h"

#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/TeleportCellIntMechanic.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

int TeleportController::NumberOf(const CellController* cell) {
    const auto* mark = cell ? cell->TryGetMechanicByType<TeleportCellIntMechanic>() : nullptr;
    return mark ? mark->TeleportNumber() : 0;
}

void TeleportController::UpdateTeleports() {
    _teleporters.clear();
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    for (const auto& [point, cell] : board->Cells())
        if (cell && (*cell)["TeleportEntry"] > 0) _teleporters[NumberOf(cell)].In = cell;
    for (const auto& [point, cell] : board->Cells())
        if (cell && (*cell)["TeleportExit"] > 0) _teleporters[NumberOf(cell)].Out = cell;
    for (const auto& [number, pair] : _teleporters) {
        if (pair.In && pair.Out) continue;
        const CellController* alone = pair.In ? pair.In : pair.Out;
        Platform::Log::Warning("Teleport " + std::to_string(number) + " at " + alone->Point.ToString() + " has no " +
                               (pair.In ? "exit: it sends nothing" : "entry: its column refills as usual"));
    }
}

}  // namespace Quorvane::Match3
