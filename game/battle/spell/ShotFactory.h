// Makes the battle's shots: a shot object from the board's pool, prepared as an arrow when it is one, handed the
// battle's wave handler, shot set and grid, and the trinket that fires it. A scene component of the battle scene,
// reached through VeskReferences.
#pragma once

#include <optional>

#include "engine/core/TokenColor.h"
#include "game/battle/turn/IProjectileFactory.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
class ProjectilesHandler;
}  // namespace Mirelock::Battlefield
namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Spell::Projectile {

class VeskProjectile;

/// An arrow card's part of a shot: tints it for the token colour and readies its collider before it flies. The arrow
/// card implements it.
class IArrowShot {
public:
    virtual ~IArrowShot() = default;
    virtual void PrepareToAttack(Quorvane::Match3::TokenColor color) = 0;
};

class VeskProjectileFactory : public Platform::SceneComponent, public Battlefield::IProjectileFactory {
    PLATFORM_TYPE(VeskProjectileFactory, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.VeskProjectileFactory")

public:
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    Platform::Ref<ProjectilesHandler> bombHandler;
    Platform::Ref<VeskBoard> board;

    /// A shot of the template from the board's pool; none without a pool, or when the template has no shot part
    /// (that object goes back to the pool, logged). `trinket` (an IProjectileValueSource) gives its damage.
    VeskProjectile* CreateProjectile(const Platform::ObjectTemplate& projectileTemplate,
                                     Platform::SceneComponent* trinket,
                                     std::optional<Quorvane::Match3::TokenColor> color);
    /// The points' arrows and the crate shots: no trinket.
    IProjectile* CreateProjectile(const Platform::ObjectTemplate& projectileTemplate,
                                  std::optional<Quorvane::Match3::TokenColor> tokenColor) override;
};

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile
