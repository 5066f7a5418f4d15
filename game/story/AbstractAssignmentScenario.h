// What the four assignment scenarios of the menu share: after the first battles on map 0, lead the player
// through opening the first slot's chest (made to hold one fixed item), putting that item into its place, and
// back to the map's play button. The subclasses give the texts, the conditions and the focus targets. A
// component of the scenario object that the story node makes in the menu scene; it runs only while its level
// has no attempt.
#pragma once

#include <functional>
#include <string>

#include "game/shell/ChestContent.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class MessageWindow;
class VeskUIPageHelper;
namespace Chests {
class ChestSlotItem;
}
}  // namespace Mirelock::UI

namespace Mirelock::VeskStory {

class OpenChestScenario;

class AbstractAssignmentScenario : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractAssignmentScenario, Platform::SceneComponent, "Mirelock.VeskStory.AbstractAssignmentScenario")

public:
    static constexpr const char* kNothingToAssign = "You don't have an item to assign. Interrupt scenario...";

    Platform::Ref<UI::Chests::ChestSlotItem> slotItem;
    Platform::Ref<UI::VeskUIPageHelper> pageHelper;

    // What each kind of item supplies.
    virtual UI::MessageWindow* FocusOnEntityPackItem(const std::string& text) = 0;
    virtual std::string youGotNewMsg() const = 0;
    virtual std::string selectEntitySlotMsg() const = 0;
    virtual std::string selectEntityMsg() const = 0;
    virtual std::string equipEntityMsg() const = 0;
    virtual std::string letsTryMsg() const = 0;
    /// True while the item is still to be put in its place.
    virtual bool assignCondition() const = 0;
    virtual bool hasItemToAssign() const { return true; }
    /// The right card is picked in the equip window.
    virtual std::function<bool()> selectEntityCondition() const = 0;
    virtual UI::Chests::VeskChestContentDataObj GetFixedChestContent() const = 0;
    /// Tapping the slot opens a card details view first.
    virtual bool hasDetailsWindow() const = 0;
    /// Part of that details view's object name.
    virtual std::string detailsViewName() const { return {}; }
    /// The item is put in place without the equip window.
    virtual bool skipEquipWindow() const { return false; }
    virtual UI::MessageWindow* FocusOnChangeButtonComponent() { return nullptr; }

    /// The attempts at the level of the first story row whose scenario object carries this class; 0 without a
    /// row or an entry.
    int GetScenarioLevelAttempts() const;
    Platform::FrameRoutine Script();
    /// From the collection button to the item in its place.
    Platform::FrameRoutine AssignEntity();
    /// The object "openChestScenario" under this one, its component set up with the slot and the fixed content.
    OpenChestScenario* CreateOpenChestScenario();

protected:
    void Start() override { StartRoutine(Script()); }
    void Skipped(const std::string& reason) const;
};

}  // namespace Mirelock::VeskStory
