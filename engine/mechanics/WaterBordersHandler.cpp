/*
 * Decides where a water cell shows a border and supplies the pieces for it. A cell counts as water
 * when its "ArrowCell" level is above 0, and a border lies towards any neighbour that is not.
 */
#include "engine/mechanics/WaterBordersHandler.h"

#include "engine/core/CellController.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/WaterMechanicNode.h"

namespace Quorvane::Match3 {

WaterBordersHandler::WaterBordersHandler(CellController* cell)
    : AbstractBordersHandler(cell ? &cell->Object() : nullptr), _cell(cell) {}

bool WaterBordersHandler::CanHaveBorders() const {
    return _cell && (*_cell)["ArrowCell"] > 0;
}

Platform::GridPoint WaterBordersHandler::Point() const {
    return _cell ? _cell->Point : Platform::GridPoint{};
}

bool WaterBordersHandler::HasBorderWith(Platform::GridPoint point) const {
    const CellController* other = CellLayerParts::CellAt(point);
    // A missing neighbour counts as a border, so water at the board's edge is closed off.
    return !other || (*other)["ArrowCell"] <= 0;
}

const WaterBordersHandler::PieceArrays& WaterBordersHandler::Arrays() const {
    // Filled once, on first use. Without a node the flag stays false, so a later call tries again.
    if (!_arraysFilled)
        if (WaterMechanicNode* node = WaterMechanicNode::Instance()) {
            FillArrays(ArraysImpl, node->WaterBorders, node->WaterOutCorners, node->WaterRightInCorners);
            _arraysFilled = true;
        }
    return ArraysImpl;
}

}  // namespace Quorvane::Match3
