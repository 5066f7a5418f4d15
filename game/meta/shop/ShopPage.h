// The shop page of the main menu: a vertical list of rows of different heights (the season pass tile, the daily
// chest tile, a title and the row of premium chests), rebuilt whenever the menu asks, and the premium row that
// fills itself with its tiles. UIWizardShop sits on the shop page's list object of the menu scene "VeskUI"; the
// rows are copies of its designer templates.
#pragma once

#include <string>
#include <vector>

#include "engine/goals_ui/ItemsController.h"
#include "game/shell/menu/MenuBuilders.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class ScrollArea;
class TextLabel;
}  // namespace Platform

namespace Mirelock::UI::Shop {

class ShopPageItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(ShopPageItem, Quorvane::Match3::Items::Common::ItemController, "Mirelock.UI.Shop.ShopPageItem")
};

class ShopTitleItem : public ShopPageItem {
    PLATFORM_TYPE(ShopTitleItem, ShopPageItem, "Mirelock.UI.Shop.ShopTitleItem")

public:
    Platform::Ref<Platform::TextLabel> textMesh;

    void SetTitle(const std::string& text);
    std::string Title() const;

    // Template fields: "textMesh" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _textPath;
};

/// The chest kind a shop tile stands for.
class ShopLotItem : public Platform::SceneComponent {
    PLATFORM_TYPE(ShopLotItem, Platform::SceneComponent, "Mirelock.UI.Shop.ShopLotItem")

public:
    std::string lotId;

    // Template fields: "lotId".
    void Configure(const Platform::Json& description) override;
};

class ShopPageItems : public Quorvane::Match3::Items::Common::AdaptiveItemsController<ShopPageItem> {
    PLATFORM_TYPE(ShopPageItems, Platform::SceneComponent, "Mirelock.UI.Shop.ShopPageItems")

public:
    /// A copy of the row template taken into the list; none (the copy destroyed) when it has no ShopPageItem.
    ShopPageItem* Append(const Platform::ObjectTemplate& row);
};

class UIWizardShop : public Platform::SceneComponent, public IShopWizard {
    PLATFORM_TYPE(UIWizardShop, Platform::SceneComponent, "Mirelock.UI.Shop.UIWizardShop")

public:
    Platform::Ref<ShopPageItems> shopPageItems;
    Platform::Ref<Platform::ScrollArea> shopScrollableArea;
    Platform::ObjectTemplate shopTitleItem;
    Platform::ObjectTemplate veskPassPageItem, dailyChestPageItem, ritualsLotsRow;

    /// Destroys every row at once, then adds the pass tile, the daily chest tile, the "premium_chests" title and
    /// the premium row; the scroll length becomes the list's total height.
    void SetUpShop() override;
    /// A title row with the text, appended to the list.
    ShopTitleItem* InsertTitle(const std::string& text);

    // Template fields: "shopPageItems", "shopScrollableArea" (child paths; this object's by default), the
    // templates "shopTitleItem", "veskPassPageItem", "dailyChestPageItem", "ritualsLotsRow".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[2];
};

// The row of premium chests: copies of its tile templates, in order, when it starts.
class EpicChestsLotsGroupWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(EpicChestsLotsGroupWizard, Platform::SceneComponent, "Mirelock.UI.Shop.EpicChestsLotsGroupWizard")

public:
    Platform::Ref<ShopPageItems> shopPageItems;
    std::vector<Platform::ObjectTemplate> lots;

    // Template fields: "shopPageItems" (child path; this object's by default), "lots" (tile templates).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _path;
};

}  // namespace Mirelock::UI::Shop
