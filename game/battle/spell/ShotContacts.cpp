/*
 * Decides what a shot does to the unit behind a touched collider: damage it, heal it, or give it a
 * poison or shield. The shot passes each contact to Solve, which checks the side by the collider
 * object's name, finds the unit two levels up and asks the shot for the amount. None of the
 * solvers here despawns the shot, so one shot can affect several units.
 */
#include "game/battle/spell/ShotContacts.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver {

using App::AssetsCollections::SkillType;

// The side rests on the exact object name, so renaming that object in a template stops shots from
// recognising it.
bool AbstractProjectileCollisionSolver::IsAlly(const Platform::Collider2D& collider) {
    return collider.Object().Name() == "Sprite";
}

bool AbstractProjectileCollisionSolver::IsEnemy(const Platform::Collider2D& collider) {
    return collider.Object().Name() == "EnemyCollider";
}

// Expects the collider's object to sit exactly two levels below the unit's; at any other depth the
// result is null and the contact has no effect.
VeskKnight* AbstractProjectileCollisionSolver::GetKnightByCollider2D(const Platform::Collider2D& collider) {
    const Platform::SceneObject* parent = collider.Object().Parent();
    const Platform::SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    return grandparent ? grandparent->GetComponent<VeskKnight>() : nullptr;
}

namespace {

void DamageEnemy(Platform::Collider2D& other, VeskProjectile& projectile) {
    if (!AbstractProjectileCollisionSolver::IsEnemy(other)) return;
    if (VeskKnight* unit = AbstractProjectileCollisionSolver::GetKnightByCollider2D(other))
        unit->TakeDamageByProjectile(projectile.GetValue(SkillType::Damage));
}

void HealAlly(Platform::Collider2D& other, VeskProjectile& projectile) {
    if (!AbstractProjectileCollisionSolver::IsAlly(other)) return;
    if (VeskKnight* unit = AbstractProjectileCollisionSolver::GetKnightByCollider2D(other))
        unit->Heal(projectile.GetValue(SkillType::Heal));
}

}  // namespace

void DamageBubbleTriggerCollisionSolver::Solve(Platform::Collider2D& other, VeskProjectile& projectile) {
    DamageEnemy(other, projectile);
}

void HealthBubbleTriggerCollisionSolverImpl::Solve(Platform::Collider2D& other, VeskProjectile& projectile) {
    HealAlly(other, projectile);
}

// A collider has one name, so at most one of the two calls acts on a contact.
void DamageAndHealthBubbleTriggerCollisionSolver::Solve(Platform::Collider2D& other, VeskProjectile& projectile) {
    DamageEnemy(other, projectile);
    HealAlly(other, projectile);
}

bool AddStatusTriggerCollisionSolver::IsNeeded(const Platform::Collider2D& other) const {
    switch (type) {
        case SolverType::Ally:
            return IsAlly(other);
        case SolverType::Enemy:
            return IsEnemy(other);
    }
    // Reached only when type holds a number outside the enum, which Configure can store because it
    // casts integers unchecked.
    Platform::Log::Error(Object().Name() + ": status shot side " + std::to_string(static_cast<int>(type)) +
                         " is out of range (0 enemies, 1 allies)");
    return false;
}

// Made on first need and kept for later contacts. It stays inactive, serving only as the holder of
// the skill component whose apply method is called.
Platform::SceneObject* AddStatusTriggerCollisionSolver::SkillObject() {
    if (!_skill && specialSkill) {
        Platform::SceneObject* made = Platform::Engine::Instance().Instantiate(specialSkill, &Object());
        made->SetActive(false);
        _skill = made;
    }
    return _skill.Get();
}

void AddStatusTriggerCollisionSolver::Solve(Platform::Collider2D& other, VeskProjectile& projectile) {
    if (!IsNeeded(other)) return;
    const int value = projectile.GetValue(skillType);
    Platform::Ref<VeskKnight> unit(GetKnightByCollider2D(other));
    Platform::SceneObject* skill = SkillObject();
    Platform::SceneComponent* host = projectile.board.Get();
    // Unit, skill object and board must all be present; otherwise the contact is dropped silently.
    if (!unit || !skill || !host) return;
    // The status runs on the grid, so it outlives the shot that brought it.
    if (auto* poison = skill->GetComponent<IPoisonByContact>())
        host->StartRoutine(poison->ApplyPoison(unit, value * 3));
    else if (auto* shield = skill->GetComponent<IShieldByContact>())
        host->StartRoutine(shield->Apply(unit, value));
}

void AddStatusTriggerCollisionSolver::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    // "type" of a template's component names its class, so the side comes as "solverType" there.
    for (const char* key : {"type", "solverType"}) {
        // Both keys are tried in this order, so "solverType" wins when both hold a side. A "type"
        // equal to the class name is passed over.
        const auto it = d.find(key);
        if (it == d.end()) continue;
        if (it->is_number_integer())
            type = static_cast<SolverType>(it->get<int>());
        else if (it->is_string() && it->get<std::string>() != StaticType().name)
            ReadValue(d, key, type);
    }
    ReadValue(d, "skillType", skillType);
    ReadTemplate(d, "specialSkill", specialSkill);
}

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver
