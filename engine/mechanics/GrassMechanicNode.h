// The grass node: the grass tuft's template and the snow drawn on tufts, and gravity's answer that tokens fall
// through a cell holding a grass tuft. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one
// puzzle, made the first time the grass template or its snow is asked for.
#pragma once

#include <vector>

#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class GrassMechanicNode : public MechanicNode<GrassMechanicNode> {
    PLATFORM_TYPE(GrassMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.GrassMechanicNode")

public:
    Platform::ObjectTemplate GrassToken;          // P
    std::vector<Platform::ObjectTemplate> Snows;  // P: a grass tuft's snow, one per level

    std::vector<NodeField> Fields() override;

    /// A grass tuft is a passage for the tokens above it: both hollow questions say yes for it.
    static bool IsGrassToken(const AbstractToken* token);
    static void OnHollowBelow(M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell);
    static void OnTokenHollow(M3Gravity::EventResponse& response, AbstractToken* token);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _hollowBelowToken = 0;
    Platform::EventToken _tokenHollowToken = 0;
};

}  // namespace Quorvane::Match3
