// What a weapon does after each of its hits, before the attacker's turn ends: a component on the weapon template
// (the bat's knock-back). Found by the weapon when asked.
#pragma once

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {
class VeskWeapon;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon::SpecialSkill {

class AbstractOnHitSpecialSkill : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractOnHitSpecialSkill, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Weapon.SpecialSkill.AbstractOnHitSpecialSkill")

public:
    Platform::Ref<VeskWeapon> veskWeapon;

    /// The running routine the hit chain waits for; none for no wait.
    virtual Platform::RoutineHandle OnHitCompleteRoutine() = 0;

protected:
    void Awake() override;
};

// Knocks a living target one cell further along the attack's direction when that cell is on the grid and free
// (only the target's anchor cell is tested), else re-places it where it stands; the chain waits for the 0.2 s move.
class BatSpecialSkill : public AbstractOnHitSpecialSkill {
    PLATFORM_TYPE(BatSpecialSkill, AbstractOnHitSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Weapon.SpecialSkill.BatSpecialSkill")

public:
    Platform::RoutineHandle OnHitCompleteRoutine() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::SpecialSkill
