// What a contact of a shot with a unit does, when the shot's template says more than "the first enemy takes the
// damage": damage every enemy it crosses, heal every ally, both, nothing, or put a status on one side. A shot with
// such a part is never despawned by a contact; it flies on. Scene components beside the shot's VeskProjectile.
#pragma once

#include "game/shell/AssetsCollections.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class Collider2D;
class SceneObject;
}  // namespace Platform
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Spell::Projectile {
class VeskProjectile;
}

namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver {

using Knight::VeskKnight;

class AbstractProjectileCollisionSolver : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractProjectileCollisionSolver, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.AbstractProjectileCollisionSolver")

public:
    virtual void Solve(Platform::Collider2D& other, VeskProjectile& projectile) = 0;

    /// A player's knight's hit area ("Sprite").
    static bool IsAlly(const Platform::Collider2D& collider);
    /// An enemy's hit area ("EnemyCollider").
    static bool IsEnemy(const Platform::Collider2D& collider);
    /// The unit of the collider's grandparent, none when there is none.
    static VeskKnight* GetKnightByCollider2D(const Platform::Collider2D& collider);
};

class NullCollisionSolver : public AbstractProjectileCollisionSolver {
    PLATFORM_TYPE(NullCollisionSolver, AbstractProjectileCollisionSolver,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.NullCollisionSolver")

public:
    void Solve(Platform::Collider2D&, VeskProjectile&) override {}
};

class DamageBubbleTriggerCollisionSolver : public AbstractProjectileCollisionSolver {
    PLATFORM_TYPE(
        DamageBubbleTriggerCollisionSolver, AbstractProjectileCollisionSolver,
        "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.DamageBubbleTriggerCollisionSolver")

public:
    void Solve(Platform::Collider2D& other, VeskProjectile& projectile) override;
};

class HealthBubbleTriggerCollisionSolverImpl : public AbstractProjectileCollisionSolver {
    PLATFORM_TYPE(
        HealthBubbleTriggerCollisionSolverImpl, AbstractProjectileCollisionSolver,
        "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.HealthBubbleTriggerCollisionSolverImpl")

public:
    void Solve(Platform::Collider2D& other, VeskProjectile& projectile) override;
};

class DamageAndHealthBubbleTriggerCollisionSolver : public AbstractProjectileCollisionSolver {
    PLATFORM_TYPE(DamageAndHealthBubbleTriggerCollisionSolver, AbstractProjectileCollisionSolver,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver."
                  "DamageAndHealthBubbleTriggerCollisionSolver")

public:
    void Solve(Platform::Collider2D& other, VeskProjectile& projectile) override;
};

/// What a poison skill offers a shot: a poison of `value` in all on the unit. The poison skill implements it.
class IPoisonByContact {
public:
    virtual ~IPoisonByContact() = default;
    virtual Platform::FrameRoutine ApplyPoison(Platform::Ref<VeskKnight> unit, int value) = 0;
};
/// What an absorbing-shield skill offers a shot: a shield of `value` on the unit. The shield skill implements it.
class IShieldByContact {
public:
    virtual ~IShieldByContact() = default;
    virtual Platform::FrameRoutine Apply(Platform::Ref<VeskKnight> unit, int value) = 0;
};

enum class SolverType { Enemy = 0, Ally = 1 };
PLATFORM_ENUM_NAMES(SolverType, Enemy, Ally)

class AddStatusTriggerCollisionSolver : public AbstractProjectileCollisionSolver {
    PLATFORM_TYPE(AddStatusTriggerCollisionSolver, AbstractProjectileCollisionSolver,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.AddStatusTriggerCollisionSolver")

public:
    SolverType type = SolverType::Enemy;
    App::AssetsCollections::SkillType skillType = App::AssetsCollections::SkillType::Damage;
    Platform::ObjectTemplate specialSkill;  // the skill whose status a contact gives

    /// A value of `type` other than Enemy and Ally is logged as out of range at each contact; the shot flies on.
    void Solve(Platform::Collider2D& other, VeskProjectile& projectile) override;
    /// Reads the side from "type" or "solverType" (a name or a number), "skillType" and "specialSkill" (a template).
    void Configure(const Platform::Json& description) override;

private:
    bool IsNeeded(const Platform::Collider2D& other) const;
    // The skill's part, made once from the template under this object, kept inactive.
    Platform::SceneObject* SkillObject();
    Platform::Ref<Platform::SceneObject> _skill;
};

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver
