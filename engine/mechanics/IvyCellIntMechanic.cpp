/*
 * Gives one ivy cell its two moves, wrapping its own token and spreading to a neighbour, along
 * with its drawing and goal updates. The ivy node asks CanEat and CanGrow first and then calls Eat
 * or Grow. Both act by setting levels, "Fixator" on the token or "Ivy" on the neighbour.
 */
#include "engine/mechanics/IvyCellIntMechanic.h"

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/IvyMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "platform/grid/Collections.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

IvyCellIntMechanic::IvyCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] {
        MechanicPalette::MechOnCell("Ivy");
        MechanicPalette::TokenTile("SackOfIvy");
    });
}

void IvyCellIntMechanic::UpdateTarget() {
    // A toolbar sample is not part of the board and must not touch the goal.
    if (Cell && Cell->IsForToolbarOnly) return;
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ivy, false, true, false);
}

void IvyCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // Levels 1 and 2 share one cover picture; level 2 differs only in the wrap made below.
    const int shown = std::min(_intValue, 1);
    IvyMechanicNode* node = shown > 0 ? IvyMechanicNode::Instance() : nullptr;
    CellLayerParts::UpdateCoverView(*Cell, "cover", shown, node ? &node->Covers : nullptr);
    AbstractToken* token = Cell->Token;
    if (_intValue > 0 && token && (*token)["Fixator"] == 1) {
        // A wrap made before the ivy is drawn again with the ivy's pictures.
        if (IMechanic* wrap = token->TryGetMechanic("Fixator")) wrap->Clear();
        Eat();
    }
    if (_intValue == 2 && Cell->Token) Eat();
}

void IvyCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void IvyCellIntMechanic::OnSelectedInToolbar() {
    // The label means "Add ivy to the goals". The call passes true where UpdateTarget passes
    // false, and the level is marked as edited.
    MechanicPalette::Tool("Добавить плющ в задания", [] {
        M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ivy, true, true, false);
        M3Core::MarkEditorDirty();
    });
}

AbstractToken* IvyCellIntMechanic::GetVictim() const {
    AbstractToken* token = Cell ? Cell->Token : nullptr;
    return token && token->IsFree() && dynamic_cast<SimpleToken*>(token) ? token : nullptr;
}

CellController* IvyCellIntMechanic::GetNeighbourCell() const {
    if (!Cell) return nullptr;
    std::array<GridPoint, 4> order{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    // Shuffling keeps the growth from favouring one side.
    Platform::Shuffle(order);
    for (const GridPoint& d : order) {
        CellController* cell = CellLayerParts::CellAt(Cell->Point + d);
        if (!cell || !cell->IsVisible() || (*cell)["Ivy"] > 0) continue;
        // An empty cell will do; a token that is not free keeps the ivy out.
        if (!cell->Token || cell->Token->IsFree()) return cell;
    }
    return nullptr;
}

void IvyCellIntMechanic::Eat() {
    if (!Cell || !Cell->Token) return;
    // The level is set, not added, so a second Eat in the same move still leaves one layer.
    // Whether the token is free is not tested here; the node asks CanEat beforehand.
    Cell->Token->SetLevel("Fixator", 1);
    CellLayerParts::SendUpdateMechanicView(*Cell);
}

void IvyCellIntMechanic::Grow() {
    // The neighbour is looked up afresh, since CanGrow made its own random pass and an earlier
    // action may have filled the last room.
    CellController* cell = GetNeighbourCell();
    if (!cell) return;
    cell->SetLevel("Ivy", 1);
    UpdateTarget();
}

}  // namespace Quorvane::Match3
