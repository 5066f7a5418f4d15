/*
 * Delivers a weapon's damage, either to the units under the melee markers or as a shot at a single
 * target. Both handlers reach the owner, and through it the board, from the weapon on their own
 * object. Melee turns the markers into grid points and passes them to the shared area hit, which
 * starts the damage without waiting. Ranged damages its one target directly and waits for that
 * routine, so a caller that awaits Hit is held for different lengths of time.
 */
#include "game/battle/weapon/HitHandlers.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponUtils.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon::HitHandler {

using Platform::GridPoint;

void AbstractHitHandler::Awake() {
    if (!veskWeapon) veskWeapon = Object().GetComponent<VeskWeapon>();
}

// Works in two passes: the first reads all the points and gathers the victims, the second deals
// the damage. That way no victim's damage starts while the board is still being read. Without an
// owner or a board nothing happens.
void AbstractHitHandler::HitByDamagePoints(VeskWeapon& weapon, int damage, const std::vector<GridPoint>& points,
                                           bool fromProjectile) {
    VeskKnight* owner = weapon.owner.Get();
    VeskBoard* grid = owner ? owner->board.Get() : weapon.board.Get();
    if (!owner || !grid) return;
    const VeskKnightsWaveHandler* waves = owner->knightsWaveHandler.Get();
    std::vector<VeskKnight*> victims;
    auto* vesk = App::Node::Nodes::GetVesk();
    auto& engine = Platform::Engine::Instance();
    for (const GridPoint& p : points) {
        VeskKnight* unit = grid->UnitAt(p);
        if (!unit) {
            // The effect is optional: with no node or no swing template an empty point is simply
            // passed over.
            if (vesk && vesk->swingHit) {
                Platform::SceneObject* swing = engine.Instantiate(vesk->swingHit, grid->WorldPosition(p));
                swing->Node().SetLocalZ(-1.0f);
            }
            continue;
        }
        // The wave handler decides who is an enemy when there is one; otherwise differing isPlayer
        // flags do.
        const bool opposing = waves ? waves->IsFromEnemyTeam(*owner, *unit) : unit->isPlayer != owner->isPlayer;
        // A large unit can lie under several points. If it covers three of them, it is found three
        // times but stored once, and so is hurt once.
        if (!opposing || std::find(victims.begin(), victims.end(), unit) != victims.end()) continue;
        victims.push_back(unit);
    }
    for (VeskKnight* victim : victims) {
        // The projectile path is a plain call, while TakeDamage returns a routine that has to be
        // started on a component to run.
        if (fromProjectile)
            victim->TakeDamageByProjectile(damage);
        else
            weapon.StartRoutine(victim->TakeDamage(damage, nullptr, &owner->Object()));
    }
}

// ---- melee --------------------------------------------------------------------------------------------------------

std::vector<GridPoint> MeleeHitHandler::GetDamagePoints() const {
    const VeskWeapon* weapon = veskWeapon.Get();
    return weapon ? weapon->MarkerPoints() : std::vector<GridPoint>{};
}

// The answer holds for the current facing only: the points come from the markers' present
// positions, so turning the damage area can change it. Every call also writes two log lines.
bool MeleeHitHandler::IsReachableForHit(const VeskKnight& target) const {
    const std::vector<GridPoint> points = GetDamagePoints();
    std::string list;
    for (const GridPoint& p : points) list += p.ToString() + " ";
    Platform::Log::Info("Is Reachable: " + target.knightName);
    Platform::Log::Info("weapon points: " + list);
    for (const GridPoint& p : points)
        if (target.ContainsPoint(p)) return true;
    return false;
}

// The target parameter is unnamed because the area alone decides who is hit. The routine finishes
// without suspending, while the victims' own routines may still be running.
Platform::FrameRoutine MeleeHitHandler::Hit(Platform::Ref<VeskKnight>, int damage) {
    if (VeskWeapon* weapon = veskWeapon.Get()) HitByDamagePoints(*weapon, damage, GetDamagePoints(), false);
    co_return;
}

// ---- ranged -------------------------------------------------------------------------------------------------------

bool RangedHitHandler::IsReachableForHit(const VeskKnight& target) const {
    const VeskWeapon* weapon = veskWeapon.Get();
    const VeskKnight* owner = weapon ? weapon->owner.Get() : nullptr;
    const VeskKnightSize* own = owner ? owner->veskKnightSize.Get() : nullptr;
    const VeskKnightSize* theirs = target.veskKnightSize.Get();
    // Both units need a size component, otherwise the target counts as out of reach.
    if (!own || !theirs) return false;
    // The limit is inclusive: with a range of 5, a gap of 5 cells along a row can be hit, while
    // one of 5 by 1 cells, about 5.1, can't.
    return own->MinDistanceTo(*theirs) <= static_cast<float>(range);
}

Platform::FrameRoutine RangedHitHandler::Hit(Platform::Ref<VeskKnight> target, int damage) {
    VeskWeapon* weapon = veskWeapon.Get();
    VeskKnight* owner = weapon ? weapon->owner.Get() : nullptr;
    VeskBoard* grid = owner ? owner->board.Get() : nullptr;
    if (!owner || !grid || !target) co_return;
    // The shot only flies for show; the damage lands at once.
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    auto* gun = Quorvane::Match3::GunMechanicNode::Instance();
    // A missing pool, node, projectile template or spawned object only costs the visible shot; the
    // damage below is dealt regardless.
    if (pool && gun && gun->Projectile)
        if (Platform::SceneObject* shot = pool->Spawn(gun->Projectile)) {
            const Platform::Vec3 from = grid->WorldPosition(owner->point);
            // The shot takes its x and y from the owner's cell and keeps its own z, until the next
            // line sets the local depth.
            shot->Node().SetPosition({from.x, from.y, shot->Node().Position().z});
            shot->Node().SetLocalZ(-5.0f);
            WeaponUtils::DoSimpleFly(*shot, grid->WorldPosition(target->point) + Platform::Vec3(0, 0, -1),
                                     owner->point);
        }
    // The damage routine runs on this handler, and waiting for it makes Hit last as long as the
    // target's reaction, not as long as the projectile's flight.
    Platform::RoutineHandle damageRoutine = StartRoutine(target->TakeDamage(damage, nullptr, &owner->Object()));
    co_await damageRoutine;
}

// The points go out ring by ring: a range of 5 gives 40 of them. Without an owner they are counted
// from the zero cell. IsReachableForHit measures distance instead and doesn't use them.
std::vector<GridPoint> RangedHitHandler::GetDamagePoints() const {
    std::vector<GridPoint> points;
    const VeskWeapon* weapon = veskWeapon.Get();
    const VeskKnight* owner = weapon ? weapon->owner.Get() : nullptr;
    const GridPoint anchor = owner ? owner->point : GridPoint::Zero;
    for (int tier = 1; tier <= range; ++tier)
        for (const GridPoint& dir : GridPoint::AllDirections) points.push_back(anchor + dir * tier);
    return points;
}

void RangedHitHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "range", range);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::HitHandler
