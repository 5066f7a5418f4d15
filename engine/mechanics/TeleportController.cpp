/*
 * Collects the entry and exit cells of the board into pairs keyed by teleport number, warns about
 * numbers that lack a partner, then removes pairs that could only feed each other. UpdateTeleports
 * builds the map from scratch and must fill it completely before DropClosedLoops runs, because
 * FeederOf looks up other pairs in that same map. Half pairs stay in the map, so callers have to
 * test In and Out themselves.
 */
#include "engine/mechanics/TeleportController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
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
        // Map elements are created only by the two passes above, so at least one side is set and
        // alone is not null below.
        if (pair.In && pair.Out) continue;
        const CellController* alone = pair.In ? pair.In : pair.Out;
        Platform::Log::Warning("Teleport " + std::to_string(number) + " at " + alone->Point.ToString() + " has no " +
                               (pair.In ? "exit: it sends nothing" : "entry: its column refills as usual"));
    }
    DropClosedLoops();
}

const TeleporterNode* TeleportController::FeederOf(const TeleporterNode& pair) const {
    // Any exit above the entry counts, not only the column's top: a fixed cell above an exit makes it a refill
    // point too, and a loop closed only while a piece stays fixed still never settles.
    for (CellController* cell = pair.In; cell; cell = M3Gravity::GetUpperCell(cell)) {
        if ((*cell)["TeleportExit"] <= 0) continue;
        const TeleporterNode* feeder = Find(NumberOf(cell));
        // An exit that a later cell of the same number replaced is no longer Out of its pair, so
        // the walk passes over it and goes on upwards.
        if (feeder && feeder->In && feeder->Out == cell) return feeder;
    }
    return nullptr;
}

void TeleportController::DropClosedLoops() {
    std::vector<int> doomed;
    for (const auto& [start, first] : _teleporters) {
        if (!first.In || !first.Out) continue;
        // Walk up the chain of pairs that feed this one; a loop is reported once, by its first pair in map order.
        std::vector<const TeleporterNode*> path;
        const TeleporterNode* pair = &first;
        while (pair && std::find(path.begin(), path.end(), pair) == path.end()) {
            path.push_back(pair);
            pair = FeederOf(*pair);
        }
        // The walk ends at null, at the start, or at a pair inside a loop that the start merely
        // hangs from; only a return to the start makes it a member. If 1 and 2 feed each other and
        // 3 is fed by 1, the walk from 3 ends at 1 and 3 is kept.
        if (pair != &first) continue;
        std::vector<int> loop;
        for (const auto& [number, candidate] : _teleporters)
            if (std::find(path.begin(), path.end(), &candidate) != path.end()) loop.push_back(number);
        // With 1 and 2 in a loop, the walk from 2 also gathers 1 and 2, but the front is 1, so
        // only the walk from 1 reports them.
        if (loop.front() != start) continue;
        std::string names;
        for (int number : loop) names += (names.empty() ? "" : ", ") + std::to_string(number);
        Platform::Log::Warning(loop.size() == 1 ? "Teleport " + names + " at " + first.In->Point.ToString() +
                                                      " refills its own entry: no new token enters its column, so "
                                                      "it stays inert"
                                                : "Teleports " + names + " at " + first.In->Point.ToString() +
                                                      " refill only each other: no new token enters their columns, "
                                                      "so they stay inert");
        doomed.insert(doomed.end(), loop.begin(), loop.end());
    }
    // Erasing waits until the walks are over: they hold pointers into the map, and a missing pair
    // would change the chains still to be checked.
    for (int number : doomed) _teleporters.erase(number);
}

}  // namespace Quorvane::Match3
