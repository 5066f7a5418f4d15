// The teleport pairs of the running board: for every teleport number its entry cell and its exit cell.
// Owned by the teleport node (one per enabled node); rebuilt when a puzzle has loaded and after editor changes.
#pragma once

#include "platform/core/OrderedMap.h"

class M3Core;

namespace Quorvane::Match3 {

class CellController;

struct TeleporterNode {
    CellController* In = nullptr;   // the entry cell
    CellController* Out = nullptr;  // the exit cell
};

class TeleportController {
public:
    TeleportController() = default;
    explicit TeleportController(M3Core* core) : _m3Core(core) {}

    /// In the board's cell order; a later cell of the same kind and number replaces an earlier one. Exits and
    /// entries without a partner are logged once per number. Pairs that feed each other in a closed loop (every
    /// entry's column is refilled through another pair's exit of the loop, so no new token ever enters and a hole
    /// would circulate forever) are logged once per loop and dropped: their exits refill like any top cell.
    void UpdateTeleports();
    const Platform::OrderedMap<int, TeleporterNode>& Teleporters() const { return _teleporters; }
    /// The pair of the number, or none.
    const TeleporterNode* Find(int number) const { return _teleporters.get(number); }
    void Clear() { _teleporters.clear(); }

    /// The number both roles of the cell go by: its first teleport mechanic's.
    static int NumberOf(const CellController* cell);

private:
    /// The pair whose exit refills the entry's column: the first exit of a pair met walking up from the entry (its
    /// own cell included); none when the column is refilled with new tokens.
    const TeleporterNode* FeederOf(const TeleporterNode& pair) const;
    void DropClosedLoops();

    M3Core* _m3Core = nullptr;
    Platform::OrderedMap<int, TeleporterNode> _teleporters;
};

}  // namespace Quorvane::Match3
