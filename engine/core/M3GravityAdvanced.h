// The gravity variant whose falls start one after another from the bottom up, stretch while they fall, and
// leave the match test of a landed token to its same-coloured follower. Owned by the match-3 core.
#pragma once

#include "engine/core/M3Gravity.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class M3GravityAdvanced : public M3Gravity {
    PLATFORM_TYPE(M3GravityAdvanced, M3Gravity, "Quorvane.Match3.M3GravityAdvanced")

public:
    // The cell time every move of this variant uses; the core adopts it with the first move.
    static constexpr float CellTime = 0.1496f;
    static constexpr float OrderDelay = 0.05f;

    // The tokens now falling straight down, by the point they fall to.
    Platform::OrderedMap<Platform::GridPoint, AbstractToken*> movingTokens;

    void MoveInDirection(AbstractToken* token, Platform::GridPoint direction, int distance, int order, bool incTopStack,
                         const TweenAction& tweenAction, bool skipRemoveFromModel) override;
    // Seconds per cell of a move of `distance` cells.
    static float AdvancedTimePerCell(int distance);

protected:
    /// A same-coloured token still falling onto the landed one tests the run when it lands; otherwise the landed
    /// token and those that waited for it are queued.
    void QueueLandedMatchTest(AbstractToken* token, const FallMove& move) override;

private:
    /// Undoes the stretch and forgets the fall, then lands as every move does.
    void OnAdvancedFallLanded(AbstractToken* token, const FallMove& move);
};

}  // namespace Quorvane::Match3
