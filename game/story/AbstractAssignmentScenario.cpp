/*
 * Runs a guided tutorial as one long routine: open the chest in the first slot, assign the new
 * item if one is due, then point at the play button. Script drives the whole course, handing the
 * chest to a child OpenChestScenario and the assignment to AssignEntity. Subclasses supply the
 * texts, the conditions and the choice of optional steps. Most steps wait for a change in the
 * game's state, not for a particular tap, and a step whose target is missing logs a skip and ends
 * its routine.
 */
#include "game/story/AbstractAssignmentScenario.h"

#include <utility>

#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/story/OpenChestScenario.h"
#include "game/story/ScenarioLog.h"
#include "game/story/StorySteps.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory {

using Platform::Ref;
using UI::MessageWindow;
using UI::Chests::ChestSlotItem;
using UI::Window::LevelUp::EquipWindow;
using State = ChestSlotItem::ChestSlotState;

namespace {

constexpr Platform::Vec2 kPlayButtonHole{395.0f, 163.0f};
constexpr int kMapPage = 2;

UI::VeskUIPageScrollableArea* MenuPages() {
    auto* wizard = Platform::Engine::Instance().FindObjectOfType<UI::UIWizard>();
    return wizard ? wizard->pageScrollableArea.Get() : nullptr;
}

// Gives -1 without a menu, which equals no page waited for here, so a wait on a page number simply
// goes on until the menu exists.
int CurrentMenuPage() {
    UI::VeskUIPageScrollableArea* pages = MenuPages();
    return pages ? pages->CurrentPage() : -1;
}

// Whether the template's object carries a component of the kind.
bool CarriesType(const Platform::ObjectTemplate& templ, const Platform::TypeInfo& type) {
    if (!templ) return false;
    // Outside any scene, so nothing wakes and nothing registers.
    Platform::SceneObject probe(templ.Name());
    probe.SetActive(false);
    templ.Build(probe);
    for (const auto& component : probe.Components())
        if (component->Type().IsA(type)) return true;
    return false;
}

// Matches any part of the object's name and returns the first hit, so a short or empty part may
// pick a different view.
UI::CardUI::CommonUIDetailsView* DetailsViewNamed(const std::string& part) {
    for (auto* view : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<UI::CardUI::CommonUIDetailsView>())
        if (view->Object().Name().find(part) != std::string::npos) return view;
    return nullptr;
}

}  // namespace

void AbstractAssignmentScenario::Skipped(const std::string& reason) const {
    LogSkipped(*this, reason);
}

// Finds the level this scenario belongs to by searching the story rows for the first template that
// carries its own type, then reads the save's attempt count under that level's label. No story
// node, no matching row and no recorded attempt all give 0, which Script takes as a first try. A
// count of 2 makes Script end at once.
int AbstractAssignmentScenario::GetScenarioLevelAttempts() const {
    VeskStoryNode* story = App::Node::Nodes::Story();
    if (!story) return 0;
    for (const auto& row : story->storyScenes) {
        if (!CarriesType(row.scriptObj, Type())) continue;
        const auto label = App::Json::VeskKnightLocation::FromLevelNumber(row.level, row.mapIndex).ToEventLabel();
        const auto& attempts = App::Json::Persistence::Save()->analytics.attempts;
        auto it = attempts.find(label);
        return it == attempts.end() ? 0 : it->second;
    }
    return 0;
}

// Reads slotItem, so Script must set it first. The new object is a child of this one.
OpenChestScenario* AbstractAssignmentScenario::CreateOpenChestScenario() {
    Platform::SceneObject* object = Platform::Engine::Instance().CreateObject("openChestScenario", &Object());
    auto* chest = object->AddComponent<OpenChestScenario>();
    chest->Init(slotItem.Get(), GetFixedChestContent());
    return chest;
}

Platform::FrameRoutine AbstractAssignmentScenario::Script() {
    if (GetScenarioLevelAttempts() > 0) co_return;
    // The chest bar fills its slots when it starts, which may come after this object's start.
    co_await Platform::WaitNextFrame();
    auto& engine = Platform::Engine::Instance();
    auto* bar = engine.FindObjectOfType<UI::Chests::ChestSlotsHandler>();
    if (!bar || bar->chestSlotItems.empty() || !bar->chestSlotItems.front()) {
        Skipped("no chest slot");
        co_return;
    }
    slotItem = bar->chestSlotItems.front();
    pageHelper = Ref<UI::VeskUIPageHelper>(engine.FindObjectOfType<UI::VeskUIPageHelper>());
    Ref<OpenChestScenario> chest(CreateOpenChestScenario());

    // A slot item that no longer exists counts as Empty, so losing it lets the script move on as
    // if the chest had been opened. The state is read afresh at each test, which lets one step
    // lead into the next: a chest in FullNotStarted goes through StartOpen and, if that leaves it
    // Full, through OpenWithGems as well, while one that is Full from the start takes only the
    // second.
    auto slotIs = [this](State state) { return slotItem ? slotItem->State() == state : state == State::Empty; };
    if (slotIs(State::FullNotStarted)) co_await chest->StartOpen();
    if (slotIs(State::Full) && chest) co_await chest->OpenWithGems();
    if (!slotIs(State::Empty)) co_return;  // a chest ready at the start, or a step whose target was missing

    if (assignCondition()) {
        // The assignment points at menu items, so it waits until the chest view is gone.
        co_await Platform::WaitUntil(
            [&engine] { return engine.FindObjectOfType<UI::Chests::OpenChestView>(true) == nullptr; });
        if (!hasItemToAssign()) {
            Platform::Log::Warning(kNothingToAssign);
            co_return;
        }
        co_await AssignEntity();
    }

    co_await Platform::WaitUntil([&engine] { return engine.FindObjectOfType<UI::UIWizard>() != nullptr; });
    if (pageHelper) pageHelper->Enable(true);
    // AssignEntity may return early without saying so, since its own exit does not stop this
    // routine. Testing the condition again catches that: if the assignment is still due, the
    // player is not sent on to the play button.
    if (assignCondition()) co_return;

    co_await Platform::WaitSeconds(0.3f);
    UI::VeskUIPageScrollableArea* pages = MenuPages();
    if (!pages) {
        Skipped("no menu pages");
        co_return;
    }
    Ref<UI::VeskUIPageScrollableArea> livePages(pages);
    pages->SetPage(kMapPage);
    // Named: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
    auto scrolled = Platform::WaitWhile([livePages] { return livePages && livePages->IsSwipeScrollingInProgress(); });
    co_await std::move(scrolled);

    if (pageHelper) pageHelper->Enable(false);
    // Left open: it goes with the menu scene when the player taps the play button.
    if (!StorySteps::FocusOnButtonComponent<PlayButtonStoryMarker>(letsTryMsg(), kPlayButtonHole))
        Skipped("no play button");
    co_await Platform::WaitNextFrame();
}

// Leads the player through the assignment with one focus window at a time. The pattern repeats:
// show a focus, wait until the game reaches the expected state, close that focus, show the next.
// The local window always holds the current focus, and a null one means the target was not found.
Platform::FrameRoutine AbstractAssignmentScenario::AssignEntity() {
    auto& engine = Platform::Engine::Instance();
    Ref<MessageWindow> window(StorySteps::FocusOnBottomMenuItem(youGotNewMsg()));
    if (!window) {
        Skipped("no collection button");
        co_return;
    }
    // Reaching page 1 in any way counts, not just by tapping the highlighted item.
    co_await Platform::WaitUntil([] { return CurrentMenuPage() == 1; });

    StorySteps::Close(window.Get());
    if (pageHelper) pageHelper->Enable(false);
    window = Ref<MessageWindow>(FocusOnEntityPackItem(selectEntitySlotMsg()));
    if (!window) {
        Skipped("no item place");
        co_return;
    }

    if (hasDetailsWindow()) {
        const std::string name = detailsViewName();
        auto viewOpen = Platform::WaitUntil([name] { return DetailsViewNamed(name) != nullptr; });
        co_await std::move(viewOpen);
        StorySteps::Close(window.Get());
        Ref<Platform::SceneObject> view(&DetailsViewNamed(name)->Object());
        // Holds the next focus back while the details view is still growing: at a scale of 0.6 it
        // waits, at 1.0 it goes on. A view closed in the meantime also ends the wait, and the
        // search for the change button then decides what happens.
        auto viewShown = Platform::WaitUntil([view] { return !view || view->Node().LocalScale().x >= 1.0f; });
        co_await std::move(viewShown);
        window = Ref<MessageWindow>(FocusOnChangeButtonComponent());
        if (!window) {
            Skipped("no change button");
            co_return;
        }
    }

    // For assignments finished without the equip window: the condition turning false is the only
    // sign of completion, and the last focus stays up until then.
    if (skipEquipWindow()) {
        co_await Platform::WaitUntil([this] { return !assignCondition(); });
        StorySteps::Close(window.Get());
        co_return;
    }

    co_await Platform::WaitUntil([&engine] { return engine.FindObjectOfType<EquipWindow>() != nullptr; });
    co_await Platform::WaitNextFrame();  // the window fills its candidates when it starts
    StorySteps::Close(window.Get());
    window = Ref<MessageWindow>(StorySteps::FocusOnInventoryPackItem(selectEntityMsg()));
    if (!window) {
        Skipped("no candidate card");
        co_return;
    }
    // The hook is called once and returns the test, which the wait then repeats.
    auto picked = Platform::WaitUntil(selectEntityCondition());
    co_await std::move(picked);

    StorySteps::Close(window.Get());
    window = Ref<MessageWindow>(
        StorySteps::FocusOnInventoryButtonItem<UI::Window::LevelUp::EquipButtonHandler>(equipEntityMsg()));
    if (!window) {
        Skipped("no equip button");
        co_return;
    }
    // Closing the equip window without equipping ends the wait too, so the tutorial cannot hang on
    // it. Script tells the two outcomes apart by testing assignCondition afterwards.
    co_await Platform::WaitUntil([&engine] {
        auto* equip = engine.FindObjectOfType<EquipWindow>();
        return !equip || equip->didEquip;
    });
    StorySteps::Close(window.Get());
}

}  // namespace Mirelock::VeskStory
