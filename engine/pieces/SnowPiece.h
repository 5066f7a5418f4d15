// What the snow overlay and the Blackies goal ask of the snow pieces (the snow heap "SnowToken", the grass tuft
// "GrassToken"): whether a creature hides in the snow. Owned by the board pieces; the pieces implement it.
#pragma once

#include "engine/core/GoalFacts.h"

namespace Quorvane::Match3 {

class ISnowPiece : public IHidesCreature {};

}  // namespace Quorvane::Match3
