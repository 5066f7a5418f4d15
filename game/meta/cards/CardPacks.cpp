/*
 * Builds the cards page's packs from the save and keeps their cells current. For each hero or slot
 * a pack appends a cell, finds the record and its card in the catalogue, loads both into the
 * cell's holder and then initialises the view, which therefore comes after the load. The page
 * items on the cells subscribe to the save's equip events while enabled; when an event names their
 * hero or slot, they reload their holder, or re-equip the hero's figure, and redraw. Packs only
 * append, so filling one twice would double its cells.
 */
#include "game/meta/cards/CardPacks.h"

#include <nlohmann/json.hpp>

#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::PackUI {

using App::Json::Persistence;
using App::Json::VeskWeaponJson;
using CardUI::CardUITemplateHolder;
using Mirelock::Json::VeskSaveJson;

namespace {

// Can be null, so each use below checks it; without a catalogue a card counts as not found.
CardUI::VeskCardNode* Cards() {
    return App::Node::Nodes::Cards();
}

// A record whose card the catalogue lacks: the place stays empty and a touch opens nothing.
void MarkUnknown(PackPageItem& cell, const std::string& name) {
    Platform::Log::Error("cards page: no card named \"" + name + "\"; its place stays empty");
    if (auto* touch = cell.Object().GetComponent<CardUI::OpenDetailsViewButtonHandler>()) touch->SetNotInteractive();
}

// A linear search in which the first match wins and null entries are skipped. The result shares
// the save's own record instead of copying it, so a cell sees later changes to it. An id without a
// record gives null.
std::shared_ptr<VeskWeaponJson> FindById(const std::vector<std::shared_ptr<VeskWeaponJson>>& list,
                                         const std::string& id) {
    for (const auto& record : list)
        if (record && record->id == id) return record;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- pack base

int PackGroupWizard::Count() const {
    PackPageItems* cells = packPageItems.Get();
    return cells ? cells->Count() : 0;
}

PackPageItem* PackGroupWizard::GetCell(int index) const {
    PackPageItems* cells = packPageItems.Get();
    // An index outside the list gives null, so HolderAt can pass its index on unchecked.
    if (!cells || index < 0 || index >= cells->Count()) return nullptr;
    return cells->Items()[static_cast<std::size_t>(index)];
}

CardUITemplateHolder* PackGroupWizard::HolderAt(int index) const {
    PackPageItem* cell = GetCell(index);
    return cell ? cell->Object().GetComponent<CardUITemplateHolder>() : nullptr;
}

// Null means the pack lacks its container or template. That would fail for each further cell too,
// so the callers end their loop instead of skipping one.
PackPageItem* PackGroupWizard::AddCell() {
    PackPageItems* cells = packPageItems.Get();
    if (!cells || !packPageItem) {
        Platform::Log::Error(Object().Name() + ": a pack without a cell container or cell template");
        return nullptr;
    }
    return cells->Append(packPageItem);
}

// Call it after the cell's holder has been loaded or given its slot key, since nothing here
// redraws the view later. A cell without a CommonUIDetailsView is left alone.
void PackGroupWizard::InitView(PackPageItem& cell) {
    if (auto* view = cell.Object().GetComponent<CardUI::CommonUIDetailsView>()) view->Init();
}

void PackGroupWizard::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _itemsPath = ReadText(d, "packPageItems", _itemsPath);
    // A missing or non-string entry keeps the template set before.
    if (d.contains("packPageItem") && d["packPageItem"].is_string())
        packPageItem = Platform::TemplateRegistry::FindOrLoad(d["packPageItem"].get<std::string>());
}

void PackGroupWizard::Awake() {
    ResolveRef(packPageItems, Object(), _itemsPath);
}

// ---------------------------------------------------------------- heroes and their weapons

void VeskKnightUIPackGroupWizard::Init(const std::shared_ptr<VeskSaveJson>& save) {
    // Without a save the pack stays empty. Heroes come in the order of knightsMap, and only the
    // key is used: it finds the hero's object, record and figure template alike.
    if (!save) return;
    for (const auto& [heroName, heroId] : save->knightsMap) {
        PackPageItem* cell = AddCell();
        if (!cell) return;
        cell->Clear();
        Platform::SceneObject* hero =
            Cards() ? Cards()->GetEntityByName(heroName, Window::LevelUp::Filter::Knight) : nullptr;
        auto* holder = cell->Object().GetComponent<CardUITemplateHolder>();
        auto record = save->GetKnightJson(heroName);
        if (hero) {
            // A live figure from the hero's template (a copy of the template object would keep only pictures).
            auto* vesk = App::Node::Nodes::GetVesk();
            // An empty template here, from a missing Vesk node or an unknown name, leads to a copy
            // of the catalogue object below.
            Platform::ObjectTemplate figureTemplate =
                vesk ? vesk->GetKnightByName(heroName) : Platform::ObjectTemplate();
            Platform::SceneObject* copy =
                figureTemplate ? Platform::Engine::Instance().Instantiate(figureTemplate, cell->ContentRoot())
                               : Platform::Engine::Instance().InstantiateCopy(*hero, cell->ContentRoot());
            copy->Node().SetLocalPosition({0, 0, -0.01f});
            // The figure holds the weapon the save gives the hero (set before the figure starts and equips it).
            auto* knight = copy->GetComponent<Battlefield::Board::Knight::VeskKnight>();
            if (knight && FindById(save->weapons, record->weaponId)) knight->AssignWeaponFromSave(*record, *save);
            copy->SetActive(true);
            // The cell keeps the figure so that Start can lower it and an equip event can change
            // its weapon without building it again.
            if (auto* part = cell->Object().GetComponent<VeskKnightUIPackPageItem>())
                part->figure = Platform::Ref<Platform::SceneObject>(copy);
        }
        // Runs for an unknown hero as well, with a null card, so the holder still gets the hero's
        // record before the place is marked.
        if (holder) holder->Load(hero, record, std::nullopt);
        if (!hero) MarkUnknown(*cell, heroName);
        InitView(*cell);
    }
}

void WeaponsPackGroupWizard::Init(const std::shared_ptr<VeskSaveJson>& save) {
    if (!save) return;
    for (const auto& [heroName, heroId] : save->knightsMap) {
        PackPageItem* cell = AddCell();
        if (!cell) return;
        auto hero = save->GetKnightJson(heroName);
        // Two steps lead to the weapon: the hero's record gives a weapon id, and that id finds the
        // weapon's record, whose name finds the card. A break at either step leaves the place
        // empty.
        auto record = FindById(save->weapons, hero->weaponId);
        Platform::SceneObject* weapon = record && Cards() ? Cards()->GetWeaponByName(record->name) : nullptr;
        if (auto* holder = cell->Object().GetComponent<CardUITemplateHolder>())
            holder->Load(weapon, weapon ? record : nullptr, std::nullopt);
        // The second holder says whose weapon this is; OnWeaponEquipped compares its KnightName
        // with the event's hero to decide whether the cell is meant.
        if (auto* heroHolder = cell->Object().GetComponent<CardUI::VeskKnightUITemplateHolder>()) {
            heroHolder->knightTemplate = Platform::Ref<Platform::SceneObject>(
                Cards() ? Cards()->GetEntityByName(heroName, Window::LevelUp::Filter::Knight) : nullptr);
            heroHolder->weaponJson = hero;
        }
        // Logs the weapon's name when its record exists, otherwise the id that led nowhere.
        if (!weapon) MarkUnknown(*cell, record ? record->name : hero->weaponId);
        InitView(*cell);
    }
}

void VeskKnightUIPackPageItem::Awake() {
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
}

void VeskKnightUIPackPageItem::Start() {
    // The figure stands lower in the cell.
    if (Platform::SceneObject* copy = figure.Get())
        if (auto* anim = copy->GetComponentInChildren<::AnimController>(true)) anim->Node().SetLocalY(-75);
}

void VeskKnightUIPackPageItem::OnEnable() {
    // The handler captures this, so it must be removed in OnDisable. A weapon change made while
    // the cell is disabled does not reach its figure.
    _token = VeskSaveJson::WeaponEquippedEvent.Subscribe(
        [this](const std::string& hero, const CardUITemplateHolder& holder) { OnWeaponEquipped(hero, holder); });
}

void VeskKnightUIPackPageItem::OnDisable() {
    VeskSaveJson::WeaponEquippedEvent.Unsubscribe(_token);
}

void VeskKnightUIPackPageItem::OnWeaponEquipped(const std::string& heroName, const CardUITemplateHolder& holder) {
    CardUITemplateHolder* own = templateHolder.Get();
    Platform::SceneObject* copy = figure.Get();
    // Each hero cell hears each weapon change and acts only on its own hero. The cell's holder
    // stays as it is, since the hero has not changed, only the weapon in the figure's hands.
    if (!own || own->TemplateName() != heroName || !copy || !Cards()) return;
    if (auto* knight = copy->GetComponent<Battlefield::Board::Knight::VeskKnight>())
        knight->EquipWeapon(Cards()->GetWeaponTemplateByName(holder.TemplateName()));
}

void WeaponUIPackPageItem::Awake() {
    const Platform::SceneObject& root = Object();
    // A reference assigned beforehand is kept; otherwise the component is taken from the cell's
    // own object.
    if (!knightUITemplateHolder)
        knightUITemplateHolder =
            Platform::Ref<CardUI::VeskKnightUITemplateHolder>(root.GetComponent<CardUI::VeskKnightUITemplateHolder>());
    if (!weaponUITemplateHolder)
        weaponUITemplateHolder = Platform::Ref<CardUITemplateHolder>(root.GetComponent<CardUITemplateHolder>());
    if (!weaponUIDetailsView)
        weaponUIDetailsView =
            Platform::Ref<CardUI::WeaponUIDetailsView>(root.GetComponent<CardUI::WeaponUIDetailsView>());
}

void WeaponUIPackPageItem::OnEnable() {
    _token = VeskSaveJson::WeaponEquippedEvent.Subscribe(
        [this](const std::string& hero, const CardUITemplateHolder& holder) { OnWeaponEquipped(hero, holder); });
}

void WeaponUIPackPageItem::OnDisable() {
    VeskSaveJson::WeaponEquippedEvent.Unsubscribe(_token);
}

void WeaponUIPackPageItem::OnWeaponEquipped(const std::string& heroName, const CardUITemplateHolder& holder) {
    CardUI::VeskKnightUITemplateHolder* hero = knightUITemplateHolder.Get();
    CardUITemplateHolder* own = weaponUITemplateHolder.Get();
    if (!hero || hero->KnightName() != heroName || !own) return;
    // The load comes first, because both views initialised after it belong to this same cell and
    // should show the new weapon.
    own->Load(&holder);
    if (CardUI::WeaponUIDetailsView* part = weaponUIDetailsView.Get()) part->Init();
    if (auto* view = Object().GetComponent<CardUI::CommonUIDetailsView>()) view->Init();
}

// ---------------------------------------------------------------- arrow and spell slots

void ArrowsPackGroupWizard::Fill() {
    auto save = Persistence::Save();
    // There are always kSlots cells with the keys "0", "1" and so on, even when the save's map
    // lacks a key, unlike the trinket and booster packs, which make one cell per map entry.
    for (int i = 0; i < kSlots; ++i) {
        const std::string key = std::to_string(i);
        PackPageItem* cell = AddCell();
        if (!cell) return;
        if (auto* part = cell->Object().GetComponent<ArrowUIPackPageItem>()) part->itemShapeName = key;
        auto* holder = cell->Object().GetComponent<CardUITemplateHolder>();
        auto it = save->arrowsMap.find(key);
        // Three cases give no record and so an empty slot: the key is not in the map, the key has
        // no id, or the id has no record in the arrows list.
        std::shared_ptr<VeskWeaponJson> record =
            it != save->arrowsMap.end() && it->second ? FindById(save->arrows, *it->second) : nullptr;
        Platform::SceneObject* arrow = record && Cards() ? Cards()->GetArrowByName(record->name) : nullptr;
        // The key is passed even for an empty slot, so the place still knows which slot it stands
        // for.
        if (holder) holder->Load(arrow, arrow ? record : nullptr, key);
        // Only a record without a card is reported as unknown; an empty slot is normal and keeps
        // its touch.
        if (record && !arrow) MarkUnknown(*cell, record->name);
        InitView(*cell);
    }
}

void ArrowsPackGroupWizard::Start() {
    Fill();
}

void TrinketsPackGroupWizard::Fill() {
    auto save = Persistence::Save();
    // The number and order of the cells follow trinketMap. An entry without an id becomes an empty
    // cell that still has its shape as key.
    for (const auto& [shape, id] : save->trinketMap) {
        PackPageItem* cell = AddCell();
        if (!cell) return;
        std::shared_ptr<VeskWeaponJson> record = id ? FindById(save->trinkets, *id) : nullptr;
        Platform::SceneObject* spell = record && Cards() ? Cards()->GetTrinketByName(record->name) : nullptr;
        if (auto* holder = cell->Object().GetComponent<CardUITemplateHolder>())
            holder->Load(spell, spell ? record : nullptr, shape);
        if (record && !spell) MarkUnknown(*cell, record->name);
        InitView(*cell);
        if (auto* part = cell->Object().GetComponent<TrinketUIPackPageItem>()) part->itemShapeName = shape;
    }
}

void TrinketsPackGroupWizard::Awake() {
    // The base has to run first: it resolves the cell container, without which AddCell fails and
    // the fill stops at the first cell.
    PackGroupWizard::Awake();
    Fill();
}

void SlotPackPageItem::Awake() {
    if (!weaponUITemplateHolder)
        weaponUITemplateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
    if (!packPageItem) packPageItem = Platform::Ref<PackPageItem>(Object().GetComponent<PackPageItem>());
}

void SlotPackPageItem::OnEnable() {
    // Arrow and trinket cells listen to this same event, and only the key tells them apart: a
    // number such as "0" for an arrow slot, the trinketMap key for a trinket.
    _token = VeskSaveJson::TrinketEquippedEvent.Subscribe(
        [this](const std::string& key, const CardUITemplateHolder& holder) { OnTrinketEquipped(key, holder); });
}

void SlotPackPageItem::OnDisable() {
    VeskSaveJson::TrinketEquippedEvent.Unsubscribe(_token);
}

void SlotPackPageItem::OnTrinketEquipped(const std::string& key, const CardUITemplateHolder& holder) {
    CardUITemplateHolder* own = weaponUITemplateHolder.Get();
    // The last test skips an event that carries this cell's own holder, which would otherwise be
    // loaded from itself.
    if (key != itemShapeName || !own || &holder == own) return;
    own->Load(&holder);
    // Set again after the load, because the source holder's key need not be this slot's.
    own->SetSlotKey(itemShapeName);
    // Each derived class refreshes its own details view here, before the common view is
    // initialised.
    Redraw();
    if (auto* view = Object().GetComponent<CardUI::CommonUIDetailsView>()) view->Init();
}

void ArrowUIPackPageItem::Redraw() {
    if (auto* part = Object().GetComponent<CardUI::ArrowUIDetailsView>()) part->Refresh();
}

void TrinketUIPackPageItem::Redraw() {
    if (auto* part = Object().GetComponent<CardUI::TrinketUIDetailsView>()) part->Refresh();
}

// ---------------------------------------------------------------- booster slots

void BoostersPackGroupWizard::Fill() {
    auto save = Persistence::Save();
    for (const auto& [key, name] : save->boosterMap) {
        PackPageItem* cell = AddCell();
        if (!cell) return;
        if (auto* part = cell->Object().GetComponent<BoosterUIPackPageItem>()) part->itemShapeName = key;
        auto* holder = cell->Object().GetComponent<CardUITemplateHolder>();
        // Set before the booster is looked at, so an empty place has its key too.
        // BoosterSlotSelector::Select accepts a touched place only by this key.
        if (holder) holder->SetSlotKey(key);
        if (name && !name->empty()) {
            Platform::SceneObject* booster = Cards() ? Cards()->GetInventoryItemByName(*name) : nullptr;
            // The booster's record is built here from its name, not found by id in a list. Name
            // and id are the same text, so a booster "x" is also counted in the save under "x".
            auto record = std::make_shared<VeskWeaponJson>(*name);
            record->id = *name;
            if (holder && booster) holder->Load(booster, record, key);
            if (booster)
                UpdateAmount(*cell, *name, record);
            else
                MarkUnknown(*cell, *name);
        }
        InitView(*cell);
    }
}

void BoostersPackGroupWizard::Start() {
    Fill();
}

// Writes the amount that the save holds at the time of the call. It is called when the pack is
// filled and when a booster is equipped, and nothing here follows later changes of the amount. A
// cell without an InventoryItem or an amount label is left as it is.
void BoostersPackGroupWizard::UpdateAmount(PackPageItem& cell, const std::string& resourceId,
                                           const std::shared_ptr<VeskWeaponJson>& record) {
    auto* item = cell.Object().GetComponent<Inventory::InventoryItem>();
    if (!item || !item->amountLabel) return;
    // Switched on first, so the amount shows even when the label was inactive in the cell.
    item->amountLabel->Object().SetActive(true);
    Inventory::InventoryItemsPackGroupWizard::SetAmount(
        InventoryItemDescriptor::CreateInstance(resourceId, Persistence::Save()->ValueOf(std::string_view(resourceId)),
                                                record),
        *item);
}

void BoosterUIPackPageItem::Awake() {
    if (!boosterUITemplateHolder)
        boosterUITemplateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
}

void BoosterUIPackPageItem::OnEnable() {
    _token = VeskSaveJson::BoosterEquippedEvent.Subscribe(
        [this](const std::string& key, const CardUITemplateHolder* holder) { OnBoosterEquipped(key, holder); });
}

void BoosterUIPackPageItem::OnDisable() {
    VeskSaveJson::BoosterEquippedEvent.Unsubscribe(_token);
}

void BoosterUIPackPageItem::OnBoosterEquipped(const std::string& key, const CardUITemplateHolder* holder) {
    CardUITemplateHolder* own = boosterUITemplateHolder.Get();
    // The holder comes as a pointer and may be null, which passes this test, since own is not null
    // here. Only the cell's own holder is skipped.
    if (key != itemShapeName || !own || holder == own) return;
    own->Load(holder);
    // The load may bring another key or none, and without this slot's key the place could not be
    // chosen for the next booster.
    own->SetSlotKey(itemShapeName);
    if (auto* part = Object().GetComponent<CardUI::BoosterUIDetailsView>()) part->Init();
    if (auto* view = Object().GetComponent<CardUI::CommonUIDetailsView>()) view->Init();
    // Without a holder or a record there is no name to count, so the amount label is not touched.
    // Otherwise the record's name serves as the resource id, as it does in Fill.
    if (holder && holder->weaponJson)
        if (auto* cell = Object().GetComponent<PackPageItem>())
            BoostersPackGroupWizard::UpdateAmount(*cell, holder->weaponJson->name, holder->weaponJson);
}

}  // namespace Mirelock::UI::PackUI
