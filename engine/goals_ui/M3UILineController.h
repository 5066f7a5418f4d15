// The level editor's panel for the line mode: the estimated points and the buttons that make the enemy queue
// again, or forget it. A scene singleton of the editor's line scene; it acts on the running line control.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
class TextLabel;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3::UI {

class M3UILineController : public Platform::SceneSingleton<M3UILineController> {
    PLATFORM_TYPE(M3UILineController, Platform::SceneComponent, "Quorvane.Match3.Control.M3UILineController")

public:
    using Args = std::optional<std::map<std::string, int>>;

    Platform::Ref<Platform::TextLabel> EstPointsText;
    int _estPoints = 0;
    Platform::Ref<Platform::TouchItem> CreateEnemiesButton;
    Platform::Ref<Platform::TouchItem> ClearEnemiesButton;
    Platform::Ref<Platform::TouchItem> WOFxButton;

    int EstPoints() const { return _estPoints; }
    /// Stores the value and shows "EST: " and the number.
    void SetEstPoints(int value);

    /// With a Points goal, forgets its stored queue; otherwise makes the queue again.
    void ClearEnemies();
    /// The same, the new queue without boxers.
    void WOFx();
    /// While an Enemies goal exists: back to the Points goal, its stored queue forgotten, and forward again with
    /// a new queue made with `args`.
    void RegenerateEnemies(const Args& args);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPuzzleLoaded() { SetEstPoints(0); }
    void OnCreateEnemies();
    /// Empties the Points goal's stored queue; false without a Points goal.
    bool ForgetStoredQueue();

    Platform::EventToken _loaded = 0;
    Platform::EventToken _create = 0;
    Platform::EventToken _clear = 0;
    Platform::EventToken _wofx = 0;
};

}  // namespace Quorvane::Match3::UI
