/*
 * Fills the equip window's two portraits and its grid, compares stats and hands the chosen card to
 * the save. A caller opens it, sets the filter and keys, then the two cards: InsertPortrait reads
 * filter and slotKey at once, while Start fills the grid from them later. A selection in the grid
 * arrives through a class-wide event, replaces the offered portrait and updates the marks. The
 * equip button writes the save, sets didEquip and closes; OnDisable turns that flag into the
 * equipped event and a page reload.
 */
#include "game/meta/cards/EquipWindow.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/battle/weapon/VeskWeapon.h"
#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::Window::LevelUp {

using App::Json::Persistence;
using CardUI::CardUITemplateHolder;
using Mirelock::Json::VeskSaveJson;

namespace {

// A portrait keeps its card in cell 0, so the window reads back from there what it shows. A
// missing wizard, one without cells and a cell without a handle all give null, which the callers
// test.
CardUITemplateHolder* FirstCellHolder(Inventory::UIInventoryWizard* wizard) {
    PackUI::PackPageItem* cell = wizard && wizard->Count() > 0 ? wizard->GetElement(0) : nullptr;
    return cell ? cell->Object().GetComponentInChildren<CardUITemplateHolder>(true) : nullptr;
}

}  // namespace

CardUITemplateHolder* EquipWindow::portrait1TemplateHolder() const {
    return FirstCellHolder(portrait1Wizard.Get());
}

CardUITemplateHolder* EquipWindow::portrait2TemplateHolder() const {
    return FirstCellHolder(portrait2Wizard.Get());
}

// Null when the windows node is absent or no window was made, so the result needs a test before
// setters are chained on it.
EquipWindow* EquipWindow::Open() {
    auto* node = App::Node::Nodes::Windows();
    auto* window = node ? Windows::OpenTemplate<EquipWindow>(node->equipUpWindow, "equip window") : nullptr;
    if (window)
        if (MessageWindow* frame = window->messageWindow.Get()) frame->Open("");
    return window;
}

EquipWindow* EquipWindow::SetFilter(Filter value) {
    filter = value;
    return this;
}

EquipWindow* EquipWindow::SetKnightNameFilter(Mirelock::Json::VeskKnightName hero) {
    knightNameFilter = hero;
    return this;
}

// Compared as text with the enum name of a spell's shape, so spelling and case have to match
// exactly.
EquipWindow* EquipWindow::SetTrinketShapeFilter(const std::string& shapeName) {
    Platform::Log::Info(shapeName);
    trinketShapeFilter = shapeName;
    return this;
}

// InsertPortrait passes the key on to the cell's handle, so a key set after the portraits does not
// reach them.
EquipWindow* EquipWindow::SetSlotKey(const std::string& key) {
    Platform::Log::Info("slotKey = " + key);
    slotKey = key;
    return this;
}

EquipWindow* EquipWindow::SetTrinket(const CardUITemplateHolder& holder) {
    if (Inventory::UIInventoryWizard* wizard = portrait1Wizard.Get()) InsertPortrait(*wizard, holder);
    return this;
}

EquipWindow* EquipWindow::SetNewTrinket(CardUITemplateHolder& holder) {
    if (Inventory::UIInventoryWizard* wizard = portrait2Wizard.Get()) InsertPortrait(*wizard, holder);
    newTrinket = Platform::Ref<CardUITemplateHolder>(&holder);
    return this;
}

void EquipWindow::Close() {
    if (MessageWindow* frame = messageWindow.Get()) frame->Close();
}

// Rebuilds the wizard with one cell, so a second call replaces the card instead of adding another.
// A handle without a template still gets an empty cell, though the result is null. For a real
// card, a filter outside the four kinds throws after the old cell has been cleared.
Platform::SceneObject* EquipWindow::InsertPortrait(Inventory::UIInventoryWizard& wizard,
                                                   const CardUITemplateHolder& holder) {
    wizard.ClearInventory();
    wizard.SetUpItemsWizard();
    PackUI::PackPageItem* cell = nullptr;
    const bool empty = !holder.template_;
    if (empty) {
        cell = wizard.AddEmpty(filter);
    } else {
        Platform::Log::Info(wizard.Object().Name() + " ----> " + holder.TemplateName());
        switch (filter) {
            case Filter::Trinkets:
                cell = wizard.AddSpell(holder.weaponJson);
                break;
            case Filter::Weapons:
                cell = wizard.AddWeapon(holder.weaponJson);
                break;
            case Filter::Arrows:
                cell = wizard.AddArrow(holder.weaponJson);
                break;
            case Filter::Boosters:
                cell = wizard.AddBooster(holder.weaponJson);
                break;
            default:
                throw std::out_of_range("filter");
        }
    }
    if (!cell) return nullptr;
    if (auto* view = cell->Object().GetComponent<CardUI::CommonUIDetailsView>()) {
        if (view->skillItems) view->skillItems->Object().SetActive(true);
        view->Init();
    }
    // The arrow view reads this key as a slot number, the spell view as the shape to show.
    if (auto* cellHolder = cell->Object().GetComponent<CardUITemplateHolder>()) cellHolder->SetSlotKey(slotKey);
    return empty ? nullptr : &cell->Object();
}

void EquipWindow::Start() {
    // Cells already in the grid are destroyed before InsertItems adds the new ones, so the two do
    // not mix.
    if (Inventory::UIInventoryWizard* wizard = inventoryWizard.Get())
        if (wizard->packPageItems) wizard->packPageItems->DestroyAllNow();
    InsertItems();
    UpdateIncreaseMarks();
}

void EquipWindow::InsertItems() {
    Inventory::UIInventoryWizard* wizard = inventoryWizard.Get();
    if (!wizard) return;
    wizard->SetUpItemsWizard();
    switch (filter) {
        case Filter::Trinkets:
            wizard->PopulateSpells([this](Records r) { return FilterSpells(std::move(r)); });
            break;
        case Filter::Weapons:
            wizard->PopulateWeapons([this](Records r) { return FilterWeapons(std::move(r)); }, {});
            break;
        case Filter::Arrows:
            wizard->PopulateArrows();
            break;
        case Filter::Boosters:
            wizard->PopulateBoosters();
            break;
        default:
            throw std::out_of_range("filter");
    }
}

// Works on its own copy of the list and keeps the spells of the wanted shape. A record whose
// template is not found is dropped, so without a card node the result is empty.
EquipWindow::Records EquipWindow::FilterSpells(Records records) const {
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    std::erase_if(records, [&](const auto& record) {
        Platform::SceneObject* templ = cards ? cards->GetTrinketByName(record->name) : nullptr;
        auto* spell = templ ? templ->GetComponent<CardUI::ITrinketCard>() : nullptr;
        return !spell || Platform::EnumName(spell->TrinketShape()) != trinketShapeFilter;
    });
    return records;
}

// The same scheme by weapon class: with the default lists, Rogue keeps a Dagger or a Spear and
// drops an Axe.
EquipWindow::Records EquipWindow::FilterWeapons(Records records) const {
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    const auto& classes = GetClasses();
    std::erase_if(records, [&](const auto& record) {
        Platform::SceneObject* templ = cards ? cards->GetWeaponByName(record->name) : nullptr;
        auto* weapon = templ ? templ->GetComponent<Battlefield::Board::Knight::Weapon::VeskWeapon>() : nullptr;
        return !weapon || std::find(classes.begin(), classes.end(), weapon->weaponClass) == classes.end();
    });
    return records;
}

// The reference is to a member list, so it must not outlive the window.
const std::vector<Mirelock::Json::VeskWeaponClass>& EquipWindow::GetClasses() const {
    switch (knightNameFilter) {
        case Mirelock::Json::VeskKnightName::Rogue:
            return rogueClasses;
        case Mirelock::Json::VeskKnightName::Warrior:
            return warriorClasses;
        case Mirelock::Json::VeskKnightName::Mage:
            return mageClasses;
    }
    throw std::out_of_range("knightNameFilter");
}

void EquipWindow::OnSelected(TrinketUISelectButtonHandler& selectButton, CardUITemplateHolder& holder) {
    selectButton.Toggle();
    if (Inventory::UIInventoryWizard* wizard = portrait2Wizard.Get()) InsertPortrait(*wizard, holder);
    // The old button is cleared before the new one is marked. When the same button is pressed
    // twice they are one object, and the reverse order would leave it unselected.
    if (TrinketUISelectButtonHandler* previous = lastSelected.Get()) previous->SetSelected(false);
    lastSelected = Platform::Ref<TrinketUISelectButtonHandler>(&selectButton);
    selectButton.SetSelected(true);
    UpdateIncreaseMarks();
}

// Matches rows by stat type, not by position, and marks the offered card's rows alone. With 10 now
// and 12 offered, the increase mark goes on and the decrease mark off; 12 against 12 turns both
// off. An offered stat the current card lacks keeps its marks as they were.
void EquipWindow::UpdateIncreaseMarks() {
    CardUITemplateHolder* current = portrait1TemplateHolder();
    CardUITemplateHolder* offered = portrait2TemplateHolder();
    if (!current) return;
    auto rowsOf = [](CardUITemplateHolder* h) {
        auto* view = h ? h->Object().GetComponent<CardUI::CommonUIDetailsView>() : nullptr;
        return view ? view->skillItems.Get() : nullptr;
    };
    CardUI::SkillItems* currentRows = rowsOf(current);
    CardUI::SkillItems* offeredRows = rowsOf(offered);
    if (currentRows) currentRows->Object().SetActive(true);
    if (offeredRows) offeredRows->Object().SetActive(true);
    if (!currentRows || !offeredRows) return;
    for (CardUI::SkillItem* row : currentRows->Items()) {
        if (!row->stat) continue;
        for (CardUI::SkillItem* other : offeredRows->Items()) {
            if (!other->stat || other->stat->type != row->stat->type) continue;
            other->SetIncreaseMark(row->IntegerValue() < other->IntegerValue());
            other->SetDecreaseMark(other->IntegerValue() < row->IntegerValue());
            // The first offered row of this type takes the marks; later ones of the same type are
            // left alone.
            break;
        }
    }
}

// didEquip stops a second press from equipping again. The current booster is taken off before the
// offered one goes on, and one Commit covers both changes.
void EquipWindow::EquipButtonClick() {
    CardUITemplateHolder* offered = portrait2TemplateHolder();
    if (didEquip || !offered || !offered->template_) return;
    auto save = Persistence::Save();
    if (IsBooster())
        if (CardUITemplateHolder* current = portrait1TemplateHolder()) save->UnequipBooster(*current);
    save->EquipCard(*offered);
    Persistence::Commit();
    // Set before Close, since OnDisable raises the equipped event only when it finds the flag.
    didEquip = true;
    Close();
}

// A match needs a UIWizard on the parent object and a MessageWindow on the view itself; the search
// ends with the first one closed.
void EquipWindow::ClosePreviousDetailsView() {
    for (auto* view : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<CardUI::CommonUIDetailsView>(true)) {
        Platform::SceneObject* parent = view->Object().Parent();
        if (parent && parent->GetComponent<UIWizard>() && view->Object().GetComponent<MessageWindow>()) {
            view->Close(true);
            return;
        }
    }
}

// The order of the keys fixes what _paths[0] to _paths[3] mean, and Awake reads them by these
// numbers.
void EquipWindow::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    const char* keys[] = {"inventoryWizard", "portrait1Wizard", "portrait2Wizard", "equipButton"};
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(description, keys[i], _paths[i]);
}

void EquipWindow::Awake() {
    const Platform::SceneObject& root = Object();
    if (!messageWindow) messageWindow = Platform::Ref<MessageWindow>(root.GetComponent<MessageWindow>());
    ResolveRef(inventoryWizard, root, _paths[0]);
    ResolveRef(portrait1Wizard, root, _paths[1]);
    ResolveRef(portrait2Wizard, root, _paths[2]);
    if (auto* button = ComponentAtPath<DynamicButtonHandler>(root, _paths[3]))
        button->clickAction = [this] { EquipButtonClick(); };
    uiWizard = Platform::Ref<UIWizard>(Platform::Engine::Instance().FindObjectOfType<UIWizard>());
}

// The token is kept so that OnDisable can unsubscribe; the callback holds this and must not stay
// behind once the window is gone.
void EquipWindow::OnEnable() {
    _selectToken = TrinketUISelectButtonHandler::SelectTrinketEvent.Subscribe(
        [this](TrinketUISelectButtonHandler& button, CardUITemplateHolder& holder) { OnSelected(button, holder); });
    if (UIWizard* page = uiWizard.Get()) page->Object().SetActive(false);
}

void EquipWindow::OnDisable() {
    TrinketUISelectButtonHandler::SelectTrinketEvent.Unsubscribe(_selectToken);
    UIWizard* page = uiWizard.Get();
    // The page comes back whether or not a card was equipped; the steps after the didEquip test
    // need a completed equip.
    if (page) page->Object().SetActive(true);
    if (!didEquip) return;
    didEquip = false;  // the events once, even if the window is disabled again before it goes
    ClosePreviousDetailsView();
    CardUITemplateHolder* offered = portrait2TemplateHolder();
    if (offered) {
        // The key sent depends on the kind: the hero's enum name for weapons, the shape for
        // spells, the slot key for arrows and boosters. Arrows share TrinketEquippedEvent with
        // spells, so its listeners may get a shape name or a slot key such as 3.
        switch (filter) {
            case Filter::Weapons:
                VeskSaveJson::WeaponEquippedEvent.Raise(std::string(Platform::EnumName(knightNameFilter)), *offered);
                break;
            case Filter::Trinkets:
                VeskSaveJson::TrinketEquippedEvent.Raise(trinketShapeFilter, *offered);
                break;
            case Filter::Arrows:
                VeskSaveJson::TrinketEquippedEvent.Raise(slotKey, *offered);
                break;
            case Filter::Boosters:
                VeskSaveJson::BoosterEquippedEvent.Raise(slotKey, offered);
                break;
            default:
                break;
        }
    }
    if (page) page->ReloadInventory();
}

}  // namespace Mirelock::UI::Window::LevelUp
