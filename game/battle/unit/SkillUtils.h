// Shared routines of the skills, the enemy skills, the boosters and the timed damage areas: damage to many units at
// once and the plasma lines that show it coming. Static.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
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
    static constexpr float kOverUnit = 90.0f;     // lines start and end this far above a unit's position
    static constexpr float kPlasmaDepth = -1.1f;  // both ends of a line, in front of the units

    /// With plasma lines: lines from the host for kPlasmaSeconds first, and the damage waits for them. Then the
    /// magic sound once, and every target in list order takes the damage by projectile.
    static Platform::FrameRoutine DamageMany(Platform::Ref<Platform::SceneComponent> host, int damage,
                                             std::vector<Platform::Ref<VeskKnight>> targets, bool showPlasmaLines);
    /// A line from 90 units above the host to each target, for `interval` seconds.
    static void DrawPlasmas(const Platform::SceneComponent& host, const std::vector<Platform::Ref<VeskKnight>>& targets,
                            int interval);
    /// A line from `start` to 90 units above the target, both ends at depth -1.1.
    static void DrawPlasmaLine(Platform::Vec3 start, const VeskKnight& target, int interval);
};

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
