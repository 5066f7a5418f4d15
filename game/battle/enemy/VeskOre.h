// An ore lump's reward: one ore into the save when the lump dies. A reward container on the ore enemy's template.
#pragma once

#include "game/battle/unit/VeskKnight.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class VeskOre : public Platform::SceneComponent, public IRewardContainerOnDieEventHandler {
    PLATFORM_TYPE(VeskOre, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Enemy.VeskOre")

public:
    /// One VeskOre added and committed, then one frame.
    Platform::FrameRoutine GiveReward() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
