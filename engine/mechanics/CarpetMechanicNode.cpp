/*
 * Spreads carpet when a pop touches it and keeps the Carpet goal up to date as cells change.
 * OnEnable ties three core events to static handlers, and OnDisable unties them by the stored
 * tokens. The handlers keep no state of their own: each reads carpet from the cells, so what one
 * call lays is seen by the next call of the same pop.
 */
#include "engine/mechanics/CarpetMechanicNode.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PopContext.h"
#include "engine/mechanics/CellLayerParts.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// A point without a cell counts as bare, so callers can ask about neighbours past the board's
// edge.
bool HasCarpet(GridPoint point) {
    const CellController* cell = CellLayerParts::CellAt(point);
    return cell && (*cell)["Carpet"] > 0;
}

// Carpet stays once laid: a carpeted cell is left as it is.
void LayCarpet(CellController* cell) {
    if (cell && (*cell)["Carpet"] == 0) cell->SetLevel("Carpet", 1);
}

bool HasBlackieGoal() {
    M3Core* core = M3Core::Instance();
    return core && core->puzzleTargetHandler &&
           core->puzzleTargetHandler->GetPuzzleTargetInstByType(PuzzleTargetType::BlackieOnCarpet, TokenColor::All);
}

// Creatures with carpet on a side are freed once the board settles.
void WakeCreaturesNextToCarpet() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& [point, token] : board->Tokens()) {
        if (!token || !token->Type().IsNamed("BlackieOnCarpet")) continue;
        // The queue takes activatable mechanics, so a token of this type that isn't one is passed
        // over.
        auto* creature = dynamic_cast<IActivatableMechanic*>(token);
        if (!creature) continue;
        for (const GridPoint& d : CellController::BorderDirections)
            if (HasCarpet(point + d)) {
                core->ReadyToActivateTokens.Add(creature);
                // One carpeted side is enough, and stopping here queues the creature once per
                // scan.
                break;
            }
    }
}

}  // namespace

std::vector<NodeField> CarpetMechanicNode::Fields() {
    return {
        {"Covers", nullptr, &Covers, PoolIt{}},
        {"BlackieOnCarpet", &BlackieOnCarpet, nullptr, PoolIt{}},
    };
}

void CarpetMechanicNode::OnEnable() {
    _popToken = CellController::OnPopEvent.Subscribe(
        [](CellController* cell, Control::PopContext* context) { OnPopEvent(cell, context); });
    _modifiedToken = CellController::CellModifiedEvent.Subscribe([](CellController* cell) { OnCellModified(cell); });
    _amountToken = M3Core::CellAmountChangedEvent.Subscribe([] { OnCellAmountChanged(); });
}

void CarpetMechanicNode::OnDisable() {
    CellController::OnPopEvent.Unsubscribe(_popToken);
    CellController::CellModifiedEvent.Unsubscribe(_modifiedToken);
    M3Core::CellAmountChangedEvent.Unsubscribe(_amountToken);
    _popToken = _modifiedToken = _amountToken = 0;
}

bool CarpetMechanicNode::TouchesCarpet(const Control::PopContext& context) {
    const AbstractToken* host = context.host;
    const bool bombHost =
        host && (context.IsHostBomb() || host->Type().IsNamed("RocketBomb") || host->Type().IsNamed("BoomBomb"));
    // A bomb must itself stand on carpet to spread it. A RocketBomb on a bare cell gives false
    // even if it hits five carpeted tokens; for any other host, or none, one carpeted token is
    // enough.
    if (bombHost && !HasCarpet(host->Point)) return false;
    for (const AbstractToken* token : context.tokens)
        if (token && HasCarpet(token->Point)) return true;
    return false;
}

void CarpetMechanicNode::OnPopEvent(CellController* cell, Control::PopContext* context) {
    if (!cell || !context) return;
    // Read before the smart rocket lays its carpet below, so that the new carpet doesn't count as
    // a touch within this call.
    const bool touches = TouchesCarpet(*context);
    // A smart rocket whose pack token stands on carpet lays it under the cell being popped,
    // whether or not the tokens of the request touch carpet.
    if (context->bySmartRocket && context->smartRocketPackToken && HasCarpet(context->smartRocketPackToken->Point))
        LayCarpet(cell);
    // The "has_carpet" event lets a pop spread carpet even when the touch test says no.
    if (!touches && !context->events.Contains("has_carpet")) return;
    // Every call goes over all tokens of the request, not just the given cell. Repeats are
    // harmless because LayCarpet skips cells that already have carpet.
    for (AbstractToken* token : context->tokens) {
        if (!token || !token->IsFree()) continue;
        LayCarpet(CellLayerParts::CellAt(token->Point));
    }
    M3Core::UpdateTarget(PuzzleTargetType::Carpet, false, false, false);
    if (M3Core* core = M3Core::Instance()) core->UpdateTargetsView();
    if (HasBlackieGoal()) WakeCreaturesNextToCarpet();
}

void CarpetMechanicNode::OnCellModified(CellController* cell) {
    M3Core::UpdateTarget(PuzzleTargetType::Carpet, false, true, false);
    // The second update, with its first flag set, is made only for a cell that now has carpet, and
    // only in puzzles without the BlackieOnCarpet goal.
    if (cell && (*cell)["Carpet"] > 0 && !HasBlackieGoal())
        M3Core::UpdateTarget(PuzzleTargetType::Carpet, true, true, false);
}

void CarpetMechanicNode::OnCellAmountChanged() {
    M3Core::UpdateTarget(PuzzleTargetType::Carpet, false, true, false);
}

}  // namespace Quorvane::Match3
