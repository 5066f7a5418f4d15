// The component types of the shell that JSON templates and scenes name.
#include "engine/core/MechanicNode.h"
#include "game/shell/CardHandles.h"
#include "game/shell/GameNode.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskEnergyHandler.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "platform/input/TouchItem.h"
#include "platform/ui/UiSoundPlayer.h"

namespace Mirelock::App {

void ShellHooks::Reset() {
    OpenToast = nullptr;
    ReloadInventory = nullptr;
    SelectBoosterSlot = nullptr;
    LoadSceneInBackground = nullptr;
    MapTestSave = nullptr;
}

}  // namespace Mirelock::App

namespace Mirelock::App::Node {

void RegisterShellComponentTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Quorvane::Match3::RegisterCoreComponentTypes();
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<VeskMechanicNode>();
    ComponentRegistry::Register<UI::CardUI::VeskCardNode>();
    ComponentRegistry::Register<VeskStory::VeskStoryNode>();
    ComponentRegistry::Register<UI::WeaponUI::WeaponUINode>();
    ComponentRegistry::Register<Battlefield::VeskKnightNode>();
    ComponentRegistry::Register<UI::CardUI::Stats>();
    ComponentRegistry::Register<UI::CardUI::CardUITemplateHolder>();
    ComponentRegistry::Register<UI::ResourcesUI::VeskEnergyHandler>();
    ComponentRegistry::Register<Player::VeskUIEntryPoint>();
    ComponentRegistry::Register<Platform::UiSoundPlayer>();
    ComponentRegistry::Register<Platform::TouchItem>();  // the dynamic button's touch area
}

}  // namespace Mirelock::App::Node
