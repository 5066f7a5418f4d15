/*
 * Draws a cell's grass from the treasure node's cover templates and fills the editor palette with
 * grass and treasure tools. The level picks the template, and the shared cover view swaps the
 * part. The toolbar event adds the tiles, while selecting the layer adds the two level buttons.
 */
#include "engine/mechanics/CoverCellIntMechanic.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/TreasureMechanicNode.h"

namespace Quorvane::Match3 {

CoverCellIntMechanic::CoverCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    if (cell) _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { AddTreasureTiles(); });
}

void CoverCellIntMechanic::UpdateCoverView(CellController& cell, const std::string& partKey, int level,
                                           const std::vector<Platform::ObjectTemplate>* templates,
                                           const CellLayerParts::PartInit& init) {
    CellLayerParts::UpdateCoverView(cell, partKey, level, templates, init);
}

void CoverCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // At level 0 the node is not asked for: null templates are enough, since the shared view then
    // only removes the old part.
    TreasureMechanicNode* node = _intValue > 0 ? TreasureMechanicNode::Instance() : nullptr;
    UpdateCoverView(*Cell, "cover", _intValue, node ? &node->Covers : nullptr);
}

void CoverCellIntMechanic::Clear() {
    AbstractCellIntMechanic::Clear();
    _cellEvents.Clear();
}

void CoverCellIntMechanic::OnSelectedInToolbar() {
    AddGrassButtons();
}

void CoverCellIntMechanic::AddGrassButtons() {
    auto step = [](int delta) {
        Board* board = CellLayerParts::BoardOf();
        if (!board || !board->HasCells()) return;
        // The list is taken beforehand, so a level change that touches the board's cells cannot
        // upset the walk.
        const std::vector<CellController*> cells = board->Cells().values();
        for (CellController* cell : cells) {
            if (!cell || !cell->IsVisible() || (*cell)["ArrowCell"] != 0) continue;
            // GetMechanic makes a missing record, so the +1 tool can also lay grass on a bare
            // cell.
            auto* grass = dynamic_cast<ICanChangeLevelMechanic*>(cell->GetMechanic("CoverCell"));
            AbstractIntMechanic::ChangeLevel(grass, delta, cell);
        }
        M3Core::MarkEditorDirty();
    };
    MechanicPalette::Tool("Трава +1", [step] { step(1); });
    MechanicPalette::Tool("Трава -1", [step] { step(-1); });
}

void CoverCellIntMechanic::AddTreasureTiles() {
    MechanicPalette::MechOnCell("CoverCell");
    MechanicPalette::MechOnCell("TreasureCell");
    MechanicPalette::MechOnCell("RocketTreasureCell");
    MechanicPalette::TokenTile("BagOfLeaves");
}

}  // namespace Quorvane::Match3
