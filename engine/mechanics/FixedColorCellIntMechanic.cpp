/*
 * Draws the marks of two on/off cell mechanics and, for a fixed-colour cell, gives the token its
 * colour from the level record at load time.
 */
#include "engine/mechanics/FixedColorCellIntMechanic.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/mechanics/CellLayerParts.h"

namespace Quorvane::Match3 {

void FixedColorCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    CellMechanicNode* node = _intValue > 0 ? CellMechanicNode::Instance() : nullptr;
    CellLayerParts::ShowMark(*Cell, _intValue > 0, "colorFixedMark", node ? &node->ColorFixedMark : nullptr, -0.2f);
}

void FixedColorCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    // Needs the mark switched on and a token already on the cell; otherwise there is nothing to
    // colour.
    if (_intValue <= 0 || !Cell || !Cell->Token) return;
    M3Core* core = M3Core::Instance();
    const NewPuzzleJson* document = core ? core->Puzzle().get() : nullptr;
    if (!document) return;
    // Tokens are loaded before cell mechanics: this overrides the colour the token picked for itself.
    for (const JsonToken& record : document->tokens) {
        if (record.x != Cell->Point.x || record.y != Cell->Point.y) continue;
        if (const auto color = record.GetColorObj()) Cell->Token->SetColor(*color);
        // The first record at this position settles it: if it names no colour, the token keeps its
        // own and later records are not searched.
        return;
    }
}

// Uses a part key of its own, so this mark and the fixed-colour mark can stand on the same cell.
void ProductiveCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    CellMechanicNode* node = _intValue > 0 ? CellMechanicNode::Instance() : nullptr;
    CellLayerParts::ShowMark(*Cell, _intValue > 0, "productiveMark", node ? &node->ProductiveMark : nullptr, -0.2f);
}

}  // namespace Quorvane::Match3
