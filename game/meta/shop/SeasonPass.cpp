/*
 * Sells the season pass and hands out its daily benefits, with the state in the save's named
 * timers rather than in the components. A paid touch runs Activate, which restarts the three
 * timers, commits and refreshes the badges. The buy button, the gems button and the chest counter
 * look at the save in each Update, so they need no message; the badge is refreshed by call
 * instead. Collecting gems re-arms their timer first and leaves the commit to the end of the gem
 * drop.
 */
#include "game/meta/shop/SeasonPass.h"

#include "game/meta/shop/GemsDrop.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/shell/Lots.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Shop {

using App::Json::Persistence;
using Json::TimerJson;
using Platform::Duration;

namespace {

// Created when missing, restarted now; no notification, no commit.
std::shared_ptr<TimerJson> Restart(const std::string& id, Duration interval, bool setInterval) {
    // The interval passed here serves a newly created timer; one already in the save takes it only
    // with setInterval.
    auto timer = TimerJson::CreateOrGet(id, interval);
    if (setInterval) timer->interval = interval;
    timer->ResetWithoutNotification();
    return timer;
}

std::shared_ptr<TimerJson> Timer(const char* id) {
    return TimerJson::GetById(std::string(id));
}

}  // namespace

// ---------------------------------------------------------------- activation

void VeskPassWindow::Activate() {
    App::Utils::TextUtils::ShowInfo(kThanks);
    // An existing pass timer keeps its interval; the benefits are due a second from now either way.
    Restart(kPassTimer, Duration::FromDays(kPassDays), false);
    // The interval must be overwritten here: a collection leaves the gems timer at one day, and a
    // pass bought again would otherwise wait that long for its first gems.
    Restart(kGemsTimer, Duration::FromSeconds(1), true);
    Restart(kChestTimer, Duration::FromSeconds(1), true);
    Persistence::Commit();
    // Badges ask the save whether the pass is active, so they are refreshed after the timers have
    // been restarted.
    VeskPassBadge::UpdateAll();
}

// ---------------------------------------------------------------- buy button

void VeskPassBuyButton::Configure(const Platform::Json& d) {
    SimpleButtonHandler::Configure(d);
    price.amount = ReadInt(d, "price", price.amount);
    _paths[0] = ReadText(d, "button");
    _paths[1] = ReadText(d, "gemsButtonColorHandler");
}

void VeskPassBuyButton::Awake() {
    if (!button) button = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(gemsButtonColorHandler, Object(), _paths[1]);
    // The touch item is taken from the button object, which therefore has to be resolved first;
    // one that is already set stays.
    if (!uiItem && button) uiItem = Platform::Ref<Platform::TouchItem>(button->GetComponent<Platform::TouchItem>());
    if (GemsButtonHandler* label = gemsButtonColorHandler.Get()) label->SetPrice(price);
}

void VeskPassBuyButton::Update() {
    // Asked in every frame, so the offer comes back by itself once the pass has run out.
    if (button) button->SetActive(!Persistence::Save()->IsVeskPassActive());
}

void VeskPassBuyButton::HandleClick() {
    auto save = Persistence::Save();
    if (save->IsVeskPassActive()) return;  // a second tap of a double tap: the pass is already bought
    // Activation sits in the callback, so nothing is granted unless Spend calls it. The commit
    // inside Activate then stores the payment and the timers together.
    save->Spend(price, [this] {
        VeskPassWindow::Activate();
        if (button) button->SetActive(false);
    });
}

// ---------------------------------------------------------------- daily gems

void VeskPassUIButton::Configure(const Platform::Json& d) {
    SimpleButtonHandler::Configure(d);
    _path = ReadText(d, "full");
}

void VeskPassUIButton::Awake() {
    if (!full) full = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _path));
}

void VeskPassUIButton::HandleClick() {
    auto timer = Timer(VeskPassWindow::kGemsTimer);
    if (!timer) return;
    if (!timer->IsReady()) {
        App::Utils::TextUtils::ShowInfo(std::string(kWaitText) + timer->GetTimeLeftFormatted());
        return;
    }
    // Replaces the one second set at activation. The timer is re-armed before the drop starts, so
    // a second touch while the coins fly finds it not ready and gets the wait text, not another 30
    // gems.
    timer->interval = Duration::FromDays(1);
    timer->ResetWithoutNotification();
    // the drop's end commits the re-armed timer with the credited gems
    GemsDropMaster::DropGems(VeskPassWindow::kDailyGems, Node().Position());
}

void VeskPassUIButton::Update() {
    auto timer = Timer(VeskPassWindow::kGemsTimer);
    // Before the first activation there is no timer, and the mark stays off.
    if (full) full->SetActive(timer && timer->IsReady());
}

// ---------------------------------------------------------------- badge

void VeskPassBadge::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _path = ReadText(d, "view");
}

void VeskPassBadge::Awake() {
    if (!view) view = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _path));
}

void VeskPassBadge::Start() {
    UpdateView();
}

void VeskPassBadge::UpdateView() {
    if (view) view->SetActive(Persistence::Save()->IsVeskPassActive());
}

void VeskPassBadge::UpdateAll() {
    // Only the active scene is searched; a badge created later judges itself in Start.
    for (auto* badge : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<VeskPassBadge>(true))
        badge->UpdateView();
}

// ---------------------------------------------------------------- free chest counter

void VeskPassChestCounter::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _paths[0] = ReadText(d, "counterText");
    _paths[1] = ReadText(d, "view");
}

void VeskPassChestCounter::Awake() {
    ResolveRef(counterText, Object(), _paths[0]);
    if (!view) view = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[1]));
}

int VeskPassChestCounter::WaitingChests() {
    int n = TimerJson::IsReady(Chests::Lots::DailyChest) ? 1 : 0;
    if (TimerJson::IsReady(std::string(VeskPassWindow::kChestTimer))) ++n;
    return n;
}

void VeskPassChestCounter::Update() {
    const int n = WaitingChests();
    const std::string text = std::to_string(n);
    // This runs in every frame, so the label is written only when the number has changed.
    if (Platform::TextLabel* label = counterText.Get(); label && label->Text() != text) label->SetText(text);
    // With one chest waiting the text reads 1 but the view stays hidden; it shows at 2.
    if (view) view->SetActive(n > 1);
}

}  // namespace Mirelock::UI::Shop
