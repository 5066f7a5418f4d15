// The banner tabs over the collection page's inventory grid: they choose which kind of card the grid lists (items,
// weapons, arrows, spells) and mark the active kind. Components of the tab row and of its tab template; the active
// kind is static and outlives a menu scene.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
}  // namespace Platform

namespace Mirelock::UI {

enum class InventoryFilter : int { Items = 0, Weapons = 1, Spells = 2, Arrows = 3 };

class BannerTabButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(BannerTabButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.BannerTabButtonHandler")

public:
    /// The tab whose cards the inventory grid shows.
    static inline InventoryFilter activeFilter = InventoryFilter::Items;

    InventoryFilter inventoryFilter = InventoryFilter::Items;
    Platform::Ref<Platform::SceneObject> selection;
    Platform::Ref<Platform::SpriteDrawer> iconSpriteRenderer;
    std::string items, weapons, arrows, spells;  // icon sprite names

    /// This tab becomes the active one, then the scene's UIWizard reloads the inventory grid.
    void HandleClick() override;
    /// The icon of the tab's filter; a value outside the enumeration throws std::out_of_range("inventoryFilter").
    void UpdateView();

    // Template fields: "inventoryFilter", "selection", "iconSpriteRenderer" (child paths), "items", "weapons",
    // "arrows", "spells".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Every frame the mark shows exactly when this tab's filter is the active one.
    void Update() override;

private:
    std::string _paths[2];
};

class TabItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(TabItem, Quorvane::Match3::Items::Common::ItemController, "Mirelock.UI.TabItem")
};

class TabItems : public Quorvane::Match3::Items::Common::ItemsController<TabItem> {
    PLATFORM_TYPE(TabItems, Platform::SceneComponent, "Mirelock.UI.TabItems")
};

class TabItemsHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(TabItemsHandler, Platform::SceneComponent, "Mirelock.UI.TabItemsHandler")

public:
    Platform::Ref<TabItems> tabItems;

    // Template fields: "tabItems" (child path, "." for this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Four tabs, in this order: items, weapons, arrows, spells.
    void Start() override;

private:
    std::string _path = ".";
};

}  // namespace Mirelock::UI
