// The line mode's own display on the board scene: the damage estimate of the line being drawn and the spot where
// the current enemy stands. A scene singleton of the line scene; the line control drives it.
#pragma once

#include <string>
#include <vector>

#include "engine/control/line/LineControl.h"
#include "engine/control/line/LineViews.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3::Control {

class M3LineUIController : public Platform::SceneSingleton<M3LineUIController>,
                           public ILineDamageView,
                           public ILineEnemySpot {
    PLATFORM_TYPE(M3LineUIController, Platform::SceneComponent, "Quorvane.Match3.Control.M3LineUIController")

public:
    Platform::TextLabel* DamageText = nullptr;   // "DamageText" when unset
    Platform::SceneObject* EnemySpot = nullptr;  // "EnemySpot" when unset

    void SetText(const std::string& text) override;
    void ClearDamageText() override;
    /// Puts the queue's first enemy on the spot with the damage left over from the one before it.
    void UpdateEnemyView(const std::vector<EnemyController*>& enemies, int leftDmg) override;

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3::Control
