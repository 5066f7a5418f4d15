/*
 * Turns a cell's path level, 0 or 1, into a slab view and links the cell's palette request to the
 * dog's tiles. Each level change made by the editor keys goes through SetIntValue, and
 * UpdateMechanicView builds the cover from the dog-path node's list.
 */
#include "engine/mechanics/PathCellIntMechanic.h"

#include <algorithm>
#include <string>

#include "engine/core/CellController.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/DogPathMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/pieces/DogToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

PathCellIntMechanic::PathCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    // The handler captures nothing, and a mechanic made without a cell subscribes to nothing.
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { DogToken::TokenOnUpdateConnectedToolbarEvent(); });
}

void PathCellIntMechanic::FillDogPalette() {
    MechanicPalette::MechOnCell("PathCell");
    for (const char* kind : {"DogToken", "DogTreatToken", "DogBoneToken"}) MechanicPalette::TokenTile(kind);
}

void PathCellIntMechanic::OnCtrlPlus() {
    // At level 1 the sum 2 is clamped back to 1, so the key has no further effect.
    SetIntValue(std::clamp(_intValue + 1, 0, 1));
}

void PathCellIntMechanic::OnCtrlMinus() {
    SetIntValue(std::clamp(_intValue - 1, 0, 1));
}

void PathCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // The node is needed only for a visible slab; at level 0 the cover list passed on is null.
    DogPathMechanicNode* node = _intValue > 0 ? DogPathMechanicNode::Instance() : nullptr;
    CellLayerParts::UpdateCoverView(*Cell, "cover", _intValue, node ? &node->Covers : nullptr);
    CellLayerParts::SendUpdateMechanicView(*Cell);
}

void PathCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    // Must run while the cell lives, because the removers refer to its event.
    _cellEvents.Clear();
}

void PathCoverBehaviour::Awake() {
    if (!sprite) sprite = Object().GetComponentInChildren<Platform::SpriteView>(true);
}

void PathCoverBehaviour::Start() {
    if (sprite) sprite->SetSprite("Slab" + std::to_string(Platform::Random::Range(1, 4)));
}

bool PathCoverBehaviour::OnMessage(std::string_view name, const std::any& arg) {
    return CellLayerParts::StepBackByRow(Object(), name, arg);
}

}  // namespace Quorvane::Match3
