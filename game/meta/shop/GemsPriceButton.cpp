#include "game/meta/shop/GemsPriceButton.h"

#include <string>

#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

using App::Json::Persistence;

void GemsPriceHandler::Awake() {
    if (!priceText) priceText = Platform::Ref<Platform::TextLabel>(Object().GetComponent<Platform::TextLabel>());
    if (!priceText)
        priceText =
            Platform::Ref<Platform::TextLabel>(Object().CreateChild("PriceText")->AddComponent<Platform::TextLabel>());
}

void GemsPriceHandler::SetPrice(const SupplyPrice& price) {
    _price = price;
    if (priceText) priceText->SetText(std::to_string(price.amount));
}

void GemsButtonHandler::Awake() {
    if (!priceHandler) priceHandler = Platform::Ref<GemsPriceHandler>(Object().GetComponent<GemsPriceHandler>());
    if (!priceHandler) priceHandler = Platform::Ref<GemsPriceHandler>(Object().AddComponent<GemsPriceHandler>());
}

void GemsButtonHandler::OnEnable() {
    _suppliesToken = Json::VeskSaveJson::SuppliesAmountChanged.Subscribe(
        [this](Json::Supplies kind, int amount) { OnSuppliesAmountChanged(kind, amount); });
}

void GemsButtonHandler::OnDisable() {
    Json::VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_suppliesToken);
}

void GemsButtonHandler::OnSuppliesAmountChanged(Json::Supplies kind, int) {
    if (kind == gemsPrice.supplyType) UpdatePrice();
}

void GemsButtonHandler::Update() {
    // only the amount is compared: a new kind with the same amount waits for the next amount change
    if (prevGemsPrice.amount != gemsPrice.amount) UpdatePrice();
}

void GemsButtonHandler::UpdatePrice() {
    prevGemsPrice = gemsPrice;
    if (GemsPriceHandler* label = priceHandler.Get()) label->SetPrice(gemsPrice);
    UpdatePriceColor();
}

void GemsButtonHandler::UpdatePriceColor() {
    GemsPriceHandler* label = priceHandler.Get();
    if (!label || !label->priceText) return;
    const bool enough = Persistence::Save()->HasEnough(gemsPrice);
    label->priceText->SetColor(enough ? Platform::ColorRgba::White
                                      : Platform::ColorRgba::FromHex(kCantPayColor, Platform::ColorRgba::White));
}

}  // namespace Mirelock::UI::Shop
