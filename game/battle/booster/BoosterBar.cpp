/*
 * Fills a row of slots from the save's booster map and keeps the shown amounts current. MakeBar
 * creates the object, sets up the list and adds the wizard, whose Start calls Build; Build empties
 * the list, adds the slots and gives the equipped ones their booster id and card. While enabled, a
 * slot listens for supply changes and takes those that match its id. The equipment itself is read
 * only in Build, so a different choice of boosters shows after the next Build.
 */
#include "game/battle/booster/BoosterBar.h"

#include "game/battle/booster/BoosterDragHandler.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Booster {

namespace {

// The booster card's template in the card node's booster collection.
Platform::ObjectTemplate CardTemplate(const std::string& name) {
    auto* cards = App::Node::Nodes::Cards();
    if (!cards) return {};
    // The collection holds resource names, not card names, so templates are fetched one by one
    // until a template's own name matches. The first match wins; no match gives an empty template.
    for (const std::string& resource : cards->boostersCollection.items) {
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        if (templ && templ.Name() == name) return templ;
    }
    return {};
}

}  // namespace

void BoosterSlotItem::Awake() {
    // Uses the path that Configure stored, so Configure has to run first.
    UI::ResolveRef(amountTextMesh, Object(), _amountPath);
}

void BoosterSlotItem::OnEnable() {
    _suppliesToken = Json::VeskSaveJson::SuppliesAmountChanged.Subscribe([this](Json::Supplies kind, int amount) {
        // The event reports every kind of supply. The enum's name is compared with the id as text,
        // so a slot follows only a booster id spelled exactly like its enum member; a blank slot
        // has an empty id and ignores all changes.
        if (!boosterId.empty() && Platform::EnumName(kind) == boosterId) SetAmountText(std::to_string(amount));
    });
    _listening = true;
}

void BoosterSlotItem::OnDisable() {
    // The flag keeps a token that was never handed out, or was already returned, from being
    // unsubscribed.
    if (_listening) Json::VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_suppliesToken);
    _listening = false;
}

void BoosterSlotItem::SetAmountText(const std::string& text) {
    if (Platform::TextLabel* label = amountTextMesh.Get()) label->SetText(text);
}

void BoosterSlotItem::SetContent(const std::string& resourceId, BoosterDragHandler* booster) {
    boosterId = resourceId;
    boosterTemplate = booster;
    // A working copy (with its tap and action) comes from the card's template, not from the catalogue's object.
    const Platform::ObjectTemplate templ = booster ? CardTemplate(booster->Name()) : Platform::ObjectTemplate();
    if (templ) {
        Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(templ, &Object());
        copy->SetActive(true);
        if (auto* card = copy->GetComponent<BoosterDragHandler>()) {
            if (Platform::SceneObject* big = card->full.Get()) big->SetActive(false);
            if (Platform::SceneObject* little = card->small.Get()) little->SetActive(true);
            shown = card;
            Attach(*card);
        }
    }
    // Reached even when no template was found, so such a slot shows an amount without a picture.
    // Without a save the amount is 0.
    auto save = App::Json::Persistence::Save();
    SetAmountText(std::to_string(save ? save->ValueOf(resourceId) : 0));
}

void BoosterSlotItem::Attach(Platform::SceneComponent& component) {
    Platform::SceneObject* parent = Object().ChildCount() > 0 ? Object().Child(0) : &Object();
    component.Object().SetParent(parent, false);
    component.Node().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The step back is added to the zeroed position, so the card ends at local (0, 0, 1) wherever
    // it was before.
    Platform::Vec3 p = component.Node().LocalPosition();
    component.Node().SetLocalPosition({p.x, p.y, p.z + 1.0f});
}

void BoosterSlotItem::Configure(const Platform::Json& d) {
    _amountPath = UI::ReadText(d, "amountTextMesh");
}

void BoosterSlotItems::Configure(const Platform::Json& d) {
    Quorvane::Match3::Items::Common::ConfigureLayout(d, *this, Item);
}

void BoosterWizard::Build() {
    BoosterSlotItems* items = boosterSlotItems.Get();
    // A bar not made by MakeBar may have no list assigned; one found among the children is
    // remembered for later builds.
    if (!items) items = Object().GetComponentInChildren<BoosterSlotItems>();
    if (!items) return;
    boosterSlotItems = items;
    // Clearing first makes Build repeatable; otherwise a second call would add three more slots to
    // the old ones.
    items->Clear();
    auto save = App::Json::Persistence::Save();
    auto* cards = App::Node::Nodes::Cards();
    for (int i = 0; i < kSlots; ++i) {
        BoosterSlotItem* slot = items->AddOne();
        if (!slot) continue;
        // Blanked before the skips below, so a free slot shows no number.
        slot->SetAmountText(std::string());
        if (!save) continue;
        // The map is keyed by the slot index as text, "0" to "2". A missing key, a null entry and
        // an empty name all mean a free slot.
        const auto it = save->boosterMap.find(std::to_string(i));
        if (it == save->boosterMap.end() || !it->second || it->second->empty()) continue;
        Platform::SceneObject* card = cards ? cards->GetBoosterByName(*it->second) : nullptr;
        slot->SetContent(*it->second, card ? card->GetComponent<BoosterDragHandler>() : nullptr);
    }
}

}  // namespace Mirelock::Battlefield::Board::Booster

namespace Mirelock::Battlefield::Board::Booster {

BoosterWizard* BoosterWizard::MakeBar(Platform::SceneObject& parent, Platform::Vec3 position) {
    Platform::SceneObject* bar = Platform::Engine::Instance().CreateObject("BoosterBar", &parent);
    bar->Node().SetLocalPosition(position);
    bar->Node().SetLocalScale(kScale);
    // The list gets its item template and layout before the wizard is added, so it is ready when
    // Build asks it for slots.
    auto* items = bar->AddComponent<BoosterSlotItems>();
    items->Item = Platform::TemplateRegistry::FindOrLoad(kSlotTemplate);
    items->Layout = Quorvane::Match3::Items::Common::ItemsLayout::Horizontal;
    items->Alignment = Quorvane::Match3::Items::Common::ItemsAlignment::Center;
    auto* wizard = bar->AddComponent<BoosterWizard>();
    wizard->boosterSlotItems = items;
    return wizard;
}

}  // namespace Mirelock::Battlefield::Board::Booster
