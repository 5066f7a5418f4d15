/*
 * Fills in the damage label and the enemy spot from its object's children where they were not
 * assigned, then passes text to the label and the enemy queue to EnemyController. Without a label,
 * setting or clearing the text does nothing.
 */
#include "engine/control/line/M3LineUIController.h"

#include "engine/control/line/EnemyController.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

void M3LineUIController::Awake() {
    if (!DamageText)
        if (Platform::SceneObject* text = Object().FindChild("DamageText"))
            DamageText = text->GetComponent<Platform::TextLabel>();
    if (!EnemySpot) EnemySpot = Object().FindChild("EnemySpot");
}

void M3LineUIController::SetText(const std::string& text) {
    if (DamageText) DamageText->SetText(text);
}

void M3LineUIController::ClearDamageText() {
    if (DamageText) DamageText->SetText("");
}

void M3LineUIController::UpdateEnemyView(const std::vector<EnemyController*>& enemies, int leftDmg) {
    EnemyController::PutFirstOnSpot(enemies, leftDmg, EnemySpot);
}

}  // namespace Quorvane::Match3::Control
