// Shots the match-3 board fires at the enemies: a plain shot north from every token whose crate loses a layer, and
// the player's arrows, which the points distributor fires. A scene component of the battle scene; the shots are made
// by the battle's projectile factory (VeskReferences).
#pragma once

#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {
class AbstractToken;
}
namespace Mirelock::App::Json {
struct VeskWeaponJson;
}

namespace Mirelock::Battlefield {

class IProjectileFactory;

class CratePopHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(CratePopHandler, Platform::SceneComponent, "Mirelock.Battlefield.CratePopHandler")

public:
    /// Crate shots deal the location's enemy power divided by this.
    static constexpr int kEnemyPowerPerCrateDamage = 12;

    /// One arrow from the board cell in the direction, tinted with the token colour; its damage is the Damage stat
    /// of its stats at the arrow record's level.
    static void BoomArrow(Platform::GridPoint start, Platform::GridPoint direction,
                          const Platform::ObjectTemplate& arrowTemplate, const App::Json::VeskWeaponJson& arrowRecord,
                          Quorvane::Match3::TokenColor tokenColor);
    /// One colourless shot from the board cell in the direction, dealing the save location's enemy power / 12.
    static void Boom(Platform::GridPoint start, Platform::GridPoint direction,
                     const Platform::ObjectTemplate& projectileTemplate);
    /// The battle's projectile factory, none outside a battle or before it has one.
    static IProjectileFactory* Factory();

    /// A crate layer on the token came off: a shot flies north from its cell.
    void OnCratePop(Quorvane::Match3::AbstractToken* token);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _crateToken = 0;
};

}  // namespace Mirelock::Battlefield
