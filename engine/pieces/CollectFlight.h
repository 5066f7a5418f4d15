// The flight of the jam jar and the colour flower to their goal: off the board model at once, tilted along a curved
// path, despawned when it lands. Owned by the board pieces; stateless.
#pragma once

#include "engine/core/PuzzleTargetType.h"

namespace Quorvane::Match3 {

class AbstractToken;

/// Counts the goal, takes the piece off the board model and flies its node to the goal in 1.5 s.
void FlyTiltedToGoal(AbstractToken& token, PuzzleTargetType type);

}  // namespace Quorvane::Match3
