// The equipment packs of the cards page: one card place per hero, per hero's weapon, per arrow slot, per spell slot
// and per booster slot, filled from the save's slot maps, and the cell parts that keep each place current through
// the save's equip events. Components of the pack section and slot cell templates; the main menu page builds the
// packs once per build (the versus window fills a hero and a weapons pack of its own).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/shell/menu/MenuBuilders.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::App::Json {
struct VeskWeaponJson;
}
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
class CommonUIDetailsView;
class VeskKnightUITemplateHolder;
class WeaponUIDetailsView;
}  // namespace Mirelock::UI::CardUI

namespace Mirelock::UI::PackUI {

class PackPageItem;
class PackPageItems;

// A pack: its cell container and the cell template.
class PackGroupWizard : public Platform::SceneComponent {
public:
    Platform::Ref<PackPageItems> packPageItems;
    Platform::ObjectTemplate packPageItem;

    int Count() const;
    /// The cell at the index, none outside.
    PackPageItem* GetCell(int index) const;
    /// The card handle of the cell at the index, none outside.
    CardUI::CardUITemplateHolder* HolderAt(int index) const;

    // Template fields: "packPageItems" (child path), "packPageItem" (cell template).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// A cell appended; none (logged) without container or template.
    PackPageItem* AddCell();
    /// The cell's common view initialised, when it has one.
    static void InitView(PackPageItem& cell);

private:
    std::string _itemsPath;
};

// One place per hero of the save's hero map, in map order: the hero figure with its weapon.
class VeskKnightUIPackGroupWizard : public PackGroupWizard, public IPackGroupWizard {
    PLATFORM_TYPE(VeskKnightUIPackGroupWizard, Platform::SceneComponent,
                  "Mirelock.UI.PackUI.VeskKnightUIPackGroupWizard")

public:
    void Init(const std::shared_ptr<Mirelock::Json::VeskSaveJson>& save) override;
};

// One place per hero of the hero map: the weapon that hero carries.
class WeaponsPackGroupWizard : public PackGroupWizard, public IPackGroupWizard {
    PLATFORM_TYPE(WeaponsPackGroupWizard, Platform::SceneComponent, "Mirelock.UI.PackUI.WeaponsPackGroupWizard")

public:
    void Init(const std::shared_ptr<Mirelock::Json::VeskSaveJson>& save) override;
};

// The arrow slots "0" to "4", filled when the pack starts.
class ArrowsPackGroupWizard : public PackGroupWizard {
    PLATFORM_TYPE(ArrowsPackGroupWizard, Platform::SceneComponent, "Mirelock.UI.PackUI.ArrowsPackGroupWizard")

public:
    static constexpr int kSlots = 5;
    void Fill();

protected:
    void Start() override;
};

// One place per entry of the save's spell map, in map order, filled when the pack is created.
class TrinketsPackGroupWizard : public PackGroupWizard {
    PLATFORM_TYPE(TrinketsPackGroupWizard, Platform::SceneComponent, "Mirelock.UI.PackUI.TrinketsPackGroupWizard")

public:
    void Fill();

protected:
    void Awake() override;
};

// One place per entry of the save's booster map, in map order, filled when the pack starts.
class BoostersPackGroupWizard : public PackGroupWizard {
    PLATFORM_TYPE(BoostersPackGroupWizard, Platform::SceneComponent, "Mirelock.UI.PackUI.BoostersPackGroupWizard")

public:
    void Fill();
    /// The cell's amount label shows the save's count of the resource, when the cell has one.
    static void UpdateAmount(PackPageItem& cell, const std::string& resourceId,
                             const std::shared_ptr<App::Json::VeskWeaponJson>& record);

protected:
    void Start() override;
};

// The cell parts. Each listens to its equip event while enabled.

class VeskKnightUIPackPageItem : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightUIPackPageItem, Platform::SceneComponent, "Mirelock.UI.PackUI.VeskKnightUIPackPageItem")

public:
    Platform::Ref<CardUI::CardUITemplateHolder> templateHolder;
    Platform::Ref<Platform::SceneObject> figure;  // the hero copy in the cell's content

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeaponEquipped(const std::string& heroName, const CardUI::CardUITemplateHolder& holder);
    Platform::EventToken _token = 0;
};

class WeaponUIPackPageItem : public Platform::SceneComponent {
    PLATFORM_TYPE(WeaponUIPackPageItem, Platform::SceneComponent, "Mirelock.UI.PackUI.WeaponUIPackPageItem")

public:
    Platform::Ref<CardUI::VeskKnightUITemplateHolder> knightUITemplateHolder;
    Platform::Ref<CardUI::CardUITemplateHolder> weaponUITemplateHolder;
    Platform::Ref<CardUI::WeaponUIDetailsView> weaponUIDetailsView;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeaponEquipped(const std::string& heroName, const CardUI::CardUITemplateHolder& holder);
    Platform::EventToken _token = 0;
};

// A spell or an arrow place: redrawn when its shape or slot key is equipped.
class SlotPackPageItem : public Platform::SceneComponent {
public:
    std::string itemShapeName;
    Platform::Ref<CardUI::CardUITemplateHolder> weaponUITemplateHolder;
    Platform::Ref<PackPageItem> packPageItem;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Redraw() = 0;

private:
    void OnTrinketEquipped(const std::string& key, const CardUI::CardUITemplateHolder& holder);
    Platform::EventToken _token = 0;
};

class ArrowUIPackPageItem : public SlotPackPageItem {
    PLATFORM_TYPE(ArrowUIPackPageItem, Platform::SceneComponent, "Mirelock.UI.PackUI.ArrowUIPackPageItem")

protected:
    void Redraw() override;
};

class TrinketUIPackPageItem : public SlotPackPageItem {
    PLATFORM_TYPE(TrinketUIPackPageItem, Platform::SceneComponent, "Mirelock.UI.PackUI.TrinketUIPackPageItem")

protected:
    void Redraw() override;
};

class BoosterUIPackPageItem : public Platform::SceneComponent {
    PLATFORM_TYPE(BoosterUIPackPageItem, Platform::SceneComponent, "Mirelock.UI.PackUI.BoosterUIPackPageItem")

public:
    std::string itemShapeName;
    Platform::Ref<CardUI::CardUITemplateHolder> boosterUITemplateHolder;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBoosterEquipped(const std::string& key, const CardUI::CardUITemplateHolder* holder);
    Platform::EventToken _token = 0;
};

}  // namespace Mirelock::UI::PackUI
