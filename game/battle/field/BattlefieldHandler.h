// Builds the battle once the level's puzzle has loaded: clears the last battle, lays out the battlefield grid, fills
// the board's pool with the equipped arrows and trinkets, sets up the waves and knights and the board control's
// trinkets, and starts the music. A scene component of the battle scene.
#pragma once

#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::Battlefield {
class VeskControlHandler;
class VeskKnightsWaveHandler;
}  // namespace Mirelock::Battlefield

namespace Mirelock::Battlefield::Board {

class VeskBoard;

class BattlefieldHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(BattlefieldHandler, Platform::SceneComponent, "Mirelock.Battlefield.Board.BattlefieldHandler")

public:
    Platform::Ref<VeskBoard> board;
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    Platform::Ref<VeskControlHandler> veskControlHandler;
    Platform::Ref<Platform::TextLabel> levelData;  // developer information
    std::vector<Platform::SoundClip> music;

    /// Raised first in every build; the grid and the other battle parts clear themselves on it. Handlers may
    /// destroy objects.
    static inline Platform::Event<> ClearEvent;

    /// The build, on every puzzle load.
    void LoadVeskScene();

    /// Starts before the launcher, which loads the level on its start: the story object this start makes must be
    /// listening when the level's set-up raises the wave handler's set-up event.
    int ExecutionOrder() const override { return kStartsBeforeLauncher; }
    static constexpr int kStartsBeforeLauncher = -100;

    static constexpr int kArrowPreload = 7;
    static constexpr int kTrinketPreload = 5;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FillArrowPools();
    void FillTrinketPools();
    void PlayMusic();
    Platform::FrameRoutine WriteDeveloperText();

    Platform::EventToken _loadedToken = 0;
};

}  // namespace Mirelock::Battlefield::Board
