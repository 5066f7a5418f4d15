// Marks on menu buttons that the story scenarios point at: the map's play button, the details view's and the
// level-up window's level-up buttons, the equip window's button and the slot chest window's start and gems
// buttons. Each sits beside the button's own handler on the button's object (in the scene or the template) and
// has no fields and no behaviour: the button works as before, and a focus step finds it by kind.
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Mirelock::VeskStory {

class PlayButtonStoryMarker : public Platform::SceneComponent {
    PLATFORM_TYPE(PlayButtonStoryMarker, Platform::SceneComponent, "Mirelock.VeskStory.PlayButtonStoryMarker")
};

namespace Helpers {
/// On the weapon details view's level-up button.
class LevelUpButtonStoryHelper : public Platform::SceneComponent {
    PLATFORM_TYPE(LevelUpButtonStoryHelper, Platform::SceneComponent,
                  "Mirelock.VeskStory.Helpers.LevelUpButtonStoryHelper")
};
}  // namespace Helpers

}  // namespace Mirelock::VeskStory

namespace Mirelock::UI::Window::LevelUp {

/// On the level-up window's pay button.
class LevelUpButtonHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(LevelUpButtonHandler, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.LevelUpButtonHandler")
};

/// On the equip window's equip button.
class EquipButtonHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(EquipButtonHandler, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.EquipButtonHandler")
};

}  // namespace Mirelock::UI::Window::LevelUp

namespace Mirelock::UI::Chests {

/// On the slot chest window's start button.
class LockedChestStartButton : public Platform::SceneComponent {
    PLATFORM_TYPE(LockedChestStartButton, Platform::SceneComponent, "Mirelock.UI.Chests.LockedChestStartButton")
};

/// On the slot chest window's gems button.
class LockedChestGemsButton : public Platform::SceneComponent {
    PLATFORM_TYPE(LockedChestGemsButton, Platform::SceneComponent, "Mirelock.UI.Chests.LockedChestGemsButton")
};

}  // namespace Mirelock::UI::Chests
