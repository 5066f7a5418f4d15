/*
 * Guides the player through the chest with focus overlays, waiting after each one for the slot or
 * the chest window to change. Init supplies the slot and the content, OnEnable listens for windows
 * opening, and the two step routines act on isChestWindowOpen and the slot's state. StartOpen gets
 * the chest running; OpenWithGems then fixes the content in the story node and waits until the
 * chest is opened.
 */
#include "game/story/OpenChestScenario.h"

#include <utility>

#include "game/meta/ButtonMarkers.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/story/ScenarioLog.h"
#include "game/story/StorySteps.h"
#include "game/story/StoryText.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory {

using Platform::Ref;
using UI::MessageWindow;
using UI::Chests::ChestSlotItem;
using UI::Chests::LockedChestWindow;
using State = ChestSlotItem::ChestSlotState;

namespace {

constexpr Platform::Vec2 kWindowButtonHole{300.0f, 140.0f};
}

void OpenChestScenario::Init(ChestSlotItem* slot, UI::Chests::VeskChestContentDataObj content) {
    slotItem = Ref<ChestSlotItem>(slot);
    fixedChestContent = std::move(content);
}

void OpenChestScenario::OnEnable() {
    _openToken = LockedChestWindow::LockedChestWindowOpenEvent.Subscribe([this] { isChestWindowOpen = true; });
}

void OpenChestScenario::OnDisable() {
    // The handler captures this, so it must be removed before the component goes; the token is
    // reset as it is handed over.
    LockedChestWindow::LockedChestWindowOpenEvent.Unsubscribe(std::exchange(_openToken, 0));
}

// A slot that went away counts as emptied, so that no wait outlives it.
bool OpenChestScenario::SlotIs(State state) const {
    const ChestSlotItem* slot = slotItem.Get();
    return slot ? slot->State() == state : state == State::Empty;
}

Platform::FrameRoutine OpenChestScenario::WaitForLockedChestWindowIsOpen() {
    co_await Platform::WaitUntil([] {
        for (auto* window : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<LockedChestWindow>())
            if (!window->IsClosed() && window->Node().LocalScale().x >= 1.0f) return true;
        return false;
    });
}

Platform::FrameRoutine OpenChestScenario::StartOpen() {
    Ref<MessageWindow> window(StorySteps::FocusOnSlot1(StoryText("chest_is_locked")));
    if (!window) {
        LogSkipped(*this, "no chest slot");
        co_return;
    }
    // The event says that a window opened; the next wait lets it reach full size before its button
    // is focused.
    co_await Platform::WaitUntil([this] { return isChestWindowOpen; });
    co_await WaitForLockedChestWindowIsOpen();

    StorySteps::Close(window.Get());
    window = Ref<MessageWindow>(StorySteps::FocusOnButtonComponent<UI::Chests::LockedChestStartButton>(
        StoryText("start_open"), kWindowButtonHole));
    if (!window) {
        LogSkipped(*this, "no start button");
        co_return;
    }
    // The missing slot is tested separately because SlotIs treats it as Empty, not Full; without
    // this test the wait would not end.
    co_await Platform::WaitUntil([this] { return SlotIs(State::Full) || !slotItem; });

    StorySteps::Close(window.Get());
    // Left set, the flag would end the first wait of OpenWithGems before the player taps.
    isChestWindowOpen = false;
}

Platform::FrameRoutine OpenChestScenario::OpenWithGems() {
    // A chest that goes straight to Empty takes one pass. One that becomes ReadyToOpen takes a
    // second, in which the slot can empty without a window and the check after the first wait
    // returns.
    for (bool again = true; again;) {
        again = false;
        Ref<MessageWindow> window(StorySteps::FocusOnSlot1(StoryText("some_time")));
        if (!window) {
            LogSkipped(*this, "no chest slot");
            co_return;
        }
        // From here until a chest is opened the skip is free and the next regular roll gives this content.
        if (auto* story = App::Node::Nodes::Story()) story->FixedChestByScenario = fixedChestContent;
        co_await Platform::WaitUntil([this] { return isChestWindowOpen || SlotIs(State::Empty); });

        StorySteps::Close(window.Get());
        if (SlotIs(State::Empty)) {
            isChestWindowOpen = false;
            co_return;
        }
        co_await WaitForLockedChestWindowIsOpen();
        window = Ref<MessageWindow>(StorySteps::FocusOnButtonComponent<UI::Chests::LockedChestGemsButton>(
            StoryText("open_chest"), kWindowButtonHole));
        if (!window) {
            LogSkipped(*this, "no gems button");
            co_return;
        }
        co_await Platform::WaitUntil([this] { return SlotIs(State::ReadyToOpen) || SlotIs(State::Empty); });

        StorySteps::Close(window.Get());
        isChestWindowOpen = false;
        if (SlotIs(State::Empty)) co_return;
        // A chest only readied: the second pass points at the slot again, whose tap opens it.
        again = true;
    }
}

}  // namespace Mirelock::VeskStory
