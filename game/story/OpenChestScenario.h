// The chest part of the assignment scenarios: leads the player through starting the first slot's chest and then
// opening it at once for no gems, with the content the scenario fixed. A component of the object
// "openChestScenario" that an assignment scenario makes under its own; it lives as long as that one.
#pragma once

#include "game/meta/chests/ChestSlots.h"
#include "game/shell/ChestContent.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::VeskStory {

class OpenChestScenario : public Platform::SceneComponent {
    PLATFORM_TYPE(OpenChestScenario, Platform::SceneComponent, "Mirelock.VeskStory.OpenChestScenario")

public:
    /// Set when any chest window opens; the steps clear it.
    bool isChestWindowOpen = false;
    Platform::Ref<UI::Chests::ChestSlotItem> slotItem;
    UI::Chests::VeskChestContentDataObj fixedChestContent;

    void Init(UI::Chests::ChestSlotItem* slot, UI::Chests::VeskChestContentDataObj content);
    /// The focus on the locked slot, then on the chest window's start button, until the chest's timer runs.
    Platform::FrameRoutine StartOpen();
    /// The focus on the running slot with the scenario's content fixed (the timer's skip then costs nothing),
    /// then on the window's gems button, until the chest is opened; a chest only readied takes a second pass.
    Platform::FrameRoutine OpenWithGems();
    /// Until a chest window exists whose opening has ended (its local x scale at least 1).
    static Platform::FrameRoutine WaitForLockedChestWindowIsOpen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool SlotIs(UI::Chests::ChestSlotItem::ChestSlotState state) const;
    Platform::EventToken _openToken = 0;
};

}  // namespace Mirelock::VeskStory
