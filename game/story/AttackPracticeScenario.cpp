#include "game/story/AttackPracticeScenario.h"

#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/story/PracticeSteps.h"
#include "game/story/StorySteps.h"
#include "platform/loop/Engine.h"

namespace Mirelock::VeskStory {

using namespace Practice;

Platform::FrameRoutine AttackPracticeScenario::Script() {
    static constexpr const char* kName = "AttackPracticeScenario";
    Platform::Engine& engine = Platform::Engine::Instance();
    HideBackButton(kName);
    Platform::Ref<Battlefield::VeskKnightsWaveHandler> waves(
        engine.FindObjectOfType<Battlefield::VeskKnightsWaveHandler>());
    // The first battle teaches plain matches: nothing else flies or lands from them for the rest of it.
    if (auto* points = engine.FindObjectOfType<Battlefield::VeskPointsDistributor>()) points->disableArrows = true;
    if (auto* control = engine.FindObjectOfType<Battlefield::VeskSmartM3Control>()) control->disableSpells = true;
    co_await Platform::WaitSeconds(1.0f);

    UI::MessageWindow* focus = StorySteps::OpenFocusWindowLevel1(StoryText("match_tokens"));
    if (!focus) {
        LogSkipped(kName, "no focus on the board");
        co_return;
    }
    // Held by reference across the wait: the overlay may be gone by the time the pop comes.
    co_await StorySteps::CloseOnCondition(focus, [this] { return isPopped; });
    co_await WaitForGameTurn(1);
    co_await StorySteps::ShowCloudText(StoryText("more_tokens"));
    co_await WaitForGameTurn(2);
    co_await Platform::WaitUntil([waves] { return waves && waves->waveNumber() == kPraiseWave; });
    co_await StorySteps::ShowCloudText(StoryText("awesome_tokens"));
    engine.Destroy(&Object());
}

}  // namespace Mirelock::VeskStory
