/*
 * Draws one card into a details window or a compact card look, and opens the windows a touch on a
 * card place leads to. A touch arrives in HandleClick, which for a held card calls
 * OpenWeaponDetailsView; that clones the view, loads the touched card into the clone's own handle
 * and then runs Init. Init is the single redraw path: it reads the handle's template and saved
 * record, and runs again when a level-up event names the same record id. Child paths have to be
 * configured before Awake resolves them, and the handle loaded before Init, or the view shows its
 * empty look.
 */
#include "game/meta/cards/CommonUIDetailsView.h"

#include <nlohmann/json.hpp>

#include "game/meta/cards/BoosterSlotChoice.h"
#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/Nodes.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::CardUI {

using App::Json::VeskWeaponJson;
using Mirelock::Json::Supplies;

// ---------------------------------------------------------------- stats card

Stats* StatsCard::GetStats() {
    // Looked up on the object at every call, so nothing is cached here; null when the template
    // carries no Stats.
    return _object->GetComponent<Stats>();
}

namespace {

// The stats cards of templates without a card component, one per template object, kept with the object.
class StatsCardHolder : public Platform::SceneComponent {
    PLATFORM_TYPE(StatsCardHolder, Platform::SceneComponent, "Mirelock.UI.CardUI.StatsCardHolder")

public:
    // Owns the card whose raw pointer StatsCard::Of hands out, so that pointer is good only as
    // long as this component lives.
    std::unique_ptr<StatsCard> card;
};

}  // namespace

// Null in gives null out. The first call for a template without its own card adds a holder
// component to the template object itself; later calls find that holder and return the same card.
IVeskCard* StatsCard::Of(Platform::SceneObject* templ) {
    if (!templ) return nullptr;
    if (IVeskCard* own = templ->GetComponent<IVeskCard>()) return own;
    auto* holder = templ->GetComponent<StatsCardHolder>();
    if (!holder) {
        holder = templ->AddComponent<StatsCardHolder>();
        holder->card = std::make_unique<StatsCard>(*templ);
    }
    return holder->card.get();
}

// ---------------------------------------------------------------- details view

bool CommonUIDetailsView::IsEmpty() const {
    // Both an unset handle and a handle without a template count as empty; a template without a
    // saved record does not.
    return !templateHolder || !templateHolder->template_;
}

void CommonUIDetailsView::SetEmpty(bool isEmpty) {
    if (Platform::SceneObject* empty = emptyView.Get()) empty->SetActive(isEmpty);
    // Only the empty state hides parts here. For a filled card the label, portrait and buttons are
    // left to Init, which decides them from the record.
    if (!isEmpty) return;
    if (CardLevelLabelHandler* label = levelLabelHandler.Get()) label->SetVisible(false);
    if (Platform::SceneObject* portrait = trinketPortrait.Get())
        Platform::Engine::Instance().DestroyChildren(portrait, true);
    if (Platform::SceneObject* button = temperButton.Get()) button->SetActive(false);
    if (Platform::SceneObject* button = okButton.Get()) button->SetActive(false);
}

void CommonUIDetailsView::Init() {
    SetEmpty(IsEmpty());
    // Everything below dereferences the handle and its template, so this return has to stay ahead
    // of it.
    if (IsEmpty()) return;
    CardUITemplateHolder& holder = *templateHolder;
    stats = holder.template_->GetComponent<Stats>();
    std::shared_ptr<VeskWeaponJson> record = holder.weaponJson;
    // A card with no saved record is drawn from a temporary record built from the template name;
    // it is not stored in the handle. Without it the level, price and experience steps would have
    // nothing to read.
    if (!record) record = std::make_shared<VeskWeaponJson>(holder.TemplateName());
    const bool atCap = stats && stats->IsOnMaxLevel(*record);
    const bool atLastTemper = stats && stats->IsOnMaxTemperLevel(*record);

    if (CardLevelLabelHandler* label = levelLabelHandler.Get()) {
        // An earlier empty state may have hidden the label, so it is shown again before it is
        // filled.
        label->SetVisible(true);
        label->Init(*record);
        label->SetMaxLevelMarkEnabled(atCap);
    }
    IVeskCard* card = StatsCard::Of(holder.template_.Get());
    if (Platform::TextLabel* title = titleLabel.Get()) title->SetText(Title());
    // Arrow views keep whatever description text the label already has.
    if (Platform::TextLabel* desc = descLabel.Get())
        if (cardType != Filter::Arrows && card) desc->SetText(card->Desc());
    if (SkillItems* rows = skillItems.Get()) {
        // Cleared even when the template has no stats, so that a view reused for another card does
        // not keep the previous card's rows.
        ClearSkillItems();
        if (stats) rows->Fill(*stats, *record, 0);
    }
    if (StarItems* starItems = stars.Get())
        if (stats) starItems->Init(*stats);

    // At most one of the two buttons shows. Below the cap it is level-up, at the cap with
    // tempering left it is tempering, and at the cap with the last tempering reached neither.
    // Without stats both flags are false, so level-up shows.
    const bool offerTemper = atCap && !atLastTemper;
    if (Platform::SceneObject* button = temperButton.Get()) {
        button->SetActive(offerTemper);
        // The price grows by three shards per tempering done: a record at tempering 0 asks 3, one
        // at tempering 2 asks 3 * 2 + 3 = 9.
        if (offerTemper)
            if (auto* price = button->GetComponentInChildren<ResourcesUI::SimpleSupplyLabelHandler>(true))
                price->Init(WeaponUI::SupplyPrice::CreateInstance(Supplies::VeskOreShards, 3 * record->tempering + 3));
    }
    if (Platform::SceneObject* button = okButton.Get()) button->SetActive(!atCap && !offerTemper);
    SetExpValue(*record);
    // Has to run before the row removal below, because it may set cardType to Weapons when the
    // object has a weapon part.
    ShowPortrait();
    if (cardType == Filter::Weapons && holder.weaponTemplate())
        if (SkillItems* rows = skillItems.Get()) HideATKBonusHack(*rows);
}

// Tries the translated text for the saved record's name, or for the template name without a
// record. An absent or empty translation falls through to the card's own title, and to the plain
// name if there is no card.
std::string CommonUIDetailsView::Title() const {
    if (IsEmpty()) return {};
    const std::string name =
        templateHolder->weaponJson ? templateHolder->weaponJson->name : templateHolder->TemplateName();
    if (auto text = App::Utils::VeskText::Get(translationTab, name); text && !text->empty()) return *text;
    IVeskCard* card = StatsCard::Of(templateHolder->template_.Get());
    return card ? card->Title() : name;
}

// Expects a filled handle, since the copy is made from its template without a check; Init calls it
// only after its empty test.
void CommonUIDetailsView::ShowPortrait() {
    Platform::SceneObject* portrait = trinketPortrait.Get();
    if (!portrait) return;
    // A family part draws the picture itself: the weapon's again with every Init, the others when they start.
    if (auto* weaponPart = Object().GetComponent<WeaponUIDetailsView>()) {
        cardType = Filter::Weapons;
        weaponPart->Init();
        return;
    }
    if (Object().GetComponent<TrinketUIDetailsView>() || Object().GetComponent<ArrowUIDetailsView>() ||
        Object().GetComponent<BoosterUIDetailsView>())
        return;
    // The old picture is removed first, otherwise repeated Init calls would stack copies under the
    // portrait.
    Platform::Engine::Instance().DestroyChildren(portrait, true);
    // A picture of the card: a copy of its template with every game part stripped.
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(*templateHolder->template_, portrait);
    // Stripping comes before activation, so the game parts are already gone when the copy is
    // switched on.
    SceneObjectUtils::StripAllGameScripts(*copy);
    copy->SetActive(true);
    copy->Node().SetLocalPosition({0, 0, -0.01f});
    copy->Node().SetLocalScale({portraitScale, portraitScale, 1});
}

void CommonUIDetailsView::ClearSkillItems() {
    if (SkillItems* rows = skillItems.Get()) rows->ClearNow();
}

void CommonUIDetailsView::SetExpValue(const VeskWeaponJson& record) {
    ProgressBarAnimator* bar = progressBarAnimator.Get();
    if (!bar || !templateHolder) return;
    // The bar is set up from the handle first; the record's experience is written afterwards so
    // that the update draws this value.
    bar->InitExpBar(*templateHolder);
    bar->current = static_cast<float>(record.experience);
    bar->UpdateProgressBar();
}

// Works because Init refills the rows before each call: three filled rows become two, while a
// single row stays. Calling it twice without a refill would take away a second row.
void CommonUIDetailsView::HideATKBonusHack(SkillItems& items) {
    if (items.Count() <= 1) return;
    std::vector<SkillItem*> rows = items.Items();
    if (!rows.empty()) items.Remove(rows.back(), true);
}

bool CommonUIDetailsView::TemperButtonShown() const {
    Platform::SceneObject* button = temperButton.Get();
    return button && button->ActiveSelf();
}

bool CommonUIDetailsView::OkButtonShown() const {
    Platform::SceneObject* button = okButton.Get();
    return button && button->ActiveSelf();
}

// Reads the price from the handler on the button object itself; with no button or no handler the
// result is a price of zero ore shards, not an error.
WeaponUI::SupplyPrice CommonUIDetailsView::TemperPrice() const {
    Platform::SceneObject* button = temperButton.Get();
    auto* handler = button ? button->GetComponent<Window::LevelUp::WeaponUITemperButtonHandler>() : nullptr;
    return handler ? handler->Price() : WeaponUI::SupplyPrice::CreateInstance(Supplies::VeskOreShards, 0);
}

// Passes this view's own handle to the level-up window, after the filter is set to the card's
// family. Nothing happens for an empty view or when the window does not open.
void CommonUIDetailsView::OkButtonClick() {
    if (IsEmpty()) return;
    if (auto* window = Window::LevelUp::LevelUpWindow::Open()) window->SetFilter(cardType)->SetTrinket(*templateHolder);
}

// Does nothing when the view's object has no window component, as with a compact card in a grid.
void CommonUIDetailsView::Close(bool immediately) {
    auto* window = Object().GetComponent<MessageWindow>();
    if (!window) return;
    if (immediately)
        window->CloseImmediate();
    else
        window->Close();
}

void CommonUIDetailsView::OnWindowJustBeforeClose() {
    OnCloseEvent();
}

void CommonUIDetailsView::OnWeaponLevelUp(const std::string& id, const std::shared_ptr<VeskWeaponJson>&) {
    // The event is raised for any weapon, so other ids are ignored, as are cards without a saved
    // record. The redraw uses the handle's record, not the one sent with the event.
    if (IsEmpty() || !templateHolder->weaponJson || templateHolder->weaponJson->id != id) return;
    Init();
}

void CommonUIDetailsView::OnEnable() {
    // The callback captures this view, so the token must be kept and given back in OnDisable;
    // otherwise the event would go on calling a view that is disabled or gone.
    _levelToken = Mirelock::Json::VeskSaveJson::WeaponLevelUpEvent.Subscribe(
        [this](const std::string& id, const std::shared_ptr<VeskWeaponJson>& record) { OnWeaponLevelUp(id, record); });
}

void CommonUIDetailsView::OnDisable() {
    Mirelock::Json::VeskSaveJson::WeaponLevelUpEvent.Unsubscribe(_levelToken);
}

void CommonUIDetailsView::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    const char* keys[] = {"levelLabelHandler", "skillItems", "temperButton",       "okButton", "stars", "title", "desc",
                          "trinketPortrait",   "emptyView",  "progressBarAnimator"};
    // The position in keys is the index into _paths that Awake uses, for example "desc" is 6 and
    // becomes descLabel. A new key needs the same place in both, and the array size and loop bound
    // raised with it. An absent key keeps the current path.
    for (int i = 0; i < 10; ++i) _paths[i] = ReadText(description, keys[i], _paths[i]);
    if (description.contains("cardType"))
        cardType = Platform::ParseEnum<Filter>(description["cardType"].get<std::string>(), "cardType");
    translationTab = ReadText(description, "translationTab", translationTab);
    portraitScale = ReadNumber(description, "portraitScale", portraitScale);
}

void CommonUIDetailsView::Awake() {
    const Platform::SceneObject& root = Object();
    ResolveRef(levelLabelHandler, root, _paths[0]);
    ResolveRef(skillItems, root, _paths[1]);
    // A reference set beforehand wins over the configured path; the same holds for the other
    // object references and the handle below.
    if (!temperButton) temperButton = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[2]));
    if (!okButton) okButton = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[3]));
    ResolveRef(stars, root, _paths[4]);
    ResolveRef(titleLabel, root, _paths[5]);
    ResolveRef(descLabel, root, _paths[6]);
    if (!trinketPortrait) trinketPortrait = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[7]));
    if (!emptyView) emptyView = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[8]));
    ResolveRef(progressBarAnimator, root, _paths[9]);
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(root.GetComponent<CardUITemplateHolder>());
    // Only the level-up button gets its click action here.
    if (Platform::SceneObject* ok = okButton.Get())
        if (auto* button = ok->GetComponent<DynamicButtonHandler>()) button->clickAction = [this] { OkButtonClick(); };
    // Lets CloseEvent fire for closings started by the window as well as those started through
    // Close.
    if (auto* window = root.GetComponent<MessageWindow>())
        window->SetJustBeforeCloseAction([this] { OnWindowJustBeforeClose(); });
}

// ---------------------------------------------------------------- card place touch

void OpenDetailsViewButtonHandler::HandleClick() {
    // Checked before the flags below, so even a non-interactive place can answer a pending booster
    // choice.
    if (PackUI::BoosterSlotSelector::Pending()) {
        PackUI::BoosterSlotSelector::Pending()->Select(*this);
        return;
    }
    if (isNonInteractive) return;
    // A selectable place returns here whether or not it has a toggle, so a touch in such a grid
    // opens no window.
    if (isSelectable) {
        if (auto* toggle = Object().GetComponentInChildren<Window::LevelUp::TrinketUISelectButtonHandler>(true))
            toggle->HandleClick();
        return;
    }
    CardUITemplateHolder* holder = templateHolder.Get();
    if (holder && holder->template_) {
        CardWindows::OpenWeaponDetailsView(levelUpView, *holder, knightUITemplateHolder.Get());
        return;
    }
    if (doNothingIfEmpty || !holder) return;
    // An empty equipment place: the equip window for its slot.
    const auto family = commonUIDetailsView ? commonUIDetailsView->cardType : Window::LevelUp::Filter::Weapons;
    // A handle without a slot key gives an empty string, which then serves as both slot key and
    // shape filter.
    const std::string slot = holder->SlotKey().value_or("");
    if (auto* window = Window::LevelUp::EquipWindow::Open())
        window->SetFilter(family)->SetSlotKey(slot)->SetTrinket(*holder)->SetTrinketShapeFilter(slot)->SetNewTrinket(
            *holder);
}

void OpenDetailsViewButtonHandler::Configure(const Platform::Json& description) {
    SimpleButtonHandler::Configure(description);
    doNothingIfEmpty = ReadFlag(description, "doNothingIfEmpty", doNothingIfEmpty);
    // The template is looked up only when the description names one; otherwise levelUpView stays
    // as it was, and opening with an unset view logs an error and returns null.
    if (description.contains("levelUpView"))
        levelUpView = Platform::TemplateRegistry::FindOrLoad(description["levelUpView"].get<std::string>());
}

// Fills only references that are still unset, from components on the same object. Those not found
// stay null, which HandleClick allows for: no handle means no window, no hero handle means no
// hero, and no details view means the weapons family.
void OpenDetailsViewButtonHandler::Awake() {
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
    if (!commonUIDetailsView)
        commonUIDetailsView = Platform::Ref<CommonUIDetailsView>(Object().GetComponent<CommonUIDetailsView>());
    if (!knightUITemplateHolder)
        knightUITemplateHolder =
            Platform::Ref<VeskKnightUITemplateHolder>(Object().GetComponent<VeskKnightUITemplateHolder>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

// ---------------------------------------------------------------- openers

CommonUIDetailsView* CardWindows::OpenWeaponDetailsView(const Platform::ObjectTemplate& view,
                                                        const CardUITemplateHolder& holder,
                                                        const VeskKnightUITemplateHolder* hero) {
    if (!view) {
        Platform::Log::Error("no details view template");
        return nullptr;
    }
    // Without a menu page the null parent is passed on to Instantiate.
    auto* page = Platform::Engine::Instance().FindObjectOfType<UIWizard>();
    Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(view, page ? &page->Object() : nullptr);
    // Kept inactive while its handles are filled, so the clone is not switched on with the
    // template's own contents.
    copy->SetActive(false);
    copy->Node().SetLocalPosition({0, 0, -101});
    auto* details = copy->GetComponent<CommonUIDetailsView>();
    auto* copyHolder = copy->GetComponent<CardUITemplateHolder>();
    // Both parts are required; a clone lacking either is destroyed at once so that no half-built
    // view stays in the scene. Callers must expect null.
    if (!details || !copyHolder) {
        Platform::Log::Error("the details view template has no card view");
        Platform::Engine::Instance().Destroy(copy);
        return nullptr;
    }
    // Init reads the clone's own handle, so the touched card has to be loaded into it first.
    copyHolder->Load(&holder);
    // The hero is optional on both sides: it is passed on only if one was given and the clone has
    // a handle for it.
    if (hero)
        if (auto* heroHolder = copy->GetComponent<VeskKnightUITemplateHolder>()) heroHolder->Load(hero);
    Platform::Log::Info(std::string("is assigned? ") + (hero ? "true" : "false"));
    copy->SetActive(true);
    details->Init();
    // A view without a window component is still initialised and returned, just not opened as a
    // window.
    if (auto* window = copy->GetComponent<MessageWindow>()) window->Open("");
    return details;
}

}  // namespace Mirelock::UI::CardUI
