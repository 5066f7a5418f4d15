/*
 * Runs the knock-back that follows a hit. The target comes from the weapon's owner and the
 * direction from the way the damage area faces, so the area must still be turned as it was for the
 * hit.
 */
#include "game/battle/weapon/OnHitSkills.h"

#include "game/battle/field/VeskBoard.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon::SpecialSkill {

void AbstractOnHitSpecialSkill::Awake() {
    if (!veskWeapon) veskWeapon = Object().GetComponent<VeskWeapon>();
}

Platform::RoutineHandle BatSpecialSkill::OnHitCompleteRoutine() {
    VeskWeapon* weapon = veskWeapon.Get();
    VeskKnight* owner = weapon ? weapon->owner.Get() : nullptr;
    VeskKnight* target = owner ? owner->targetInstance.Get() : nullptr;
    // An empty handle tells the caller there is nothing to wait for.
    if (!target || !target->IsAlive()) return {};
    Platform::GridPoint p = target->point;
    const Platform::GridPoint dir = weapon->CurrentDamageAreaDirection();
    const VeskBoard* grid = target->board.Get();
    // The grid test comes first, so a cell beyond the edge is never asked whether it is empty.
    if (grid && grid->IsOnGrid(p + dir) && grid->IsEmpty(p + dir)) p = p + dir;
    return StartRoutine(target->Go(p));
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::SpecialSkill
