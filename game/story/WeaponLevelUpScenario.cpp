/*
 * Leads the player through one weapon level-up as a chain of steps: put a focus overlay on the
 * next control, wait until the scene shows that the player used it, close the overlay, go on.
 * Progress is read by polling (menu page, details view, level-up window, chosen trinkets,
 * animation view) rather than by callbacks. The completion mark is added only after the last wait,
 * so a run that stops early at a missing target adds no mark, and a later run begins again at the
 * first step.
 */
#include "game/story/WeaponLevelUpScenario.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/Persistence.h"
#include "game/shell/SupplyPrice.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/story/ScenarioLog.h"
#include "game/story/StorySteps.h"
#include "game/story/StoryText.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory {

using App::Json::Persistence;
using Platform::Ref;
using UI::MessageWindow;

namespace {

// Gives -1 without a wizard or a scroll area, so a wait for a page number goes on while the menu
// is absent instead of failing.
int CurrentMenuPage() {
    auto* wizard = Platform::Engine::Instance().FindObjectOfType<UI::UIWizard>();
    UI::VeskUIPageScrollableArea* area = wizard ? wizard->pageScrollableArea.Get() : nullptr;
    return area ? area->CurrentPage() : -1;
}

// The open card details view whose object name holds `part`; none when there is none.
UI::CardUI::CommonUIDetailsView* DetailsViewNamed(const std::string& part) {
    // A substring match, so an object name with more text around `part` still counts; the first
    // match wins.
    for (auto* view : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<UI::CardUI::CommonUIDetailsView>())
        if (view->Object().Name().find(part) != std::string::npos) return view;
    return nullptr;
}

}  // namespace

// Without a loaded save nothing is due. Two weapons give false; three give true as long as the
// mark is not in the list.
bool WeaponLevelUpScenario::IsDue() {
    auto save = Persistence::Save();
    if (!save || static_cast<int>(save->weapons.size()) < kWeaponsNeeded) return false;
    const auto& done = save->analytics.completedScenarios;
    return std::find(done.begin(), done.end(), kCompletionMark) == done.end();
}

Platform::FrameRoutine WeaponLevelUpScenario::Script() {
    if (!IsDue()) co_return;
    auto& engine = Platform::Engine::Instance();

    // Held as a Ref because the overlay can be destroyed during the waits below; Get then yields
    // none, which Close accepts.
    Ref<MessageWindow> window(StorySteps::FocusOnBottomMenuItem(StoryText("lets_level_up")));
    if (!window) {
        LogSkipped(*this, "no collection button");
        co_return;
    }
    // Waits for the page and not for the tap, so reaching page 1 in another way also moves the
    // lesson on.
    co_await Platform::WaitUntil([] { return CurrentMenuPage() == 1; });

    StorySteps::Close(window.Get());
    window = Ref<MessageWindow>(StorySteps::FocusOnWeaponPackItem(StoryText("select_weapon")));
    if (!window) {
        LogSkipped(*this, "no weapon place");
        co_return;
    }
    co_await Platform::WaitUntil([] { return DetailsViewNamed("WeaponDetailsView") != nullptr; });

    StorySteps::Close(window.Get());
    // Looked up again because the wait returns only that the view exists. Keep any co_await out of
    // the space between that wait and this line: the result is used without a null test.
    Ref<Platform::SceneObject> view(&DetailsViewNamed("WeaponDetailsView")->Object());
    // Its opening animation has ended (or the view is gone, and the next focus finds no button).
    // Named: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
    auto shown = Platform::WaitUntil([view] { return !view || view->Node().LocalScale().x >= 1.0f; });
    co_await std::move(shown);

    window = Ref<MessageWindow>(
        StorySteps::FocusOnButtonComponent<Helpers::LevelUpButtonStoryHelper>(StoryText("tap_level_up")));
    if (!window) {
        LogSkipped(*this, "no level-up button");
        co_return;
    }
    co_await Platform::WaitUntil(
        [&engine] { return engine.FindObjectOfType<UI::Window::LevelUp::LevelUpWindow>() != nullptr; });
    co_await Platform::WaitNextFrame();  // the window fills its candidates when it starts

    StorySteps::Close(window.Get());
    // Depends on the frame waited above: a focus on a list that is still empty returns none, which
    // would end the scenario here.
    window = Ref<MessageWindow>(StorySteps::FocusOnInventoryPackItem(StoryText("select_old_weapon")));
    if (!window) {
        LogSkipped(*this, "no spare weapon");
        co_return;
    }
    // The window is looked up at each poll rather than kept, so a missing one simply means more
    // waiting. The first entry in trinketIds counts as the player's choice.
    co_await Platform::WaitUntil([&engine] {
        auto* levelUp = engine.FindObjectOfType<UI::Window::LevelUp::LevelUpWindow>();
        return levelUp && !levelUp->trinketIds.empty();
    });

    StorySteps::Close(window.Get());
    // A focus without a target ends the scenario, so the handler must exist before it is focused.
    co_await Platform::WaitUntil(
        [&engine] { return engine.FindObjectOfType<UI::Window::LevelUp::LevelUpButtonHandler>() != nullptr; });

    window = Ref<MessageWindow>(
        StorySteps::FocusOnInventoryButtonItem<UI::Window::LevelUp::LevelUpButtonHandler>(StoryText("tap_level_up")));
    if (!window) {
        LogSkipped(*this, "no pay button");
        co_return;
    }
    // A gift toward the price, before the player pays; written with the mark below or by any earlier commit.
    Persistence::Save()->Add(UI::WeaponUI::SupplyPrice::CreateInstance(Json::Supplies::Souls, kSoulsGift));
    co_await Platform::WaitUntil(
        [&engine] { return engine.FindObjectOfType<UI::Window::LevelUp::LevelUpAnimView>() != nullptr; });

    StorySteps::Close(window.Get());
    // Fetched after the last wait, so no reference into the save is held across a suspension. The
    // search keeps the mark from being stored twice.
    auto& done = Persistence::Save()->analytics.completedScenarios;
    if (std::find(done.begin(), done.end(), kCompletionMark) == done.end()) done.emplace_back(kCompletionMark);
    Persistence::Commit();
}

}  // namespace Mirelock::VeskStory
