/*
 * Draws the exit mark of an egg cell and hooks two of the cell's toolbar events; the collecting
 * itself is done by EggMechanicNode, which reads the cell's "EggExit" level.
 */
#include "engine/mechanics/EggExitCellIntMechanic.h"

#include "engine/core/CellController.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/EggMechanicNode.h"
#include "engine/pieces/EggToken.h"

namespace Quorvane::Match3 {

EggExitCellIntMechanic::EggExitCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { EggToken::UpdateConnectedToolbar(); });
}

void EggExitCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // The node is asked for only when the mark is to be shown, so clearing a mark does not call on
    // the singleton.
    EggMechanicNode* node = _intValue > 0 ? EggMechanicNode::Instance() : nullptr;
    CellLayerParts::ShowMark(*Cell, _intValue > 0, "hasEggExit", node ? &node->EggExit : nullptr, -0.2f);
}

void EggExitCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void EggExitCellIntMechanic::OnToolbarPreview() {
    if (!Cell) return;
    // Only the height is set; x and z keep the cell in its column.
    Platform::Vec3 position = Cell->Node().LocalPosition();
    position.y = 30.0f;
    Cell->Node().SetLocalPosition(position);
}

}  // namespace Quorvane::Match3
