// The beetle node: the beetle view and the board-wide beetle rules, the hops after each move and the spawner.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle.
#pragma once

#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class BeetleMechanicNode : public MechanicNode<BeetleMechanicNode>, public IActivatableMechanic {
    PLATFORM_TYPE(BeetleMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.BeetleMechanicNode")

public:
    Platform::ObjectTemplate Beetle;  // P

    std::vector<NodeField> Fields() override;

    /// Queues every beetle on the board, then the node itself, so hops run before the spawner.
    void OnMoveCompleted(const std::string& source);
    /// The spawner: at most one new beetle per move, within the field's limit and what the goal still needs.
    void Activate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3
