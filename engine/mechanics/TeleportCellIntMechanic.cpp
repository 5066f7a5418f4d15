/*
 * Keeps the number on a cell's teleport mark, draws the mark, and saves and loads both level and
 * number. Every change of number goes through SetTeleportNumber, which bounds it and passes it to
 * the UI tuner. Editor steps and toggles also ask the teleport node to pair entries and exits
 * again. The two kinds at the end supply their own templates and number themselves separately.
 */
#include "engine/mechanics/TeleportCellIntMechanic.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/TeleportMechanicNode.h"

namespace Quorvane::Match3 {

namespace {

// Limits only the editor's steps; a loaded or automatically given number may be higher. Stepping
// up from 20 therefore lands on 15.
constexpr int kLastEditorNumber = 15;

void RebuildPairs() {
    // Looks only at a node that is already there; without one there are no pairs to rebuild.
    if (TeleportMechanicNode* node = TeleportMechanicNode::_instance.Get()) node->TeleportController.UpdateTeleports();
}

}  // namespace

TeleportCellIntMechanic::TeleportCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (!cell) return;
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] {
        MechanicPalette::MechOnCell("TeleportEntry");
        MechanicPalette::MechOnCell("TeleportExit");
    });
    _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
}

void TeleportCellIntMechanic::SetTeleportNumber(int value) {
    // Zero and negative values become 1, so a stored number is valid whatever the caller passes.
    _teleportNumber = std::clamp(value, 1, std::numeric_limits<int>::max());
    M3Core* core = M3Core::Instance();
    if (core && core->CustomUITuner && Cell) core->CustomUITuner->UpdateTeleportUI(Cell, _teleportNumber);
}

void TeleportCellIntMechanic::DrawMark() {
    if (!Cell) return;
    // At level 0 MarkTemplate gets false and returns null without asking for the node, since
    // hiding a mark needs no template.
    CellLayerParts::ShowMark(*Cell, _intValue > 0, PartKey(), MarkTemplate(_intValue > 0), -0.2f);
    // A mark drawn afresh shows the number (in the editor's look).
    if (_intValue > 0 && _teleportNumber > 0) SetTeleportNumber(_teleportNumber);
}

void TeleportCellIntMechanic::StepNumber(int delta) {
    SetTeleportNumber(std::clamp(_teleportNumber + delta, 1, kLastEditorNumber));
    // The partner may have changed with the number, so the pairs are rebuilt after the new one is
    // stored.
    RebuildPairs();
    M3Core::MarkEditorDirty();
}

void TeleportCellIntMechanic::OnShiftPlus() {
    StepNumber(1);
}

void TeleportCellIntMechanic::OnShiftMinus() {
    StepNumber(-1);
}

void TeleportCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    // The setter turns this 0 into 1, the number a fresh mark starts with.
    SetTeleportNumber(0);
    _cellEvents.Clear();
}

void TeleportCellIntMechanic::SetArgs(JsonArgs& args) {
    // A cell without a mark writes no entry, not even its number.
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    values.insert_or_assign("teleportNumber", _teleportNumber);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void TeleportCellIntMechanic::Toggle() {
    AbstractIntMechanic::Toggle();
    // A palette cell is not part of the board, so toggling it leaves the pairs alone.
    if (!Cell || !Cell->IsForToolbarOnly) RebuildPairs();
}

// The args must hold an entry under this mechanic's key. The number is required in it and its
// absence throws; a present one is still bounded by the setter.
void TeleportCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    const int* number = args.mechArgs.get(MechanicKey())->get("teleportNumber");
    if (!number) throw std::out_of_range("mechArgs." + MechanicKey() + ".teleportNumber: missing");
    SetTeleportNumber(*number);
}

// Takes the largest number in use plus one and does not fill gaps: marks 1 and 4 lead to 5. Only
// cells with the same key count, so the third entry and the third exit can both become 3 and form
// a pair.
template <class T>
void TeleportCellIntMechanic::SetNextTeleportNumber() {
    Board* board = CellLayerParts::BoardOf();
    if (!board || !board->HasCells()) return;
    std::vector<CellController*> cells;
    for (const auto& [point, cell] : board->Cells())
        if (cell && (*cell)[MechanicKey()] > 0) cells.push_back(cell);
    // With at most one marked cell there is nothing to number against, and the current number
    // stays.
    if (cells.size() <= 1) return;
    int largest = 0;
    for (CellController* cell : cells)
        if (const T* mark = cell->TryGetMechanicByType<T>()) largest = std::max(largest, mark->TeleportNumber());
    SetTeleportNumber(largest + 1);
}

void TeleportCellIntMechanic::OnToolbarPreview() {
    if (!Cell) return;
    Platform::Vec3 position = Cell->Node().LocalPosition();
    // Only the height changes; the tile keeps its x and z. Entry and exit tiles move in opposite
    // directions, to 55 and -55.
    position.y = PreviewY();
    Cell->Node().SetLocalPosition(position);
}

// ---- the two kinds -------------------------------------------------------------------------------------------

const Platform::ObjectTemplate* TeleportEntryCellIntMechanic::MarkTemplate(bool create) const {
    TeleportMechanicNode* node = create ? TeleportMechanicNode::Instance() : nullptr;
    return node ? &node->EntryMark : nullptr;
}

void TeleportEntryCellIntMechanic::RunOnEditorInsert() {
    // Passing its own type makes the search read numbers from entry marks only.
    SetNextTeleportNumber<TeleportEntryCellIntMechanic>();
}

const Platform::ObjectTemplate* TeleportExitCellIntMechanic::MarkTemplate(bool create) const {
    TeleportMechanicNode* node = create ? TeleportMechanicNode::Instance() : nullptr;
    return node ? &node->ExitMark : nullptr;
}

void TeleportExitCellIntMechanic::RunOnEditorInsert() {
    // Exits are numbered among exits, independently of how many entries exist.
    SetNextTeleportNumber<TeleportExitCellIntMechanic>();
}

}  // namespace Quorvane::Match3
