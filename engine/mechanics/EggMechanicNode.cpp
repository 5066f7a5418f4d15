/*
 * Runs an egg's way across the board: it names a refill token as an egg when one is due, and takes
 * an egg off when it rests on an exit. Both are answers to gravity's events, hooked up while the
 * node is enabled. A fixed update re-arms canAddEgg and each new egg clears it, so two eggs are
 * not named in the same step. Collecting changes the board and the goal count at once; the flight
 * that follows is only a picture.
 */
#include "engine/mechanics/EggMechanicNode.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

bool IsEgg(const AbstractToken* token) {
    return token && token->Type().IsNamed("EggToken");
}

// Gives the first Eggs goal, or null when the level has none. The pointer is borrowed from
// core.targets, so it must not be kept.
const PuzzleTargetInst* EggGoal(const M3Core& core) {
    for (const auto& goal : core.targets)
        if (goal && goal->Type() == PuzzleTargetType::Eggs) return goal.get();
    return nullptr;
}

// The collected egg goes back to the pool once it has flown to its goal.
void OnEggArrived(const Platform::Ref<AbstractToken>& eggRef) {
    AbstractToken* egg = eggRef.Get();
    M3Core* core = M3Core::Instance();
    if (egg && core && core->Pool) core->Pool->Despawn(&egg->Object());
}

}  // namespace

std::vector<NodeField> EggMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{}},
        {"EggExit", &EggExit, nullptr, PoolIt{}},
    };
}

void EggMechanicNode::OnEnable() {
    _isEnabled = true;
    // The handlers capture this node, so each subscription token is kept for OnDisable to take the
    // same handler off again.
    _exitToken = M3Gravity::TokenExitEvent.Subscribe(
        [this](M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell, GridPoint point) {
            OnTokenExitEvent(response, token, cell, point);
        });
    _nameToken = M3Gravity::DefineNewTokenNameBasedOnGlobalMechanicEvent.Subscribe(
        [this](std::string& name, GridPoint point) { DefineNewTokenName(name, point); });
    _fixedToken = M3Core::FixedUpdateEvent.Subscribe([this] { canAddEgg = true; });
}

void EggMechanicNode::OnDisable() {
    _isEnabled = false;
    M3Gravity::TokenExitEvent.Unsubscribe(_exitToken);
    M3Gravity::DefineNewTokenNameBasedOnGlobalMechanicEvent.Unsubscribe(_nameToken);
    M3Core::FixedUpdateEvent.Unsubscribe(_fixedToken);
    _exitToken = _nameToken = _fixedToken = 0;
}

// When no egg is due the name is left as it came, so the refill's own choice stands. The flag is
// cleared here and not in the test, so asking whether an egg is due does not use up the step's
// egg.
void EggMechanicNode::DefineNewTokenName(std::string& name, GridPoint point) {
    if (!IsTimeForEggToAppear(point)) return;
    name = "EggToken";
    canAddEgg = false;
}

bool EggMechanicNode::IsTimeForEggToAppear(GridPoint point) const {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!_isEnabled || !board || !board->HasCells()) return false;
    const PuzzleTargetInst* goal = EggGoal(*core);
    if (!goal || goal->amount <= 0) return false;
    const int collected = core->PuzzleValues() ? core->PuzzleValues()->GetValue(PuzzleTargetType::Eggs, TokenColor::All) : 0;
    const int onBoard = core->EggCounter();
    // Eggs on the board count as good as collected: with a goal of 5, 3 collected and 2 on the
    // board, no more are made.
    if (collected + onBoard >= goal->amount) return false;
    // Caps the eggs in play at two: with a goal of 5, 1 collected and 2 on the board, the check
    // above passes (3 < 5) but this one stops.
    if (onBoard >= std::min(2, goal->amount)) return false;
    if (!canAddEgg) return false;
    // One egg per column: only x is compared, so an egg at any height blocks the spawn.
    for (const auto& [p, token] : board->Tokens())
        if (p.x == point.x && IsEgg(token)) return false;
    // The spawn point lies above the board: in practice, an exit anywhere in the column.
    for (int y = std::min(point.y, board->Height() - 1); y >= 0; --y) {
        const CellController* cell = board->GetCell({point.x, y});
        // A teleport entry is enough as well; where it leads is not checked here.
        if (cell && ((*cell)["EggExit"] > 0 || (*cell)["TeleportEntry"] > 0)) return true;
    }
    return false;
}

void EggMechanicNode::OnTokenExitEvent(M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell,
                                       GridPoint point) {
    // An egg still moving or not free stays where it is, and the response is left untouched.
    if (!token || token->IsMoving() || !IsEgg(token) || !token->IsFree() || !cell || (*cell)["EggExit"] <= 0) return;
    CollectEgg(token, point);
    response.success = true;
}

void EggMechanicNode::CollectEgg(AbstractToken* token, GridPoint point) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!core || !board || !token) return;
    // The egg is taken out of the jumping set and its jump is stopped first, so no older movement
    // competes with the flight below.
    core->RemoveFromJumping(token);
    token->KillJump();
    board->RemoveTokenFromModelByPoint(point);
    // Marked after the removal, when the cell is already empty and the tokens above have room to
    // fall.
    if (M3Gravity* gravity = core->Gravity.Get()) gravity->MarkColumnForFallDown(point.x);
    if (core->PuzzleValues()) core->PuzzleValues()->IncTarget(PuzzleTargetType::Eggs, TokenColor::All, 1);
    core->UpdateTargetsView();

    const float t = core->simulationDurationPerCell;
    // The egg slides one cell down, drops 30 units further, then flies to its goal in one second.
    // With t at 0.1 the whole way takes 1.2 seconds. The first two moves are in local space, the
    // last in world space.
    const Platform::Vec3 below = board->GetPosition(point + GridPoint::S);
    const Platform::Vec3 target = core->puzzleTargetHandler
                                      ? core->puzzleTargetHandler->GetFlightTarget(PuzzleTargetType::Eggs, TokenColor::All)
                                      : Platform::Vec3{};
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.SetLink(token);
    seq.Append(Platform::DOLocalMove(token->Node(), below, t));
    seq.Append(Platform::DOLocalMove(token->Node(), below + Platform::Vec3(0.0f, -30.0f, 0.0f), t));
    seq.Append(Platform::DOMove(token->Node(), target, 1.0f).SetEase(Platform::EaseKind::InQuad));
    // The callback runs more than a second later, so it holds a Ref and not a bare pointer to the
    // egg.
    const Platform::Ref<AbstractToken> eggRef(token);
    seq.OnComplete([eggRef] { OnEggArrived(eggRef); });
}

}  // namespace Quorvane::Match3
