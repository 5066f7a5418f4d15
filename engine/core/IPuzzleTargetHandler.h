// The goal lookups the core's counters and the effects ask for: a live goal by kind and colour, and where a
// collected piece of that goal flies. Owned by the core (M3Core::puzzleTargetHandler); the controls' target handler
// implements it, and the board-scene wiring hands it to the core.
#pragma once

#include <memory>

#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "platform/math/Vec.h"

namespace Quorvane::Match3 {

class PuzzleTargetInst;

class IPuzzleTargetHandler {
public:
    virtual ~IPuzzleTargetHandler() = default;
    /// The first live goal of the type whose colour matches; All matches any colour. None without one.
    virtual std::shared_ptr<PuzzleTargetInst> GetPuzzleTargetInstByType(PuzzleTargetType type, TokenColor color) = 0;
    /// Where a collected piece of that goal kind and colour flies: the goal's icon in the goals panel.
    virtual Platform::Vec3 GetFlightTarget(PuzzleTargetType type, TokenColor color) = 0;
};

}  // namespace Quorvane::Match3
