/*
 * Ties grass and treasures to cell pops while the node is enabled. Enabling builds the treasure
 * set and subscribes to the pop event; each pop on grass removes one layer and then asks the
 * controller for a reveal.
 */
#include "engine/mechanics/TreasureMechanicNode.h"

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

std::vector<NodeField> TreasureMechanicNode::Fields() {
    return {
        {"Covers", nullptr, &Covers, PoolIt{}},
        {"Treasures", nullptr, &Treasures, PoolIt{}},
        {"SmallIdol", &SmallIdol, nullptr, std::nullopt},
    };
}

void TreasureMechanicNode::OnEnable() {
    // The member hides the type of the same name here, hence the qualified name.
    TreasureController = Quorvane::Match3::TreasureController(M3Core::Instance());
    TreasureController.UpdateAll();
    _popToken = CellController::OnPopEvent.Subscribe(
        [](CellController* cell, Control::PopContext* context) { OnPopEvent(cell, context); });
}

void TreasureMechanicNode::OnDisable() {
    TreasureController.Clear();
    CellController::OnPopEvent.Unsubscribe(_popToken);
    _popToken = 0;
}

void TreasureMechanicNode::OnPopEvent(CellController* cell, Control::PopContext* /*context*/) {
    if (!cell || (*cell)["CoverCell"] == 0) return;
    // The layer must go before the check: grass at 1 drops to 0 and can free the treasure, while 3
    // drops to 2 and still blocks it.
    cell->SetLevel("CoverCell", (*cell)["CoverCell"] - 1);
    if (TreasureMechanicNode* node = _instance.Get())
        node->TreasureController.RevealTreasure(std::vector<Platform::GridPoint>{cell->Point});
}

}  // namespace Quorvane::Match3
