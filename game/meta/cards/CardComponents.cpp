#include "game/meta/cards/CardComponents.h"

#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/meta/cards/SlotButtons.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::UI::CardUI {

void RegisterCardComponentTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<TemperItem>();
    ComponentRegistry::Register<TemperItems>();
    ComponentRegistry::Register<StarItem>();
    ComponentRegistry::Register<StarItems>();
    ComponentRegistry::Register<TemperingHandler>();
    ComponentRegistry::Register<CardLevelLabelHandler>();
    ComponentRegistry::Register<SkillItem>();
    ComponentRegistry::Register<SkillItems>();
    ComponentRegistry::Register<ProgressBarAnimator>();
    ComponentRegistry::Register<CommonUIDetailsView>();
    ComponentRegistry::Register<OpenDetailsViewButtonHandler>();
    ComponentRegistry::Register<Window::LevelUp::TrinketUISelectButtonHandler>();
    ComponentRegistry::Register<Window::LevelUp::LevelUpWindow>();
    ComponentRegistry::Register<Window::LevelUp::WeaponUITemperButtonHandler>();
    ComponentRegistry::Register<Window::LevelUp::LevelUpAnimView>();
    ComponentRegistry::Register<Window::LevelUp::EquipWindow>();
    ComponentRegistry::Register<WeaponUI::ChangeWeaponButtonHandler>();
    ComponentRegistry::Register<WeaponUI::RemoveBoosterButtonHandler>();
    ComponentRegistry::Register<Inventory::InventoryItem>();
    ComponentRegistry::Register<Inventory::InventoryItemsPackGroupWizard>();
    ComponentRegistry::Register<Inventory::UIInventoryWizard>();
    ComponentRegistry::Register<Inventory::InventoryResourceItemButtonHandler>();
}

}  // namespace Mirelock::UI::CardUI
