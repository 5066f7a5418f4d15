/*
 * Runs a row of four tab buttons that share one static filter. TabItemsHandler creates them in
 * Start and gives each its kind and icon; a click stores that kind as the active one and asks the
 * UIWizard to reload the inventory. The buttons do not notify each other: each compares its own
 * kind with the shared one in Update, which moves the mark.
 */
#include "game/shell/menu/BannerTabs.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

void BannerTabButtonHandler::Configure(const Platform::Json& d) {
    inventoryFilter = static_cast<InventoryFilter>(ReadInt(d, "inventoryFilter", static_cast<int>(inventoryFilter)));
    _paths[0] = ReadText(d, "selection");
    _paths[1] = ReadText(d, "iconSpriteRenderer");
    items = ReadText(d, "items", items);
    weapons = ReadText(d, "weapons", weapons);
    arrows = ReadText(d, "arrows", arrows);
    spells = ReadText(d, "spells", spells);
}

void BannerTabButtonHandler::Awake() {
    if (!selection) selection = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(iconSpriteRenderer, Object(), _paths[1]);
}

void BannerTabButtonHandler::HandleClick() {
    // The filter changes before the reload, so that the reload can already see the new kind.
    activeFilter = inventoryFilter;
    if (UIWizard* wizard = Platform::Engine::Instance().FindObjectOfType<UIWizard>()) wizard->ReloadInventory();
}

void BannerTabButtonHandler::UpdateView() {
    const std::string* icon = nullptr;
    switch (inventoryFilter) {
        case InventoryFilter::Items:
            icon = &items;
            break;
        case InventoryFilter::Weapons:
            icon = &weapons;
            break;
        case InventoryFilter::Spells:
            icon = &spells;
            break;
        case InventoryFilter::Arrows:
            icon = &arrows;
            break;
        default:
            throw std::out_of_range("inventoryFilter");
    }
    // With an empty sprite name the drawer keeps the sprite it has.
    if (Platform::SpriteDrawer* drawer = iconSpriteRenderer.Get(); drawer && !icon->empty())
        drawer->SetSprite(std::string_view(*icon));
}

void BannerTabButtonHandler::Update() {
    Platform::SceneObject* mark = selection.Get();
    if (!mark) return;
    const bool on = inventoryFilter == activeFilter;
    // The state is compared first, so SetActive runs only on a change and not every frame.
    if (mark->ActiveSelf() != on) mark->SetActive(on);
}

void TabItemsHandler::Configure(const Platform::Json& d) {
    _path = ReadText(d, "tabItems", _path);
}

void TabItemsHandler::Awake() {
    ResolveRef(tabItems, Object(), _path);
}

void TabItemsHandler::Start() {
    TabItems* list = tabItems.Get();
    if (!list) return;
    // Emptying the list first keeps tabs that are already in it from standing beside the new ones.
    list->Clear();
    // The row does not follow the numeric order of the enumeration: arrows (3) come before spells
    // (2).
    for (InventoryFilter filter :
         {InventoryFilter::Items, InventoryFilter::Weapons, InventoryFilter::Arrows, InventoryFilter::Spells}) {
        TabItem* tab = list->AddOne();
        if (!tab) continue;
        auto* button = tab->Object().GetComponentInChildren<BannerTabButtonHandler>(true);
        if (!button) continue;
        // UpdateView picks the icon by this field, so it is set first.
        button->inventoryFilter = filter;
        button->UpdateView();
    }
}

}  // namespace Mirelock::UI
