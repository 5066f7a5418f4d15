/*
 * Leads the player through two focuses, each closed by the isPopped flag, which is cleared here
 * and watched through CloseOnCondition. Between them the routine waits for game turn 1 and then
 * looks at the board, since the bomb may not be there. The last text is shown with or without the
 * second focus.
 */
#include "game/story/SpellPracticeScenario.h"

#include "engine/core/M3Core.h"
#include "game/battle/trinket/TrinketShots.h"
#include "game/story/PracticeSteps.h"
#include "game/story/StorySteps.h"
#include "platform/loop/Engine.h"

namespace Mirelock::VeskStory {

using namespace Practice;
using Battlefield::Board::Spell::TrinketBombMatch4;

namespace {

constexpr float kHalfCell = 56.0f;  // the board's cells are 112 units

}  // namespace

bool SpellPracticeScenario::SpellBombOnBoard() {
    const M3Core* core = M3Core::Instance();
    if (!core) return false;
    // A null token simply fails the cast and counts as no bomb.
    for (const auto& [point, token] : core->Tokens())
        if (dynamic_cast<const TrinketBombMatch4*>(token)) return true;
    return false;
}

Platform::FrameRoutine SpellPracticeScenario::Script() {
    static constexpr const char* kName = "SpellPracticeScenario";
    // Only a pop from here on closes the focus: the set-up's own pops do not count.
    isPopped = false;
    UI::MessageWindow* focus = StorySteps::OpenFocusWindowSpellPractice(StoryText("match_spell"));
    if (!focus) {
        LogSkipped(kName, "no focus on the board");
        co_return;
    }
    co_await StorySteps::CloseOnCondition(focus, [this] { return isPopped; });
    co_await WaitForGameTurn(1);

    // The first focus has left the flag true; uncleared, it would close the next focus at once.
    isPopped = false;
    if (SpellBombOnBoard()) {
        UI::MessageWindow* window =
            StorySteps::FocusOnButtonComponent<TrinketBombMatch4>(StoryText("tap_spell"), kBombHole);
        // The cloud is measured from the upper edge of the bomb's cell: a bomb at y 100 gives 156,
        // and PlaceCloudAbove puts the cloud's centre at 286.
        if (auto* bomb = window ? Platform::Engine::Instance().FindObjectOfType<TrinketBombMatch4>() : nullptr)
            PlaceCloudAbove(window, bomb->Node().Position().y + kHalfCell);
        if (window) co_await StorySteps::CloseOnCondition(window, [this] { return isPopped; });
    }
    co_await StorySteps::ShowCloudText(StoryText("keep_spell"));
    Platform::Engine::Instance().Destroy(&Object());
}

}  // namespace Mirelock::VeskStory
