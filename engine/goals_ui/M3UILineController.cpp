/*
 * Drives the line mode's editor panel by turning button clicks into calls on the running
 * LineControl. Clearing and WOFx share one path: each first tries to empty the Points goal's
 * stored arguments, and only when there is no such goal do they rebuild the enemy queue. Button
 * clicks stay subscribed from Start to OnDestroy, while the puzzle-loaded event, which resets the
 * estimate to 0, is heard only while the panel is enabled.
 */
#include "engine/goals_ui/M3UILineController.h"

#include "engine/control/line/LineControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"

namespace Quorvane::Match3::UI {

using Control::LineControl;

// The value is kept even without a label; with one, 1200 shows as "EST: 1200".
void M3UILineController::SetEstPoints(int value) {
    _estPoints = value;
    if (auto* text = EstPointsText.Get()) text->SetText("EST: " + std::to_string(value));
}

void M3UILineController::Start() {
    if (auto* b = CreateEnemiesButton.Get()) _create = b->OnClick.Subscribe([this] { OnCreateEnemies(); });
    if (auto* b = ClearEnemiesButton.Get()) _clear = b->OnClick.Subscribe([this] { ClearEnemies(); });
    if (auto* b = WOFxButton.Get()) _wofx = b->OnClick.Subscribe([this] { WOFx(); });
}

void M3UILineController::OnDestroy() {
    if (auto* b = CreateEnemiesButton.Get(); b && _create) b->OnClick.Unsubscribe(_create);
    if (auto* b = ClearEnemiesButton.Get(); b && _clear) b->OnClick.Unsubscribe(_clear);
    if (auto* b = WOFxButton.Get(); b && _wofx) b->OnClick.Unsubscribe(_wofx);
}

void M3UILineController::OnEnable() {
    _loaded = M3Core::PuzzleLoadedEvent.Subscribe([this] { OnPuzzleLoaded(); });
}

void M3UILineController::OnDisable() {
    if (_loaded) M3Core::PuzzleLoadedEvent.Unsubscribe(_loaded);
    // Zero means not subscribed, so a repeated disable does nothing.
    _loaded = 0;
}

void M3UILineController::OnCreateEnemies() {
    if (LineControl* line = LineControl::Instance()) line->ToggleEnemies_Points(std::nullopt);
}

bool M3UILineController::ForgetStoredQueue() {
    LineControl* line = LineControl::Instance();
    PuzzleTargetInst* points = line ? line->FindPointsTarget() : nullptr;
    if (!points) return false;
    // Only the arguments go; the goal itself stays.
    points->argsList.clear();
    return true;
}

void M3UILineController::ClearEnemies() {
    if (!ForgetStoredQueue()) RegenerateEnemies(std::nullopt);
}

void M3UILineController::WOFx() {
    if (!ForgetStoredQueue()) RegenerateEnemies(std::map<std::string, int>{{"WOFx", 1}});
}

// The order matters: ForgetStoredQueue needs a Points goal, which exists only between the two
// toggles. Without the Enemies check the first toggle would go the wrong way.
void M3UILineController::RegenerateEnemies(const Args& args) {
    LineControl* line = LineControl::Instance();
    if (!line || !line->FindEnemiesTarget()) return;
    line->ToggleEnemies_Points(std::nullopt);
    ForgetStoredQueue();
    line->ToggleEnemies_Points(args);
}

}  // namespace Quorvane::Match3::UI
