// What the points and the crate shots need of the battle's projectiles: a factory that makes a shot from a template
// and the shot's start. The projectile factory of the battle implements it; VeskReferences holds it.
#pragma once

#include <optional>

#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::Battlefield {

// One projectile made by the factory, not yet flying.
class IProjectile {
public:
    virtual ~IProjectile() = default;
    /// The projectile's scene object (its template's stats travel with it).
    virtual Platform::SceneObject& ProjectileObject() = 0;
    /// The damage it deals when no trinket gives one.
    virtual void SetValue(int value) = 0;
    /// Starts the flight from the world position of that match-3 board cell.
    virtual void Run(Platform::Vec3 direction, Platform::GridPoint start) = 0;
};

class IProjectileFactory {
public:
    virtual ~IProjectileFactory() = default;
    /// A projectile from the pool, tinted for the token colour (none: no colour); none when it cannot be made.
    virtual IProjectile* CreateProjectile(const Platform::ObjectTemplate& projectileTemplate,
                                          std::optional<Quorvane::Match3::TokenColor> tokenColor) = 0;
};

}  // namespace Mirelock::Battlefield
