/*
 * Merges the creature's goal with the carpet goal and turns an activated creature into carpet.
 * Activate lays the carpet, takes the piece off the board, lets its column fall and counts it for
 * the goal.
 */
#include "engine/pieces/BlackieOnCarpet.h"

#include <algorithm>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

void BlackieOnCarpet::Clear() {
    AbstractToken::Clear();
    Object().SendMessage("UpdateMechanicView", Point, false);
}

void BlackieOnCarpet::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::BlackieOnCarpet, true, true, false);
    M3Core* core = Core();
    if (!core) return;
    auto& goals = core->targets;
    auto has = [&](Quorvane::Match3::PuzzleTargetType type) {
        return std::any_of(goals.begin(), goals.end(), [type](const auto& g) { return g && g->Type() == type; });
    };
    if (!has(Quorvane::Match3::PuzzleTargetType::BlackieOnCarpet) || !has(Quorvane::Match3::PuzzleTargetType::Carpet))
        return;
    // Reached when both goals are present; a carpet goal without creatures stays. Empty entries
    // are left alone.
    std::erase_if(goals, [](const auto& g) { return g && g->Type() == Quorvane::Match3::PuzzleTargetType::Carpet; });
    if (IM3UIController* display = core->UIController()) display->SetTargetText(goals);
}

void BlackieOnCarpet::Activate() {
    Board* b = board();
    M3Core* core = Core();
    // Activation may come after the piece has left its cell, and then nothing may be laid or
    // counted.
    if (!b || b->GetToken(Point) != this) return;
    // Copied before the removal, as the column is still needed afterwards.
    const Platform::GridPoint point = Point;
    if (CellController* cell = b->GetCell(point)) cell->SetLevel("Carpet", 1);
    b->RemoveToken(this);
    if (core && core->Gravity) core->Gravity->MarkColumnForFallDown(point.x);
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::BlackieOnCarpet);
}

}  // namespace Quorvane::Match3
