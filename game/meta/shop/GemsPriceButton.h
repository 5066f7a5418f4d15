// The gems price shown on shop tiles and chest windows: a label of one supply price, and the button form that
// colours it red while the player can't pay. Owned by the tile or window object it sits on.
#pragma once

#include "game/shell/SupplyPrice.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI::Shop {

class GemsPriceHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(GemsPriceHandler, Platform::SceneComponent, "Mirelock.UI.Shop.GemsPriceHandler")

public:
    using SupplyPrice = WeaponUI::SupplyPrice;

    Platform::Ref<Platform::TextLabel> priceText;

    SupplyPrice Price() const { return _price; }
    /// Stores the price and shows its amount as a plain integer.
    void SetPrice(const SupplyPrice& price);

protected:
    void Awake() override;

private:
    SupplyPrice _price{Json::Supplies::CrystalShards, 0};
};

class GemsButtonHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(GemsButtonHandler, Platform::SceneComponent, "Mirelock.UI.Shop.GemsButtonHandler")

public:
    using SupplyPrice = WeaponUI::SupplyPrice;
    static inline const char* const kCantPayColor = "#FF4D45";

    Platform::Ref<GemsPriceHandler> priceHandler;
    SupplyPrice gemsPrice{Json::Supplies::CrystalShards, 0};
    SupplyPrice prevGemsPrice{Json::Supplies::CrystalShards, -1};

    /// Stores the price only; the next frame shows it.
    void SetPrice(const SupplyPrice& price) { gemsPrice = price; }
    void UpdatePrice();
    /// White when the save holds enough of the supply, else the can't-pay red.
    void UpdatePriceColor();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSuppliesAmountChanged(Json::Supplies kind, int amount);
    Platform::EventToken _suppliesToken = 0;
};

}  // namespace Mirelock::UI::Shop
