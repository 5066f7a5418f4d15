// The carpet node: the carpet templates and the creature token's, and the rule that a pop touching carpet lays
// carpet under every cell it clears. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one
// puzzle, made by the first carpet drawn (or the creature's template asked for).
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class CellController;
namespace Control {
class PopContext;
}

class CarpetMechanicNode : public MechanicNode<CarpetMechanicNode> {
    PLATFORM_TYPE(CarpetMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CarpetMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Covers;  // P
    Platform::ObjectTemplate BlackieOnCarpet;      // P: the creature the carpet reaches

    std::vector<NodeField> Fields() override;

    /// Once for each cell of a pop, with the same request each time.
    static void OnPopEvent(CellController* cell, Control::PopContext* context);
    /// Whether the request touches carpet: some token of it stands on carpet, unless a bomb off carpet fired it.
    static bool TouchesCarpet(const Control::PopContext& context);
    static void OnCellModified(CellController* cell);
    static void OnCellAmountChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _popToken = 0;
    Platform::EventToken _modifiedToken = 0;
    Platform::EventToken _amountToken = 0;
};

}  // namespace Quorvane::Match3
