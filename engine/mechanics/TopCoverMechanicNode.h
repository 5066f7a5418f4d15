// Top covers: the blanket template, and the points that lie under a blanket, asked by the token and cell rules.
// Owned by the board mechanics; the node is a scene singleton under "M3/MECHANICS" for one puzzle, made by the first
// cover drawn. The covered points are static: the covers' drawing changes them, so clearing a puzzle (every cover
// at level 0) empties them, and so does the node's end.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"
#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Mechanic::Cell {

class TopCoverMechanicNode : public MechanicNode<TopCoverMechanicNode> {
    PLATFORM_TYPE(TopCoverMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.TopCoverMechanicNode")

public:
    Platform::ObjectTemplate Cover;  // P: with a "Blanket" sprite drawer and a TopCoverBehaviour

    static inline Utils::CollectionUtils::OrderedSet<Platform::GridPoint> coveredPoints;

    std::vector<NodeField> Fields() override;

    static bool IsUnderCover(Platform::GridPoint point) { return coveredPoints.Contains(point); }

protected:
    /// The covered points go with the node, so a board left without a clear leaves none behind.
    void OnDestroy() override;
};

}  // namespace Quorvane::Match3::Mechanic::Cell
