/*
 * Fills ComponentRegistry with the component classes of the card screens, one call per concrete
 * class, keeping no state of its own and giving no result to check.
 */
#include "game/meta/cards/CardComponents.h"

#include "game/meta/cards/ArrowColourPicker.h"
#include "game/meta/cards/BoosterSlotChoice.h"
#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/meta/cards/SlotButtons.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::UI::CardUI {

// Has to run before a template that names one of these types is built. PackGroupWizard and
// SlotPackPageItem have no line of their own, since packs and cells carry the classes derived from
// them; a new derived class needs its own line here.
void RegisterCardComponentTypes() {
    using Platform::ComponentRegistry;
    // A list and its row are separate components, so both are registered: TemperItems adds
    // TemperItem marks, and StarItems adds StarItem stars.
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
    ComponentRegistry::Register<Window::LevelUp::LevelUpAnimProjectile>();
    ComponentRegistry::Register<Window::LevelUp::EquipWindow>();
    ComponentRegistry::Register<WeaponUI::ChangeWeaponButtonHandler>();
    ComponentRegistry::Register<WeaponUI::RemoveBoosterButtonHandler>();
    ComponentRegistry::Register<WeaponUI::ChangeTrinketButtonHandler>();
    ComponentRegistry::Register<WeaponUI::ChangeArrowButtonHandler>();
    ComponentRegistry::Register<WeaponUI::ChangeBoosterButtonHandler>();
    ComponentRegistry::Register<WeaponUI::EquipTrinketButtonHandler>();
    // Sits beside the weapon's own holder on a weapon cell. WeaponsPackGroupWizard puts the hero
    // into it, and the cell compares its KnightName with the hero named by an equip event.
    ComponentRegistry::Register<VeskKnightUITemplateHolder>();
    ComponentRegistry::Register<WeaponUIColorsHandler>();
    ComponentRegistry::Register<ColorClassItem>();
    ComponentRegistry::Register<ColorClassItems>();
    ComponentRegistry::Register<WeaponUIDetailsView>();
    ComponentRegistry::Register<TrinketUIDetailsView>();
    ComponentRegistry::Register<ArrowUIDetailsView>();
    ComponentRegistry::Register<BoosterUIDetailsView>();
    ComponentRegistry::Register<VeskKnightUIDetailsView>();
    ComponentRegistry::Register<ArrowsUI::FractionItem>();
    ComponentRegistry::Register<ArrowsUI::FractionItems>();
    ComponentRegistry::Register<ArrowsUI::SelectFractionView>();
    ComponentRegistry::Register<ArrowsUI::FractionItemButtonHandler>();
    // The packs create the cells, and the page items further down sit on those cells. A pack skips
    // a page item it does not find, so a cell template without one is still filled but does not
    // follow the equip events.
    ComponentRegistry::Register<PackUI::VeskKnightUIPackGroupWizard>();
    ComponentRegistry::Register<PackUI::WeaponsPackGroupWizard>();
    ComponentRegistry::Register<PackUI::ArrowsPackGroupWizard>();
    ComponentRegistry::Register<PackUI::TrinketsPackGroupWizard>();
    ComponentRegistry::Register<PackUI::BoostersPackGroupWizard>();
    ComponentRegistry::Register<PackUI::VeskKnightUIPackPageItem>();
    ComponentRegistry::Register<PackUI::WeaponUIPackPageItem>();
    ComponentRegistry::Register<PackUI::ArrowUIPackPageItem>();
    ComponentRegistry::Register<PackUI::TrinketUIPackPageItem>();
    ComponentRegistry::Register<PackUI::BoosterUIPackPageItem>();
    // Its partner BoosterSlotSelector has no line because it is a plain object held by a
    // unique_ptr, not a component.
    ComponentRegistry::Register<PackUI::PackScrollableArea>();
    // Booster cells look this type up as well, for the amount label that
    // BoostersPackGroupWizard::UpdateAmount fills.
    ComponentRegistry::Register<Inventory::InventoryItem>();
    ComponentRegistry::Register<Inventory::InventoryItemsPackGroupWizard>();
    ComponentRegistry::Register<Inventory::UIInventoryWizard>();
    ComponentRegistry::Register<Inventory::InventoryResourceItemButtonHandler>();
}

}  // namespace Mirelock::UI::CardUI
