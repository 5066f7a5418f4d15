/*
 * Polls a stopwatch for long presses and forwards clicks to an action set in code.
 */
#include "game/shell/ui/TouchHelpers.h"

#include "game/shell/ui/TemplateRefs.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

void LongTouchHandler::Configure(const Platform::Json& d) {
    threshold = ReadNumber(d, "threshold", threshold);
}

void LongTouchHandler::Update() {
    // At exactly the threshold nothing happens yet; the time must exceed it.
    if (!stopwatch.IsRunning() || static_cast<float>(stopwatch.ElapsedMilliseconds()) <= threshold) return;
    stopwatch.Stop();
    // A copy is called, so the action may replace or clear callback while it runs.
    if (auto action = callback) action();
}

void DynamicButtonHandler::Awake() {
    uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

void DynamicButtonHandler::HandleClick() {
    if (auto action = clickAction) action();
}

}  // namespace Mirelock::UI
