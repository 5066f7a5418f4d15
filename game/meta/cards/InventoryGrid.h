// The inventory: grids of card cells, three to a row, filled from the save (the main menu's inventory tabs, the
// level-up and equip candidates) or from a chest's content, with a portrait form for windows. The builder is a
// component on the grid's owner; rows and cells are copies of designer templates; the cell parts follow the save
// while enabled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/ChestContent.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskWeaponJson.h"
#include "game/shell/menu/MenuBuilders.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI::PackUI {
class PackPageItem;
class PackPageItems;
}  // namespace Mirelock::UI::PackUI
namespace Mirelock::UI::ResourcesUI {
class SimpleIntegerLabelHandler;
}
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
}

namespace Mirelock::UI {

// What one cell shows: a template or supply name, an amount, and the card record (none for supplies).
struct InventoryItemDescriptor {
    std::string name;
    int amount = 1;
    std::shared_ptr<App::Json::VeskWeaponJson> veskWeaponJson;

    static InventoryItemDescriptor CreateInstance(std::string name, int amount,
                                                  std::shared_ptr<App::Json::VeskWeaponJson> record) {
        return {std::move(name), amount, std::move(record)};
    }
};

}  // namespace Mirelock::UI

namespace Mirelock::UI::Inventory {

using Filter = Window::LevelUp::Filter;
using Records = std::vector<std::shared_ptr<App::Json::VeskWeaponJson>>;
using RecordFilter = std::function<Records(Records)>;

// The parts of a cell: level and tempering blocks and the amount label.
class InventoryItem : public Platform::SceneComponent {
    PLATFORM_TYPE(InventoryItem, Platform::SceneComponent, "Mirelock.UI.Inventory.InventoryItem")

public:
    Platform::Ref<Platform::SceneObject> levelBlock, temperingBlock;
    Platform::Ref<ResourcesUI::SimpleIntegerLabelHandler> amountLabel;

    void SetLevelBlockVisible(bool on);

    // Template fields: "levelBlock", "temperingBlock", "amountLabel" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[3];
};

// One row of cells, with the cell templates by family.
class InventoryItemsPackGroupWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(InventoryItemsPackGroupWizard, Platform::SceneComponent,
                  "Mirelock.UI.Inventory.InventoryItemsPackGroupWizard")

public:
    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::ObjectTemplate packPageItem, resourcePackPageItem, weaponPackPageItem, trinketPackPageItem,
        arrowPackPageItem, boosterPackPageItem, knightPackPageItem, foodPackPageItem;

    /// The cell template of a family; std::out_of_range naming "filter" for another value.
    const Platform::ObjectTemplate& GetPageItemByType(Filter family) const;
    PackUI::PackPageItem* AddItem(const InventoryItemDescriptor& descriptor);
    /// The booster cell when the name ends with "Booster", else the resource cell.
    PackUI::PackPageItem* AddResource(const InventoryItemDescriptor& descriptor);
    /// A cell of the template: empty without a descriptor, else a picture of the card or supply with its handle,
    /// stars, level and amount.
    PackUI::PackPageItem* AddItemImpl(std::optional<Filter> family, const InventoryItemDescriptor* descriptor,
                                      const Platform::ObjectTemplate& cellTemplate);
    int CellCount() const;
    /// The amount; a label that follows a supply follows the one of the name; a single chest shows no number.
    static void SetAmount(const InventoryItemDescriptor& descriptor, InventoryItem& item);

    // Template fields: "packPageItems" (child path) and the eight cell templates by name.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _itemsPath;
};

// The rows of one grid: a new row whenever the current one holds three cells.
class InventoryRowsWizard {
public:
    static constexpr int kRowSize = 3;

    InventoryRowsWizard(Platform::ObjectTemplate rowTemplate, PackUI::PackPageItems* container);

    Platform::ObjectTemplate inventoryItemsPack;
    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::Ref<PackUI::PackPageItem> inventoryRow;
    Platform::Ref<InventoryItemsPackGroupWizard> inventoryRowWiz;
    std::vector<Platform::Ref<PackUI::PackPageItem>> rows;

    PackUI::PackPageItem* Add(const InventoryItemDescriptor& descriptor);
    PackUI::PackPageItem* AddEntity(Filter family, const InventoryItemDescriptor* descriptor,
                                    const Platform::ObjectTemplate* cellTemplate = nullptr);
    PackUI::PackPageItem* AddResource(const InventoryItemDescriptor& descriptor);
    /// Starts a new row when there is none or the current one is full; false when no row could be made.
    bool CheckIfRowComplete();
    int Count() const;
    PackUI::PackPageItem* GetElement(int index) const;
    const Platform::ObjectTemplate& GetPageItemByType(Filter family) const;

private:
    std::vector<std::vector<Platform::Ref<PackUI::PackPageItem>>> _cells;  // by row
};

class UIInventoryWizard : public Platform::SceneComponent, public IInventoryWizard {
    PLATFORM_TYPE(UIInventoryWizard, Platform::SceneComponent, "Mirelock.UI.Inventory.UIInventoryWizard")

public:
    /// Shown at the top of the menu, never in the Items tab.
    static inline const std::vector<std::string> topResources{"Souls", "VeskEnergy", "CrystalShards"};

    bool isSelectable = false;
    bool isNonInteractive = false;
    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::ObjectTemplate inventoryItemsPack;
    std::unique_ptr<InventoryRowsWizard> inventoryItemsWizard;

    void SetUpItemsWizard() override;
    void InsertInventory() override;
    void PopulateInventory() override;
    void ClearInventory() override;
    void PopulateItems();
    void PopulateWeapons(const RecordFilter& customFilter,
                         const std::function<void(PackUI::PackPageItem*)>& initAction);
    void PopulateSpells(const RecordFilter& customFilter);
    void PopulateArrows(const RecordFilter& customFilter = {});
    void PopulateBoosters();
    void PopulateFood(const Records& records);

    PackUI::PackPageItem* AddResource(const std::string& key, int amount);
    PackUI::PackPageItem* AddWeapon(const std::shared_ptr<App::Json::VeskWeaponJson>& r) {
        return AddEntity(Filter::Weapons, r);
    }
    PackUI::PackPageItem* AddArrow(const std::shared_ptr<App::Json::VeskWeaponJson>& r) {
        return AddEntity(Filter::Arrows, r);
    }
    PackUI::PackPageItem* AddSpell(const std::shared_ptr<App::Json::VeskWeaponJson>& r) {
        return AddEntity(Filter::Trinkets, r);
    }
    PackUI::PackPageItem* AddKnight(const std::shared_ptr<App::Json::VeskWeaponJson>& r) {
        return AddEntity(Filter::Knight, r);
    }
    PackUI::PackPageItem* AddFood(const std::shared_ptr<App::Json::VeskWeaponJson>& r) {
        return AddEntity(Filter::Food, r);
    }
    /// Amount = the save's count of the resource named by the record.
    PackUI::PackPageItem* AddBooster(const std::shared_ptr<App::Json::VeskWeaponJson>& record);
    PackUI::PackPageItem* AddEmpty(Filter family) { return AddEntity(family, nullptr); }
    PackUI::PackPageItem* AddEntity(Filter family, const std::shared_ptr<App::Json::VeskWeaponJson>& record,
                                    const Platform::ObjectTemplate* cellTemplate = nullptr, int amount = 1);

    /// The grid cleared and set up afresh with one cell of the handle's record (Food shows a hero card).
    PackUI::PackPageItem* InsertPortraitItem(const CardUI::CardUITemplateHolder& holder, Filter filter);
    /// The chest's supplies, then its weapons, arrows and spells as fresh level-1 records.
    void InitChest(const Chests::VeskChestContentDataObj& content);

    int Count() const { return inventoryItemsWizard ? inventoryItemsWizard->Count() : 0; }
    PackUI::PackPageItem* GetElement(int index) const {
        return inventoryItemsWizard ? inventoryItemsWizard->GetElement(index) : nullptr;
    }
    int RowCount() const { return inventoryItemsWizard ? static_cast<int>(inventoryItemsWizard->rows.size()) : 0; }

    void TryEnableSelectable(PackUI::PackPageItem* cell);
    void TryDisableButton(PackUI::PackPageItem* cell);
    static void DeactivateResourceLabelHandler(PackUI::PackPageItem* cell);

    // Template fields: "packPageItems" (path from this object), "inventoryItemsPack" (row template),
    // "isSelectable", "isNonInteractive".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    PackUI::PackPageItem* Treat(PackUI::PackPageItem* cell);
    std::string _itemsPath;
};

// A supply cell's touch: a details view of the supply's item.
class InventoryResourceItemButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(InventoryResourceItemButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Inventory.InventoryResourceItemButtonHandler")

public:
    Platform::ObjectTemplate detailsView;
    Platform::Ref<CardUI::CardUITemplateHolder> templateHolder;
    bool isSelectable = false;
    bool isNonInteractive = false;
    std::string supplyName;

    void HandleClick() override;
    void SetSelectable() { isSelectable = true; }
    void SetNotInteractive() { isNonInteractive = true; }

    // Template fields: "detailsView" (template resource).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

}  // namespace Mirelock::UI::Inventory
