// The booster slot choice of the cards page: when all three booster slots are taken, the page scrolls to the
// boosters pack, shades everything but it and waits for a touch on a booster place, which then takes the booster.
// PackScrollableArea is a component on the cards page's scroll list; the one pending choice lives until its focus
// overlay closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class ScrollArea;
}
namespace Mirelock::UI {
class VeskUIPageHelper;
}
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
class OpenDetailsViewButtonHandler;
}  // namespace Mirelock::UI::CardUI

namespace Mirelock::UI::PackUI {

class BoosterSlotSelector {
public:
    Platform::Ref<CardUI::CardUITemplateHolder> holder;  // the booster waiting for a slot
    std::function<void()> callback;                      // run after the choice

    /// The choice waiting for a touch, none when none waits.
    static BoosterSlotSelector* Pending() { return _pending.get(); }
    static void SetPending(std::unique_ptr<BoosterSlotSelector> selector) { _pending = std::move(selector); }

    /// The touched place's slot takes the booster, one commit, the callback; the choice is then over. A place that
    /// is no booster slot is ignored and the choice keeps waiting.
    void Select(CardUI::OpenDetailsViewButtonHandler& place);

private:
    static inline std::unique_ptr<BoosterSlotSelector> _pending;
};

class PackScrollableArea : public Platform::SceneComponent {
    PLATFORM_TYPE(PackScrollableArea, Platform::SceneComponent, "Mirelock.UI.PackUI.PackScrollableArea")

public:
    Platform::Ref<Platform::ScrollArea> scrollableArea;

    /// Scrolls to the boosters pack, opens the focus overlay over it with "select_slot", turns the page's scrolling
    /// off and waits for the choice; closing the overlay cancels it. Nothing without a boosters pack on the page.
    void SelectBoosterSlot(CardUI::CardUITemplateHolder& booster);

    // Template fields: "scrollableArea" (child path, "." for this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Answers the save's booster slot question while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine WaitForChoice(Platform::Ref<Platform::SceneObject> focus,
                                         Platform::Ref<VeskUIPageHelper> helper);
    std::string _path = ".";
};

}  // namespace Mirelock::UI::PackUI
