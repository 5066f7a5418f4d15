// The energy counter's regeneration: one unit per recharge time up to the cap of 10, credited while the menu's
// energy counter exists (missed units are credited on return, at most one per 0.25 s tick), the countdown to the
// next unit, and the "energy full" notification. A component on the energy counter of the menu's resource bar.
#pragma once

#include <memory>
#include <string>

#include "game/shell/Supplies.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/time/Clock.h"

namespace Platform {
class TextLabel;
class TextSprite;
}  // namespace Platform
namespace Mirelock::Json {
class TimerJson;
}

namespace Mirelock::UI::ResourcesUI {

class VeskEnergyHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskEnergyHandler, Platform::SceneComponent, "Mirelock.UI.ResourcesUI.VeskEnergyHandler")

public:
    static inline const std::string TimerId = "VeskEnergy";
    static inline const std::string NoticeTimerId = "VeskEnergy_notification";
    static constexpr float updateInterval = 0.25f;

    // The countdown label: a TextLabel or TextSprite on the child `timerTextPath` (or this object).
    std::string timerTextPath = "Timer";

    /// Timer reset, then notice reset (also what Start does).
    void InitTimer();
    /// The countdown as shown, empty when none.
    std::string TimerText() const;
    /// The regeneration timer held, none at or above the cap.
    const std::shared_ptr<Json::TimerJson>& HeldTimer() const { return _timer; }

    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void TimerReset();
    void NoticeReset();
    void OnSuppliesAmountChanged(Json::Supplies kind, int amount);
    void SetTimerText(const std::string& text);
    static Platform::Duration RechargeTime();

    std::shared_ptr<Json::TimerJson> _timer;
    float _elapsed = updateInterval;
    Platform::EventToken _token = 0;
    Platform::Ref<Platform::TextLabel> _label;
    Platform::Ref<Platform::TextSprite> _sprite;
    std::string _text;
};

}  // namespace Mirelock::UI::ResourcesUI
