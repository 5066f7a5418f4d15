// The teleport node: the entry and exit marks, the board's pairs, and gravity's teleport answers: an exit with an
// entry is refilled with the entry's token (it sinks into the entry and falls out of the exit) instead of a new
// one. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first mark
// drawn.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"
#include "engine/mechanics/TeleportController.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class AbstractToken;
class CellController;

class TeleportMechanicNode : public MechanicNode<TeleportMechanicNode> {
    PLATFORM_TYPE(TeleportMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.TeleportMechanicNode")

public:
    Platform::ObjectTemplate ExitMark;   // P: with a "Text" child
    Platform::ObjectTemplate EntryMark;  // P: with a "Text" child
    Quorvane::Match3::TeleportController TeleportController;

    std::vector<NodeField> Fields() override;

    /// The refill of the top cell goes through a teleport: the cell is an exit whose number has an entry.
    bool HasTeleportMechanic(const CellController* topCell) const;
    /// Passes the entry's token (when it is neither fixed nor moving) into the exit column.
    void Teleportation(CellController* topCell, int distance, int order, Platform::GridPoint spawnPoint);
    /// Sinks the token into the entry and lets a copy of it fall `distance` cells from `outPoint`.
    void TeleportToken(int distance, int order, Platform::GridPoint outPoint, AbstractToken* token,
                       Platform::GridPoint inPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _hasToken = 0;
    Platform::EventToken _teleportToken = 0;
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Quorvane::Match3
