/*
 * Reads the sorting order of a unit's weapon picture and computes health at a level from a curve.
 */
#include "game/battle/unit/UnitParts.h"

#include "game/shell/GameNodeFields.h"

namespace Mirelock::Player {

void VeskKnightWeaponHolderBone::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "weaponSortingOrder", weaponSortingOrder);
}

}  // namespace Mirelock::Player

namespace Mirelock::Battlefield::Board::Knight {

int VeskKnightSomeCurve::GetHPAtLevel(float level) const {
    // Without a maxHp component the default of 1500 applies; a curve value of 0.5 then gives 75 +
    // 750 = 825.
    const int max = maxHp ? maxHp->value : VeskKnightMaxHp().value;
    return INIT_HP +
           static_cast<int>(someCurve.Evaluate(level / static_cast<float>(MAX_LVL)) * static_cast<float>(max));
}

}  // namespace Mirelock::Battlefield::Board::Knight
