/*
 * Redraws the goo edges of a piece and of its resting neighbours, through a borders handler each
 * piece makes when first needed.
 */
#include "engine/pieces/HoneyLikeToken.h"

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/HoneyBordersHandler.h"

namespace Quorvane::Match3 {

HoneyLikeToken::HoneyLikeToken() = default;
// Defined here, where HoneyBordersHandler is complete; unique_ptr cannot delete the type that the
// header only declares.
HoneyLikeToken::~HoneyLikeToken() = default;

void HoneyLikeToken::UpdateGooBorders() {
    if (!honeyBordersHandler) honeyBordersHandler = std::make_unique<HoneyBordersHandler>(this);
    honeyBordersHandler->UpdateBorders();
}

void HoneyLikeToken::UpdateGooBordersAround() {
    UpdateGooBordersAround(Point);
}

void HoneyLikeToken::UpdateGooBordersAround(Platform::GridPoint point) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const auto& d = AbstractToken::directions;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const Platform::GridPoint side = point + d[i];
        // Each side is paired with the diagonal towards the next direction; the modulo joins the
        // last to the first.
        for (const Platform::GridPoint p : {side, side + d[(i + 1) % d.size()]})
            if (auto* honey = As<HoneyLikeToken>(board->GetToken(p)); honey && !honey->IsMoving())
                honey->UpdateGooBorders();
    }
}

void HoneyLikeToken::UpdateVisual(bool, bool, const std::vector<Platform::GridPoint>&) {
    UpdateGoo();
}

void HoneyLikeToken::UpdateGoo() {
    UpdateGooBorders();
    // Neighbours redraw only their own edges, so the update does not spread further.
    UpdateGooBordersAround();
}

}  // namespace Quorvane::Match3
