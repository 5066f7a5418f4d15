/*
 * Moves a pooled shot in a straight line and settles what its contacts do. Run places the object,
 * enters it in the handler's activeBombs and sets the direction; Update then moves it each frame
 * until Despawn. Disabling the object is the one place that ends the flight and removes the entry,
 * so Run and OnDisable must stay a pair. The handler has to be linked before Run for the shot to
 * be tracked.
 */
#include "game/battle/spell/FlyingShot.h"

#include <cmath>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/ui/SceneUtils.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile {

using BubbleCollisionSolver::AbstractProjectileCollisionSolver;

void VeskProjectile::Run(Platform::Vec3 direction, Platform::GridPoint start) {
    Platform::Vec3 world;
    // Without a core or a board the start stays at the default vector, and the shot still flies.
    if (M3Core* core = M3Core::Instance())
        if (Quorvane::Match3::Board* grid = core->Board())
            world = grid->Node().TransformPoint(grid->GetPosition(start));
    Run(direction, world);
}

void VeskProjectile::Run(Platform::Vec3 direction, Platform::Vec3 start) {
    initPos = start + Platform::Vec3(0.0f, 0.0f, -1.0f);
    // The launch is a jump from wherever the pool left the object.
    JumpTo(initPos);
    running = true;
    if (ProjectilesHandler* shots = bombHandler.Get()) shots->activeBombs.insert(&Object());
    vector = direction;
}

void VeskProjectile::JumpTo(Platform::Vec3 world) {
    Node().SetPosition(world);
    // Colliders on child objects are reset too; otherwise the jump would count as travel and could
    // touch units in between.
    for (Platform::Collider2D* collider : Object().GetComponentsInChildren<Platform::Collider2D>())
        collider->ResetSweep();
}

int VeskProjectile::GetValue(SkillType skillType) const {
    // The cast gives null both for no trinket and for one that offers no values; either way
    // damageValue stands in, whatever stat was asked for.
    const auto* trinket = dynamic_cast<const IProjectileValueSource*>(trinketHandler.Get());
    const int value = trinket ? trinket->GetProjectileValue(skillType) : damageValue;
    Platform::Log::Info("skillType " + std::string(Platform::EnumName(skillType)) + ": " + std::to_string(value));
    return value;
}

void VeskProjectile::Clear() {
    Object().SetActive(true);
}

void VeskProjectile::Despawn() {
    M3Core* core = M3Core::Instance();
    if (core && core->Pool && core->Pool->IsSpawned(&Object()))
        core->Pool->Despawn(&Object());
    else
        Object().SetActive(false);
}

void VeskProjectile::Update() {
    if (!running) return;
    // The vector is not normalised, so its length scales the speed: a length of 1 at 2000 for 0.01
    // seconds moves 20 units.
    Node().Translate(vector * (speed * Platform::FrameClock::DeltaTime()));
    // Nothing meets a shot this far out any more; the turn must not wait for it.
    const Platform::Vec2 screen = UI::ScreenUtils::GetSize();
    const Platform::Vec3 at = Node().Position();
    // Each axis is tested alone, measured from the world origin: on a screen 1000 wide the limit
    // is 3000 to either side.
    if (std::fabs(at.x) > kLostDistance * screen.x || std::fabs(at.y) > kLostDistance * screen.y) {
        Platform::Log::Warning(Object().Name() + " flew out of the fight; it goes back to the pool");
        Despawn();
    }
}

void VeskProjectile::OnDisable() {
    // A reused object must stand still until its next Run, so the flag is cleared here.
    running = false;
    if (ProjectilesHandler* shots = bombHandler.Get()) shots->activeBombs.erase(&Object());
}

void VeskProjectile::OnTriggerEnter2D(Platform::Collider2D& other) {
    // A solver takes over the contact completely: the damage and the Despawn below are skipped, so
    // the shot flies on unless something else stops it.
    if (auto* solver = Object().GetComponent<AbstractProjectileCollisionSolver>()) {
        solver->Solve(other, *this);
        return;
    }
    if (!AbstractProjectileCollisionSolver::IsEnemy(other)) return;
    Knight::VeskKnight* unit = AbstractProjectileCollisionSolver::GetKnightByCollider2D(other);
    if (!unit) return;
    Platform::Log::Info(Object().Name() + " attacks " + unit->Object().Name() + " dmg: " + std::to_string(damageValue));
    // This path uses damageValue directly and does not ask the trinket.
    unit->TakeDamageByProjectile(damageValue);
    Despawn();
}

void VeskProjectile::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "damageValue", damageValue);
    App::Node::NodeFields::ReadValue(d, "speed", speed);
}

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile
