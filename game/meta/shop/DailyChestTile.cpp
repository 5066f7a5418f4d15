/*
 * Runs a shop tile whose chest is free when its own timer or the pass timer is ready, and
 * otherwise can be had for gems. Awake finds or creates the tile's parts, Start attaches the saved
 * timer and sets out a chest, and Update switches between a tappable tile and a countdown with the
 * gems button. Both ways of claiming end in ClaimDailyChest, which uses up a timer, counts the
 * claim and passes the chest on show to the opening view. lotId names both the chest kind and the
 * timer, so it has to be settled before Start.
 */
#include "game/meta/shop/DailyChestTile.h"

#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/shop/ShopPage.h"
#include "game/shell/ChestContent.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

using App::Json::Persistence;
using Json::TimerJson;

namespace {

// The node's configured time wins; the built-in constant serves only when there is no node.
Platform::Duration RechargeTime() {
    auto* vesk = App::Node::Nodes::GetVesk();
    return vesk ? vesk->dailyChestRechargeTime : App::Node::VeskMechanicNode::kDailyChestRechargeTime;
}

std::string WindowsText(const char* key) {
    return App::Utils::VeskTextTab::Windows()[key].value_or(key);
}

}  // namespace

void PurchaseDailyChestButtonHandler::Configure(const Platform::Json& d) {
    SimpleButtonHandler::Configure(d);
    _paths[0] = ReadText(d, "timerText");
    _paths[1] = ReadText(d, "gemsButton");
    _paths[2] = ReadText(d, "chestRoot");
    App::Node::NodeFields::ReadTemplate(d, "dailyChest", dailyChest);
}

// Reads the lot id, then looks each part up by its path and creates those not found. Later code
// uses timerText and chestRoot without a null check and relies on this.
void PurchaseDailyChestButtonHandler::Awake() {
    Platform::SceneObject& root = Object();
    if (const auto* lot = root.GetComponent<ShopLotItem>()) lotId = lot->lotId;
    ResolveRef(timerText, root, _paths[0]);
    if (!gemsButton) gemsButton = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[1]));
    if (!chestRoot) chestRoot = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[2]));
    if (!uiItem) {
        auto* item = root.GetComponent<Platform::TouchItem>();
        uiItem = Platform::Ref<Platform::TouchItem>(item ? item : root.AddComponent<Platform::TouchItem>());
    }
    if (!timerText)
        timerText = Platform::Ref<Platform::TextLabel>(root.CreateChild("Timer")->AddComponent<Platform::TextLabel>());
    if (!chestRoot) chestRoot = Platform::Ref<Platform::SceneObject>(root.CreateChild("ChestRoot"));
    if (!gemsButton) {
        Platform::SceneObject* button = root.CreateChild("GemsButton");
        button->AddComponent<Platform::TouchItem>();
        gemsButton = Platform::Ref<Platform::SceneObject>(button);
    }
    // Settled before the pay button below, which receives this same handler and reads its
    // gemsPrice when tapped.
    if (!gemsButtonColorHandler) {
        auto* handler = gemsButton->GetComponent<GemsButtonHandler>();
        gemsButtonColorHandler =
            Platform::Ref<GemsButtonHandler>(handler ? handler : gemsButton->AddComponent<GemsButtonHandler>());
    }
    if (!gemsButton->GetComponent<DailyChestGemsButton>()) {
        auto* pay = gemsButton->AddComponent<DailyChestGemsButton>();
        pay->purchaseButtonHandler = Platform::Ref<PurchaseDailyChestButtonHandler>(this);
        pay->gemsButtonColorHandler = gemsButtonColorHandler;
        pay->uiItem = Platform::Ref<Platform::TouchItem>(gemsButton->GetComponent<Platform::TouchItem>());
    }
}

void PurchaseDailyChestButtonHandler::Start() {
    InitTimer();
    AddChestReadyToOpen();
}

void PurchaseDailyChestButtonHandler::InitTimer() {
    timerJson = TimerJson::CreateOrGetTimerWithId(lotId, RechargeTime(), TimerJson::NotificationType::DailyChest);
}

// Clears the root first, so one chest stands there at a time. A chest still needed elsewhere must
// be moved out of chestRoot before this is called.
void PurchaseDailyChestButtonHandler::AddChestReadyToOpen() {
    auto& engine = Platform::Engine::Instance();
    engine.DestroyChildren(chestRoot.Get(), true);
    Platform::SceneObject* chest =
        dailyChest ? engine.Instantiate(dailyChest, chestRoot.Get()) : chestRoot->CreateChild("DailyChest");
    auto* handler = chest->GetComponent<Chests::ChestHandler>();
    if (!handler) handler = chest->AddComponent<Chests::ChestHandler>();
    handler->SetReadyToOpen();
    chest->Node().SetLocalPosition({0, 0, 0});
    chestInst = Platform::Ref<Platform::SceneObject>(chest);
}

// Either timer is enough. The pass timer is looked up by id on each call, while a missing daily
// timer counts as not ready.
bool PurchaseDailyChestButtonHandler::IsReady() const {
    return TimerJson::IsReady(std::string(kPassChestTimer)) || (timerJson && timerJson->IsReady());
}

// The reference turns null once the view is gone, so there is no flag to reset after a claim.
bool PurchaseDailyChestButtonHandler::IsClaimShowing() const {
    return _claimView.Get() != nullptr;
}

void PurchaseDailyChestButtonHandler::HandleClick() {
    if (IsClaimShowing()) return;
    if (IsReady())
        ClaimDailyChest();
    else
        App::Utils::TextUtils::ShowInfo(WindowsText("please_wait"));
}

void PurchaseDailyChestButtonHandler::ClaimDailyChest() {
    // Checked here as well as in HandleClick, because the gems button calls this method directly.
    if (IsClaimShowing()) return;
    // rolled first: an unknown kind throws before anything changes
    Chests::VeskChestContentDataObj content = Chests::VeskChestContentDataObj::CreateRegularChestContent(lotId);
    // The timer and the count change in memory before the grant, so the grant's one commit writes the whole
    // claim: a claim is never half stored.
    ResetTimer();
    ++Persistence::Save()->analytics.dailyChestsOpened;
    // Puts a fresh chest in place for the opening view to take over.
    AddChestReadyToOpen();
    Platform::SceneObject* chest = chestInst.Get();
    // Detached from chestRoot, because the AddChestReadyToOpen call at the end destroys all
    // children of that root and would take the opening chest with them.
    chest->SetParent(nullptr);
    chestInst = {};
    _claimView = Platform::Ref<Chests::OpenChestView>(Chests::OpenChestView::OpenNew(content, chest));
    AddChestReadyToOpen();
}

// Uses up one source per claim, the pass first. If both are ready, the first claim sets the pass
// timer to a day and leaves the daily one ready for a second claim. If neither is, as after a paid
// claim, the daily timer starts over with its full time.
void PurchaseDailyChestButtonHandler::ResetTimer() {
    const std::string passId = kPassChestTimer;
    if (auto pass = TimerJson::GetById(passId); pass && pass->IsReady()) {
        pass->interval = Platform::Duration::FromDays(1);
        pass->ResetWithoutNotification();
        return;
    }
    // The old timer must leave the save first, or CreateOrGet would find it again under the same
    // id instead of starting a new one.
    RemoveTimer();
    timerJson = TimerJson::CreateOrGet(lotId, RechargeTime());
    timerJson->SetNotification(TimerJson::NotificationType::DailyChest);
}

void PurchaseDailyChestButtonHandler::RemoveTimer() {
    Persistence::Save()->RemoveTimerById(lotId);
    timerJson = nullptr;
}

// Until a timer is attached, the tile's parts stay as they are.
void PurchaseDailyChestButtonHandler::Update() {
    if (!timerJson) return;
    const bool ready = timerJson->IsReady();  // the pass chest is not looked at here
    if (gemsButton) gemsButton->SetActive(!ready);
    if (uiItem) uiItem->SetEnabled(ready);
    if (ready) {
        timerText->SetText("");
        return;
    }
    timerText->SetText(WindowsText("next_free_in") + " " + timerJson->GetTimeLeftFormatted());
    // The price is worked out from the timer's whole interval, not the time left, so it does not
    // fall as the countdown runs. DailyChestGemsButton charges the value stored here.
    if (GemsButtonHandler* price = gemsButtonColorHandler.Get())
        price->gemsPrice =
            Chests::LockedChestWindow::GetSkipTimePrice(static_cast<int>(timerJson->interval.TotalSeconds()));
}

void DailyChestGemsButton::HandleClick() {
    PurchaseDailyChestButtonHandler* tile = purchaseButtonHandler.Get();
    GemsButtonHandler* price = gemsButtonColorHandler.Get();
    // The claim check has to come before Spend: ClaimDailyChest returns without a chest while a
    // claim is showing, and the gems would already be paid.
    if (!tile || !price || tile->IsClaimShowing()) return;
    // paid and granted in the same frame; the grant's commit stores the payment with it
    Persistence::Save()->Spend(price->gemsPrice, [tile] { tile->ClaimDailyChest(); });
}

}  // namespace Mirelock::UI::Shop
