// Where an attacker should stand to hit an enemy cell: straight at it (blades), or the nearest free cell in line
// with it within a range. Strategy components on the weapon template, found by the weapon when it wakes.
#pragma once

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {
class VeskWeapon;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition {

class AbstractAttackPositionHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractAttackPositionHandler, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Weapon.AttackPosition.AbstractAttackPositionHandler")

public:
    virtual Platform::GridPoint GetClosestAttackPosition(Platform::GridPoint enemyCell) const = 0;
};

// The enemy cell itself: the attacker walks straight at it and stops where its mask reaches.
class VeskBladeAttackPositionHandler : public AbstractAttackPositionHandler {
    PLATFORM_TYPE(VeskBladeAttackPositionHandler, AbstractAttackPositionHandler,
                  "Mirelock.Battlefield.Board.Knight.Weapon.AttackPosition.VeskBladeAttackPositionHandler")

public:
    Platform::GridPoint GetClosestAttackPosition(Platform::GridPoint enemyCell) const override { return enemyCell; }
};

// The candidates N, E, S, W times 1..range from the enemy cell that the owner could stand on (and reach, when it
// finds paths); the nearest to the owner by straight-line distance, the first among equals; the owner's own anchor
// when none is left.
class AttackPositionRangeHandler : public AbstractAttackPositionHandler {
    PLATFORM_TYPE(AttackPositionRangeHandler, AbstractAttackPositionHandler,
                  "Mirelock.Battlefield.Board.Knight.Weapon.AttackPosition.AttackPositionRangeHandler")

public:
    Platform::Ref<VeskWeapon> veskWeapon;
    int range = 2;

    Platform::GridPoint GetClosestAttackPosition(Platform::GridPoint enemyCell) const override;

    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition
