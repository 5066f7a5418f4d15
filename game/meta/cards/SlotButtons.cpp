#include "game/meta/cards/SlotButtons.h"

#include "game/battle/weapon/VeskWeapon.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/UIWizard.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::WeaponUI {

using App::Json::Persistence;
using Window::LevelUp::EquipWindow;
using Window::LevelUp::Filter;

bool SlotButtonHandler::UpdateButtonText(Platform::SceneObject& go, const CardUITemplateHolder& holder) {
    const bool equipped = holder.weaponJson && Persistence::Save()->IsEquipped(holder.weaponJson->id);
    if (auto* label = go.GetComponentInChildren<Platform::TextLabel>(true)) {
        const std::string key = equipped ? "change" : "equip";
        label->SetText(App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(key));
    }
    return !equipped;
}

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
    // The weapon this hero carries now, as the cards page's weapons pack shows it; none without that hero.
    CardUITemplateHolder& current = CurrentHolder();
    current.Load(nullptr);
    if (save->knightsMap.contains(heroName)) {
        auto record = save->GetVeskJson(save->GetKnightJson(heroName)->weaponId);
        CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
        if (record && cards) {
            current.template_ = Platform::Ref<Platform::SceneObject>(cards->GetWeaponByName(record->name));
            current.weaponJson = record;
        }
    }
    if (auto* window = EquipWindow::Open())
        window->SetFilter(Filter::Weapons)->SetKnightNameFilter(hero)->SetTrinket(current)->SetNewTrinket(*holder);
}

// ---------------------------------------------------------------- booster

void RemoveBoosterButtonHandler::Start() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder) return;
    const bool notEquipped = UpdateButtonText(Object(), *holder);
    if (!notEquipped && holder->SlotKey()) {
        if (auto* label = Object().GetComponentInChildren<Platform::TextLabel>(true))
            label->SetText(App::Utils::VeskText::Get(App::Utils::VeskText::Windows, "remove").value_or("remove"));
        isRemove = true;
    } else if (!holder->SlotKey()) {
        Object().SetActive(notEquipped);
    }
}

void RemoveBoosterButtonHandler::HandleClick() {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder) return;
    auto save = Persistence::Save();
    if (isRemove)
        save->UnequipBooster(*holder);
    else
        save->EquipBooster(*holder);
    Persistence::Commit();
    CloseDetailsView();
}

}  // namespace Mirelock::UI::WeaponUI
