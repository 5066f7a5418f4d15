// The treasure node: the grass and idol templates, the goal icon, the board's treasure set, and the rule that a pop
// on grass takes a layer and may reveal a treasure. Owned by the board mechanics; a scene singleton under
// "M3/MECHANICS" for one puzzle, made by the first grass or treasure drawn.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"
#include "engine/mechanics/TreasureController.h"

namespace Quorvane::Match3 {

class CellController;
namespace Control {
class PopContext;
}

class TreasureMechanicNode : public MechanicNode<TreasureMechanicNode> {
    PLATFORM_TYPE(TreasureMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.TreasureMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Covers;     // P: grass by level
    std::vector<Platform::ObjectTemplate> Treasures;  // P: idols by size
    Platform::ObjectTemplate SmallIdol;               // the Treasures goal's icon
    Quorvane::Match3::TreasureController TreasureController;

    std::vector<NodeField> Fields() override;

    /// The pop cleared the cell's token: its grass loses a layer and the treasures under the cell are checked.
    static void OnPopEvent(CellController* cell, Control::PopContext* context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _popToken = 0;
};

}  // namespace Quorvane::Match3
