/*
 * Runs the window that starts or sells the opening of a locked chest, either for a menu slot's
 * record or for a premium chest known only by its lot id. OpenForSlot and OpenForPremium take the
 * window from a template or build a bare one, and Open adds missing parts before they are used.
 * While it is open, Update follows the record's timer and the price. PayGems and StartOpen end it:
 * a slot's chest goes back to its ChestSlotItem, a premium one is unlocked here. _closed and _paid
 * keep repeated touches from acting twice.
 */
#include "game/meta/chests/LockedChestWindow.h"

#include <algorithm>
#include <cmath>

#include "game/meta/ButtonMarkers.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/shell/ChestContent.h"
#include "game/shell/Lots.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimeFormat.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Chests {

using App::Json::Persistence;
using Json::Supplies;

namespace {

constexpr float kWindowDepth = -200.0f;  // in front of the menu, like the other windows

Platform::TextLabel* Label(Platform::SceneObject& parent, const char* name) {
    return parent.CreateChild(name)->AddComponent<Platform::TextLabel>();
}

}  // namespace

namespace {

// Awake reads the paths by position: 0 to 2 are the labels, 3 to 9 the plain parts, 10 the price
// handler and 11 the close button. Adding or moving a key means changing those indices too.
const char* const kPartKeys[] = {"chestTitle",         "itemsAmount",       "timerText",
                                 "minRarityStarItems", "starItems",         "gemsButton",
                                 "startButton",        "regularText",       "otherChestOpeningText",
                                 "chestRoot",          "gemsButtonHandler", "closeButton"};

// The button handler of a part object gets the action, when the part has one.
void WireButton(Platform::SceneObject* part, std::function<void()> action) {
    if (auto* button = part ? part->GetComponent<DynamicButtonHandler>() : nullptr)
        button->clickAction = std::move(action);
}

}  // namespace

void LockedChestWindow::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _paths.clear();
    for (const char* key : kPartKeys) _paths.push_back(ReadText(d, key));
}

void LockedChestWindow::Awake() {
    // Without Configure there are no paths, and the indexing below would run past the end;
    // BuildDefaultParts supplies the parts later.
    if (_paths.empty()) return;
    Platform::SceneObject& root = Object();
    ResolveRef(chestTitle, root, _paths[0]);
    ResolveRef(itemsAmount, root, _paths[1]);
    ResolveRef(timerText, root, _paths[2]);
    Platform::Ref<Platform::SceneObject>* parts[] = {
        &minRarityStarItems, &starItems, &gemsButton, &startButton, &regularText, &otherChestOpeningText, &chestRoot};
    for (int i = 0; i < 7; ++i)
        if (!*parts[i]) *parts[i] = Platform::Ref<Platform::SceneObject>(ObjectAtPath(root, _paths[3 + i]));
    ResolveRef(gemsButtonHandler, root, _paths[10]);
    // The actions hold a Ref instead of this, so a touch that comes after the window is gone finds
    // null and does nothing.
    Platform::Ref<LockedChestWindow> self(this);
    WireButton(gemsButton.Get(), [self] {
        if (LockedChestWindow* me = self.Get()) me->PayGems();
    });
    WireButton(startButton.Get(), [self] {
        if (LockedChestWindow* me = self.Get()) me->StartOpen();
    });
    WireButton(ObjectAtPath(root, _paths[11]), [self] {
        if (LockedChestWindow* me = self.Get()) me->Close();
    });
}

void LockedChestWindow::ShowPrice() {
    if (Shop::GemsButtonHandler* button = gemsButtonHandler.Get()) button->SetPrice(gemsPrice);
}

// Creates just what is still missing, so it suits both a template window and a bare one. After it
// the labels and parts exist, and most later steps use them without null checks.
void LockedChestWindow::BuildDefaultParts() {
    Platform::SceneObject& root = Object();
    if (!chestTitle) chestTitle = Platform::Ref<Platform::TextLabel>(Label(root, "Title"));
    if (!itemsAmount) itemsAmount = Platform::Ref<Platform::TextLabel>(Label(root, "ItemsAmount"));
    if (!timerText) timerText = Platform::Ref<Platform::TextLabel>(Label(root, "Timer"));
    auto part = [&root](Platform::Ref<Platform::SceneObject>& ref, const char* name) {
        if (!ref) ref = Platform::Ref<Platform::SceneObject>(root.CreateChild(name));
    };
    part(minRarityStarItems, "MinStars");
    part(starItems, "Stars");
    part(gemsButton, "GemsButton");
    part(startButton, "StartButton");
    part(regularText, "RegularText");
    part(otherChestOpeningText, "OtherChestOpeningText");
    part(chestRoot, "ChestRoot");
    // The story's focus steps find the two buttons by these marks.
    if (!startButton->GetComponent<LockedChestStartButton>()) startButton->AddComponent<LockedChestStartButton>();
    if (!gemsButton->GetComponent<LockedChestGemsButton>()) gemsButton->AddComponent<LockedChestGemsButton>();
    startButton->SetActive(false);
    otherChestOpeningText->SetActive(false);
}

LockedChestWindow* LockedChestWindow::OpenForSlot(std::shared_ptr<Json::ChestJson> record, ChestSlotItem* slot) {
    App::Node::WindowsNode* windows = App::Node::Nodes::Windows();
    // The record is moved only on a path that returns, so the fallback below still has it when
    // there is no template or it yields no window.
    if (windows && windows->chestLockedWindow)
        if (auto* window = Windows::OpenTemplate<LockedChestWindow>(windows->chestLockedWindow, "chestLockedWindow"))
            return window->Open(std::move(record), slot);
    Platform::SceneObject* object = Platform::Engine::Instance().CreateObject("ChestLockedWindow");
    object->Node().SetLocalPosition({0, 0, kWindowDepth});
    return object->AddComponent<LockedChestWindow>()->Open(std::move(record), slot);
}

LockedChestWindow* LockedChestWindow::OpenForPremium(const std::string& lotId,
                                                     const Platform::ObjectTemplate& chestTemplate) {
    App::Node::WindowsNode* windows = App::Node::Nodes::Windows();
    if (windows && windows->epicChestWindow)
        if (auto* window = Windows::OpenTemplate<LockedChestWindow>(windows->epicChestWindow, "epicChestWindow"))
            return window->OpenPremium(lotId, chestTemplate);
    Platform::SceneObject* object = Platform::Engine::Instance().CreateObject("EpicChestWindow");
    object->Node().SetLocalPosition({0, 0, kWindowDepth});
    return object->AddComponent<LockedChestWindow>()->OpenPremium(lotId, chestTemplate);
}

LockedChestWindow* LockedChestWindow::Open(std::shared_ptr<Json::ChestJson> record, ChestSlotItem* slot) {
    LockedChestWindowOpenEvent();
    BuildDefaultParts();
    chestJson = std::move(record);
    chestSlotItem = Platform::Ref<ChestSlotItem>(slot);
    // A negative amount marks a price not known yet, which PayGems refuses; InitChest replaces it
    // with the lot's price.
    gemsPrice = SupplyPrice::CreateInstance(Supplies::CrystalShards, -1);
    if (slot) SetChestTemplate(slot->ChestTemplateAccordingToRank());
    if (chestJson) InitChest(chestJson->lotId);
    return this;
}

LockedChestWindow* LockedChestWindow::OpenPremium(const std::string& lotId,
                                                  const Platform::ObjectTemplate& chestTemplate) {
    epicChestKey = lotId;
    // Without a record and slot, Open skips the chest template and the lot, so both follow here.
    // Update also returns at once for a null record, so the lot's price stands.
    Open(nullptr, nullptr);
    SetChestTemplate(chestTemplate);
    InitChest(lotId);
    return this;
}

void LockedChestWindow::InitChest(const std::string& lotId) {
    const Lots::EpicChestData& lot = Lots::Get(lotId);
    chestTitle->SetText(App::Utils::VeskTextTab::Windows()[lotId].value_or(lotId));
    SetStars(minRarityStarItems.Get(), lot.minStars());
    SetStars(starItems.Get(), lot.maxStars());
    itemsAmount->SetText(std::to_string(lot.itemsMin) + "-" + std::to_string(lot.itemsMax));
    // For a slot whose timer runs, or that waits for another chest, Update replaces this with a
    // price based on time.
    gemsPrice = SupplyPrice::CreateInstance(Supplies::CrystalShards, lot.gemsPrice);
    ShowPrice();
    helpText = lot.GenerateHelpText();
}

void LockedChestWindow::SetChestTemplate(const Platform::ObjectTemplate& chestTemplate) {
    auto& engine = Platform::Engine::Instance();
    engine.DestroyChildren(chestRoot.Get(), true);
    chestInst = {};
    if (chestTemplate)
        chestInst = Platform::Ref<Platform::SceneObject>(engine.Instantiate(chestTemplate, chestRoot.Get()));
}

void LockedChestWindow::SetStars(Platform::SceneObject* stars, int n) {
    if (!stars) return;
    Platform::Engine::Instance().DestroyChildren(stars, true);
    for (int i = 0; i < n; ++i) stars->CreateChild("Star");
}

bool LockedChestWindow::CheckOpeningSlotIsReady() {
    auto save = Persistence::Save();
    const auto inProgress = std::count_if(save->chests.begin(), save->chests.end(),
                                          [](const auto& chest) { return chest && chest->IsInProgress(); });
    // One chest may count down at a time, two with an active pass: with one running the pass still
    // allows another, with two running nothing does.
    return inProgress == 0 || (inProgress == 1 && save->IsVeskPassActive());
}

// The price is 0.004 a second, at least 1 and at most 65. 3600 seconds give 14.4, so 14; 100 give
// 0.4, raised to 1; 28800 give 115.2, cut to 65.
LockedChestWindow::SupplyPrice LockedChestWindow::GetSkipTimePrice(int seconds) {
    // nearbyint rounds an exact half to the even neighbour under the default rounding mode
    const double gems = std::nearbyint(std::max(seconds * 0.004, 1.0));
    return SupplyPrice::CreateInstance(Supplies::CrystalShards, std::clamp(static_cast<int>(gems), 0, 65));
}

LockedChestWindow::SupplyPrice LockedChestWindow::GetSkipTimePriceForChest(int seconds) {
    auto* story = App::Node::Nodes::Story();
    // Zero is a real price here, unlike -1: PayGems lets it through.
    if (story && story->FixedChestByScenario) return SupplyPrice::CreateInstance(Supplies::CrystalShards, 0);
    return GetSkipTimePrice(seconds);
}

// Must follow Open, which makes sure the parts exist. When a chest may start, the start button
// replaces the gems button and the label shows the full duration. Otherwise the gems button stays,
// so the whole wait can be bought off.
void LockedChestWindow::SetNotStarted() {
    if (CheckOpeningSlotIsReady()) {
        gemsButton->SetActive(false);
        startButton->SetActive(true);
        timerText->SetText(App::Utils::TimeFormat::Format(chestJson ? chestJson->timerSeconds : 0));
    } else {
        regularText->SetActive(false);
        otherChestOpeningText->SetActive(true);
    }
}

void LockedChestWindow::StartOpen() {
    if (_closed || !chestJson || chestJson->GetTimer()) return;
    Close();
    chestJson->InitTimer(Json::TimerJson::NotificationType::LockedChest);
    Persistence::Commit();
    if (ChestSlotItem* slot = chestSlotItem.Get()) slot->SetState(ChestSlotItem::ChestSlotState::Full);
}

void LockedChestWindow::Update() {
    if (_closed || !chestJson) return;
    if (auto timer = chestJson->GetTimer()) {
        if (timer->IsReady()) {
            // Nothing is left to skip once the time is up; the slot's own Update turns it ready,
            // and a touch there opens it without payment.
            Close();
            chestJson = nullptr;
            return;
        }
        timerText->SetText(timer->GetTimeLeftFormatted());
        gemsPrice = GetSkipTimePriceForChest(static_cast<int>(timer->interval.TotalSeconds()));
    }
    // The text doubles as a state flag: it is active only after SetNotStarted found no free place
    // for another countdown.
    if (otherChestOpeningText->ActiveSelf()) gemsPrice = GetSkipTimePriceForChest(chestJson->timerSeconds);
    ShowPrice();
}

void LockedChestWindow::PayGems() {
    if (_paid || _closed) return;
    if (gemsPrice.amount < 0) return;  // no price yet: the first frame sets it
    if (!chestSlotItem && !epicChestKey.empty()) {
        // a premium chest is paid inside OpenChest; paying here too would charge twice
        _paid = true;
        OpenChest();
        return;
    }
    bool paid = false;
    // The lambda writes to a local by reference, so Spend has to call it before returning; a later
    // callback would write to a dead variable. If it is not called, the payment counts as failed.
    Persistence::Save()->Spend(gemsPrice, [&paid] { paid = true; });
    if (!paid) {
        GoToShop();
        return;
    }
    _paid = true;
    OpenChest();
}

void LockedChestWindow::OpenChest() {
    Close();
    if (ChestSlotItem* slot = chestSlotItem.Get()) {
        slot->OpenChest();
        return;
    }
    if (epicChestKey.empty()) return;
    // The premium price is taken here, and the chest is unlocked only from the callback.
    Persistence::Save()->Spend(gemsPrice, [this] { UnlockEpic(); });
    Persistence::Save()->LogEvent("skipTime", 1);
}

void LockedChestWindow::UnlockEpic() {
    Platform::SceneObject* chest = chestInst.Get();
    if (chest) {
        if (auto* handler = chest->GetComponent<ChestHandler>()) handler->SetReadyToOpen();
        // Detached so that it outlives the window, which Close has already marked for destruction.
        chest->SetParent(nullptr);
    }
    chestInst = {};
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateChestContent(Lots::Get(epicChestKey));
    OpenChestView::OpenNew(content, chest);
}

void LockedChestWindow::GoToShop() {
    Close();
    auto items = Platform::Engine::Instance().ActiveScene().FindObjectsOfType<BottomMenuButtonItems>();
    if (items.empty() || items.front()->Count() == 0) return;
    // The destination is whichever item comes first in the bottom menu, so reordering the menu
    // changes where this leads.
    BottomMenuButtonItem* first = items.front()->Items().front();
    if (first && first->bottomMenuButtonHandler && first->bottomMenuButtonHandler->onClickAction)
        first->bottomMenuButtonHandler->onClickAction();
}

void LockedChestWindow::Close() {
    if (_closed) return;
    _closed = true;
    // StartOpen, Update and OpenChest still use members after Close, so this has to be Destroy and
    // not the immediate DestroyNow.
    Platform::Engine::Instance().Destroy(&Object());
}

}  // namespace Mirelock::UI::Chests
