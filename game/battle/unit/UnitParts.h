// Small parts of a battle unit's template: the bone its weapon picture hangs on, and two tuning components of the
// designers' health curve (nothing in the battle calls them). Each a component owned by its object.
#pragma once

#include "platform/resources/ValueCurve.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Player {

class VeskKnightWeaponHolderBone : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightWeaponHolderBone, Platform::SceneComponent, "Mirelock.Player.VeskKnightWeaponHolderBone")

public:
    int weaponSortingOrder = 8;
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Player

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnightMaxHp : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightMaxHp, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnightMaxHp")

public:
    int value = 1500;
};

class VeskKnightSomeCurve : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightSomeCurve, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.VeskKnightSomeCurve")

public:
    static constexpr int MAX_LVL = 100;
    static constexpr int INIT_HP = 75;
    VeskKnightMaxHp* maxHp = nullptr;
    Platform::ValueCurve someCurve;

    /// INIT_HP + trunc(someCurve(level / MAX_LVL) x maxHp.value).
    int GetHPAtLevel(float level) const;
};

}  // namespace Mirelock::Battlefield::Board::Knight
