/*
 * Builds the opening screen in code and plays it as one coroutine, after the rewards have been
 * granted. Open fills the grid, keeps its elements in _places and starts Reveal, which takes them
 * out of the grid one at a time and tweens them back to the spots they had. Reveal reads the speed
 * fields as it goes, so BgClick hurries it just by changing them. The claim button stays inactive
 * until Reveal has gone through the whole list; Claim then fades the view, destroys it and calls
 * the shell's inventory reload hook.
 */
#include "game/meta/chests/OpenChestView.h"

#include <utility>

#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::UI::Chests {

namespace {

constexpr float kFlightSeconds = 1.0f;
constexpr float kClaimFadeSeconds = 0.45f;
const Platform::Vec3 kChestRootPlace{0, 200, 0};
const Platform::Vec3 kGridPlace{0, -150, -1};
constexpr float kWindowDepth = -200.0f;  // in front of the menu, like the other windows

// The reward card's pop out of the chest; it holds its end so the card waits in place for its flight.
Platform::AnimationClip PrizeAppearClip() {
    Platform::AnimationClip clip;
    clip.name = "Appear";
    clip.duration = 1.0f;
    clip.holdAtEnd = true;
    clip.offsetY = 60.0f;
    clip.scale = 1.3f;
    return clip;
}

}  // namespace

// The depth is set before Open runs, because Open derives positionZOverBg from the background's
// world position: with the view at -200 the chest goes to -201.
OpenChestView* OpenChestView::OpenNew(const VeskChestContentDataObj& content, Platform::SceneObject* chest) {
    Platform::SceneObject* object = Platform::Engine::Instance().CreateObject("ChestUnlockView");
    object->Node().SetLocalPosition({0, 0, kWindowDepth});
    auto* view = object->AddComponent<OpenChestView>();
    view->Open(chest, content);
    return view;
}

// Has to run before the rest of Open, which uses bg, chestRoot, grid and button without a null
// check.
void OpenChestView::BuildParts() {
    Platform::SceneObject& root = Object();
    Platform::SceneObject* background = root.CreateChild("Bg");
    auto* drawer = background->AddComponent<Platform::SpriteDrawer>();
    drawer->SetSprite("Dimmer");
    drawer->SetDrawMode(Platform::SpriteDrawMode::Sliced);
    drawer->SetSize({2000, 2000});
    background->AddComponent<Platform::TouchItem>()->SetSize({2000, 2000});
    background->GetComponent<Platform::TouchItem>()->OnClick.Subscribe([this] { BgClick(); });
    bg = Platform::Ref<Platform::SceneObject>(background);
    chestRoot = Platform::Ref<Platform::SceneObject>(root.CreateChild("ChestRoot"));
    chestRoot->Node().SetLocalPosition(kChestRootPlace);

    Platform::SceneObject* list = root.CreateChild("Rewards");
    list->Node().SetLocalPosition(kGridPlace);
    auto* items = list->AddComponent<PackUI::PackPageItems>();
    items->Layout = Quorvane::Match3::Items::Common::ItemsLayout::Vertical;
    auto* wizard = list->AddComponent<Inventory::UIInventoryWizard>();
    wizard->packPageItems = Platform::Ref<PackUI::PackPageItems>(items);
    wizard->inventoryItemsPack = Platform::TemplateRegistry::FindOrLoad("Templates/InventoryRow");
    wizard->isNonInteractive = true;
    grid = Platform::Ref<Platform::SceneObject>(list);

    Platform::SceneObject* claim = root.CreateChild("Claim");
    claim->Node().SetLocalPosition({0, -520, -2});
    claim->AddComponent<Platform::TouchItem>()->SetSize({300, 100});
    claim->AddComponent<DynamicButtonHandler>()->clickAction = [this] { Claim(); };
    button = Platform::Ref<Platform::SceneObject>(claim);
}

// Swaps the second and third reward when there are at least three: for a count of 4 the places
// come as 0, 2, 1, 3. With two rewards order[1] would give place 2, past the end, so n is used as
// it is; the same goes for n beyond the table.
int OpenChestView::GridIndexOf(int n, int count) {
    return count > 2 && n < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(n)] : n;
}

void OpenChestView::Open(Platform::SceneObject* chest, const VeskChestContentDataObj& content) {
    BuildParts();
    // Without a chest from the caller the view makes its own from the rank 1 template and puts it
    // in the ready state, so Reveal has something to fly in and open.
    if (!chest) {
        chest = Platform::Engine::Instance().Instantiate(ChestsNode::Instance().chestRank1);
        if (auto* handler = chest->GetComponent<ChestHandler>()) handler->SetReadyToOpen();
    }
    chestObject = Platform::Ref<Platform::SceneObject>(chest);
    auto* drawer = bg->GetComponent<Platform::SpriteDrawer>();
    drawer->SetAlpha(0.0f);
    Platform::DOFade(*drawer, 1.0f, 1.0f);
    // A smaller z is nearer to the viewer, so one unit less than the background keeps the chest
    // and the cards in front of the dimmer.
    positionZOverBg = bg->Node().Position().z - 1.0f;
    Platform::Vec3 rootPlace = chestRoot->Node().Position();
    rootPlace.z = positionZOverBg;
    chestRoot->Node().SetPosition(rootPlace);
    chest->SetParent(chestRoot.Get());
    Platform::Vec3 chestPlace = chest->Node().Position();
    chestPlace.z = positionZOverBg;
    chest->Node().SetPosition(chestPlace);
    button->SetActive(false);

    // The grant comes first and commits: whatever happens to the view later, the rewards are the player's.
    App::Json::Persistence::CollectLoot(content);

    auto* wizard = grid->GetComponent<Inventory::UIInventoryWizard>();
    wizard->InitChest(content);
    // Null elements are left out, so _places can be shorter than the wizard's count; Reveal and
    // RewardCount go by _places.
    _places.clear();
    for (int i = 0; i < wizard->Count(); ++i)
        if (PackUI::PackPageItem* element = wizard->GetElement(i)) _places.emplace_back(&element->Object());
    StartRoutine(Reveal());
}

Platform::FrameRoutine OpenChestView::Reveal() {
    Platform::SceneObject* chest = chestObject.Get();
    _seq = Platform::Tweens::NewSequence();
    // The scaling is joined to the move, so both run together and the flight lasts one second, not
    // two.
    _seq.Append(Platform::DOMove(chest->Node(), chestRoot->Node().Position(), kFlightSeconds));
    _seq.Join(Platform::DOScale(chest->Node(), Platform::Vec3(2, 2, 2), kFlightSeconds));
    // The wait ends when the sequence completes or is no longer active, so completing it in
    // BgClick also lets the routine go on.
    co_await Platform::WaitWhile([this] { return _seq.IsActive() && !_seq.IsComplete(); });
    co_await Platform::WaitSeconds(animationDelay);

    if (auto* handler = chest->GetComponent<ChestHandler>()) {
        handler->SetSpeed(chestAnimSpeed);
        handler->Open();
    }
    co_await Platform::WaitSeconds(animationDelay * 0.5f);

    const int count = static_cast<int>(_places.size());
    Platform::Log::Info("items in chest: " + std::to_string(count));
    for (int k = 0; k < count; ++k) {
        Platform::SceneObject* prize = Object().CreateChild("CardPrize");
        Platform::Vec3 start = chestRoot->Node().Position();
        start.z = positionZOverBg;
        prize->Node().SetPosition(start);
        Platform::SceneObject* faceRoot = prize->CreateChild("CardFaceRoot");
        auto* animator = prize->AddComponent<Platform::AnimationPlayer>();
        animator->animatePhysics = false;
        animator->clips.push_back(PrizeAppearClip());

        // The counter moves on before the null check, so an element that has gone uses up its turn
        // and the next card still gets its own place.
        const int index = GridIndexOf(prizeIndex, count);
        ++prizeIndex;
        Platform::SceneObject* element = _places[static_cast<std::size_t>(index)].Get();
        if (!element) continue;
        // The grid position must be read before the element is moved under the card: the new
        // parent and local position change where it stands, and the target would be lost.
        const Platform::Vec3 target = element->Node().Position();
        element->SetParent(faceRoot, false);
        element->Node().SetLocalPosition({0, 0, -10});
        faceRoot->Node().SetLocalScale(0.5f);

        // The clip lasts one second, so a card needs half a second at speed 2 and a sixth of one
        // at speed 6.
        animator->SetSpeed(animationSpeed);
        animator->SetTrigger("Appear");
        // Named waits: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
        auto appeared = Platform::WaitUntil([animator] { return animator->NormalizedTime() >= 1.0f; });
        co_await std::move(appeared);

        Platform::Log::Info("now go to place");
        // The clip is stopped before the flight so that the card's parent stays still while the
        // element itself is tweened to its place.
        animator->SetSpeed(0.0f);
        // Scaling and moving share this length, so waiting for the move covers both: 0.5 s at the
        // normal delay, 0.25 s after a background touch.
        const float step = animationDelay * 0.5f;
        Platform::DOScale(faceRoot->Node(), Platform::Vec3(1, 1, 1), step);
        Platform::Tween move = Platform::DOMove(element->Node(), target + Platform::Vec3(0, 0, -1), step);
        auto placed = Platform::WaitWhile([move] { return move.IsActive() && !move.IsComplete(); });
        co_await std::move(placed);
        revealed.emplace_back(element);
    }
    button->SetActive(true);
    claimShown = true;
}

void OpenChestView::BgClick() {
    Platform::Log::Info("hello");
    // Completing the sequence puts the chest at its end position and size. The new speeds count
    // from the next time Reveal reads them; a card already popping out keeps its speed.
    if (_seq.IsActive()) _seq.Complete();
    chestAnimSpeed = 2.0f;
    animationDelay = 0.5f;
    animationSpeed = 6.0f;
}

void OpenChestView::Claim() {
    // A second click during the fade would start a second routine and destroy the view twice.
    if (_claimed) return;
    _claimed = true;
    StartRoutine(ClaimRoutine());
}

Platform::FrameRoutine OpenChestView::ClaimRoutine() {
    AbstractMessageWindow::FadeTransform(*this, kClaimFadeSeconds, 0.0f, false);
    co_await Platform::WaitSeconds(kClaimFadeSeconds);
    // After this call the routine uses only the static hook and no member, as the view is on its
    // way out.
    Platform::Engine::Instance().Destroy(&Object());
    if (App::ShellHooks::ReloadInventory) App::ShellHooks::ReloadInventory();
}

}  // namespace Mirelock::UI::Chests
