// A unit's path search over the battlefield grid: A* from the unit's anchor to a goal over cells no unit stands on
// (only anchor cells are tested, whatever the footprint), Manhattan costs and estimate. An optional component on a
// unit template; units without one step greedily.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock {

class AStarPathFinder : public Platform::SceneComponent {
    PLATFORM_TYPE(AStarPathFinder, Platform::SceneComponent, "Mirelock.AStarPathFinder")

public:
    using GridPoint = Platform::GridPoint;

    Platform::Ref<Battlefield::Board::Knight::VeskKnight> veskKnight;
    std::optional<std::vector<GridPoint>> path;  // the last path found, from the unit's cell to the goal

    /// Stores and returns the path; none when there is none (an occupied goal has none).
    const std::optional<std::vector<GridPoint>>& MakePathTo(GridPoint goal);
    /// The first step of a path to the goal; Zero (with a warning) without a path, Zero for a path of one point.
    GridPoint FindNextPointTo(GridPoint goal);
    /// Marks the path's cells; in the editor only.
    void DrawPath() const;
    void ErasePath() const;

protected:
    void Awake() override;
};

}  // namespace Mirelock
