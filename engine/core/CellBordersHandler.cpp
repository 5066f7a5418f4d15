/*
 * Answers the base class's outline questions for one cell: whether it may have borders, where it
 * lies, which neighbours count as outside and which templates to draw with.
 */
#include "engine/core/CellBordersHandler.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

CellBordersHandler::CellBordersHandler(CellController* cell)
    : AbstractBordersHandler(cell ? &cell->Object() : nullptr), _cell(cell) {}

bool CellBordersHandler::CanHaveBorders() const {
    return _cell && _cell->IsVisible();
}

Platform::GridPoint CellBordersHandler::Point() const {
    return _cell ? _cell->Point : Platform::GridPoint{};
}

bool CellBordersHandler::HasBorderWith(Platform::GridPoint point) const {
    M3Core* core = const_cast<CellBordersHandler*>(this)->Core();
    Board* board = core ? core->Board() : nullptr;
    // Without a core or board each side counts as a border.
    return !board || board->IsNoCellOrHidden(point);
}

const CellBordersHandler::PieceArrays& CellBordersHandler::Arrays() const {
    // The arrays are shared by all cells, and the flag is set only after a fill, so a call before
    // the node exists returns them unfilled and a later call tries again.
    if (!_arraysFilled) {
        if (CellMechanicNode* node = CellMechanicNode::Instance()) {
            FillArrays(ArraysImpl, node->CellBorders, node->CellOutCorners, node->CellRightInCorners);
            _arraysFilled = true;
        }
    }
    return ArraysImpl;
}

}  // namespace Quorvane::Match3
