#include "game/story/PracticeSteps.h"

#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/shell/VeskText.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory::Practice {

std::string StoryText(std::string_view key) {
    if (std::optional<std::string> text = App::Utils::VeskTextTab::Story()[key]) return *text;
    Platform::Log::Warning("story: no text \"" + std::string(key) + "\" in the table Story");
    return std::string(key);
}

Platform::RoutineWait WaitForGameTurn(int turn) {
    return Platform::WaitUntil([turn] { return Battlefield::PlayerNextTurnDispatcher::turnNumber == turn; });
}

bool HideBackButton(std::string_view scenario) {
    auto* button = Platform::Engine::Instance().FindObjectOfType<Battlefield::Final::BackToMenuButtonHandler>();
    Platform::TouchItem* touch = button ? button->uiItem.Get() : nullptr;
    if (!touch) {
        Platform::Log::Warning("story: " + std::string(scenario) + ": the battle has no back button to hide");
        return false;
    }
    touch->Object().SetActive(false);
    return true;
}

void LogSkipped(std::string_view scenario, std::string_view why) {
    Platform::Log::Warning("story: " + std::string(scenario) + " skipped: " + std::string(why));
}

}  // namespace Mirelock::VeskStory::Practice
