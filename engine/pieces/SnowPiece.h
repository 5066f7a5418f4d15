// What the snow overlay, the Blackies goal and the snow pieces (the snow heap "SnowToken", the grass tuft
// "GrassToken") ask of each other: whether a creature hides in the snow, and a redraw of the snow. Owned by the
// board pieces; the pieces implement the first, the snow overlay of the board mechanics the second.
#pragma once

#include "engine/core/GoalFacts.h"

namespace Quorvane::Match3 {

class ISnowPiece : public IHidesCreature {};

class ISnowOverlay {
public:
    virtual ~ISnowOverlay() = default;
    /// Chooses and places the snow part for the level and the piece's creature.
    virtual void UpdateSnowView() = 0;
};

}  // namespace Quorvane::Match3
