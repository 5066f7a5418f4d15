#include "engine/mechanics/TopCoverMechanicNode.h"

namespace Quorvane::Match3::Mechanic::Cell {

std::vector<NodeField> TopCoverMechanicNode::Fields() {
    return {
        {"Cover", &Cover, nullptr, PoolIt{}},
    };
}

void TopCoverMechanicNode::OnDestroy() {
    // A board scene torn down without a clear (leaving the puzzle) would leave its covers frozen on the next board.
    coveredPoints.Clear();
    MechanicNode<TopCoverMechanicNode>::OnDestroy();
}

}  // namespace Quorvane::Match3::Mechanic::Cell
