/*
 * Runs the payment, preview and saving behind two card upgrades: raising a card's level with
 * sacrificed items, and tempering it with ore shards. A cell's toggle raises a static event, and
 * the enabled window answers it by changing trinketIds, from which experience, price and button
 * state are worked out again. Update follows the moving experience bar and redraws the level
 * preview when the bar passes a level. Both upgrades run in the order spend, animate, apply,
 * commit, with a pending flag that shuts out a second payment between the first and last step. The
 * card and the filter must be set before Start, which fills the grid from them.
 */
#include "game/meta/cards/LevelUpWindow.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/XPCalculator.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::Window::LevelUp {

using App::Json::Persistence;
using App::Json::VeskWeaponJson;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;

// ---------------------------------------------------------------- select toggle

bool TrinketUISelectButtonHandler::IsSelected() const {
    // The mark's active state is the only record of the selection, so a toggle without a mark
    // reads as not selected even after SetSelected(true).
    Platform::SceneObject* mark = selection.Get();
    return mark && mark->ActiveSelf();
}

void TrinketUISelectButtonHandler::SetSelected(bool isSelected) {
    if (Platform::SceneObject* mark = selection.Get()) mark->SetActive(isSelected);
}

// The click does not flip the mark itself. The listener may refuse the choice, as the window does
// at the level cap, and then the mark must stay as it was.
void TrinketUISelectButtonHandler::HandleClick() {
    if (CardUITemplateHolder* holder = templateHolder.Get()) SelectTrinketEvent.Raise(*this, *holder);
}

void TrinketUISelectButtonHandler::Configure(const Platform::Json& description) {
    SimpleButtonHandler::Configure(description);
    _selectionPath = ReadText(description, "selection", _selectionPath);
}

void TrinketUISelectButtonHandler::Awake() {
    // A reference that is set already is kept; only an empty one is looked up by its path.
    if (!selection) selection = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _selectionPath));
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponentInParent<CardUITemplateHolder>());
}

// Each cell begins unselected, whatever state the template's mark was laid out in, which agrees
// with a window whose trinketIds is still empty.
void TrinketUISelectButtonHandler::Start() {
    SetSelected(false);
}

// ---------------------------------------------------------------- level-up window

LevelUpWindow* LevelUpWindow::Open() {
    // Without the node or its template the result is null, so callers must test it before chaining
    // SetFilter and SetTrinket.
    auto* node = App::Node::Nodes::Windows();
    auto* window = node ? Windows::OpenTemplate<LevelUpWindow>(node->levelUpWindow, "level-up window") : nullptr;
    if (!window) return nullptr;
    if (MessageWindow* frame = window->messageWindow.Get()) {
        frame->Open("");
        // The frame keeps this action, so it holds a Ref instead of a bare pointer and does
        // nothing once the window is gone.
        frame->SetCloseAction([self = Platform::Ref<LevelUpWindow>(window)] {
            if (LevelUpWindow* me = self.Get()) me->OnWindowClose();
        });
    }
    return window;
}

LevelUpWindow* LevelUpWindow::SetFilter(Filter value) {
    filter = value;
    return this;
}

LevelUpWindow* LevelUpWindow::SetTrinket(const CardUITemplateHolder& holder) {
    // The window loads the card into its own handle, the one that the rest of its methods read.
    if (CardUITemplateHolder* own = templateHolder.Get()) own->Load(&holder);
    return this;
}

// Prepares the window once its card is known. Without a template or record it logs and leaves
// _started false, which keeps Update and UpdateValues idle.
void LevelUpWindow::Start() {
    if (Platform::SceneObject* block = levelUpButtonBlock.Get()) block->SetActive(false);
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || !holder->template_ || !holder->weaponJson) {
        Platform::Log::Error("the level-up window has no card");
        return;
    }
    InsertItems();
    if (CardUI::CardLevelLabelHandler* label = levelLabelHandler.Get()) label->Init(*holder->weaponJson);
    trinketHandler = CardUI::StatsCard::Of(holder->template_.Get());
    CardUI::Stats* stats = trinketHandler ? trinketHandler->GetStats() : nullptr;
    // The cap grows with rarity and tempering: a rarity value of 2 with tempering 1 allows 3 times
    // Stats::step levels. A card without stats gets 0, which keeps the level-up button hidden.
    maxLevel = stats ? (static_cast<int>(stats->rarity) + holder->weaponJson->tempering) * CardUI::Stats::step : 0;
    if (CardUI::ProgressBarAnimator* bar = experienceBarAnimator.Get()) bar->InitExpBar(*holder);
    // This must come before UpdateValues, which returns at once while the flag is false. The first
    // Update then finds plusLevels at -1 and draws the labels for a bar that reports 0 new levels.
    _started = true;
    UpdateValues();
    UpdateStatsPlusLevel(0);
}

void LevelUpWindow::InsertItems() {
    if (Inventory::UIInventoryWizard* portrait = portraitWizard.Get())
        portrait->InsertPortraitItem(*templateHolder, filter);
    PopulateItems();
}

// Fills the grid with candidates of the window's family. It reads the window's own record without
// a check, so it may run only after Start has accepted the card.
void LevelUpWindow::PopulateItems() {
    Inventory::UIInventoryWizard* wizard = inventoryWizard.Get();
    if (!wizard) return;
    auto save = Persistence::Save();
    const std::string ownId = templateHolder->weaponJson->id;
    // A card cannot be sacrificed to itself, so its own record is taken out of the list by id.
    auto notThisCard = [ownId](std::vector<std::shared_ptr<VeskWeaponJson>> records) {
        std::erase_if(records, [&](const auto& r) { return r->id == ownId; });
        return records;
    };
    wizard->SetUpItemsWizard();
    switch (filter) {
        case Filter::Trinkets:
            wizard->PopulateSpells(notThisCard);
            break;
        case Filter::Weapons:
            wizard->PopulateWeapons(notThisCard, {});
            break;
        case Filter::Arrows:
            wizard->PopulateArrows(notThisCard);
            break;
        case Filter::Food:
            // Food is kept in the save as a count, not as records. Each unit gets a temporary
            // record with a new id, so a count of 3 gives three cells that can be picked one by
            // one. The list is rebuilt on each fill, which makes ids from an earlier fill useless.
            food.clear();
            for (Supplies kind : foodTypes)
                for (int i = 0, n = save->ValueOf(kind); i < n; ++i) {
                    auto record = std::make_shared<VeskWeaponJson>(std::string(Mirelock::Json::NameOf(kind)));
                    record->id = Platform::Guid::New();
                    food.push_back(record);
                }
            wizard->PopulateFood(food);
            break;
        default:
            // The remaining families, such as boosters, have no level-up here, so opening the
            // window with one of them is a programming error and throws.
            throw std::out_of_range("filter");
    }
}

// Accepts or refuses a touched cell. IsMaxLevel describes the card with the present selection
// added, so it stops further picks as soon as the chosen items reach the cap. A touch during a
// pending level-up is dropped, because the set already paid for must not change.
void LevelUpWindow::OnSelected(TrinketUISelectButtonHandler& selectButton, CardUITemplateHolder& holder) {
    if (_pending || !holder.weaponJson) return;
    if (IsMaxLevel && !selectButton.IsSelected()) return;  // at the cap cards can only be deselected
    // The mark flips first and is then read back, so trinketIds follows what the cell really
    // shows.
    selectButton.Toggle();
    if (selectButton.IsSelected())
        trinketIds.insert_or_assign(holder.weaponJson->id, true);
    else
        trinketIds.erase(holder.weaponJson->id);
    UpdateValues();
}

// Recomputes everything that depends on the selection. Stored experience of 120 with picked items
// worth 30 and 50 gives a total of 200, which goes to the bar and to the calculator that decides
// IsMaxLevel.
void LevelUpWindow::UpdateValues() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!_started || !holder || !holder->weaponJson) return;
    totalExperience = holder->weaponJson->experience + CalcExp();
    // The bar gets its target before UpdatePrice runs, because the price is taken from the bar's
    // finalXpCalculator.
    if (CardUI::ProgressBarAnimator* bar = experienceBarAnimator.Get()) bar->SetCurrentTarget(totalExperience);
    XP::XPCalculator calculator(*holder);
    calculator.UpdateProgressBar(static_cast<float>(totalExperience));
    IsMaxLevel = calculator.IsMaxLevel();
    UpdatePrice();
}

// Sums the worth of the selected items afresh on each call, so no running total can drift after a
// deselection. An id without a record, or a card without Stats, adds nothing.
int LevelUpWindow::CalcExp() {
    auto* cards = App::Node::Nodes::Cards();
    int sum = 0;
    for (const auto& [id, selected] : trinketIds) {
        auto record = GetEntityJson(id);
        Platform::SceneObject* templ = record && cards ? cards->GetEntityByName(record->name, filter) : nullptr;
        auto* stats = templ ? templ->GetComponent<CardUI::Stats>() : nullptr;
        if (stats) sum += stats->GetPrice(*record);
    }
    return sum;
}

// The price depends on the card's present total level and on the levels the full selection would
// bring, not on how far the bar has moved so far. Without a bar the level count is 0, and without
// stats the amount is 0. The result is kept in _price, which the button later spends.
void LevelUpWindow::UpdatePrice() {
    CardUI::ProgressBarAnimator* bar = experienceBarAnimator.Get();
    const int levels = bar && bar->finalXpCalculator ? bar->finalXpCalculator->NewLevels() : 0;
    CardUI::Stats* stats = trinketHandler ? trinketHandler->GetStats() : nullptr;
    const VeskWeaponJson& record = *templateHolder->weaponJson;
    const int amount =
        stats ? CardUI::Stats::GetSoulsPrice(stats->GetTotalLevel(record, 0), levels, stats->Settings()) : 0;
    _price = WeaponUI::SupplyPrice::CreateInstance(Supplies::Souls, amount);
    if (ResourcesUI::SimpleSupplyLabelHandler* label = priceHandler.Get()) label->Init(_price);
}

// Compares the selection size and the bar's level count with the last values seen, so labels and
// stat rows are rebuilt only in frames where something changed.
void LevelUpWindow::Update() {
    if (!_started) return;
    const int selected = static_cast<int>(trinketIds.size());
    if (selected != selectedItemsCount) {
        selectedItemsCount = selected;
        UpdateLevelUpButton();
    }
    CardUI::ProgressBarAnimator* bar = experienceBarAnimator.Get();
    const int moving = bar ? bar->newLevels() : 0;
    if (moving != plusLevels) {
        plusLevels = moving;
        UpdateLVLValues();
    }
}

void LevelUpWindow::UpdateLVLValues() {
    // The preview stops at the cap: level 8 with 3 new levels and a cap of 10 shows 10 and the
    // maximum mark.
    const int level = std::clamp(CurrentLevel() + plusLevels, 0, maxLevel);
    if (CardUI::CardLevelLabelHandler* label = newLevelLabelHandler.Get()) {
        label->SetIntegerValue(level);
        label->SetMaxLevelMarkEnabled(level >= maxLevel);
    }
    if (CardUI::CardLevelLabelHandler* label = levelLabelHandler.Get())
        label->SetMaxLevelMarkEnabled(label->IntegerValue() >= maxLevel);
    UpdateStatsPlusLevel(plusLevels);
    UpdateLevelUpButton();
}

void LevelUpWindow::UpdateStatsPlusLevel(int plusLevel) {
    CardUI::SkillItems* rows = skillItems.Get();
    CardUI::Stats* stats = trinketHandler ? trinketHandler->GetStats() : nullptr;
    if (!rows || !stats) return;
    // The old rows go before Fill adds the new ones, otherwise each change of the preview would
    // leave another set behind.
    rows->ClearNow();
    rows->Fill(*stats, *templateHolder->weaponJson, plusLevel);
    if (filter == Filter::Weapons) CardUI::CommonUIDetailsView::HideATKBonusHack(*rows);
}

// The button needs at least one selected item, a level below the cap and no level-up under way.
// Callers run this after changing any of the three.
void LevelUpWindow::UpdateLevelUpButton() {
    if (Platform::SceneObject* block = levelUpButtonBlock.Get())
        block->SetActive(!trinketIds.empty() && CurrentLevel() < maxLevel && !_pending);
}

bool LevelUpWindow::LevelUpButtonShown() const {
    Platform::SceneObject* block = levelUpButtonBlock.Get();
    return block && block->ActiveSelf();
}

// The label's number is the working level of this window; the record's level is used only when the
// template has no label. After a level-up the label must therefore be initialised again before the
// preview is right.
int LevelUpWindow::CurrentLevel() const {
    CardUI::CardLevelLabelHandler* label = levelLabelHandler.Get();
    if (label) return label->IntegerValue();
    return templateHolder && templateHolder->weaponJson ? templateHolder->weaponJson->level : 0;
}

int LevelUpWindow::NewLevel() const {
    CardUI::CardLevelLabelHandler* label = newLevelLabelHandler.Get();
    return label ? label->IntegerValue() : CurrentLevel();
}

void LevelUpWindow::LevelUpButtonClick() {
    if (_pending || trinketIds.empty()) return;  // a second touch while the first is under way pays nothing
    // The spent amount is the _price from the last UpdateValues. The pending flag is set only
    // inside the callback, so a refused payment leaves the selection and the button usable.
    Persistence::Save()->Spend(_price, [this] { PerformLevelUpAnim(); });
}

void LevelUpWindow::PerformLevelUpAnim() {
    // The flag is raised before the animation opens, so the selection stays fixed until
    // PerformLevelUp clears it.
    _pending = true;
    UpdateLevelUpButton();
    if (LevelUpAnimView* view = LevelUpAnimView::Create())
        view->Open(*this)->SetCallback([self = Platform::Ref<LevelUpWindow>(this)] {
            if (LevelUpWindow* me = self.Get()) me->PerformLevelUp();
        });
    else
        PerformLevelUp();
}

// Applies the paid level-up in a fixed order: raise the card, remove the sacrificed items, commit,
// then rebuild the view from the new state. The single commit comes after both changes, so a save
// is not written from here with the level raised and the sacrificed items still present.
void LevelUpWindow::PerformLevelUp() {
    CardUITemplateHolder* holder = templateHolder.Get();
    CardUI::ProgressBarAnimator* bar = experienceBarAnimator.Get();
    if (!holder || !holder->weaponJson || !trinketHandler) return;
    auto save = Persistence::Save();
    // A calculator for the same total stands in when the template has no bar.
    XP::XPCalculator finalLevels(*holder);
    finalLevels.UpdateProgressBar(static_cast<float>(totalExperience));
    save->LevelUpTrinketOrWeaponAt(holder->weaponJson->id, *trinketHandler,
                                   bar && bar->finalXpCalculator ? *bar->finalXpCalculator : finalLevels);
    // The bar restarts from the card only now, since the call above may read its
    // finalXpCalculator.
    if (bar) bar->InitExpBar(*holder);
    // The ids are copied so that the removal loop does not depend on trinketIds while records are
    // being removed.
    std::vector<std::string> ids;
    for (const auto& [id, selected] : trinketIds) ids.push_back(id);
    for (const std::string& id : ids) RemoveVesk(id);
    Persistence::Commit();
    trinketIds.clear();
    _pending = false;
    // The grid is emptied before InsertItems fills it again. With the selection cleared too, the
    // following UpdateValues counts only the card's own experience.
    if (Inventory::UIInventoryWizard* wizard = inventoryWizard.Get()) wizard->ClearInventory();
    if (CardUI::CardLevelLabelHandler* label = levelLabelHandler.Get()) label->Init(*holder->weaponJson);
    InsertItems();
    UpdateValues();
    plusLevels = -1;  // the next frame refreshes the preview from the new level
}

void LevelUpWindow::RemoveVesk(const std::string& id) {
    auto save = Persistence::Save();
    switch (filter) {
        case Filter::Trinkets:
            save->RemoveTrinket(id);
            break;
        case Filter::Weapons:
            save->RemoveWeapon(id);
            break;
        case Filter::Arrows:
            save->RemoveArrow(id);
            break;
        case Filter::Food: {
            // The temporary record tells which kind of food it stands for, so one unit of that
            // name is spent and the record dropped. An id that is no longer in the list spends
            // nothing.
            auto it = std::find_if(food.begin(), food.end(), [&](const auto& r) { return r->id == id; });
            if (it == food.end()) return;
            save->Spend((*it)->name, 1);
            food.erase(it);
            break;
        }
        default:
            throw std::out_of_range("filter");
    }
}

// Food records exist only in this window's list, so the save is asked only for the other families.
std::shared_ptr<VeskWeaponJson> LevelUpWindow::GetEntityJson(const std::string& id) const {
    if (filter == Filter::Food) {
        for (const auto& record : food)
            if (record->id == id) return record;
        return nullptr;
    }
    return Persistence::Save()->GetVeskJson(id);
}

// Brings back the page that OnEnable hid and reloads it. The events are raised even when nothing
// was levelled, so listeners must accept values that did not change.
void LevelUpWindow::OnWindowClose() {
    if (UIWizard* page = uiWizard.Get()) {
        page->Object().SetActive(true);
        page->ReloadInventory();
    }
    auto save = Persistence::Save();
    if (CardUITemplateHolder* holder = templateHolder.Get(); holder && holder->weaponJson)
        VeskSaveJson::WeaponLevelUpEvent.Raise(holder->weaponJson->id, holder->weaponJson);
    VeskSaveJson::SuppliesAmountChanged.Raise(Supplies::Souls, save->ValueOf(Supplies::Souls));
    if (filter == Filter::Food)
        for (Supplies kind : foodTypes) VeskSaveJson::SuppliesAmountChanged.Raise(kind, save->ValueOf(kind));
}

void LevelUpWindow::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    // The order of these keys fixes the index in _paths that Awake reads, so both must change
    // together. A field left out keeps its earlier path.
    const char* keys[] = {"levelLabelHandler", "newLevelLabelHandler", "experienceBarAnimator", "skillItems",
                          "priceHandler",      "levelUpButtonBlock",   "inventoryWizard",       "portraitWizard"};
    for (int i = 0; i < 8; ++i) _paths[i] = ReadText(description, keys[i], _paths[i]);
}

void LevelUpWindow::Awake() {
    const Platform::SceneObject& root = Object();
    if (!messageWindow) messageWindow = Platform::Ref<MessageWindow>(root.GetComponent<MessageWindow>());
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(root.GetComponent<CardUITemplateHolder>());
    ResolveRef(levelLabelHandler, root, _paths[0]);
    ResolveRef(newLevelLabelHandler, root, _paths[1]);
    ResolveRef(experienceBarAnimator, root, _paths[2]);
    ResolveRef(skillItems, root, _paths[3]);
    ResolveRef(priceHandler, root, _paths[4]);
    if (!levelUpButtonBlock) levelUpButtonBlock = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[5]));
    ResolveRef(inventoryWizard, root, _paths[6]);
    ResolveRef(portraitWizard, root, _paths[7]);
    if (Platform::SceneObject* block = levelUpButtonBlock.Get())
        if (auto* button = block->GetComponentInChildren<DynamicButtonHandler>(true))
            button->clickAction = [this] { LevelUpButtonClick(); };
    // Found here because OnEnable hides this page and OnWindowClose shows it again.
    uiWizard = Platform::Ref<UIWizard>(Platform::Engine::Instance().FindObjectOfType<UIWizard>());
}

void LevelUpWindow::OnEnable() {
    // The event is static and shared by all toggles. The token must be given back in OnDisable, or
    // the event would keep a callback holding this window's pointer.
    _selectToken = TrinketUISelectButtonHandler::SelectTrinketEvent.Subscribe(
        [this](TrinketUISelectButtonHandler& button, CardUITemplateHolder& holder) { OnSelected(button, holder); });
    if (UIWizard* page = uiWizard.Get()) page->Object().SetActive(false);
}

void LevelUpWindow::OnDisable() {
    TrinketUISelectButtonHandler::SelectTrinketEvent.Unsubscribe(_selectToken);
}

// ---------------------------------------------------------------- tempering button

WeaponUI::SupplyPrice WeaponUITemperButtonHandler::Price() const {
    ResourcesUI::SimpleSupplyLabelHandler* label = priceHandler.Get();
    return WeaponUI::SupplyPrice::CreateInstance(Supplies::VeskOreShards, label ? label->IntegerValue() : 0);
}

void WeaponUITemperButtonHandler::Start() {
    CardUITemplateHolder* holder = templateHolder.Get();
    // The cost rises with the tempering already reached: 6 shards at tempering 2, and 0 at
    // tempering 0.
    if (ResourcesUI::SimpleSupplyLabelHandler* label = priceHandler.Get(); label && holder && holder->weaponJson)
        label->Init(WeaponUI::SupplyPrice::CreateInstance(Supplies::VeskOreShards, 3 * holder->weaponJson->tempering));
}

void WeaponUITemperButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (_pending || !holder || !holder->weaponJson) return;  // one tempering at a time
    Persistence::Save()->Spend(Price(), [this] {
        // Set only after the payment, so a refused one leaves the button ready for another try.
        _pending = true;
        if (LevelUpAnimView* view = LevelUpAnimView::Create())
            view->OpenTemperUp(*this)->SetCallback([self = Platform::Ref<WeaponUITemperButtonHandler>(this)] {
                if (WeaponUITemperButtonHandler* me = self.Get()) me->PerformTemper();
            });
        else
            PerformTemper();
    });
}

void WeaponUITemperButtonHandler::PerformTemper() {
    CardUITemplateHolder* holder = templateHolder.Get();
    // Cleared before the card is checked, so the button does not stay locked when its card has
    // gone.
    _pending = false;
    if (!holder || !holder->weaponJson) return;
    Persistence::Save()->TemperWeapon(holder->weaponJson->id);
    Persistence::Commit();
}

void WeaponUITemperButtonHandler::Awake() {
    if (!detailsView)
        detailsView =
            Platform::Ref<CardUI::CommonUIDetailsView>(Object().GetComponentInParent<CardUI::CommonUIDetailsView>());
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponentInParent<CardUITemplateHolder>());
    if (!priceHandler)
        priceHandler = Platform::Ref<ResourcesUI::SimpleSupplyLabelHandler>(
            Object().GetComponentInChildren<ResourcesUI::SimpleSupplyLabelHandler>(true));
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

}  // namespace Mirelock::UI::Window::LevelUp
