/*
 * Answers gravity's two teleport questions while enabled: whether a top cell is refilled through a
 * teleport, and the refill itself. A teleport does not move the token object; it places a copy at
 * the exit's spawn point, takes the original out of the board model, and plays two animations, the
 * original sinking and the copy falling. The pairs come from TeleportController, which is
 * refreshed when a puzzle has loaded and emptied on disable.
 */
#include "engine/mechanics/TeleportMechanicNode.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "platform/core/Ref.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// The entry's token sinks out of sight and goes back to the pool, however its move ends.
void OnSunk(const Platform::Ref<AbstractToken>& tokenRef) {
    AbstractToken* token = tokenRef.Get();
    if (!token) return;
    // The sink faded the sprite to 0; without this reset the pooled token would come back
    // invisible.
    if (token->sprite) Utils::FxUtils::SetAlpha(token->sprite, 1.0f);
    M3Core* core = M3Core::Instance();
    if (core && core->Pool) core->Pool->Despawn(&token->Object());
}

// The copy grows and fades in during the second part of its fall.
void AppearFalling(AbstractToken* copy, float t) {
    // With t = 0.2 the copy stays small and unseen for 0.12 s, then grows and fades in over the
    // last 0.08 s.
    copy->Node().SetLocalScale({0.3f, 0.3f, 1.0f});
    if (copy->sprite) Utils::FxUtils::SetAlpha(copy->sprite, 0.0f);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.SetLink(copy).AppendInterval(t * 0.6f);
    if (copy->sprite) {
        Platform::Tween fade = Platform::DOFade(*copy->sprite, 1.0f, t * 0.4f);
        const Platform::Ref<AbstractToken> copyRef(copy);
        const Platform::TweenHandle handle = fade;
        // A fade killed halfway would leave the copy half transparent for the rest of its life, so
        // an unfinished one jumps to full alpha. The copy is held by Ref because it may be gone by
        // then.
        fade.OnKill([copyRef, handle] {
            if (AbstractToken* c = copyRef.Get(); c && c->sprite && !handle.IsComplete())
                Utils::FxUtils::SetAlpha(c->sprite, 1.0f);
        });
        seq.Append(fade);
    }
    seq.Join(Platform::DOScale(copy->Node(), Platform::Vec3(1.0f, 1.0f, 1.0f), t * 0.4f));
}

}  // namespace

std::vector<NodeField> TeleportMechanicNode::Fields() {
    return {
        {"ExitMark", &ExitMark, nullptr, PoolIt{}},
        {"EntryMark", &EntryMark, nullptr, PoolIt{}},
    };
}

void TeleportMechanicNode::OnEnable() {
    TeleportController = Quorvane::Match3::TeleportController(M3Core::Instance());
    // The handlers capture this, so OnDisable has to unsubscribe every token taken here.
    _hasToken = M3Gravity::HasTeleportMechanicEvent.Subscribe(
        [this](bool& answer, CellController* cell) { answer = HasTeleportMechanic(cell); });
    _teleportToken = M3Gravity::TeleportationEvent.Subscribe(
        [this](CellController* top, int distance, int order, GridPoint spawn) {
            Teleportation(top, distance, order, spawn);
        });
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { TeleportController.UpdateTeleports(); });
}

void TeleportMechanicNode::OnDisable() {
    M3Gravity::HasTeleportMechanicEvent.Unsubscribe(_hasToken);
    M3Gravity::TeleportationEvent.Unsubscribe(_teleportToken);
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _hasToken = _teleportToken = _loadedToken = 0;
    TeleportController.Clear();
}

bool TeleportMechanicNode::HasTeleportMechanic(const CellController* topCell) const {
    if (!topCell || (*topCell)["TeleportExit"] <= 0) return false;
    // An exit without an entry would never be fed: it takes new tokens like any top cell.
    const TeleporterNode* pair = TeleportController.Find(TeleportController::NumberOf(topCell));
    // Pairs dropped as closed loops are not found either, so their exits answer false here.
    return pair && pair->In;
}

void TeleportMechanicNode::Teleportation(CellController* topCell, int distance, int order, GridPoint spawnPoint) {
    // The pair is looked up again because this event arrives separately from the question answered
    // by HasTeleportMechanic.
    const TeleporterNode* pair = TeleportController.Find(TeleportController::NumberOf(topCell));
    if (!pair || !pair->In) return;
    AbstractToken* token = pair->In->Token;
    // A fixed or moving token stays on the entry, and the exit waits for the next pass.
    if (!token || token->IsFixed() || token->IsMoving()) return;
    TeleportToken(distance, order, spawnPoint, token, pair->In->Point);
}

void TeleportMechanicNode::TeleportToken(int distance, int order, GridPoint outPoint, AbstractToken* token,
                                         GridPoint inPoint) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    M3Gravity* gravity = core ? core->Gravity.Get() : nullptr;
    if (!board || !gravity || !token) return;
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(token->TypeName());
    const JsonArgs args = token->GetArgs();
    // Template, colour and args are all read from the original, so the copy takes over its type
    // and state before the original leaves the board.
    AbstractToken* copy = board->AddByPoint(outPoint, templ, token->Color(), &args, true, true);
    // Nothing has changed at the entry yet, so if no copy can be made the token simply stays
    // there.
    if (!copy) return;
    // A token queued for activation hands its place to the copy; otherwise the queue would keep
    // pointing at a token that is about to return to the pool.
    if (auto* waiting = dynamic_cast<IActivatableMechanic*>(token);
        waiting && core->ReadyToActivateTokens.Contains(waiting)) {
        core->ReadyToActivateTokens.Remove(waiting);
        if (auto* copyWaiting = dynamic_cast<IActivatableMechanic*>(copy)) core->ReadyToActivateTokens.Add(copyWaiting);
    }
    // The model lets go of the token at once, while its view is still sinking, so the entry's
    // column can start to fall without waiting for the animation.
    board->RemoveTokenFromModelByPoint(inPoint);
    gravity->MarkColumnForFallDown(inPoint.x);

    const float t = core->simulationDurationPerCell;
    const Platform::Ref<AbstractToken> tokenRef(token);
    Platform::Tween sink = Platform::DOLocalMove(token->Node(), board->GetPosition(inPoint + GridPoint::S), t);
    sink.OnComplete([tokenRef] { OnSunk(tokenRef); });
    const Platform::TweenHandle sinkHandle = sink;
    // A completed tween is also killed afterwards, so the check keeps OnSunk to one call: from
    // OnComplete on a normal end, from here when the move is cut short. A second call would
    // despawn the same token twice.
    sink.OnKill([tokenRef, sinkHandle] {
        if (!sinkHandle.IsComplete()) OnSunk(tokenRef);
    });
    // Shrinking and fading take half the time of the move, so the token is out of sight before it
    // reaches the cell below.
    Platform::DOScale(token->Node(), Platform::Vec3(0.3f, 0.3f, 1.0f), t * 0.5f);
    if (token->sprite) Platform::DOFade(*token->sprite, 0.0f, t * 0.5f);

    gravity->MoveInDirection(copy, M3Gravity::GravityDirection, distance, order, true,
                             [t](AbstractToken* falling) { AppearFalling(falling, t); }, true);
}

}  // namespace Quorvane::Match3
