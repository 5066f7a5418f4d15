// What the battle's story scenarios share: the script starts when the wave handler raises its set-up event, and a
// flag notes that some token has popped. Both subscriptions last only while the scenario is enabled. The battle
// scene makes the scenario object before the level loads, so the set-up event always finds it listening.
#pragma once

#include "platform/core/Event.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Mirelock::VeskStory {

class BattleStoryScenario : public Platform::SceneComponent {
    PLATFORM_TYPE(BattleStoryScenario, Platform::SceneComponent, "Mirelock.VeskStory.BattleStoryScenario")

public:
    /// Set by any pop while enabled; the scenarios that want a fresh pop clear it themselves.
    bool isPopped = false;

    /// Starts Script() as a routine of this object.
    void OnSetUp();
    void OnPopped(Quorvane::Match3::AbstractToken* token);
    /// The script has started and not yet ended (some scenarios keep their object after the script).
    bool IsScriptRunning() const { return _script.IsRunning(); }

protected:
    virtual Platform::FrameRoutine Script() = 0;
    /// Whether OnPopped is heard (the booster practice has no pop flag).
    virtual bool ListensToPops() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _setUpToken = 0;
    Platform::EventToken _popToken = 0;
    Platform::RoutineHandle _script;
};

}  // namespace Mirelock::VeskStory
