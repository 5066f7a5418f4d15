// The invisible touch item over a battle unit: a tap on a hero whose skill is charged opens its skill window, a tap
// on an enemy or a hold on any unit shows the unit's info cloud. A component of the touch item template of the
// heroes' node; the unit instantiates the item under itself when it is set up in battle.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TouchItem;
}
namespace Mirelock::UI {
class LongTouchHandler;
class MessageWindow;
}  // namespace Mirelock::UI

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnight;

class VeskKnightUIItem : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightUIItem, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnightUIItem")

public:
    Platform::Ref<VeskKnight> veskKnight;  // the unit above the parent when unset
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<UI::LongTouchHandler> longTouchHandler;

    /// Opens a charged hero's skill window with its targets; set by the battle's booster window. Without it a tap
    /// on a charged hero logs that no window is there.
    static inline std::function<void(VeskKnight&)> OpenSkillWindow;

    /// "<name>: HP <hp>/<maxHP>", with "\nATK <attack at the weapon's level>" for the player's knights.
    static std::string CloudText(const VeskKnight& unit);
    /// The info cloud under the unit, its corner left, centred or right by the unit's column.
    UI::MessageWindow* ShowMessageCloud();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPress();
    void OnClick();

    Platform::EventToken _pressToken = 0;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Mirelock::Battlefield::Board::Knight
