// The ivy node: the ivy and wrap templates, the flag that ivy was hurt this move, and the ivy's own move after a
// quiet player move (up to two random eats or grows). Owned by the board mechanics; a scene singleton under
// "M3/MECHANICS" for one puzzle, made by the first ivy drawn. The flag is process-wide and outlives the node.
#pragma once

#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/MechanicNode.h"

class M3Core;

namespace Quorvane::Match3 {

class CellController;
namespace Control {
class PopContext;
}

class IvyMechanicNode : public MechanicNode<IvyMechanicNode>, public IActivatableMechanic {
    PLATFORM_TYPE(IvyMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.IvyMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Covers;    // P
    std::vector<Platform::ObjectTemplate> Fixators;  // P: the chains of a token on an ivy cell, one per chain
    /// Ivy or a wrap on ivy was hurt since the ivy last moved.
    static inline bool KilledIvy = false;
    std::vector<CellController*> iviesThanCanEat;
    std::vector<CellController*> iviesThanCanGrow;

    std::vector<NodeField> Fields() override;

    /// The ivy's move once the board has settled: nothing after a move that hurt ivy.
    void Activate() override;
    /// Queues the move once, however often the notice comes before the board settles.
    void OnMoveCompleted();
    /// The pop cleared the cell's token: the cell's ivy loses a level.
    static void OnPopEvent(CellController* cell, Control::PopContext* context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
    Platform::EventToken _popToken = 0;
};

}  // namespace Quorvane::Match3
