// The unit's turn: an enemy with full mana casts; a keep-distance unit steps away from an opponent next to it;
// otherwise the unit picks a target, turns its damage area to it, walks one cell per 3 points until its weapon
// reaches, and attacks once. Every step re-runs the whole decision; every turn ends with OnNextTurn.
#include <algorithm>
#include <limits>

#include "game/battle/enemy/BossHandler.h"
#include "game/battle/enemy/TeleportSkill.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/AStarPathFinder.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight {

using Platform::GridPoint;

namespace {

// An empty list gives the largest int, but Activate ends the turn before it could pass one on.
int MinManhattanTo(GridPoint from, const std::vector<VeskKnight*>& opponents) {
    int best = std::numeric_limits<int>::max();
    for (const VeskKnight* o : opponents) best = std::min(best, Platform::ManhattanDistance(from, o->point));
    return best;
}

}  // namespace

// The weapon's exact name counts only together with its bearer: an insect with "VeskBow" or a
// player unit with "MageStuff".
bool VeskKnight::KeepsDistance() const {
    const std::string& weaponName = weapon.Name();
    return (insect && weaponName == "VeskBow") || (isPlayer && weaponName == "MageStuff");
}

// Makes one full decision, and is entered again after each step, after a step away, and when the
// target is lost while the damage area turns. Each branch must call OnNextTurn or start a tween or
// routine that leads to it, otherwise the turn never ends.
void VeskKnight::Activate() {
    const std::vector<VeskKnight*> opponents = Enemies();
    if (opponents.empty()) {
        OnNextTurn();
        return;
    }
    // skillTest stands in for full mana. An enemy without a special skill falls through to an
    // ordinary attack. canMove and stunners are checked only further down, so they do not hold
    // back a cast.
    if (!isPlayer && (mp >= static_cast<float>(maxMP) || skillTest))
        if (AbstractSpecialSkill* skill = SpecialSkill()) {
            SetActive(true);
            StartRoutine(ActivateSkillAsEnemyAndPassTurn(skill));
            return;
        }
    // On true the move's completion runs Activate again, so this call must do nothing more.
    if (KeepsDistance() && TryKeepDistance(opponents)) return;
    SetActive(true);
    if (auto* teleport = Object().GetComponent<Enemy::TeleportSkill>())
        teleport->SelectTargetAndComeClose(opponents);
    else
        SetAttackTarget(opponents);
    if (!canMove || !stunners.empty()) {
        OnNextTurn();
        return;
    }
    Weapon::VeskWeapon* w = weaponInst.Get();
    if (!w) {
        Platform::Log::Error(knightName + " has no weapon: it ends its turn");
        OnNextTurn();
        return;
    }
    Platform::Tween turn = w->RotateDamageAreaToEnemy(targetInstance.Get());
    // The decision follows the turn, whether it completes or is killed; not once the unit is gone.
    turn.OnKill(Platform::Guarded(this, [this] { OnDamageAreaTurned(); }));
}

// Acts only when the nearest opponent is exactly one cell away, and takes the first empty
// neighbour at least 2 from all of them. With the unit at (2,2) and opponents at (3,2) and (1,3),
// the cells (2,3) and (1,2) are 1 from the second opponent and are passed over, while (2,1) is 2
// and 3 away and is taken. The step costs no points. False leaves the board untouched, and the
// unit fights from where it stands.
bool VeskKnight::TryKeepDistance(const std::vector<VeskKnight*>& opponents) {
    if (!board || MinManhattanTo(point, opponents) != 1) return false;
    Platform::Log::Info("TOO CLOSE!");
    for (const GridPoint& p : board->GetEmptyNeighboursOf(point)) {
        const int d = MinManhattanTo(p, opponents);
        Platform::Log::Info("testDistance = " + std::to_string(d) + " point: " + p.ToString());
        if (d < 2) continue;
        board->RemoveFromModel(this);
        Platform::Tween move = board->PutOnBoard(p, this, true);
        move.OnComplete(Platform::Guarded(this, [this] { Activate(); }));
        return true;
    }
    return false;
}

// Reach is tested before points, so a unit that has spent its points walking can still attack. A
// missing weapon or hit handler counts as out of reach.
void VeskKnight::OnDamageAreaTurned() {
    VeskKnight* target = targetInstance.Get();
    Weapon::VeskWeapon* w = weaponInst.Get();
    if (!target || !target->IsAlive()) {
        // The target left the field while the area turned: choose again.
        Activate();
        return;
    }
    Weapon::HitHandler::AbstractHitHandler* hits = w ? w->hitHandler.Get() : nullptr;
    const bool reachable = hits && hits->IsReachableForHit(*target);
    Platform::Log::Info(knightName + " isReachableForHit: " + (reachable ? "True" : "False"));
    Platform::Log::Info(knightName + " target: " + target->knightName + " point: " + target->point.ToString());
    if (reachable) {
        Platform::Log::Info(knightName + "going to AttackRoutine");
        StartRoutine(AttackRoutine());
        return;
    }
    if (points >= kStepCost) {
        StepTowardsTarget();
        return;
    }
    // Points too few for a step are dropped, not carried into the next turn.
    SetPoints(0);
    OnNextTurn();
}

// Walks one cell and pays for it, then decides again: 7 points allow two steps (7, 4, 1) before
// the remainder is too small. A zero direction puts the unit back on its own cell and still costs
// a step, so a blocked unit runs out of points instead of repeating without end.
void VeskKnight::StepTowardsTarget() {
    ErasePath();
    board->RemoveFromModel(this);
    const GridPoint dir = DefineMoveDirection();
    // Facing is set while point is still the old cell, since point + dir must name the same
    // destination here and in PutOnBoard.
    TurnToTarget(board->WorldPosition(point + dir).x);
    Platform::Tween move = board->PutOnBoard(point + dir, this, true);
    SetPoints(points - kStepCost);
    Platform::Sequence step = Platform::Tweens::NewSequence();
    step.Append(move);
    step.AppendCallback(Platform::Guarded(this, [this] { ErasePath(); }));
    step.AppendInterval(kStepPause);
    step.AppendCallback(Platform::Guarded(this, [this] { Activate(); }));
    // The link ends the sequence with the unit, so no later step is decided for a destroyed one.
    step.SetLink(this);
}

// The first opponent with an attack magnet wins whatever its distance, even before the boss's
// filter. Otherwise the nearest is taken: distances 3, 2, 2 leave the last two, and one of them is
// drawn at random. As the choice is made anew after each step, a tie may fall differently next
// time.
void VeskKnight::SetAttackTarget(const std::vector<VeskKnight*>& offered) {
    for (VeskKnight* c : offered)
        if (!c->attackMagnets.empty()) {
            targetInstance = c;
            return;
        }
    // A boss leaves out the unit it has hit twice in a row.
    std::vector<VeskKnight*> candidates = offered;
    if (auto* boss = Object().GetComponent<Enemy::BossHandler>()) boss->Filter(candidates);
    std::vector<int> distances;
    distances.reserve(candidates.size());
    const VeskKnightSize* footprint = veskKnightSize.Get();
    for (const VeskKnight* c : candidates) {
        // A unit with a footprint measures from its own cell closest to the candidate, not from
        // its anchor point.
        const GridPoint own = footprint ? footprint->PointWithMinDistanceTo(c->point) : point;
        distances.push_back(Platform::ManhattanDistance(c->point, own));
    }
    // If the filter leaves nobody, the earlier target stays. The return must precede the
    // dereference below, because min_element on an empty range yields end.
    if (candidates.empty()) return;
    const int nearest = *std::min_element(distances.begin(), distances.end());
    std::vector<VeskKnight*> closest;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (distances[i] == nearest) closest.push_back(candidates[i]);
    targetInstance = Platform::RandomItem(closest);
}

// The weapon names the cell to attack from; the path finder, where the unit has one, gives the
// step towards it, otherwise the greedy search does.
GridPoint VeskKnight::DefineMoveDirection() {
    VeskKnight* target = targetInstance.Get();
    Weapon::VeskWeapon* w = weaponInst.Get();
    if (!target || !w) return GridPoint::Zero;
    const GridPoint goal = w->GetBestAttackPosition(*target);
    if (auto* finder = Object().GetComponent<AStarPathFinder>()) {
        const GridPoint dir = finder->FindNextPointTo(goal);
        finder->DrawPath();
        return dir;
    }
    return FindNextPoint(point, goal);
}

// Greedy search without detours: the first accessible neighbour that shortens the distance wins,
// and the shuffle varies which one when two would do. From (2,2) to (4,3) the distance is 3, so
// (3,2) and (2,3) qualify with 2 while (1,2) with 4 does not. At the goal, or when blocked, it
// answers Zero.
GridPoint VeskKnight::FindNextPoint(GridPoint current, GridPoint goal) const {
    const int d0 = Platform::ManhattanDistance(current, goal);
    std::vector<GridPoint> directions{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    Platform::Shuffle(directions);
    const VeskKnightSize* footprint = veskKnightSize.Get();
    for (const GridPoint& dir : directions) {
        const GridPoint next = current + dir;
        const bool fits = footprint ? footprint->IsAccessible(next) : (board && board->IsAccessible(next));
        if (fits && Platform::ManhattanDistance(next, goal) < d0) return dir;
    }
    return GridPoint::Zero;
}

Platform::FrameRoutine VeskKnight::AttackRoutine() {
    Weapon::VeskWeapon* w = weaponInst.Get();
    if (w) co_await Platform::WaitForTween(w->RotateDamageAreaToEnemy(targetInstance.Get()));
    AnimController* controller = animController.Get();
    if (!controller) {
        // Without an animation the hit moment never comes; the turn must still end.
        Platform::Log::Error(knightName + " has no animation controller: its attack cannot land");
        OnNextTurn();
        co_return;
    }
    // Read only after the wait, as the target may have gone while the area turned; the attack then
    // plays without a victim's controller.
    VeskKnight* target = targetInstance.Get();
    controller->PlayAttack(target ? target->animController.Get() : nullptr);
}

void VeskKnight::OnTakeDamageEvent() {
    StartRoutine(TakeDamageRoutine());
}

// Second half of the attack, from the hit to the end of the turn. The local reference keeps the
// same victim for the hit and the event, whatever happens to targetInstance meanwhile. Points are
// cleared only afterwards because the hit takes them as input.
Platform::FrameRoutine VeskKnight::TakeDamageRoutine() {
    Platform::Ref<VeskKnight> target = targetInstance;
    if (Weapon::VeskWeapon* w = weaponInst.Get()) {
        Platform::RoutineHandle hit = w->StartRoutine(w->Hit(target, points));
        co_await hit;
    }
    OnHitComplete(this, target.Get());
    // Fetched again because the weapon may have gone during the wait.
    if (Weapon::VeskWeapon* w = weaponInst.Get()) {
        Platform::RoutineHandle after = w->OnHitCompleteRoutine();
        co_await after;
    }
    SetPoints(0);
    co_await Platform::WaitSeconds(kAfterHitPause);
    OnNextTurn();
}

Platform::FrameRoutine VeskKnight::ActivateSkillAsEnemyAndPassTurn(AbstractSpecialSkill* skill) {
    co_await skill->ActivateAsEnemy(Platform::Ref<VeskKnight>(this));
    // Mana is emptied once the skill has finished and before the turn passes, so the next turn
    // does not find the same full mana.
    SetMP(0);
    OnNextTurn();
}

void VeskKnight::TurnToTarget(float targetX) {
    if (AnimController* controller = animController.Get()) controller->FaceTowards(targetX);
}

void VeskKnight::ErasePath() {
    if (auto* finder = Object().GetComponent<AStarPathFinder>()) finder->ErasePath();
}

void VeskKnight::OnHitComplete(VeskKnight* actor, VeskKnight* victim) {
    if (HitCompleteEvent.HasListeners()) HitCompleteEvent.Raise(actor, victim);
}

}  // namespace Mirelock::Battlefield::Board::Knight
