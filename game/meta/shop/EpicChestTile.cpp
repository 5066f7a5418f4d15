/*
 * Shows a chest lot with its title, gem price and model, and opens the purchase window on a tap.
 * The lot id from the ShopLotItem ties these together: it selects the title text, the price and
 * the chest offered. Awake resolves the references that Start needs to fill the tile. Nothing is
 * charged or granted here; that is left to the window.
 */
#include "game/meta/shop/EpicChestTile.h"

#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/shop/ShopPage.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Lots.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

void EpicChestButtonHandler::Configure(const Platform::Json& d) {
    SimpleButtonHandler::Configure(d);
    static const char* const keys[4] = {"shopLotItem", "chestTitle", "gemsPriceHandler", "chestRoot"};
    // Only the first path, the lot item's, has a fallback of its own, ".".
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(d, keys[i], i == 0 ? "." : "");
    App::Node::NodeFields::ReadTemplate(d, "chestTemplate", chestTemplate);
}

void EpicChestButtonHandler::Awake() {
    ResolveRef(shopLotItem, Object(), _paths[0]);
    ResolveRef(chestTitle, Object(), _paths[1]);
    ResolveRef(gemsPriceHandler, Object(), _paths[2]);
    if (!chestRoot) chestRoot = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[3]));
}

// Without a lot item the id is empty, and the callers pass it on unchecked.
std::string EpicChestButtonHandler::LotId() const {
    const ShopLotItem* lot = shopLotItem.Get();
    return lot ? lot->lotId : std::string();
}

void EpicChestButtonHandler::Start() {
    const std::string lotId = LotId();
    // A lot without a text shows its id as the title.
    if (Platform::TextLabel* title = chestTitle.Get())
        title->SetText(App::Utils::VeskTextTab::Windows()[lotId].value_or(lotId));
    InitPrice();
    AddChest();
}

void EpicChestButtonHandler::InitPrice() {
    if (GemsPriceHandler* label = gemsPriceHandler.Get())
        label->SetPrice({Json::Supplies::CrystalShards, Chests::Lots::Get(LotId()).gemsPrice});
}

// Without a template or a root the tile simply has no model. This chest is for display only: the
// window is given the template, not chestInst.
void EpicChestButtonHandler::AddChest() {
    if (!chestTemplate || !chestRoot) return;
    auto& engine = Platform::Engine::Instance();
    engine.DestroyChildren(chestRoot.Get(), true);
    Platform::SceneObject* chest = engine.Instantiate(chestTemplate, chestRoot.Get());
    chest->Node().SetLocalPosition({0, 0, 0});
    chestInst = Platform::Ref<Platform::SceneObject>(chest);
}

void EpicChestButtonHandler::HandleClick() {
    // Repeated taps do not stack windows, while one that is closed but still exists does not block
    // a new one.
    if (Chests::LockedChestWindow* open = _window.Get(); open && !open->IsClosed()) return;
    _window =
        Platform::Ref<Chests::LockedChestWindow>(Chests::LockedChestWindow::OpenForPremium(LotId(), chestTemplate));
}

}  // namespace Mirelock::UI::Shop
