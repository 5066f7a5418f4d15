// The teleporting enemy's way to its target: it picks a target (a magnet first, else at random) and jumps onto a
// free cell next to it before the rest of its turn. A component on such an enemy's template.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class TeleportSkill : public Platform::SceneComponent {
    PLATFORM_TYPE(TeleportSkill, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Enemy.TeleportSkill")

public:
    Platform::Ref<VeskKnight> veskKnight;

    /// Sets the unit's target; unless it is within a Manhattan distance of 1 already, the unit jumps (no animation)
    /// to a random empty neighbour of the target's anchor, when there is one.
    void SelectTargetAndComeClose(const std::vector<VeskKnight*>& candidates);

protected:
    void Awake() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
