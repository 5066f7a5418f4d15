// The reward chest of a battle's last wave: an enemy of one hit point that puts its chest kind into a free chest
// slot of the save when it dies and tells the player. A reward container on the "Chest" template.
#pragma once

#include <optional>
#include <string>

#include "game/battle/unit/VeskKnight.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class VeskChest : public Platform::SceneComponent, public IRewardContainerOnDieEventHandler {
    PLATFORM_TYPE(VeskChest, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Enemy.VeskChest")

public:
    Platform::Ref<Platform::SceneObject> chestRoot;  // holds the chest kind's picture
    std::string chestLotId;
    /// The chest kind of the last chest that gave its reward; none when that chest found no free slot. Kept across
    /// battles; the victory window reads it.
    static inline std::optional<std::string> gotChestLotId;

    /// Where the chest kind's picture comes from (the chests' node); unset, the template's own picture stays.
    static inline std::function<Platform::ObjectTemplate(const std::string& lotId)> ChestPictureHook;

    void SetChestType(const std::string& lotId);
    /// Into the first free chest slot (not committed: the victory commits), counted in the analytics record; a
    /// toast says what was got, 1.5 s.
    Platform::FrameRoutine GiveReward() override;

protected:
    // The template names the picture's parent "ChestRoot".
    void Awake() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
