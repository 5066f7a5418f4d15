#include "game/story/MatchHintScenarios.h"

#include "game/story/PracticeSteps.h"
#include "game/story/StorySteps.h"

namespace Mirelock::VeskStory {

using namespace Practice;

Platform::FrameRoutine MatchHintScenario::Script() {
    UI::MessageWindow* focus = StorySteps::OpenFocusWindowLevel1(StoryText(TextKey()));
    if (!focus) {
        LogSkipped(Type().name, "no focus on the board");
        co_return;
    }
    // Held by reference across the wait: the overlay may be gone by the time the pop comes.
    co_await StorySteps::CloseOnCondition(focus, [this] { return isPopped; });
    co_await WaitForGameTurn(1);
}

}  // namespace Mirelock::VeskStory
