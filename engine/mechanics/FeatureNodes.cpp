/*
 * Lists the templates of the grass and ivy nodes by field name, single templates in one slot and
 * lists in another.
 */
#include "engine/mechanics/FeatureNodes.h"

namespace Quorvane::Match3 {

std::vector<NodeField> GrassMechanicNode::Fields() {
    return {
        {"GrassToken", &GrassToken, nullptr, PoolIt{}},
        {"Snows", nullptr, &Snows, PoolIt{}},
    };
}

std::vector<NodeField> IvyMechanicNode::Fields() {
    return {
        {"Fixators", nullptr, &Fixators, PoolIt{}},
    };
}

}  // namespace Quorvane::Match3
