#include "game/battle/spell/ShotFactory.h"

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile {

VeskProjectile* VeskProjectileFactory::CreateProjectile(const Platform::ObjectTemplate& projectileTemplate,
                                                        Platform::SceneComponent* trinket,
                                                        std::optional<Quorvane::Match3::TokenColor> color) {
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    Platform::SceneObject* instance = pool ? pool->Spawn(projectileTemplate) : nullptr;
    if (!instance) return nullptr;
    auto* projectile = instance->GetComponent<VeskProjectile>();
    if (!projectile) {
        Platform::Log::Error("The shot template " + projectileTemplate.Name() + " has no VeskProjectile");
        pool->Despawn(instance);
        return nullptr;
    }
    if (auto* arrow = instance->GetComponent<IArrowShot>(); arrow && color) arrow->PrepareToAttack(*color);
    projectile->Clear();
    projectile->knightsWaveHandler = knightsWaveHandler;
    projectile->bombHandler = bombHandler;
    projectile->board = board;
    if (trinket) {
        projectile->trinketHandler = trinket;
        if (auto* values = dynamic_cast<IProjectileValueSource*>(trinket))
            projectile->damageValue = values->GetProjectileValue(SkillType::Damage);
    }
    return projectile;
}

Battlefield::IProjectile* VeskProjectileFactory::CreateProjectile(
    const Platform::ObjectTemplate& projectileTemplate, std::optional<Quorvane::Match3::TokenColor> tokenColor) {
    return CreateProjectile(projectileTemplate, nullptr, tokenColor);
}

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile
