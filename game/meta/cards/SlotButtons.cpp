/*
 * Handles the buttons of card detail views that put a card into a slot, exchange it or take it
 * out. The exchanging buttons find the card now in the slot, first among the cells of the cards
 * page and then in the save, and pass it with the new card to an equip window that they set up.
 * The booster remove button and the spell equip button change the save directly, commit and close
 * the view. An arrow without a slot first needs a choice in a picker, awaited by a routine. A
 * hidden child object holds the current card when no cell on the page has it.
 */
#include "game/meta/cards/SlotButtons.h"

#include "game/battle/weapon/VeskWeapon.h"
#include "game/meta/cards/ArrowColourPicker.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/UIWizard.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::WeaponUI {

using App::Json::Persistence;
using Window::LevelUp::EquipWindow;
using Window::LevelUp::Filter;

namespace {

// The handle of the first cell of the cards page's pack that the test accepts; none without the page or the cell.
template <class Pack, class Test>
CardUITemplateHolder* PackCell(Test accepts) {
    // A missing pack makes the loop condition false at once, so the result is null just as when no
    // cell matches. The returned handle belongs to the page's cell; callers pass it on and do not
    // keep it.
    auto* pack = Platform::Engine::Instance().FindObjectOfType<Pack>();
    for (int i = 0; pack && i < pack->Count(); ++i) {
        PackUI::PackPageItem* cell = pack->GetCell(i);
        CardUITemplateHolder* holder = pack->HolderAt(i);
        if (cell && holder && accepts(*cell, *holder)) return holder;
    }
    return nullptr;
}

// The save's record of the id in the list with its card, loaded into the handle with the slot key.
void LoadFromSave(CardUITemplateHolder& current, const std::optional<std::string>& id, Filter family,
                  std::optional<std::string> key) {
    // The handle is emptied first because it is reused between clicks. The key is set before the
    // lookup, so a slot with no card, or with a record whose card is not found, still gives an
    // empty handle that knows its slot.
    current.Load(nullptr);
    current.SetSlotKey(key);
    auto record = id ? Persistence::Save()->GetVeskJson(*id) : nullptr;
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    Platform::SceneObject* templ = record && cards ? cards->GetEntityByName(record->name, family) : nullptr;
    if (templ) current.Load(templ, record, key);
}

std::optional<std::string> SlotValue(const Mirelock::Json::VeskSaveJson::Map<std::optional<std::string>>& map,
                                     const std::string& key) {
    // A missing key and a key stored without a value both mean an empty slot and give nullopt. The
    // lookup uses find, so asking about a slot adds no entry to the map.
    auto it = map.find(key);
    return it != map.end() ? it->second : std::nullopt;
}

}  // namespace

// Only one equip window may be open. A second request gets null, as does a failed opening, so each
// caller tests the result before configuring the window.
EquipWindow* SlotButtonHandler::OpenEquipWindow() {
    if (Platform::Engine::Instance().FindObjectOfType<EquipWindow>()) return nullptr;
    return EquipWindow::Open();
}

// Returns true when the card is not equipped, the reverse of what the label test uses. The result
// is valid even when the object has no label, and a card without a record counts as not equipped.
bool SlotButtonHandler::UpdateButtonText(Platform::SceneObject& go, const CardUITemplateHolder& holder) {
    const bool equipped = holder.weaponJson && Persistence::Save()->IsEquipped(holder.weaponJson->id);
    if (auto* label = go.GetComponentInChildren<Platform::TextLabel>(true)) {
        const std::string key = equipped ? "change" : "equip";
        // If the text table has no entry, the key itself is shown, so the button is not left
        // blank.
        label->SetText(App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(key));
    }
    return !equipped;
}

// Creates the hidden child once and returns the same handle on later calls. It still holds the
// card of the previous click, so callers must load or clear it before use.
CardUITemplateHolder& SlotButtonHandler::CurrentHolder() {
    if (!_current) {
        Platform::SceneObject* object = Platform::Engine::Instance().CreateObject("CurrentCard", &Object());
        object->SetActive(false);
        object->AddComponent<CardUITemplateHolder>();
        _current = Platform::Ref<Platform::SceneObject>(object);
    }
    return *_current->GetComponent<CardUITemplateHolder>();
}

void SlotButtonHandler::Awake() {
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponentInParent<CardUITemplateHolder>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

void SlotButtonHandler::CloseDetailsView() {
    if (auto* view = Object().GetComponentInParent<CardUI::CommonUIDetailsView>()) view->Close();
}

// ---------------------------------------------------------------- weapon

void ChangeWeaponButtonHandler::Start() {
    if (CardUITemplateHolder* holder = templateHolder.Get()) {
        // The button is hidden for a card that is not a weapon, since the click takes the hero
        // from the weapon's template.
        Object().SetActive(holder->weaponTemplate() != nullptr);
        UpdateButtonText(Object(), *holder);
    }
}

void ChangeWeaponButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    auto* weapon = holder ? holder->weaponTemplate() : nullptr;
    if (!weapon) return;
    const Mirelock::Json::VeskKnightName hero = weapon->KnightName();
    const std::string heroName(Platform::EnumName(hero));
    auto save = Persistence::Save();
    // The weapon this hero carries now: the weapons pack's cell of the hero (found by the hero, since the pack
    // follows the save's hero order), else the save's record; none without that hero.
    CardUITemplateHolder* current =
        PackCell<PackUI::WeaponsPackGroupWizard>([&](PackUI::PackPageItem& cell, CardUITemplateHolder&) {
            auto* knight = cell.Object().GetComponent<CardUI::VeskKnightUITemplateHolder>();
            return knight && knight->KnightName() == heroName;
        });
    if (!current) {
        current = &CurrentHolder();
        // Clearing comes before the hero check: if the save has no such hero, the window must
        // receive an empty current card, not the one left from an earlier click.
        current->Load(nullptr);
        if (save->knightsMap.contains(heroName))
            LoadFromSave(*current, save->GetKnightJson(heroName)->weaponId, Filter::Weapons, std::nullopt);
    }
    if (auto* window = OpenEquipWindow())
        window->SetFilter(Filter::Weapons)->SetKnightNameFilter(hero)->SetTrinket(*current)->SetNewTrinket(*holder);
}

// ---------------------------------------------------------------- booster

void RemoveBoosterButtonHandler::Start() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder) return;
    const bool notEquipped = UpdateButtonText(Object(), *holder);
    if (!notEquipped && holder->SlotKey()) {
        // UpdateButtonText has just written the change text for an equipped card, so this must
        // come after it.
        if (auto* label = Object().GetComponentInChildren<Platform::TextLabel>(true))
            label->SetText(App::Utils::VeskText::Get(App::Utils::VeskText::Windows, "remove").value_or("remove"));
        isRemove = true;
    } else if (!holder->SlotKey()) {
        Object().SetActive(notEquipped);
    }
}

void RemoveBoosterButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || _done) return;
    // Set before the save is touched and not cleared here, so a second touch while the view closes
    // cannot repeat the change.
    _done = true;
    auto save = Persistence::Save();
    if (isRemove)
        save->UnequipBooster(*holder);
    else
        save->EquipBooster(*holder);
    Persistence::Commit();
    CloseDetailsView();
}

// ---------------------------------------------------------------- spell

void ChangeTrinketButtonHandler::Start() {
    if (CardUITemplateHolder* holder = templateHolder.Get()) UpdateButtonText(Object(), *holder);
}

void ChangeTrinketButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    CardUI::ITrinketCard* spell = holder ? holder->trinketTemplate() : nullptr;
    if (!spell) return;
    const std::string shape(Platform::EnumName(spell->TrinketShape()));
    // The shape's name serves as slot key, as key of trinketMap and as window filter, so the three
    // must stay the same text. A cell without a slot key never matches, because an empty optional
    // differs from every string.
    CardUITemplateHolder* current = PackCell<PackUI::TrinketsPackGroupWizard>(
        [&](PackUI::PackPageItem&, CardUITemplateHolder& h) { return h.SlotKey() == shape; });
    if (!current) {
        current = &CurrentHolder();
        LoadFromSave(*current, SlotValue(Persistence::Save()->trinketMap, shape), Filter::Trinkets, shape);
    }
    if (auto* window = OpenEquipWindow())
        window->SetFilter(Filter::Trinkets)->SetTrinketShapeFilter(shape)->SetTrinket(*current)->SetNewTrinket(*holder);
}

// ---------------------------------------------------------------- arrow

void ChangeArrowButtonHandler::Start() {
    CardUITemplateHolder* holder = templateHolder.Get();
    // A card opened from its slot keeps the text it has; only one without a slot key gets the
    // equip text.
    if (!holder || holder->SlotKey()) return;
    if (auto* label = Object().GetComponentInChildren<Platform::TextLabel>(true)) label->SetText("Equip");
}

// With a slot key the target is known, and the shown arrow is both the current and the proposed
// card. Without one the player picks a fraction first, and the equip window opens from the
// routine.
void ChangeArrowButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || !holder->template_) return;
    if (holder->SlotKey()) {
        if (auto* window = OpenEquipWindow())
            window->SetFilter(Filter::Arrows)
                ->SetSlotKey(*holder->SlotKey())
                ->SetTrinket(*holder)
                ->SetNewTrinket(*holder);
        return;
    }
    if (selectFractionWindow) return;  // the picker is open already
    ArrowsUI::SelectFractionView* picker = ArrowsUI::SelectFractionView::OpenWindow("");
    if (!picker) return;
    selectFractionWindow = Platform::Ref<ArrowsUI::SelectFractionView>(picker);
    // The picker runs the routine, so the wait lasts no longer than the picker does.
    picker->RunUntilChosen(SelectFractionAndEquip());
}

Platform::FrameRoutine ChangeArrowButtonHandler::SelectFractionAndEquip() {
    // Runs on the picker: closing it without a choice ends this routine with it.
    Platform::Ref<ChangeArrowButtonHandler> self(this);
    while (ArrowsUI::SelectFractionView::fractionSelected < 0) co_await Platform::WaitNextFrame();
    // The button may have been destroyed during the wait, so it is reached through the Ref taken
    // before the first suspension and not through this.
    ChangeArrowButtonHandler* me = self.Get();
    if (!me) co_return;
    if (ArrowsUI::SelectFractionView* picker = me->selectFractionWindow.Get()) picker->Close();
    // Cleared so that a later click can open the picker again.
    me->selectFractionWindow.Reset();
    CardUITemplateHolder* holder = me->templateHolder.Get();
    if (!holder) co_return;
    // The chosen number written as text is the slot key: choice 2 looks for a cell with key "2",
    // then for the entry "2" in arrowsMap.
    const std::string key = std::to_string(ArrowsUI::SelectFractionView::fractionSelected);
    CardUITemplateHolder* current = PackCell<PackUI::ArrowsPackGroupWizard>(
        [&](PackUI::PackPageItem&, CardUITemplateHolder& h) { return h.SlotKey() == key; });
    if (!current) {
        current = &me->CurrentHolder();
        LoadFromSave(*current, SlotValue(Persistence::Save()->arrowsMap, key), Filter::Arrows, key);
    }
    if (auto* window = OpenEquipWindow())
        window->SetFilter(Filter::Arrows)
            ->SetSlotKey(current->SlotKey().value_or(key))
            ->SetTrinket(*current)
            ->SetNewTrinket(*holder);
}

// ---------------------------------------------------------------- booster change and spell equip

void ChangeBoosterButtonHandler::Start() {
    CardUITemplateHolder* holder = templateHolder.Get();
    // The checks run from left to right, so the record is read only when the handle has one. The
    // button shows only for an equipped booster seen through its slot.
    const bool equipped =
        holder && holder->weaponJson && Persistence::Save()->IsEquipped(holder->weaponJson->id) && holder->SlotKey();
    Object().SetActive(equipped);
}

void ChangeBoosterButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || !holder->SlotKey()) return;
    if (auto* window = OpenEquipWindow())
        window->SetFilter(Filter::Boosters)
            ->SetSlotKey(*holder->SlotKey())
            ->SetTrinket(*holder)
            ->SetNewTrinket(*holder);
}

void EquipTrinketButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || _done) return;
    _done = true;
    // The change is committed before the view closes and the inventory reloads, so the reload
    // comes after the new slot is saved. The hook is optional and is skipped when nothing has set
    // it.
    Persistence::Save()->EquipTrinket(*holder);
    Persistence::Commit();
    CloseDetailsView();
    if (App::ShellHooks::ReloadInventory) App::ShellHooks::ReloadInventory();
}

}  // namespace Mirelock::UI::WeaponUI
