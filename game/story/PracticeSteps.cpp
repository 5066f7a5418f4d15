/*
 * Small steps for battle scripts, each written so that a missing piece gives a plain answer
 * instead of a stop: the key in place of a text, false in place of a hidden button, no move in
 * place of a placed cloud. The object lookups go through nullable pointers in stages, so every
 * stage is tested before the next one is used.
 */
#include "game/story/PracticeSteps.h"

#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/shell/VeskText.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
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
    // The lambda copies the turn because it is called on later frames, after this function has
    // returned.
    return Platform::WaitUntil([turn] { return Battlefield::PlayerNextTurnDispatcher::turnNumber == turn; });
}

bool HideBackButton(std::string_view scenario) {
    auto* button = Platform::Engine::Instance().FindObjectOfType<Battlefield::Final::BackToMenuButtonHandler>();
    Platform::TouchItem* touch = button ? button->uiItem.Get() : nullptr;
    if (!touch) {
        Platform::Log::Warning("story: " + std::string(scenario) + ": the battle has no back button to hide");
        return false;
    }
    // Switches off the touch item's object, which need not be the handler's own.
    touch->Object().SetActive(false);
    return true;
}

namespace {

constexpr float kCloudHalfHeight = 100.0f;  // the overlay's cloud is 200 units high
constexpr float kCloudGap = 30.0f;

UI::FocusWindow* FocusOf(UI::MessageWindow* window) {
    return window ? window->Object().GetComponent<UI::FocusWindow>() : nullptr;
}

}  // namespace

void PlaceCloudAbove(UI::MessageWindow* window, float y) {
    UI::FocusWindow* focus = FocusOf(window);
    Platform::SceneObject* cloud = focus ? focus->cloudText.Get() : nullptr;
    if (!cloud) return;
    const Platform::Vec3 at = cloud->Node().Position();
    // The position is the cloud's centre: y 100 gives 100 + 30 + 100 = 230, so the lower edge
    // stands at 130, 30 above y. x and depth stay.
    focus->SetCloudTextPosition({at.x, y + kCloudGap + kCloudHalfHeight, at.z});
}

void LogSkipped(std::string_view scenario, std::string_view why) {
    Platform::Log::Warning("story: " + std::string(scenario) + " skipped: " + std::string(why));
}

}  // namespace Mirelock::VeskStory::Practice
