/*
 * Shows the hole's mark at a positive level, hides the cell itself at any level but 0, and on load
 * has the board remove the token standing there.
 */
#include "engine/mechanics/HollowCellIntMechanic.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/HollowCellMechanicNode.h"

namespace Quorvane::Match3 {

void HollowCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    HollowCellMechanicNode* node = _intValue > 0 ? HollowCellMechanicNode::Instance() : nullptr;
    CellLayerParts::ShowMark(*Cell, _intValue > 0, "isHollow", node ? &node->HollowMark : nullptr, -0.2f);
    Cell->SetIsVisible(_intValue == 0);
}

void HollowCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    if (!Cell || !Cell->Token) return;
    // The base load comes first, then the removal by the cell's point; without a board nothing is
    // removed.
    if (Board* board = CellLayerParts::BoardOf()) board->RemoveByPoint(Cell->Point);
}

}  // namespace Quorvane::Match3
