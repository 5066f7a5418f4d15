/*
 * Opens the story's windows and focus overlays and gives scripts something to await. A window step
 * makes a copy of a node template, opens it and waits until its object has gone; if none could be
 * made, the step costs one frame and the script goes on. A focus step finds its target, works out
 * the centre and size of the hole and hands them to OpenFocusWindow, which arranges mask, pointer,
 * lifted item and shade. Focus steps return the open window, or none after a logged miss, and
 * CloseOnCondition takes either.
 */
#include "game/story/StorySteps.h"

#include "engine/goals_ui/AnimatedView.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Ref.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/TextInputField.h"

namespace Mirelock::VeskStory {

using Platform::Ref;
using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;
using UI::FocusWindow;
using UI::MessageWindow;
using UI::Windows;

namespace {

// The node's template of that field, or an empty one (logged by the opener) without the node.
const Platform::ObjectTemplate& Field(Platform::ObjectTemplate VeskStoryNode::*field) {
    // Static, because the function returns a reference: a local empty template would be gone by
    // the time the caller reads it.
    static const Platform::ObjectTemplate none;
    VeskStoryNode* node = App::Node::Nodes::Story();
    return node ? node->*field : none;
}

// A copy of the node's window template, not opened yet; none (logged) without the template or its window.
MessageWindow* MakeWindow(Platform::ObjectTemplate VeskStoryNode::*field, const std::string& what) {
    return Windows::OpenTemplate<MessageWindow>(Field(field), what);
}

Platform::RoutineWait WhileExists(MessageWindow* window) {
    if (!window) return Platform::WaitNextFrame();
    // The wait holds a reference to the object, not the window pointer, which would dangle once
    // the window is destroyed. The lambda keeps its own copy for the later frames.
    Ref<SceneObject> object(&window->Object());
    return Platform::WaitWhile([object] { return object.Get() != nullptr; });
}

// Opens the cloud with the text; none when it cannot be made.
MessageWindow* OpenCloud(const std::string& text) {
    MessageWindow* window = MakeWindow(&VeskStoryNode::cloudTextWindow, "cloudTextWindow");
    return window ? window->Open(text) : nullptr;
}

using UI::PackUI::PackPageItem;
using UI::PackUI::PackPageItems;

// The first pack item under the first active wizard W.
template <class W>
MessageWindow* FocusOnPackItem(const std::string& text, Vec2 slotSize) {
    W* wizard = StorySteps::FindStaying<W>();
    if (!wizard) return StorySteps::Missing("no active " + std::string(W::StaticType().name));
    // The search is limited to the wizard's own object, so index 0 is the first item of this group
    // and not of another one on the page.
    return StorySteps::FocusOnItemController<PackPageItems, PackPageItem>(text, slotSize, 0, &wizard->Object());
}

// The collection's scroll, as a share of its length (0 top, 1 bottom); nothing without the menu's helper.
void ScrollCollectionTo(float value) {
    auto* helper = Platform::Engine::Instance().FindObjectOfType<UI::VeskUIPageHelper>();
    if (Platform::ScrollArea* area = helper ? helper->packScrollableArea.Get() : nullptr) area->SetValue(value);
}

// The lifted item stands 155 units before its own parent, which may still be behind the overlay: the overlay then
// moves back to just behind the item, so that the item shows in front of the shade (the pointer stays before it).
void KeepShadeBehind(MessageWindow& window, FocusWindow& focus, SceneObject& item) {
    constexpr float kGap = 5.0f;
    Platform::SceneNode& overlay = window.Node();
    // Without a shade object the overlay's own depth stands in for it.
    const float shadeZ = focus.shadow ? focus.shadow->Node().Position().z : overlay.Position().z;
    const float itemZ = item.Node().Position().z;
    // Smaller z is nearer to the viewer, so an item already in front needs no move. An item level
    // with the shade does.
    if (itemZ < shadeZ) return;
    // With the shade at z 100 and the item at 130 the overlay moves by 130 + 5 - 100 = 35, which
    // puts the shade at 135, 5 behind the item.
    overlay.SetZ(overlay.Position().z + (itemZ + kGap - shadeZ));
}

// Cancel action of the privacy notice: it writes a log line and closes nothing itself.
void LogLeftButton() {
    Platform::Log::Info("left btn");
}

}  // namespace

// --- windows -------------------------------------------------------------------------------------------------

Platform::FrameRoutine StorySteps::ShowMessagePlate(std::string text) {
    MessageWindow* window = MakeWindow(&VeskStoryNode::messagePlate, "messagePlate");
    if (window) window->Open(text);
    co_await WhileExists(window);
}

// The text is taken by value so that it lives in the routine, whatever becomes of the caller's
// string.
Platform::FrameRoutine StorySteps::ShowCloudText(std::string text) {
    co_await WhileExists(OpenCloud(text));
}

Platform::FrameRoutine StorySteps::ShowCloudTextBottom(std::string text) {
    MessageWindow* window = OpenCloud(text);
    if (window) {
        Platform::SceneNode& node = window->Node();
        // Both values are relative to the window's parent; x stays as the template has it.
        node.SetLocalY(-600.0f);
        node.SetLocalZ(-61.0f);
    }
    co_await WhileExists(window);
}

Platform::FrameRoutine StorySteps::ShowPrivacyPolicy() {
    MessageWindow* window = MakeWindow(&VeskStoryNode::privacyPolicy, "privacyPolicy");
    if (window) {
        window->Open();  // the bare open: the notice's own texts stay
        const auto story = App::Utils::VeskTextTab::Story();
        // Each text replaces the template's own only when the table has the key, so a missing
        // translation leaves the notice readable.
        if (auto title = story["privacy_title"]) window->SetTitle(*title);
        if (auto body = story["privacy_text"]; body && window->messageTextMesh) window->messageTextMesh->SetText(*body);
        if (auto ok = story["privacy_ok"]) window->SetOkText(*ok);
        // The close button disappears as a whole, while the background loses only its touch and is
        // still drawn. A tap beside the notice thus does not dismiss it.
        if (SceneObject* close = window->CloseButton ? &window->CloseButton->Object() : nullptr)
            close->SetActive(false);
        if (Platform::TouchItem* background = window->BgButton.Get()) background->SetEnabled(false);
        window->SetCancelAction(LogLeftButton);
    }
    co_await WhileExists(window);
}

// A plain function, not a coroutine: the window is already open when it returns, and the result
// only waits for it to go. The default value is used before the return, so a reference is enough.
Platform::RoutineWait StorySteps::ShowInputWindow(std::function<void(const std::string&)> callback,
                                                  const std::string& defaultValue) {
    MessageWindow* window = MakeWindow(&VeskStoryNode::inputWindow, "inputWindow");
    if (!window) return Platform::WaitNextFrame();
    auto* input = window->Object().GetComponent<UI::InputWindow>();
    // The callback is in place before the window opens. The default text goes in after the
    // opening, so the empty text passed to Open cannot replace it.
    if (input) input->Init(std::move(callback));
    window->Open(std::string());
    if (input && input->textInput) input->textInput->SetText(defaultValue);
    return WhileExists(window);
}

// --- characters ----------------------------------------------------------------------------------------------

Platform::FrameRoutine StorySteps::HideObject(Platform::SceneComponent& component) {
    constexpr float kHalf = 0.5f;
    // The figure may be destroyed during the wait, so after it only this reference is used, not
    // the component.
    Ref<SceneObject> object(&component.Object());
    UI::AbstractMessageWindow::FadeTransform(component, kHalf, 0.0f, false);
    co_await Platform::WaitSeconds(kHalf);
    if (SceneObject* live = object.Get()) {
        // The fades may be a frame short of their end; the figure leaves fully transparent.
        UI::AbstractMessageWindow::FadeImmediately(*live);
        live->SetActive(false);
    }
    // Runs even when the figure has gone, so the step lasts 1 s in both cases: 0.5 s for the fade
    // and 0.5 s of pause.
    co_await Platform::WaitSeconds(kHalf);
}

// Gives either a complete knight or none. The copy is made without a parent, and a copy that turns
// out to have no knight is destroyed again so that no stray figure stays in the scene.
Battlefield::Board::Knight::VeskKnight* StorySteps::CreateCharacter(const Platform::ObjectTemplate& characterTemplate) {
    using Battlefield::Board::Knight::VeskKnight;
    if (!characterTemplate) {
        Platform::Log::Warning("story: no character template");
        return nullptr;
    }
    SceneObject* object = Platform::Engine::Instance().Instantiate(characterTemplate);
    auto* knight = object ? object->GetComponent<VeskKnight>() : nullptr;
    if (!knight) {
        Platform::Log::Warning("story: the character template " + characterTemplate.Name() + " has no VeskKnight");
        if (object) Platform::Engine::Instance().Destroy(object);
        return nullptr;
    }
    object->AddComponent<Battlefield::Board::Knight::DrawOrderGroup>();
    return knight;
}

// --- focus ---------------------------------------------------------------------------------------------------

MessageWindow* StorySteps::OpenFocusWindow(const std::string& text, Vec3 targetPos, Vec2 size, SceneObject* uiItem) {
    // There are two ways to show a target. Without uiItem it is seen through a hole in the shade;
    // with uiItem the object itself is lifted in front, and size and position still guide the
    // overlay and the pointer.
    MessageWindow* window = Windows::OpenFocusWindow();
    if (!window) return Missing("the focus overlay");
    auto* focus = window->Object().GetComponent<FocusWindow>();
    if (!focus) {
        // The overlay is already open at this point; left alone, it would stay on the screen with
        // no caller holding it.
        window->CloseImmediate();
        Platform::Engine::Instance().Destroy(&window->Object());
        return Missing("the focus overlay's FocusWindow");
    }
    // A lifted item shows through the shade by itself; the hole's mask would cut it out.
    if (SceneObject* square = focus->squareMask.Get())
        if (auto* mask = square->GetComponent<Platform::SpriteClipMask>()) mask->SetEnabled(uiItem == nullptr);
    focus->FocusOn(targetPos, Vec3(0, 0, 0), size, text);
    if (const Platform::ObjectTemplate& pointer = Field(&VeskStoryNode::pointer)) {
        // Made under the overlay, so the pointer moves and disappears together with it.
        SceneObject* hand = Platform::Engine::Instance().Instantiate(pointer, &window->Object());
        // On the target in the plane of the screen, at its own depth in front of the shade.
        const float z = hand->Node().Position().z;
        hand->Node().SetPosition(Vec3(targetPos.x, targetPos.y, z));
    } else {
        Platform::Log::Warning("story: no pointer template");
    }
    // The lift comes before the depth test, because KeepShadeBehind measures where the lifted item
    // stands.
    focus->TryPutUp(uiItem);
    if (uiItem) KeepShadeBehind(*window, *focus, *uiItem);
    return window;
}

// For a simple button the target is the object of its touch item, the part the player taps, which
// may be another object than the handler's. Other components, and buttons without a touch item,
// are focused on their own object.
MessageWindow* StorySteps::FocusOnComponent(const std::string& text, Platform::SceneComponent& component, Vec2 size) {
    SceneObject* target = &component.Object();
    if (auto* button = dynamic_cast<Quorvane::Match3::AnimatedView::SimpleButtonHandler*>(&component))
        if (Platform::TouchItem* touch = button->uiItem.Get()) target = &touch->Object();
    return OpenFocusWindow(text, target->Node().Position(), size, target);
}

MessageWindow* StorySteps::FocusOnListItem(const std::string& text, Vec2 slotSize, SceneObject& item) {
    // The slot starts at the item's top-left corner: its layout box's when it has one (our list items are laid out
    // round their centre), else its origin.
    Vec3 corner = item.Node().Position();
    if (const auto* box = item.GetComponent<Platform::LayoutBox>()) {
        // The corner is taken in the item's own space and then transformed, so the node's scale
        // and place count. Only x and y are used; the depth stays that of the item.
        const Vec3 topLeft = item.Node().TransformPoint(Vec3(box->GetMinBounds().x, box->GetMaxBounds().y, 0));
        corner = Vec3(topLeft.x, topLeft.y, corner.z);
    }
    // From the corner half a slot goes right and half a slot down. A 160 x 486 box centred on (0,
    // 0) has its corner at (-80, 243), and a slot of that size leads back to (0, 0). Without a box
    // the origin is the corner, and the centre becomes (80, -243).
    return OpenFocusWindow(text, Vec3(corner.x + slotSize.x * 0.5f, corner.y - slotSize.y * 0.5f, corner.z), slotSize,
                           &item);
}

// --- the named focus operations ------------------------------------------------------------------------------

MessageWindow* StorySteps::FocusOnSlot1(const std::string& text) {
    // The chest bar keeps its slots in the handler's own list.
    auto* bar = FindStaying<UI::Chests::ChestSlotsHandler>();
    if (!bar) return Missing("no active ChestSlotsHandler");
    // An empty list and an empty first reference both end as null and share the log line below.
    UI::Chests::ChestSlotItem* slot = bar->chestSlotItems.empty() ? nullptr : bar->chestSlotItems[0].Get();
    if (!slot) return Missing("the chest bar has no slot 0");
    // A chest slot is drawn round its origin, which is thus the hole's centre.
    return OpenFocusWindow(text, slot->Node().Position(), Vec2(241, 299), &slot->Object());
}

MessageWindow* StorySteps::FocusOnBottomMenuItem(const std::string& text) {
    // Index 1 is the second entry, as counting starts at 0.
    return FocusOnItemController<UI::BottomMenuButtonItems, UI::BottomMenuButtonItem>(text, Vec2(212, 173), 1);
}

MessageWindow* StorySteps::FocusOnArrowPackItem(const std::string& text) {
    return FocusOnPackItem<UI::PackUI::ArrowsPackGroupWizard>(text, Vec2(160, 486));
}

MessageWindow* StorySteps::FocusOnSpellPackItem(const std::string& text) {
    // Scrolled before the focus, which reads the item's position when it opens; a later scroll
    // would carry the item away from the hole.
    ScrollCollectionTo(0.4f);
    return FocusOnPackItem<UI::PackUI::TrinketsPackGroupWizard>(text, _defaultSlotSize);
}

MessageWindow* StorySteps::FocusOnBoosterSlotItem(const std::string& text) {
    using namespace Battlefield::Board::Booster;
    return FocusOnItemController<BoosterSlotItems, BoosterSlotItem>(text, Vec2(154, 77), 0);
}

MessageWindow* StorySteps::FocusOnBoosterPackItem(const std::string& text) {
    ScrollCollectionTo(1.0f);
    // The filter is set before the reload, so the search below runs on the inventory reloaded
    // under it. It is a static value and stays on Items when this returns.
    UI::BannerTabButtonHandler::activeFilter = UI::InventoryFilter::Items;
    if (auto* wizard = Platform::Engine::Instance().FindObjectOfType<UI::UIWizard>()) wizard->ReloadInventory();
    return FocusOnPackItem<UI::Inventory::InventoryItemsPackGroupWizard>(text, _defaultSlotSize);
}

MessageWindow* StorySteps::FocusOnWeaponPackItem(const std::string& text) {
    return FocusOnPackItem<UI::PackUI::WeaponsPackGroupWizard>(text, _defaultSlotSize);
}

MessageWindow* StorySteps::FocusOnInventoryPackItem(const std::string& text) {
    MessageWindow* window = FocusOnPackItem<UI::Inventory::InventoryItemsPackGroupWizard>(text, _defaultSlotSize);
    // Only an overlay that did open has a cloud to move; a miss is passed on as none.
    if (window) LowerCloud(*window);
    return window;
}

// Uses the same local height as ShowCloudTextBottom but moves the cloud alone: shifting the whole
// overlay would take the hole and the pointer off the target.
void StorySteps::LowerCloud(MessageWindow& window) {
    if (auto* focus = window.Object().GetComponent<FocusWindow>())
        if (SceneObject* cloud = focus->cloudText.Get()) cloud->Node().SetLocalY(-600.0f);
}

// Walks from the object up to the root, because a mark on a parent dooms its children too, even
// when they carry none themselves.
bool StorySteps::IsGoing(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->IsPendingDestroy()) return true;
    return false;
}

// Returns null so that a focus step can log and leave in one statement.
MessageWindow* StorySteps::Missing(const std::string& what) {
    Platform::Log::Warning("story: focus target missing: " + what);
    return nullptr;
}

void StorySteps::Close(MessageWindow* window) {
    if (window) window->Close();
}

// Without a window it ends at once and does not wait for the condition. With one it waits for the
// condition even if the window goes earlier; the reference is then empty and Close does nothing.
// Whatever the condition captures has to live as long as the wait.
Platform::FrameRoutine StorySteps::CloseOnCondition(MessageWindow* window, std::function<bool()> condition) {
    if (!window) co_return;
    Ref<MessageWindow> live(window);
    co_await Platform::WaitUntil(std::move(condition));
    Close(live.Get());
}

}  // namespace Mirelock::VeskStory
