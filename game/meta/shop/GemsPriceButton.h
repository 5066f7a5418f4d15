// The gems price shown on shop tiles and chest windows: a label of one supply price with its icon, the button form
// that colours it red while the player can't pay, the same colour rule for a label without a button, and the icon
// aligner that keeps a supply icon left of its text. Owned by the tile or window object they sit on.
#pragma once

#include <string>

#include "game/shell/SupplyPrice.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
class TextLabel;
}  // namespace Platform
namespace Mirelock::UI::ResourcesUI {
class SimpleSupplyLabelHandler;
}

namespace Mirelock::UI::Shop {

class GemsPriceHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(GemsPriceHandler, Platform::SceneComponent, "Mirelock.UI.Shop.GemsPriceHandler")

public:
    using SupplyPrice = WeaponUI::SupplyPrice;
    /// What UpdateAlignment takes off the text's width before halving it: the icon's share.
    static constexpr float kIconAllowance = 20.0f;

    Platform::Ref<Platform::TextLabel> priceText;
    Platform::Ref<Platform::SceneObject> priceTextItem;  // the text's node; the label's own by default
    Platform::Ref<Platform::SpriteDrawer> icon;
    bool updateAlignment = true;

    SupplyPrice Price() const { return _price; }
    /// Stores the price, shows its amount as a plain integer and the kind's icon; with updateAlignment the text
    /// moves into place at the end of the frame, once the text is laid out.
    void SetPrice(const SupplyPrice& price);
    /// The text node's local x = (text width x its x scale - 20) x 0.5.
    void UpdateAlignment();

    // Template fields: "priceText", "priceTextItem", "icon" (child paths), "updateAlignment", "price" (amount).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    SupplyPrice _price{Json::Supplies::CrystalShards, 0};
    std::string _paths[3];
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
    /// The colour rule on any price label.
    static void ColorByAffordability(GemsPriceHandler& label, const SupplyPrice& price);

    // Template fields: "priceHandler" (child path; this object's by default).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSuppliesAmountChanged(Json::Supplies kind, int amount);
    Platform::EventToken _suppliesToken = 0;
    std::string _priceHandlerPath;
};

// The colour rule for a price label that has no button: recoloured when the label's amount changes and when the
// player's amount of its supply does.
class PriceColorHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(PriceColorHandler, Platform::SceneComponent, "Mirelock.UI.Shop.PriceColorHandler")

public:
    using SupplyPrice = WeaponUI::SupplyPrice;

    Platform::Ref<GemsPriceHandler> priceHandler;
    SupplyPrice prevGemsPrice{Json::Supplies::CrystalShards, -1};

    void Recolor();

    // Template fields: "priceHandler" (child path; this object's by default).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::EventToken _suppliesToken = 0;
    std::string _priceHandlerPath;
};

// Keeps a supply label's icon just left of a text that changes width: every frame the icon goes to this object's
// world position, moved left by the text's right extent, plus the offset.
class SupplyIconAlignmentHelper : public Platform::SceneComponent {
    PLATFORM_TYPE(SupplyIconAlignmentHelper, Platform::SceneComponent, "Mirelock.UI.Shop.SupplyIconAlignmentHelper")

public:
    Platform::Ref<Platform::TextLabel> textMesh;
    Platform::Ref<ResourcesUI::SimpleSupplyLabelHandler> labelHandler;
    Platform::Vec3 offset{0, 0, 0};

    // Template fields: "textMesh", "labelHandler" (child paths), "offset" ([x, y, z]).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _paths[2];
};

}  // namespace Mirelock::UI::Shop
