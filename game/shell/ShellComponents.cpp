// The component types of the shell that JSON templates and scenes name.
#include "engine/core/MechanicNode.h"
#include "game/shell/CardHandles.h"
#include "game/shell/GameNode.h"
#include "game/shell/InventoryNode.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskEnergyHandler.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/menu/SettingsButtons.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/LayoutAnchors.h"
#include "game/shell/ui/LoadingView.h"
#include "game/shell/ui/ParticleSystemKillBox.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/BackgroundBlur.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/MessageCloudView.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/OpenPrivacyPolicyButton.h"
#include "game/shell/windows/WindowAutoClose.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/input/TouchItem.h"
#include "platform/ui/UiSoundPlayer.h"

namespace Mirelock::App {

// Assigning nullptr empties a std::function, so callers that test a hook before calling it, as
// Persistence does, fall back to the plain behaviour. A hook added to the struct needs its line
// here too; otherwise it would survive a reset together with everything its callable captured.
void ShellHooks::Reset() {
    ReloadInventory = nullptr;
    IsZoneMoving = nullptr;
    IsMapDragging = nullptr;
    SelectBoosterSlot = nullptr;
    LoadSceneInBackground = nullptr;
    LoadWithPlayButton = nullptr;
    // From here on Persistence uses its own document again. That document is not cleared here;
    // Persistence::Reset() does that.
    MapTestSave = nullptr;
    SceneBuilt = nullptr;
}

}  // namespace Mirelock::App

namespace Mirelock::App::Node {

// Registers the shell's types in one pass: the core types, the cards and nodes, then the windows,
// menus and helpers. It has to run before a template or scene that names one of them is built.
void RegisterShellComponentTypes() {
    // The flag lives as long as the process, so several start-up paths may call this and only the
    // first does the work. ShellHooks::Reset() does not clear it.
    static bool registered = false;
    if (registered) return;
    // Set before the registrations, so a nested call returns at once instead of starting a second
    // pass.
    registered = true;
    Quorvane::Match3::RegisterCoreComponentTypes();
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<VeskMechanicNode>();
    // `UI::` is looked up outward from Mirelock::App::Node and found in Mirelock. A namespace
    // called UI added inside App or Node would hide it and break these lines.
    ComponentRegistry::Register<UI::CardUI::VeskCardNode>();
    ComponentRegistry::Register<VeskStory::VeskStoryNode>();
    ComponentRegistry::Register<UI::WeaponUI::WeaponUINode>();
    ComponentRegistry::Register<Battlefield::VeskKnightNode>();
    // No name is passed, since the class declares its own in PLATFORM_TYPE, here
    // "Mirelock.UI.CardUI.Stats". Changing that text would affect the templates that use it.
    ComponentRegistry::Register<UI::CardUI::Stats>();
    ComponentRegistry::Register<UI::CardUI::CardUITemplateHolder>();
    ComponentRegistry::Register<UI::ResourcesUI::VeskEnergyHandler>();
    ComponentRegistry::Register<Player::VeskUIEntryPoint>();
    // This type and the next belong to the platform, but are registered along with the shell's own
    // because its templates name them.
    ComponentRegistry::Register<Platform::UiSoundPlayer>();
    ComponentRegistry::Register<Platform::TouchItem>();  // the dynamic button's touch area
    ComponentRegistry::Register<InventoryNode>();
    // Called after the flag is set, so the second half shares the guard above.
    RegisterWindowAndMenuTypes();
}

// Has no guard of its own: each direct call would register everything again. Go through
// RegisterShellComponentTypes() instead.
void RegisterWindowAndMenuTypes() {
    using Platform::ComponentRegistry;
    // Windows.
    ComponentRegistry::Register<WindowsNode>();
    ComponentRegistry::Register<UI::MessageWindow>();
    ComponentRegistry::Register<UI::WindowAutoClose>();
    ComponentRegistry::Register<UI::FocusWindow>();
    ComponentRegistry::Register<UI::LoadingView>();
    ComponentRegistry::Register<UI::BoxesHandler>();
    ComponentRegistry::Register<UI::MessageCloudView>();
    ComponentRegistry::Register<UI::MessageCloudOpener>();
    ComponentRegistry::Register<UI::InputWindow>();
    ComponentRegistry::Register<UI::BackgroundBlurHandler>();
    ComponentRegistry::Register<UI::ShowBlurBgWhenOpen>();
    // The main menu.
    ComponentRegistry::Register<UI::UIWizard>();
    ComponentRegistry::Register<UI::VeskUIPageScrollableArea>();
    ComponentRegistry::Register<UI::VeskUIPageHelper>();
    // Register takes one type at a time, so an item class and the class for its collection each
    // need a line.
    ComponentRegistry::Register<UI::PackUI::PackPageItem>();
    ComponentRegistry::Register<UI::PackUI::PackTitleItem>();
    ComponentRegistry::Register<UI::PackUI::PackPageItems>();
    // Four class names follow that differ only in "Item" or "Handler" and a plural "s". They are
    // separate types, not repeats, and each line is needed.
    ComponentRegistry::Register<UI::BottomMenuButtonsHandler>();
    ComponentRegistry::Register<UI::BottomMenuButtonItem>();
    ComponentRegistry::Register<UI::BottomMenuButtonHandler>();
    ComponentRegistry::Register<UI::BottomMenuButtonItems>();
    ComponentRegistry::Register<UI::BannerTabButtonHandler>();
    ComponentRegistry::Register<UI::TabItem>();
    ComponentRegistry::Register<UI::TabItems>();
    ComponentRegistry::Register<UI::TabItemsHandler>();
    ComponentRegistry::Register<UI::SettingsUIWizard>();
    ComponentRegistry::Register<UI::MusicToggleButtonHandler>();
    ComponentRegistry::Register<UI::SoundToggleButtonHandler>();
    ComponentRegistry::Register<UI::RateUsButton>();
    // Needs the full path: from this namespace a plain `VeskStory::` does not reach into UI, and
    // it already serves VeskStoryNode above.
    ComponentRegistry::Register<UI::VeskStory::Privacy::OpenPrivacyPolicyButton>();
    ComponentRegistry::Register<UI::QuestionButtonHandler>();
    ComponentRegistry::Register<UI::ResourcesUI::SimpleIntegerLabelHandler>();
    ComponentRegistry::Register<UI::ResourcesUI::UIResourceLabelHandler>();
    ComponentRegistry::Register<UI::ResourcesUI::UIResourceClampedLabelHandler>();
    ComponentRegistry::Register<UI::ResourcesUI::SimpleSupplyLabelHandler>();
    ComponentRegistry::Register<UI::ResourcesUI::ConstrainedSupplyLabelHandler>();
    // Layout and touch helpers.
    ComponentRegistry::Register<UI::CameraAnchorOnlyY>();
    ComponentRegistry::Register<UI::SideAnchor>();
    ComponentRegistry::Register<UI::TopRightSpriteAnchor>();
    ComponentRegistry::Register<UI::SlicedSpriteAnchor>();
    ComponentRegistry::Register<UI::Box2DColliderSizeSpriteAnchor>();
    ComponentRegistry::Register<UI::BottomNativeAnchor>();
    ComponentRegistry::Register<UI::ScrollableVisibleAreaAdjust>();
    ComponentRegistry::Register<UI::BackgroundScaleOptimizer>();
    ComponentRegistry::Register<UI::LongTouchHandler>();
    // Relies on Platform::TouchItem for its touch area, which is registered with the first group.
    ComponentRegistry::Register<UI::DynamicButtonHandler>();
    ComponentRegistry::Register<UI::ParticleSystemKillBox>();
}

}  // namespace Mirelock::App::Node
