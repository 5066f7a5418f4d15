/*
 * Puts a supply price on a label and keeps its colour in step with what the player owns. A price
 * given to the button waits in gemsPrice until Update sees a new amount; UpdatePrice then writes
 * the label and colours it, and a change of the player's supply takes the same path.
 * PriceColorHandler watches the label itself instead and touches just the colour, through the same
 * static rule. The icon aligner works apart from prices, from the text's bounds in each frame.
 */
#include "game/meta/shop/GemsPriceButton.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/shell/InventoryNode.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

using App::Json::Persistence;

namespace {

// The Ref is taken by value, so the coroutine keeps its own copy across the wait. The label is
// looked up again afterwards, and the alignment is skipped when it is gone.
Platform::FrameRoutine AlignAtEndOfFrame(Platform::Ref<GemsPriceHandler> label) {
    co_await Platform::WaitEndOfFrame();
    if (GemsPriceHandler* me = label.Get()) me->UpdateAlignment();
}

// The price handler at the path, else the one on this object, else a new one there.
GemsPriceHandler* PriceLabelOf(Platform::SceneObject& object, const std::string& path) {
    if (auto* found = ComponentAtPath<GemsPriceHandler>(object, path)) return found;
    if (auto* own = object.GetComponent<GemsPriceHandler>()) return own;
    return object.AddComponent<GemsPriceHandler>();
}

}  // namespace

// ---------------------------------------------------------------- price label

void GemsPriceHandler::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _paths[0] = ReadText(d, "priceText");
    _paths[1] = ReadText(d, "priceTextItem");
    _paths[2] = ReadText(d, "icon");
    updateAlignment = ReadFlag(d, "updateAlignment", updateAlignment);
    // Only the amount comes from the template; the kind stays as it was, CrystalShards by default.
    // Price() reports the amount from here on, but the text is not written until SetPrice.
    _price.amount = ReadInt(d, "price", _price.amount);
}

void GemsPriceHandler::Awake() {
    ResolveRef(priceText, Object(), _paths[0]);
    ResolveRef(icon, Object(), _paths[2]);
    // The text is looked for at the path, then on this object, and at last created as a child. The
    // priceTextItem fallback below dereferences priceText, so this search has to come first.
    if (!priceText) priceText = Platform::Ref<Platform::TextLabel>(Object().GetComponent<Platform::TextLabel>());
    if (!priceText)
        priceText =
            Platform::Ref<Platform::TextLabel>(Object().CreateChild("PriceText")->AddComponent<Platform::TextLabel>());
    if (!priceTextItem) priceTextItem = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
    if (!priceTextItem) priceTextItem = Platform::Ref<Platform::SceneObject>(&priceText->Object());
}

void GemsPriceHandler::SetPrice(const SupplyPrice& price) {
    _price = price;
    if (priceText) priceText->SetText(std::to_string(price.amount));
    if (Platform::SpriteDrawer* drawer = icon.Get())
        if (auto* inventory = App::Node::Nodes::Inventory()) {
            const std::string sprite = inventory->GetSpriteBySupplyType(price.supplyType);
            // A kind without a sprite leaves the icon's present picture in place.
            if (!sprite.empty()) drawer->SetSprite(std::string_view(sprite));
        }
    if (!updateAlignment) return;
    // The card node outlives a label that is switched off before the frame ends.
    Platform::SceneComponent* host = App::Node::Nodes::Cards();
    if (!host) host = this;
    host->StartRoutine(AlignAtEndOfFrame(Platform::Ref<GemsPriceHandler>(this)));
}

void GemsPriceHandler::UpdateAlignment() {
    Platform::TextLabel* text = priceText.Get();
    Platform::SceneObject* item = priceTextItem.Get();
    if (!text || !item) return;
    Platform::Vec3 place = item->Node().LocalPosition();
    // The text's scaled width less the icon's share, halved: a width of 100 at scale 1 gives (100
    // - 20) x 0.5 = 40, a width of 60 gives 20. y and z keep their values.
    place.x = (text->TextWidth() * item->Node().LocalScale().x - kIconAllowance) * 0.5f;
    item->Node().SetLocalPosition(place);
}

// ---------------------------------------------------------------- price button

void GemsButtonHandler::ColorByAffordability(GemsPriceHandler& label, const SupplyPrice& price) {
    if (!label.priceText) return;
    const bool enough = Persistence::Save()->HasEnough(price);
    label.priceText->SetColor(enough ? Platform::ColorRgba::White
                                     : Platform::ColorRgba::FromHex(kCantPayColor, Platform::ColorRgba::White));
}

void GemsButtonHandler::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _priceHandlerPath = ReadText(d, "priceHandler");
}

void GemsButtonHandler::Awake() {
    // A handler assigned before Awake is kept. Otherwise the lookup may add a new price label to
    // this object.
    if (!priceHandler) priceHandler = Platform::Ref<GemsPriceHandler>(PriceLabelOf(Object(), _priceHandlerPath));
}

void GemsButtonHandler::OnEnable() {
    // The callback holds a bare `this`, so the subscription has to end in OnDisable; the token is
    // what identifies it there.
    _suppliesToken = Json::VeskSaveJson::SuppliesAmountChanged.Subscribe(
        [this](Json::Supplies kind, int amount) { OnSuppliesAmountChanged(kind, amount); });
}

void GemsButtonHandler::OnDisable() {
    Json::VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_suppliesToken);
}

void GemsButtonHandler::OnSuppliesAmountChanged(Json::Supplies kind, int) {
    if (kind == gemsPrice.supplyType) UpdatePrice();
}

// prevGemsPrice starts at -1, so even a price of 0 differs from it and gets written to the label.
void GemsButtonHandler::Update() {
    // only the amount is compared: a new kind with the same amount waits for the next amount change
    if (prevGemsPrice.amount != gemsPrice.amount) UpdatePrice();
}

void GemsButtonHandler::UpdatePrice() {
    // Recording the price is what keeps Update from writing the label again in the next frame.
    prevGemsPrice = gemsPrice;
    if (GemsPriceHandler* label = priceHandler.Get()) label->SetPrice(gemsPrice);
    UpdatePriceColor();
}

void GemsButtonHandler::UpdatePriceColor() {
    if (GemsPriceHandler* label = priceHandler.Get()) ColorByAffordability(*label, gemsPrice);
}

// ---------------------------------------------------------------- colour follower

void PriceColorHandler::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _priceHandlerPath = ReadText(d, "priceHandler");
}

void PriceColorHandler::Awake() {
    if (!priceHandler) priceHandler = Platform::Ref<GemsPriceHandler>(PriceLabelOf(Object(), _priceHandlerPath));
}

void PriceColorHandler::OnEnable() {
    _suppliesToken = Json::VeskSaveJson::SuppliesAmountChanged.Subscribe([this](Json::Supplies kind, int) {
        // The kind is read from the label when the event arrives, so the filter follows a label
        // that has since been given another supply.
        if (GemsPriceHandler* label = priceHandler.Get(); label && kind == label->Price().supplyType) Recolor();
    });
}

void PriceColorHandler::OnDisable() {
    Json::VeskSaveJson::SuppliesAmountChanged.Unsubscribe(_suppliesToken);
}

void PriceColorHandler::Update() {
    GemsPriceHandler* label = priceHandler.Get();
    if (!label || label->Price().amount == prevGemsPrice.amount) return;
    // Only the amount is tracked here; the kind in prevGemsPrice is not used. The starting -1
    // makes a label with a price of 0 get its colour too.
    prevGemsPrice.amount = label->Price().amount;
    Recolor();
}

void PriceColorHandler::Recolor() {
    if (GemsPriceHandler* label = priceHandler.Get()) GemsButtonHandler::ColorByAffordability(*label, label->Price());
}

// ---------------------------------------------------------------- icon aligner

void SupplyIconAlignmentHelper::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _paths[0] = ReadText(d, "textMesh");
    _paths[1] = ReadText(d, "labelHandler");
    // Anything but an array of at least three entries leaves the offset as it was; entries past
    // the third are ignored.
    if (auto it = d.find("offset"); it != d.end() && it->is_array() && it->size() >= 3)
        offset = Platform::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

void SupplyIconAlignmentHelper::Awake() {
    ResolveRef(textMesh, Object(), _paths[0]);
    ResolveRef(labelHandler, Object(), _paths[1]);
}

void SupplyIconAlignmentHelper::Update() {
    Platform::TextLabel* text = textMesh.Get();
    ResourcesUI::SimpleSupplyLabelHandler* label = labelHandler.Get();
    Platform::SpriteDrawer* supplyIcon = label ? label->supplySprite.Get() : nullptr;
    if (!text || !supplyIcon) return;
    const Platform::Rect bounds = text->TextBounds();
    // Right edge of the text in world units, measured from its origin. For bounds x = -50, width
    // 100 and scale 0.02 it is 50 x 0.02 = 1, so the icon goes 1 unit left of this object, plus
    // the offset. A centred text reaches equally far both ways, so this is its left edge as well.
    // Position and scale are this object's, not the text's.
    const float rightExtent = (bounds.x + bounds.width) * Node().LossyScale().x;
    supplyIcon->Node().SetPosition(Node().Position() - Platform::Vec3(rightExtent, 0, 0) + offset);
}

}  // namespace Mirelock::UI::Shop
