/*
 * Keeps a cell's carpet as a value of 0 or 1 and redraws its cover, while the behaviour on the
 * carpet object handles that object's depth by row.
 */
#include "engine/mechanics/CarpetCellIntMechanic.h"

#include <algorithm>

#include "engine/core/CellController.h"
#include "engine/mechanics/CarpetMechanicNode.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/MechanicPalette.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

CarpetCellIntMechanic::CarpetCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] {
        MechanicPalette::MechOnCell("Carpet");
        MechanicPalette::TokenTile("BlackieOnCarpet");
    });
}

void CarpetCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // The node is asked for only when there is carpet to draw, so clearing a bare cell does not
    // bring it into being.
    CarpetMechanicNode* node = _intValue > 0 ? CarpetMechanicNode::Instance() : nullptr;
    CellLayerParts::UpdateCoverView(*Cell, "cover", _intValue, node ? &node->Covers : nullptr);
    CellLayerParts::SendUpdateMechanicView(*Cell);
}

void CarpetCellIntMechanic::OnCtrlPlus() {
    // The clamp makes repeated steps harmless: from 1 the sum is 2 and the value stays 1.
    SetIntValue(std::clamp(_intValue + 1, 0, 1));
}

void CarpetCellIntMechanic::OnCtrlMinus() {
    SetIntValue(std::clamp(_intValue - 1, 0, 1));
}

void CarpetCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void CarpetBehaviour::Awake() {
    // A sprite that is already set is kept; the child search only fills a gap.
    if (!sprite) sprite = Object().GetComponentInChildren<Platform::SpriteView>(true);
}

bool CarpetBehaviour::OnMessage(std::string_view name, const std::any& arg) {
    return CellLayerParts::StepBackByRow(Object(), name, arg);
}

}  // namespace Quorvane::Match3
