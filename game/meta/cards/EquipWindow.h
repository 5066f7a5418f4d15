// The equip window: the card now in an equipment place beside the card offered, with marks on the offered card's
// stats that rise or fall, over a grid of the cards that may go there; the equip button puts the offered card in.
// A component of the windows node's equip template; the window destroys itself when closed.
#pragma once

#include <string>
#include <vector>

#include "game/shell/CardHandles.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskCardNode.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class MessageWindow;
class UIWizard;
namespace Inventory {
class UIInventoryWizard;
}
}  // namespace Mirelock::UI

namespace Mirelock::UI::Window::LevelUp {

class TrinketUISelectButtonHandler;

class EquipWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(EquipWindow, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.EquipWindow")

public:
    using Records = std::vector<std::shared_ptr<App::Json::VeskWeaponJson>>;

    Platform::Ref<MessageWindow> messageWindow;
    Platform::Ref<Inventory::UIInventoryWizard> inventoryWizard, portrait1Wizard, portrait2Wizard;
    Filter filter = Filter::Weapons;
    Mirelock::Json::VeskKnightName knightNameFilter = Mirelock::Json::VeskKnightName::Rogue;
    std::string trinketShapeFilter;
    std::string slotKey;
    std::vector<Mirelock::Json::VeskWeaponClass> rogueClasses{Mirelock::Json::VeskWeaponClass::Dagger,
                                                              Mirelock::Json::VeskWeaponClass::Spear};
    std::vector<Mirelock::Json::VeskWeaponClass> warriorClasses{Mirelock::Json::VeskWeaponClass::Axe,
                                                                Mirelock::Json::VeskWeaponClass::Sword,
                                                                Mirelock::Json::VeskWeaponClass::Hammer};
    std::vector<Mirelock::Json::VeskWeaponClass> mageClasses{Mirelock::Json::VeskWeaponClass::Staff};
    Platform::Ref<TrinketUISelectButtonHandler> lastSelected;
    bool didEquip = false;
    Platform::Ref<UIWizard> uiWizard;
    /// The handle last given to SetNewTrinket, shared by every equip window: a grid cell holding its record comes
    /// up selected.
    static inline Platform::Ref<CardUI::CardUITemplateHolder> newTrinket;

    bool IsBooster() const { return filter == Filter::Boosters; }
    /// The handle inside the portrait's first cell, none when it has no cell.
    CardUI::CardUITemplateHolder* portrait1TemplateHolder() const;
    CardUI::CardUITemplateHolder* portrait2TemplateHolder() const;

    /// The windows node's equip template, cloned and opened; none without it.
    static EquipWindow* Open();
    EquipWindow* SetFilter(Filter value);
    EquipWindow* SetKnightNameFilter(Mirelock::Json::VeskKnightName hero);
    EquipWindow* SetTrinketShapeFilter(const std::string& shapeName);
    EquipWindow* SetSlotKey(const std::string& key);
    /// The card now in the place.
    EquipWindow* SetTrinket(const CardUI::CardUITemplateHolder& holder);
    /// The card offered.
    EquipWindow* SetNewTrinket(CardUI::CardUITemplateHolder& holder);
    void Close();

    void InsertItems();
    /// One cell of the card (an empty one without a template), its view initialised; the cell, or none when empty.
    Platform::SceneObject* InsertPortrait(Inventory::UIInventoryWizard& wizard,
                                          const CardUI::CardUITemplateHolder& holder);
    Records FilterSpells(Records records) const;
    Records FilterWeapons(Records records) const;
    /// The weapon classes of the hero; std::out_of_range naming "knightNameFilter" for another hero.
    const std::vector<Mirelock::Json::VeskWeaponClass>& GetClasses() const;
    void OnSelected(TrinketUISelectButtonHandler& selectButton, CardUI::CardUITemplateHolder& holder);
    void UpdateIncreaseMarks();
    /// The equip button: a booster place is emptied first, the offered card equips itself, one commit, closed.
    /// Nothing without an offered card.
    void EquipButtonClick();
    /// Closes at once the first details view whose parent object is named "UI".
    static void ClosePreviousDetailsView();

    // Template fields: "inventoryWizard", "portrait1Wizard", "portrait2Wizard" (child paths), "equipButton".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::string _paths[4];
    Platform::EventToken _selectToken = 0;
};

}  // namespace Mirelock::UI::Window::LevelUp
