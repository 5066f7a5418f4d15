// The developer window of the battle "VeskMain": the combat text tests, the battle's own test entries, and the
// enemy power and level of the save's location. A component on its window template.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "tools/devmenu/AbstractDevView.h"

namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
}

namespace Mirelock::UI::DevUI {

class DevMainView : public AbstractDevView {
    PLATFORM_TYPE(DevMainView, AbstractDevView, "Mirelock.UI.DevUI.DevMainView")

public:
    Platform::Ref<Platform::TextLabel> enemyPowerText;
    Platform::Ref<Platform::TextLabel> levelNumberText;
    Platform::Ref<Battlefield::VeskKnightsWaveHandler> waveHandler;

    /// A button whose tap runs the routine on this view and closes the window once it has ended.
    void AddRoutine(const std::string& title, std::function<Platform::FrameRoutine()> routine);

    /// The skeleton arrow test: five red-slot arrows (level 30, tempering 3, in memory) from the board cell under
    /// the first enemy named with "Skeleton", 0.3 s apart; ends at once without one.
    Platform::FrameRoutine SkeletonArrowTest();

    // Template fields: those of the view and "enemyPowerText", "levelNumberText" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::FrameRoutine RunThenClose(std::function<Platform::FrameRoutine()> routine);
    void AddBattleEntries();

    std::string _labelPaths[2];
};

}  // namespace Mirelock::UI::DevUI
