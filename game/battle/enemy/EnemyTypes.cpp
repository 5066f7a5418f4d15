/*
 * Enters the enemy components in the component registry, so that a template's description can name
 * them and the registry can make them. The entries do not depend on each other. A new enemy kind
 * or skill that templates should name needs its own entry, by its short name or, where that is
 * taken, by its full name with a factory.
 */
#include "game/battle/enemy/EnemyTypes.h"

#include <memory>

#include "game/battle/enemy/BladeRing.h"
#include "game/battle/enemy/BossHandler.h"
#include "game/battle/enemy/DropTokenPostMortemSkill.h"
#include "game/battle/enemy/EnemyCasts.h"
#include "game/battle/enemy/HitReactions.h"
#include "game/battle/enemy/SimpleRotator.h"
#include "game/battle/enemy/TeleportSkill.h"
#include "game/battle/enemy/VeskOre.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void RegisterEnemyComponentTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<BossHandler>();
    ComponentRegistry::Register<VeskOre>();
    // The hit listeners are registered as their concrete kinds; their base HitCompleteListener has
    // a pure virtual OnHitComplete, so it cannot be made.
    ComponentRegistry::Register<VeskSlimeInsect>();
    ComponentRegistry::Register<VeskRamInsect>();
    ComponentRegistry::Register<DropCrateOnHitComplete>();
    ComponentRegistry::Register<PostMortemSkill::DropTokenPostMortemSkill>();
    ComponentRegistry::Register<TeleportSkill>();
    // The shots' rotator has the short name already.
    ComponentRegistry::Register(SimpleRotator::StaticType().fullName, [] { return std::make_unique<SimpleRotator>(); });
    ComponentRegistry::Register<SpecialSkill::DamageAllEnemySpecialSkill>();
    ComponentRegistry::Register<SpecialSkill::DamageAroundEnemySpecialSkill>();
    ComponentRegistry::Register<SpecialSkill::HealEnemySpecialSkill>();
    ComponentRegistry::Register<SpecialSkill::PoisonOneEnemySpecialSkill>();
    ComponentRegistry::Register<SpecialSkill::ResurrectOneEnemySpecialSkill>();
    // The ring cast holds its ring as an object template, so the ring's component types need
    // entries as well as the skill.
    ComponentRegistry::Register<SpecialSkill::RoundProjectileRotator>();
    ComponentRegistry::Register<SpecialSkill::RoundProjectile>();
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
