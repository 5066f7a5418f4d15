// The hole node: the hole mark, and gravity's answer that tokens fall through a hole while there is room below it.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first hole drawn.
#pragma once

#include <vector>

#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class HollowCellMechanicNode : public MechanicNode<HollowCellMechanicNode> {
    PLATFORM_TYPE(HollowCellMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.HollowCellMechanicNode")

public:
    Platform::ObjectTemplate HollowMark;  // P

    std::vector<NodeField> Fields() override;

    /// A hole that is not fixed (there is room below it) lets the tokens above through.
    static void OnHollowBelow(M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _hollowToken = 0;
};

}  // namespace Quorvane::Match3
