// Shared routines of the skills, the enemy skills, the boosters and the timed damage areas: damage to many units at
// once. Static.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"

namespace Platform {
class SceneComponent;
}

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

class SpecialSkillUtils {
public:
    static constexpr float kPlasmaSeconds = 1.0f;

    /// The magic sound once, then every target in list order takes the damage by projectile. With plasma lines the
    /// damage waits kPlasmaSeconds first, as long as the lines from the host show (the lines come with the battle's
    /// visual effects).
    static Platform::FrameRoutine DamageMany(Platform::Ref<Platform::SceneComponent> host, int damage,
                                             std::vector<Platform::Ref<VeskKnight>> targets, bool showPlasmaLines);
};

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
