// A premium chest tile of the shop: the chest kind's title, its gems price and its chest; a touch opens the
// premium chest window, where the buying happens. Sits on a tile copy in the shop's premium row, which owns it.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::UI::Chests {
class LockedChestWindow;
}

namespace Mirelock::UI::Shop {

class GemsPriceHandler;
class ShopLotItem;

class EpicChestButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(EpicChestButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Shop.EpicChestButtonHandler")

public:
    Platform::Ref<ShopLotItem> shopLotItem;
    Platform::Ref<Platform::TextLabel> chestTitle;
    Platform::Ref<GemsPriceHandler> gemsPriceHandler;
    Platform::ObjectTemplate chestTemplate;
    Platform::Ref<Platform::SceneObject> chestRoot, chestInst;

    /// The chest kind id of the tile ("RareChest", "EpicChest" or "LegendaryChest").
    std::string LotId() const;
    /// The price label shows the chest kind's gems price.
    void InitPrice();
    /// A copy of chestTemplate under chestRoot at local position zero.
    void AddChest();
    /// Opens the premium chest window; ignored while the window of the last touch is still open.
    void HandleClick() override;
    Chests::LockedChestWindow* OpenWindow() const { return _window.Get(); }

    // Template fields: "shopLotItem", "chestTitle", "gemsPriceHandler", "chestRoot" (child paths), "chestTemplate".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _paths[4];
    Platform::Ref<Chests::LockedChestWindow> _window;
};

}  // namespace Mirelock::UI::Shop
