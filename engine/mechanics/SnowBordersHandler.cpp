/*
 * Tells the shared border code whether one token has a snow outline, where it stands, which sides
 * need an edge and which templates to draw, reading snow levels live at each call.
 */
#include "engine/mechanics/SnowBordersHandler.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/SnowMechanicNode.h"

namespace Quorvane::Match3 {

namespace {

const Board* BoardOf() {
    M3Core* core = M3Core::Instance();
    return core ? core->Board() : nullptr;
}

}  // namespace

SnowBordersHandler::SnowBordersHandler(AbstractToken* token)
    : AbstractBordersHandler(token ? &token->Object() : nullptr), _token(token) {}

bool SnowBordersHandler::CanHaveBorders() const {
    return _token && (*_token)["Snow"] > 0;
}

Platform::GridPoint SnowBordersHandler::Point() const {
    return _token ? _token->Point : Platform::GridPoint{};
}

// A cell without a token counts as bare, so snow is closed off at gaps and at the board's edge;
// without a board every side gets an edge.
bool SnowBordersHandler::HasBorderWith(Platform::GridPoint point) const {
    const Board* board = BoardOf();
    const AbstractToken* other = board ? board->GetToken(point) : nullptr;
    return !other || (*other)["Snow"] <= 0;
}

const SnowBordersHandler::PieceArrays& SnowBordersHandler::Arrays() const {
    // The flag is set only after a node was found, so an earlier call returns empty arrays and a
    // later one tries again.
    if (!_arraysFilled)
        if (SnowMechanicNode* node = SnowMechanicNode::Instance()) {
            FillArrays(ArraysImpl, node->SnowBorders, node->SnowOutCorners, node->SnowRightInCorners);
            _arraysFilled = true;
        }
    return ArraysImpl;
}

}  // namespace Quorvane::Match3
