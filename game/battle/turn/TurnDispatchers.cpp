/*
 * Runs the turn loop between the board and the units. A completed swap puts the player dispatcher
 * in the core's activation queue; its Activate then either starts the units' turn through the wave
 * handler or stores it. The wave handler fills the unit dispatcher's queue and calls OnNextTurn,
 * which wakes one unit at a time. When no unit is left, control returns to TryNextGameTurn, which
 * starts a stored turn or closes the game turn. The moveInProgress marker is the shared state that
 * keeps two units' turns from overlapping.
 */
#include "game/battle/turn/TurnDispatchers.h"

#include "engine/control/BoardUIItemHandler.h"
#include "engine/core/M3Core.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield {

using Board::Knight::VeskKnight;

// ---- the player's move --------------------------------------------------------------------------------------------

void PlayerNextTurnDispatcher::OnEnable() {
    _swapToken = M3Core::SwapCompleteEvent.Subscribe(
        [this](Quorvane::Match3::AbstractToken* a, Quorvane::Match3::AbstractToken* b) { OnSwapComplete(a, b); });
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] { Clear(); });
}

void PlayerNextTurnDispatcher::OnDisable() {
    M3Core::SwapCompleteEvent.Unsubscribe(_swapToken);
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
    // The core's queue holds plain pointers: it must not keep this one.
    if (M3Core* core = _queuedIn.Get()) core->ReadyToActivateTokens.Remove(this);
}

void PlayerNextTurnDispatcher::OnSwapComplete(Quorvane::Match3::AbstractToken*, Quorvane::Match3::AbstractToken*) {
    if (M3Core* core = M3Core::Instance()) {
        core->ReadyToActivateTokens.Add(this);
        // Remembered so that OnDisable takes itself out of the same core, even if another one is
        // current by then.
        _queuedIn = core;
    }
}

bool PlayerNextTurnDispatcher::MoveInProgress() const {
    const Platform::SceneObject* marker = moveInProgress.Get();
    return marker && marker->ActiveSelf();
}

void PlayerNextTurnDispatcher::SetMoveInProgress(bool on) {
    if (Platform::SceneObject* marker = moveInProgress.Get()) marker->SetActive(on);
}

bool PlayerNextTurnDispatcher::ShouldWait() const {
    const ProjectilesHandler* shots = bombHandler.Get();
    const ColorDustHandler* dust = colorDustHandler.Get();
    return (shots && shots->ShouldWait()) || (dust && dust->ShouldWait()) || MoveInProgress();
}

void PlayerNextTurnDispatcher::Activate() {
    VeskPointsDistributor* distributor = pointsDistributor.Get();
    VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (!distributor || !waves) return;
    if (ShouldWait()) {
        queue.push_back(TurnInfo{distributor->pointsMap, distributor->mpMap});
        // The stored turn has its own copies, so clearing the distributor lets the next move count
        // from nothing.
        distributor->Clear();
        return;
    }
    waves->ActivateThis(distributor->pointsMap, distributor->mpMap);
}

void PlayerNextTurnDispatcher::TryNextGameTurn() {
    if (!queue.empty()) {
        // Taken off the queue before it starts: a turn in which no unit can act comes straight
        // back here through OnNextTurn and must find the entry after it.
        TurnInfo next = std::move(queue.front());
        queue.pop_front();
        if (VeskKnightsWaveHandler* waves = knightsWaveHandler.Get()) waves->ActivateThis(next.pointsMap, next.mpMap);
        return;
    }
    // Counted before the event, so its handlers already read the new number.
    ++turnNumber;
    GameTurnStartEvent.Raise();
}

void PlayerNextTurnDispatcher::Clear() {
    SetMoveInProgress(false);
    turnNumber = 0;
    // A new battle starts without the last one's waiting turns.
    queue.clear();
}

void PlayerNextTurnDispatcher::Update() {
    if (Platform::TextLabel* label = queueLengthText.Get()) label->SetText(std::to_string(queue.size()));
    // A turn stored because of shots or dust has no unit whose end would start it, so it is polled
    // here.
    if (!ShouldWait() && !queue.empty()) TryNextGameTurn();
    // Asked again after a waiting turn started: the board takes no touch in the frame that starts it.
    if (auto* touch = boardUIItemHandler.Get()) touch->SetEnabled(!ShouldWait());
}

// ---- the units ----------------------------------------------------------------------------------------------------

void VeskKnightNextTurnDispatcher::OnEnable() {
    _nextToken = VeskKnight::NextTurnEvent.Subscribe([this] { OnNextTurn(); });
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] {
        queue.clear();
        acting.Reset();
    });
}

void VeskKnightNextTurnDispatcher::OnDisable() {
    VeskKnight::NextTurnEvent.Unsubscribe(_nextToken);
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
}

void VeskKnightNextTurnDispatcher::Enqueue(VeskKnight* unit) {
    queue.emplace_back(unit);
}

void VeskKnightNextTurnDispatcher::Update() {
    // A reference that was set but no longer resolves means the acting unit was destroyed; one
    // that was never set means no turn is running.
    if (!acting.Unchecked() || acting.Get()) return;
    Platform::Log::Warning("A unit was destroyed during its turn; the turn goes on");
    OnNextTurn();
}

void VeskKnightNextTurnDispatcher::OnNextTurn() {
    acting.Reset();
    while (!queue.empty()) {
        VeskKnight* unit = queue.front().Get();
        queue.pop_front();
        // A unit that died or went since it was queued is skipped.
        if (!unit || !unit->IsAlive()) continue;
        Platform::Log::Info(unit->Object().Name() + " total. points: " + std::to_string(unit->points));
        // Set before Activate: if the unit ended its turn inside that call, the nested OnNextTurn
        // would choose the next unit, and a later assignment would overwrite it.
        acting = unit;
        unit->Activate();
        return;
    }
    if (PlayerNextTurnDispatcher* player = playerNextTurnDispatcher.Get()) {
        // Lowered before the next turn is tried, because ActivateThis raises it again; the other
        // order would hide a turn that has just begun.
        player->SetMoveInProgress(false);
        player->TryNextGameTurn();
    }
}

void VeskKnightNextTurnDispatcher::SkipTurn() {
    // With the queue emptied, the OnNextTurn at the end finds nobody to wake and hands back to the
    // player at once. Before that, the living enemies still get their own next-turn event.
    queue.clear();
    acting.Reset();
    PlayerNextTurnDispatcher* player = playerNextTurnDispatcher.Get();
    VeskKnightsWaveHandler* waves = player ? player->knightsWaveHandler.Get() : nullptr;
    if (waves)
        for (VeskKnight* enemy : VeskKnightsWaveHandler::Living(waves->enemies)) enemy->MyNextTurnEvent.Raise();
    OnNextTurn();
}

}  // namespace Mirelock::Battlefield
