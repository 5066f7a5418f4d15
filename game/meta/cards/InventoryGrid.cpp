/*
 * Builds the card and supply grid of the inventory as rows of cells. The grid builder reads
 * records from the save, filters and sorts them, and hands each to a row builder, which appends a
 * new row whenever the current one is full. The row's cell group then makes the cell, puts a
 * picture copied from the card's template into it, and fills in the template handle, level and
 * amount. Back in the grid builder, the cell may be made selectable or non-interactive. A touch on
 * a supply cell later uses the name stored during that filling to open a details view.
 */
#include "game/meta/cards/InventoryGrid.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::Inventory {

using App::Json::Persistence;
using App::Json::VeskWeaponJson;
using CardUI::CardUITemplateHolder;

namespace {

// Makes a record that exists only in memory, for things the save counts by key rather than as
// single cards. Nothing here adds it to the save.
std::shared_ptr<VeskWeaponJson> FreshRecord(const std::string& name, const std::string& id) {
    auto record = std::make_shared<VeskWeaponJson>(name);
    record->id = id;
    return record;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length test must come first: with a shorter text the unsigned subtraction would wrap
    // round and compare would throw. "Ax" against "Booster" stops at 2 >= 7.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A missing or non-text key gives an empty template. Callers assign the result directly, so
// configuring again without the key clears a template set before, whereas the path fields pass
// their current value as the fallback.
Platform::ObjectTemplate ReadTemplateField(const Platform::Json& d, const char* key) {
    if (!d.contains(key) || !d[key].is_string()) return {};
    return Platform::TemplateRegistry::FindOrLoad(d[key].get<std::string>());
}

}  // namespace

// ---------------------------------------------------------------- cell parts

void InventoryItem::SetLevelBlockVisible(bool on) {
    // Either block may be absent from a cell template; each is switched only if it was found.
    if (Platform::SceneObject* block = levelBlock.Get()) block->SetActive(on);
    if (Platform::SceneObject* block = temperingBlock.Get()) block->SetActive(on);
}

void InventoryItem::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    // The order of the keys fixes the slots of _paths: Awake reads 0 for the level block, 1 for
    // the tempering block and 2 for the amount label. Change both together.
    const char* keys[] = {"levelBlock", "temperingBlock", "amountLabel"};
    for (int i = 0; i < 3; ++i) _paths[i] = ReadText(description, keys[i], _paths[i]);
}

void InventoryItem::Awake() {
    // A reference that is already set is kept; the configured path is only looked up for an empty
    // one.
    if (!levelBlock) levelBlock = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    if (!temperingBlock) temperingBlock = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
    ResolveRef(amountLabel, Object(), _paths[2]);
}

// ---------------------------------------------------------------- one row

const Platform::ObjectTemplate& InventoryItemsPackGroupWizard::GetPageItemByType(Filter family) const {
    // There is no default case, so a value outside the listed families falls through to the throw
    // below. The returned reference points at a member and lives as long as this row group.
    switch (family) {
        case Filter::Trinkets:
            return trinketPackPageItem;
        case Filter::Weapons:
            return weaponPackPageItem;
        case Filter::Arrows:
            return arrowPackPageItem;
        case Filter::Food:
            return foodPackPageItem;
        case Filter::Knight:
            return knightPackPageItem;
        case Filter::Boosters:
            return boosterPackPageItem;
    }
    throw std::out_of_range("filter");
}

PackUI::PackPageItem* InventoryItemsPackGroupWizard::AddItem(const InventoryItemDescriptor& descriptor) {
    // Without a family the card is looked up as a general inventory item, and the level block
    // stays hidden even if the descriptor carries a record.
    return AddItemImpl(std::nullopt, &descriptor, packPageItem);
}

// The name's ending only picks the cell template. A name such as "FireBooster" gets the booster
// cell, but it is still looked up as a general inventory item because no family is passed on.
PackUI::PackPageItem* InventoryItemsPackGroupWizard::AddResource(const InventoryItemDescriptor& descriptor) {
    return AddItemImpl(std::nullopt, &descriptor,
                       EndsWith(descriptor.name, "Booster") ? boosterPackPageItem : resourcePackPageItem);
}

int InventoryItemsPackGroupWizard::CellCount() const {
    PackUI::PackPageItems* cells = packPageItems.Get();
    return cells ? cells->Count() : 0;
}

// Appends one cell and fills it. It returns null if there is no container, no template or the
// append fails. Without a descriptor the cell is returned bare with its level block hidden. A
// descriptor whose card can't be found still yields a cell with its record and amount set, only
// without a picture.
PackUI::PackPageItem* InventoryItemsPackGroupWizard::AddItemImpl(std::optional<Filter> family,
                                                                 const InventoryItemDescriptor* descriptor,
                                                                 const Platform::ObjectTemplate& cellTemplate) {
    PackUI::PackPageItems* cells = packPageItems.Get();
    if (!cells || !cellTemplate) {
        Platform::Log::Error("an inventory row without a cell container or cell template");
        return nullptr;
    }
    PackUI::PackPageItem* cell = cells->Append(cellTemplate);
    if (!cell) return nullptr;
    auto* item = cell->Object().GetComponent<InventoryItem>();
    // Hidden by default; only a cell with both a record and a family turns it on again further
    // down.
    if (item) item->SetLevelBlockVisible(false);
    if (!descriptor) return cell;

    cell->Clear();
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    Platform::SceneObject* source = nullptr;
    if (cards) {
        if (family) {
            source = cards->GetEntityByName(descriptor->name, *family);
        } else {
            Platform::Log::Info("FIX_IT: " + descriptor->name);
            source = cards->GetInventoryItemByName(descriptor->name);
        }
    }
    auto* holder = cell->Object().GetComponent<CardUITemplateHolder>();
    if (!source)
        Platform::Log::Error("inventory: no card or item named \"" + descriptor->name + "\"; its cell stays empty");
    if (source) {
        // The cell shows its own copy, so activating, moving and stripping it leaves the card's
        // template as it is.
        Platform::SceneObject* picture = Platform::Engine::Instance().InstantiateCopy(*source, cell->ContentRoot());
        picture->SetActive(true);
        picture->Node().SetLocalPosition({0, 0, -0.01f});
        // Hero pictures keep their scripts. An empty family also compares unequal to Knight, so
        // supplies added without a family are stripped too.
        if (family != Filter::Knight) SceneObjectUtils::StripAllGameScripts(*picture);
    }
    if (holder) {
        // Set even when no source was found: the handle then has an empty template but still
        // carries the record.
        holder->template_ = Platform::Ref<Platform::SceneObject>(source);
        holder->weaponJson = descriptor->veskWeaponJson;
        // Stats are read from the source template and not from the picture, which may have just
        // lost its game scripts.
        auto* stats = source ? source->GetComponent<CardUI::Stats>() : nullptr;
        if (auto* starItems = cell->Object().GetComponentInChildren<CardUI::StarItems>(true); starItems && stats)
            starItems->Init(*stats);
        if (descriptor->veskWeaponJson && family) {
            if (auto* label = cell->Object().GetComponentInChildren<CardUI::CardLevelLabelHandler>(true))
                label->Init(*descriptor->veskWeaponJson);
            if (item) item->SetLevelBlockVisible(true);
        }
    }
    // HandleClick looks the supply up again by this name, so it has to be the key the card node
    // knows.
    if (auto* resource = cell->Object().GetComponent<InventoryResourceItemButtonHandler>())
        resource->supplyName = descriptor->name;
    if (item) SetAmount(*descriptor, *item);
    return cell;
}

void InventoryItemsPackGroupWizard::SetAmount(const InventoryItemDescriptor& descriptor, InventoryItem& item) {
    ResourcesUI::SimpleIntegerLabelHandler* label = item.amountLabel.Get();
    if (!label) return;
    label->SetIntegerValue(descriptor.amount);
    // Some amount labels follow a supply of the save. Such a label is told which one, but only if
    // the name parses as a supply; otherwise its type stays as it was. A plain integer label fails
    // the cast and just keeps the number.
    if (auto* follower = dynamic_cast<ResourcesUI::UIResourceLabelHandler*>(label))
        if (auto kind = Platform::TryParseEnum<Mirelock::Json::Supplies>(descriptor.name)) follower->supplyType = *kind;
    // A single chest shows no number. The test finds "Chest" anywhere in the name, so "WoodChest"
    // with amount 1 is blank, while with amount 2 it shows the 2. It must follow SetIntegerValue,
    // which sets the number.
    if (descriptor.amount == 1 && descriptor.name.find("Chest") != std::string::npos)
        if (label->textMesh) label->textMesh->SetText("");
}

void InventoryItemsPackGroupWizard::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    // Only the path is stored here; Awake resolves it against the object, so Configure has to run
    // first.
    _itemsPath = ReadText(d, "packPageItems", _itemsPath);
    packPageItem = ReadTemplateField(d, "packPageItem");
    resourcePackPageItem = ReadTemplateField(d, "resourcePackPageItem");
    weaponPackPageItem = ReadTemplateField(d, "weaponPackPageItem");
    trinketPackPageItem = ReadTemplateField(d, "trinketPackPageItem");
    arrowPackPageItem = ReadTemplateField(d, "arrowPackPageItem");
    boosterPackPageItem = ReadTemplateField(d, "boosterPackPageItem");
    knightPackPageItem = ReadTemplateField(d, "knightPackPageItem");
    foodPackPageItem = ReadTemplateField(d, "foodPackPageItem");
}

void InventoryItemsPackGroupWizard::Awake() {
    ResolveRef(packPageItems, Object(), _itemsPath);
}

// ---------------------------------------------------------------- rows of a grid

InventoryRowsWizard::InventoryRowsWizard(Platform::ObjectTemplate rowTemplate, PackUI::PackPageItems* container)
    : inventoryItemsPack(std::move(rowTemplate)), packPageItems(container) {}

// Makes sure there is a row with room, and returns true if a cell can be added. It keeps the
// current row while that has fewer than kRowSize cells, and otherwise appends a new one. False
// means there is no container or the row template has no cell group; the callers then add nothing
// and return null.
bool InventoryRowsWizard::CheckIfRowComplete() {
    if (inventoryRow && inventoryRowWiz && inventoryRowWiz->CellCount() < kRowSize) return true;
    PackUI::PackPageItems* container = packPageItems.Get();
    PackUI::PackPageItem* row = container ? container->Append(inventoryItemsPack) : nullptr;
    auto* group = row ? row->Object().GetComponentInChildren<InventoryItemsPackGroupWizard>(true) : nullptr;
    if (!group) {
        Platform::Log::Error("the inventory row template has no cell group");
        return false;
    }
    inventoryRow = Platform::Ref<PackUI::PackPageItem>(row);
    inventoryRowWiz = Platform::Ref<InventoryItemsPackGroupWizard>(group);
    // rows and _cells grow together, so the last entry of _cells belongs to the row just opened.
    // The add methods rely on this when they write to _cells.back().
    rows.emplace_back(row);
    _cells.emplace_back();
    return true;
}

PackUI::PackPageItem* InventoryRowsWizard::Add(const InventoryItemDescriptor& descriptor) {
    if (!CheckIfRowComplete()) return nullptr;
    PackUI::PackPageItem* cell = inventoryRowWiz->AddItem(descriptor);
    // The result is recorded even when it is null, so GetElement can return null for a valid
    // index.
    _cells.back().emplace_back(cell);
    return cell;
}

PackUI::PackPageItem* InventoryRowsWizard::AddResource(const InventoryItemDescriptor& descriptor) {
    if (!CheckIfRowComplete()) return nullptr;
    PackUI::PackPageItem* cell = inventoryRowWiz->AddResource(descriptor);
    _cells.back().emplace_back(cell);
    return cell;
}

PackUI::PackPageItem* InventoryRowsWizard::AddEntity(Filter family, const InventoryItemDescriptor* descriptor,
                                                     const Platform::ObjectTemplate* cellTemplate) {
    if (!CheckIfRowComplete()) return nullptr;
    // A null pointer and an empty template both fall back to the family's own template. The row
    // check above has to come first, since it guarantees that inventoryRowWiz is set here.
    const Platform::ObjectTemplate& templ =
        cellTemplate && *cellTemplate ? *cellTemplate : inventoryRowWiz->GetPageItemByType(family);
    PackUI::PackPageItem* cell = inventoryRowWiz->AddItemImpl(family, descriptor, templ);
    _cells.back().emplace_back(cell);
    return cell;
}

const Platform::ObjectTemplate& InventoryRowsWizard::GetPageItemByType(Filter family) const {
    // The method returns a reference, so the empty answer given before the first row exists needs
    // an object that outlives the call.
    static const Platform::ObjectTemplate none;
    return inventoryRowWiz ? inventoryRowWiz->GetPageItemByType(family) : none;
}

int InventoryRowsWizard::Count() const {
    if (_cells.empty()) return 0;
    // Counts each row before the last as full, which holds as long as a new row is opened only
    // after kRowSize entries. With a row size of 4 and rows of 4, 4 and 1 entries this gives 4 * 2
    // + 1 = 9.
    return kRowSize * static_cast<int>(_cells.size() - 1) + static_cast<int>(_cells.back().size());
}

PackUI::PackPageItem* InventoryRowsWizard::GetElement(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("index");
    // Division picks the row and the remainder the place in it: with a row size of 4, index 6 is
    // row 1, place 2. This needs the same full rows as Count.
    return _cells[static_cast<std::size_t>(index / kRowSize)][static_cast<std::size_t>(index % kRowSize)].Get();
}

// ---------------------------------------------------------------- the grid builder

void UIInventoryWizard::SetUpItemsWizard() {
    inventoryItemsWizard = std::make_unique<InventoryRowsWizard>(inventoryItemsPack, packPageItems.Get());
}

// Does not empty the container first; a caller that wants to replace the grid has to clear it
// beforehand.
void UIInventoryWizard::InsertInventory() {
    SetUpItemsWizard();
    PopulateInventory();
}

void UIInventoryWizard::PopulateInventory() {
    // The chosen tab is a static value shared by all grids, so this fills whichever grid it is
    // called on with the family of the last active tab.
    switch (BannerTabButtonHandler::activeFilter) {
        case InventoryFilter::Items:
            PopulateItems();
            return;
        case InventoryFilter::Weapons:
            PopulateWeapons({}, {});
            return;
        case InventoryFilter::Spells:
            PopulateSpells({});
            return;
        case InventoryFilter::Arrows:
            PopulateArrows();
            return;
    }
    throw std::out_of_range("activeFilter");
}

void UIInventoryWizard::PopulateItems() {
    auto save = Persistence::Save();
    // A copy: adding a cell may ask the save for an amount.
    std::vector<std::pair<std::string, int>> entries(save->resources.begin(), save->resources.end());
    // Keys listed in topResources get no cell. The amount is not tested, so an entry with 0 still
    // gets one.
    for (const auto& [key, amount] : entries)
        if (std::find(topResources.begin(), topResources.end(), key) == topResources.end()) AddResource(key, amount);
}

// Lists the weapons of the save that are not equipped, in save order. customFilter takes over the
// whole list and returns the one to show, so it may drop or reorder records. initAction gets each
// cell unchecked and must be ready for null.
void UIInventoryWizard::PopulateWeapons(const RecordFilter& customFilter,
                                        const std::function<void(PackUI::PackPageItem*)>& initAction) {
    auto save = Persistence::Save();
    Records records;
    for (const auto& weapon : save->weapons)
        if (weapon && !save->IsWeaponEquipped(weapon->id)) records.push_back(weapon);
    if (customFilter) records = customFilter(std::move(records));
    for (const auto& record : records) {
        PackUI::PackPageItem* cell = AddWeapon(record);
        if (initAction) initAction(cell);
    }
}

void UIInventoryWizard::PopulateSpells(const RecordFilter& customFilter) {
    auto save = Persistence::Save();
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    // The sort key of a spell. A record whose template is missing or is no spell counts as 0 and
    // sorts with shape value 0.
    auto shapeOf = [&](const std::shared_ptr<VeskWeaponJson>& record) {
        Platform::SceneObject* templ = cards ? cards->GetTrinketByName(record->name) : nullptr;
        auto* spell = templ ? templ->GetComponent<CardUI::ITrinketCard>() : nullptr;
        return spell ? static_cast<int>(spell->TrinketShape()) : 0;
    };
    Records records;
    for (const auto& spell : save->trinkets)
        if (spell && !save->IsTrinketEquipped(spell->id)) records.push_back(spell);
    // Groups spells by shape and keeps the save's order within a shape: shapes 2, 0, 2, 1 become
    // 0, 1, 2, 2 with the two 2s in their old order. The custom filter runs afterwards, so any
    // order it sets is final.
    std::stable_sort(records.begin(), records.end(),
                     [&](const auto& a, const auto& b) { return shapeOf(a) < shapeOf(b); });
    if (customFilter) records = customFilter(std::move(records));
    for (const auto& record : records) AddSpell(record);
}

void UIInventoryWizard::PopulateArrows(const RecordFilter& customFilter) {
    auto save = Persistence::Save();
    Records records;
    for (const auto& arrow : save->arrows)
        if (arrow && !save->IsArrowEquipped(arrow->id)) records.push_back(arrow);
    if (customFilter) records = customFilter(std::move(records));
    for (const auto& record : records) AddArrow(record);
}

void UIInventoryWizard::PopulateBoosters() {
    auto save = Persistence::Save();
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    // The keys are gathered before any cell is made, because AddBooster goes back to the save for
    // the amount and the loop over the resources should not be open then.
    std::vector<std::string> keys;
    // The resources hold every kind of supply; only keys the card node knows as boosters, and that
    // are not equipped, are taken.
    for (const auto& [key, amount] : save->resources)
        if (!save->IsBoosterEquipped(key) && cards && cards->GetBoosterByName(key)) keys.push_back(key);
    for (const std::string& key : keys) AddBooster(FreshRecord(key, key));
}

void UIInventoryWizard::PopulateFood(const Records& records) {
    for (const auto& record : records) AddFood(record);
}

PackUI::PackPageItem* UIInventoryWizard::AddBooster(const std::shared_ptr<VeskWeaponJson>& record) {
    // The amount comes from the save's current value under the record's name. Without a record it
    // is 0 and AddEntity makes a bare cell.
    const int amount = record ? Persistence::Save()->ValueOf(std::string_view(record->name)) : 0;
    return AddEntity(Filter::Boosters, record, nullptr, amount);
}

// The way in for cells that belong to a card family. It creates the row builder on first use, so
// it can be called without SetUpItemsWizard. A null record gives a bare cell of that family, and
// cellTemplate, if given and not empty, replaces the family's usual template.
PackUI::PackPageItem* UIInventoryWizard::AddEntity(Filter family, const std::shared_ptr<VeskWeaponJson>& record,
                                                   const Platform::ObjectTemplate* cellTemplate, int amount) {
    if (!inventoryItemsWizard) SetUpItemsWizard();
    std::optional<InventoryItemDescriptor> descriptor;
    if (record) descriptor = InventoryItemDescriptor::CreateInstance(record->name, amount, record);
    // The pointer refers to the local descriptor and is valid only during this call, so the row
    // builders must not keep it.
    return Treat(inventoryItemsWizard->AddEntity(family, descriptor ? &*descriptor : nullptr, cellTemplate));
}

PackUI::PackPageItem* UIInventoryWizard::AddResource(const std::string& key, int amount) {
    if (!inventoryItemsWizard) SetUpItemsWizard();
    auto record = FreshRecord(key, key);
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    const auto descriptor = InventoryItemDescriptor::CreateInstance(key, amount, record);
    PackUI::PackPageItem* cell = nullptr;
    // Food is tested before boosters, so a key known as both becomes a food cell. Anything else
    // goes the way without a family, where the name's ending chooses the template.
    if (cards && cards->GetFoodByName(key))
        cell = inventoryItemsWizard->AddEntity(Filter::Food, &descriptor);
    else if (cards && cards->GetBoosterByName(key))
        cell = inventoryItemsWizard->AddEntity(Filter::Boosters, &descriptor);
    else
        cell = inventoryItemsWizard->AddResource(descriptor);
    return Treat(cell);
}

// The last step for each cell made by AddEntity and AddResource. It has to follow the filling,
// because both helpers overwrite the supply type that SetAmount gives the label. A null cell
// passes through unchanged.
PackUI::PackPageItem* UIInventoryWizard::Treat(PackUI::PackPageItem* cell) {
    if (isSelectable) TryEnableSelectable(cell);
    if (isNonInteractive) TryDisableButton(cell);
    return cell;
}

PackUI::PackPageItem* UIInventoryWizard::InsertPortraitItem(const CardUITemplateHolder& holder, Filter filter) {
    // Clearing has to come before the new builder is set up: ClearInventory walks the rows of the
    // current builder, and a fresh one has none, so the old rows would stay on screen. An
    // unsupported filter throws only after the old rows are gone.
    ClearInventory();
    SetUpItemsWizard();
    switch (filter) {
        case Filter::Trinkets:
            return AddSpell(holder.weaponJson);
        case Filter::Weapons:
            return AddWeapon(holder.weaponJson);
        case Filter::Arrows:
            return AddArrow(holder.weaponJson);
        case Filter::Food:
            return AddKnight(holder.weaponJson);
        default:
            throw std::out_of_range("filter");
    }
}

// Shows the content of a chest in place of whatever the container held: supplies first, then
// weapons, arrows and spells. These cells are built from the chest's data and do not depend on
// what the save holds as cards.
void UIInventoryWizard::InitChest(const Chests::VeskChestContentDataObj& content) {
    if (PackUI::PackPageItems* container = packPageItems.Get()) container->DestroyAllNow();
    SetUpItemsWizard();
    for (const auto& supply : content.inventoryItems)
        AddResource(std::string(Mirelock::Json::NameOf(supply.supplyType)), supply.amount);
    // A record with the template's name and no id given here. The cell finds its card again by
    // that name, so the template object must be named as the card node knows it. An empty
    // reference gives an empty name.
    auto fresh = [](const Platform::Ref<Platform::SceneObject>& templ) {
        return std::make_shared<VeskWeaponJson>(templ ? templ->Name() : std::string());
    };
    for (const auto& weapon : content.weapons) AddEntity(Filter::Weapons, fresh(weapon));
    for (const auto& arrow : content.arrows) AddEntity(Filter::Arrows, fresh(arrow));
    for (const auto& spell : content.trinkets) AddEntity(Filter::Trinkets, fresh(spell));
}

void UIInventoryWizard::ClearInventory() {
    PackUI::PackPageItems* container = packPageItems.Get();
    if (!container) return;
    // With a builder, only the rows it made are removed, and rows whose object is already gone are
    // skipped; other children of the container stay. Without one there is no list of rows, so all
    // children are destroyed.
    if (inventoryItemsWizard) {
        for (const auto& row : inventoryItemsWizard->rows)
            if (PackUI::PackPageItem* item = row.Get()) container->Remove(item, false);
        inventoryItemsWizard->rows.clear();
    } else {
        Platform::Engine::Instance().DestroyChildren(&container->Object(), true);
    }
}

void UIInventoryWizard::TryEnableSelectable(PackUI::PackPageItem* cell) {
    if (!cell) return;
    // A cell carries the touch handler of a card or of a supply depending on its template, so both
    // are tried and an absent one is skipped.
    if (auto* button = cell->Object().GetComponent<CardUI::OpenDetailsViewButtonHandler>()) button->SetSelectable();
    if (auto* button = cell->Object().GetComponent<InventoryResourceItemButtonHandler>()) button->SetSelectable();
    DeactivateResourceLabelHandler(cell);
}

void UIInventoryWizard::TryDisableButton(PackUI::PackPageItem* cell) {
    if (!cell) return;
    if (auto* button = cell->Object().GetComponent<CardUI::OpenDetailsViewButtonHandler>()) button->SetNotInteractive();
    if (auto* button = cell->Object().GetComponent<InventoryResourceItemButtonHandler>()) button->SetNotInteractive();
    if (auto* toggle = cell->Object().GetComponentInChildren<Window::LevelUp::TrinketUISelectButtonHandler>(true)) {
        // The toggle is also deselected, so a cell that can't be touched does not keep showing a
        // choice.
        toggle->SetSelected(false);
        toggle->SetEnabled(false);
    }
    DeactivateResourceLabelHandler(cell);
}

void UIInventoryWizard::DeactivateResourceLabelHandler(PackUI::PackPageItem* cell) {
    auto* item = cell ? cell->Object().GetComponent<InventoryItem>() : nullptr;
    if (!item) return;
    // Replaces the supply type set by SetAmount, so the label is no longer tied to the cell's own
    // supply; the number shown is not changed here. The cast gives null for a missing label as
    // well as for a plain one.
    if (auto* follower = dynamic_cast<ResourcesUI::UIResourceLabelHandler*>(item->amountLabel.Get()))
        follower->supplyType = Mirelock::Json::Supplies::Lamp;
}

void UIInventoryWizard::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _itemsPath = ReadText(d, "packPageItems", _itemsPath);
    inventoryItemsPack = ReadTemplateField(d, "inventoryItemsPack");
    isSelectable = ReadFlag(d, "isSelectable", isSelectable);
    isNonInteractive = ReadFlag(d, "isNonInteractive", isNonInteractive);
}

void UIInventoryWizard::Awake() {
    ResolveRef(packPageItems, Object(), _itemsPath);
}

// ---------------------------------------------------------------- supply cell touch

void InventoryResourceItemButtonHandler::HandleClick() {
    // Tested before isSelectable, so a cell with both flags set ignores the touch.
    if (isNonInteractive) return;
    if (isSelectable) {
        // In a selectable grid a touch only works the cell's toggle and never opens the details
        // view, even if the cell has no toggle.
        if (auto* toggle = Object().GetComponentInChildren<Window::LevelUp::TrinketUISelectButtonHandler>(true))
            toggle->HandleClick();
        return;
    }
    Platform::Log::Info("this is resource: " + supplyName);
    CardUITemplateHolder* holder = templateHolder.Get();
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    if (!holder || !cards) return;
    // The handle is refilled before the window opens, since it is what tells the details view
    // which supply to show. The record is new and carries only the name.
    holder->template_ = Platform::Ref<Platform::SceneObject>(cards->GetInventoryItemByName(supplyName));
    holder->weaponJson = std::make_shared<VeskWeaponJson>(supplyName);
    CardUI::CardWindows::OpenWeaponDetailsView(detailsView, *holder);
}

void InventoryResourceItemButtonHandler::Configure(const Platform::Json& d) {
    SimpleButtonHandler::Configure(d);
    detailsView = ReadTemplateField(d, "detailsView");
}

void InventoryResourceItemButtonHandler::Awake() {
    // Looks on the cell's own object, where AddItemImpl also finds the handle it fills; a
    // reference set beforehand is kept.
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

}  // namespace Mirelock::UI::Inventory
