#include "engine/control/line/HeroController.h"

#include <cstddef>

namespace Quorvane::Match3::Control {

int HeroController::GetAttack() const {
    if (!heroData || heroData->cardLevel <= 1) return BaseAttack;
    int attack = BaseAttack;
    for (int i = 1; i < heroData->cardLevel; ++i) {
        const auto index = static_cast<std::size_t>(i / 4);
        // A designer table shorter than the card levels adds nothing past its end.
        if (index < AttackIncrements.size()) attack += AttackIncrements[index];
    }
    return attack;
}

}  // namespace Quorvane::Match3::Control
