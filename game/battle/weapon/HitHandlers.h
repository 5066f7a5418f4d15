// How a weapon delivers its hit: a melee area under the turned damage-area mask, or a ranged shot. Strategy components
// on the weapon template, found by the weapon when it wakes.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon {
class VeskWeapon;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon::HitHandler {

class AbstractHitHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractHitHandler, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Weapon.HitHandler.AbstractHitHandler")

public:
    Platform::Ref<VeskWeapon> veskWeapon;

    /// The weapon could hit the target from where its owner stands.
    virtual bool IsReachableForHit(const VeskKnight& target) const = 0;
    /// Delivers `damage`; the routine ends when the hit is delivered (what it waits for is the kind's).
    virtual Platform::FrameRoutine Hit(Platform::Ref<VeskKnight> target, int damage) = 0;
    virtual std::vector<Platform::GridPoint> GetDamagePoints() const = 0;

    /// Every opposing unit on one of the points takes the damage once (a unit under several points too); empty
    /// points show the swing effect; allies take nothing. From a projectile the victims take it as a projectile
    /// hit, else each TakeDamage runs as a routine of the weapon. Nothing waits for the victims.
    static void HitByDamagePoints(VeskWeapon& weapon, int damage, const std::vector<Platform::GridPoint>& points,
                                  bool fromProjectile);

protected:
    void Awake() override;
};

// Hits every opposing unit under the damage-area mask as it faces now.
class MeleeHitHandler : public AbstractHitHandler {
    PLATFORM_TYPE(MeleeHitHandler, AbstractHitHandler,
                  "Mirelock.Battlefield.Board.Knight.Weapon.HitHandler.MeleeHitHandler")

public:
    /// Any damage point is one of the target's cells.
    bool IsReachableForHit(const VeskKnight& target) const override;
    /// The area hit once, not from a projectile; the target only chose the facing.
    Platform::FrameRoutine Hit(Platform::Ref<VeskKnight> target, int damage) override;
    /// The grid points under the markers, in marker order.
    std::vector<Platform::GridPoint> GetDamagePoints() const override;
};

// A shot at one target within `range` cells (straight-line, between the nearest cells).
class RangedHitHandler : public AbstractHitHandler {
    PLATFORM_TYPE(RangedHitHandler, AbstractHitHandler,
                  "Mirelock.Battlefield.Board.Knight.Weapon.HitHandler.RangedHitHandler")

public:
    int range = 5;

    bool IsReachableForHit(const VeskKnight& target) const override;
    /// A projectile flies for show while the damage lands at once; ends when the target's damage routine ends.
    Platform::FrameRoutine Hit(Platform::Ref<VeskKnight> target, int damage) override;
    /// The eight directions times 1..range from the owner's anchor (off the grid included).
    std::vector<Platform::GridPoint> GetDamagePoints() const override;

    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::HitHandler
