/*
 * Counts completed moves while honey is scarce and queues the comb in the core, whose later
 * Activate spreads honey to a neighbour. The counter and the shared killedHoney flag decide when.
 */
#include "engine/pieces/HoneyCombToken.h"

#include <vector>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "engine/pieces/HoneyToken.h"
#include "platform/grid/Collections.h"

namespace Quorvane::Match3 {

void HoneyCombToken::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveCompleted(source); });
    _visualToken = VisualPositionChangedEvent.Subscribe(
        [this](bool self, bool around, const std::vector<Platform::GridPoint>& points) {
            UpdateVisual(self, around, points);
        });
}

void HoneyCombToken::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    VisualPositionChangedEvent.Unsubscribe(_visualToken);
    _moveToken = _visualToken = 0;
}

void HoneyCombToken::Clear() {
    HoneyLikeToken::Clear();
    _moveCounter = 0;
}

// With no honey, a counter at 0 goes to 1 after one move and queues the comb on the next, then
// drops to -1, which adds a move to the following wait. Two or more honeys hold it at -1. A single
// honey lets it run, but nothing is queued. Honey killed to the last piece restarts it at 0.
void HoneyCombToken::OnMoveCompleted(const std::string&) {
    Board* b = board();
    M3Core* core = Core();
    if (!b || !core) return;
    int honey = 0;
    for (const auto& [point, token] : b->Tokens())
        if (Is<HoneyToken>(token)) ++honey;
    if (honey >= 2) {
        _moveCounter = -1;
    } else if (honey == 0 && HoneyMechanicNode::killedHoney) {
        HoneyMechanicNode::killedHoney = false;
        _moveCounter = 0;
    } else if (_moveCounter != 1) {
        ++_moveCounter;
    } else {
        if (honey == 0) core->ReadyToActivateTokens.Add(this);
        _moveCounter = -1;
    }
}

void HoneyCombToken::Activate() {
    Board* b = board();
    if (!b) return;
    std::vector<Platform::GridPoint> candidates;
    for (const Platform::GridPoint& d : CellController::BorderDirections) {
        const Platform::GridPoint p = Point + d;
        CellController* cell = b->GetCell(p);
        if (!cell || !cell->IsVisible()) continue;
        AbstractToken* token = b->GetToken(p);
        // An empty visible cell is as good as one whose piece honey can eat.
        if (!token || HoneyToken::IsTokenEatableByHoney(token, p)) candidates.push_back(p);
    }
    // With no candidate the comb does nothing this time.
    if (!candidates.empty()) HoneyToken::EatTokenWithHoney(Platform::RandomItem(candidates));
}

}  // namespace Quorvane::Match3
