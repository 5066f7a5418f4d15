// Top covers: the board-wide set of points that lie under a blanket, asked by the token and cell rules.
// Owned by the board mechanics subsystem; declared with the least behaviour (a plain point set) until the top
// cover feature lands and fills it.
#pragma once

#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Mechanic::Cell {

class TopCoverMechanicNode {
public:
    static inline Utils::CollectionUtils::OrderedSet<Platform::GridPoint> CoveredPoints;

    static bool IsUnderCover(Platform::GridPoint point) { return CoveredPoints.Contains(point); }
};

}  // namespace Quorvane::Match3::Mechanic::Cell
