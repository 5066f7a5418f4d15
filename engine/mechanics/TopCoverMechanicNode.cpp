#include "engine/mechanics/TopCoverMechanicNode.h"

namespace Quorvane::Match3::Mechanic::Cell {

std::vector<NodeField> TopCoverMechanicNode::Fields() {
    return {
        {"Cover", &Cover, nullptr, PoolIt{}},
    };
}

}  // namespace Quorvane::Match3::Mechanic::Cell
