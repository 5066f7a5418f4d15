/*
 * Supplies the hole's mark and, while enabled, answers gravity's hollow question from the cell's
 * level and fixed state.
 */
#include "engine/mechanics/HollowCellMechanicNode.h"

#include "engine/core/CellController.h"

namespace Quorvane::Match3 {

std::vector<NodeField> HollowCellMechanicNode::Fields() {
    return {
        {"HollowMark", &HollowMark, nullptr, PoolIt{}},
    };
}

void HollowCellMechanicNode::OnEnable() {
    _hollowToken = M3Gravity::HollowBelowEvent.Subscribe(
        [](M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell) {
            OnHollowBelow(response, token, cell);
        });
}

void HollowCellMechanicNode::OnDisable() {
    M3Gravity::HollowBelowEvent.Unsubscribe(_hollowToken);
    _hollowToken = 0;
}

void HollowCellMechanicNode::OnHollowBelow(M3Gravity::EventResponse& response, AbstractToken* /*token*/,
                                           CellController* cell) {
    // The token plays no part. A fixed hole gives no answer instead of a no, so a yes from another
    // subscriber still stands.
    if (cell && (*cell)["HollowCell"] > 0 && !cell->IsFixed()) response.success = true;
}

}  // namespace Quorvane::Match3
