/*
 * Binds the snow templates and the crack sound to their field names, and redraws the queued
 * outlines once per frame, however often an overlay asked for it.
 */
#include "engine/mechanics/SnowMechanicNode.h"

#include "engine/mechanics/SnowIntMechanic.h"

namespace Quorvane::Match3 {

std::vector<NodeField> SnowMechanicNode::Fields() {
    // Each row ties a name to the member that receives it: single templates, template lists and
    // the sound each have their own column.
    return {
        {"SnowBorders", nullptr, &SnowBorders, PoolIt{}},
        {"SnowOutCorners", nullptr, &SnowOutCorners, PoolIt{}},
        {"SnowRightInCorners", nullptr, &SnowRightInCorners, PoolIt{}},
        {"DebrisSnow", &DebrisSnow, nullptr, PoolIt{30}},
        {"SnowCrack", nullptr, nullptr, std::nullopt, &SnowCrack},
        {"Snows", nullptr, &Snows, PoolIt{}},
        {"SnowsBanks", nullptr, &SnowsBanks, PoolIt{}},
        {"Token", &Token, nullptr, PoolIt{}},
        {"ItemInSnow", &ItemInSnow, nullptr, PoolIt{}},
    };
}

void SnowMechanicNode::AddForSnowBordersUpdate(SnowIntMechanic* overlay) {
    if (overlay) updateSnowBorders.Add(overlay);
}

void SnowMechanicNode::Update() {
    if (updateSnowBorders.Empty()) return;
    // The loop runs over a copy, because removing entries from the set while walking it would
    // upset its iterators.
    const std::vector<SnowIntMechanic*> due(updateSnowBorders.begin(), updateSnowBorders.end());
    for (SnowIntMechanic* overlay : due) {
        // An earlier redraw of this frame may have dropped it.
        if (!updateSnowBorders.Contains(overlay)) continue;
        overlay->UpdateSnowBorders();
        updateSnowBorders.Remove(overlay);
    }
}

}  // namespace Quorvane::Match3
