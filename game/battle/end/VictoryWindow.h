// The victory window: lists the battle's reward (the chest that went into a slot, the souls counted in the battle and
// by chance crystal shards) and grants it. A component of the victory window template beside its MessageWindow.
#pragma once

#include <string>

#include "game/shell/ChestContent.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::Battlefield::Final {

class VictoryWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(VictoryWindow, Platform::SceneComponent, "Mirelock.Battlefield.Final.VictoryWindow")

public:
    static constexpr int kShardsChanceOf4 = 3;  // a draw of 0 to 3 at most 2
    static constexpr int kShardsMin = 1;
    static constexpr int kShardsMax = 4;

    Platform::Ref<Platform::TextLabel> rewardText;  // the reward grid: one line per item
    UI::Chests::VeskChestContentDataObj content;    // what was shown, before the chests were taken out

    /// The reward of this battle: the chest of the last chest reward, the counted souls, by chance 1 to 4 shards.
    static UI::Chests::VeskChestContentDataObj MakeReward(int souls);
    /// One line per item ("Души: 12").
    static std::string RewardLines(const UI::Chests::VeskChestContentDataObj& content);

    // Template field: "rewardText" (a child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Shows the reward, then grants it without the chest (already in its slot).
    void Start() override;

private:
    std::string _rewardPath;
};

}  // namespace Mirelock::Battlefield::Final
