/*
 * Decides on which sides a honey-like piece draws its goo edge, and supplies the templates for it.
 * The arrays are static, so all handlers share one filled set.
 */
#include "engine/pieces/HoneyBordersHandler.h"

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/HoneyLikeToken.h"
#include "engine/pieces/HoneyMechanicNode.h"

namespace Quorvane::Match3 {

HoneyBordersHandler::HoneyBordersHandler(AbstractToken* token)
    : AbstractBordersHandler(token ? &token->Object() : nullptr), _token(token) {}

bool HoneyBordersHandler::CanHaveBorders() const {
    return Is<HoneyLikeToken>(_token);
}

Platform::GridPoint HoneyBordersHandler::Point() const {
    return _token ? _token->Point : Platform::GridPoint{};
}

bool HoneyBordersHandler::HasBorderWith(Platform::GridPoint point) const {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    // Two honey-like neighbours get no edge between them; without a board every side counts as an
    // edge.
    return !board || !Is<HoneyLikeToken>(board->GetToken(point));
}

const HoneyBordersHandler::PieceArrays& HoneyBordersHandler::Arrays() const {
    // The flag is set only after a node was found, so a call made too early returns unfilled
    // arrays and a later one tries again.
    if (!_arraysFilled)
        if (HoneyMechanicNode* node = HoneyMechanicNode::Instance()) {
            FillArrays(ArraysImpl, node->GooBorders, node->GooOutCorners, node->GooRightInCorners);
            _arraysFilled = true;
        }
    return ArraysImpl;
}

}  // namespace Quorvane::Match3
