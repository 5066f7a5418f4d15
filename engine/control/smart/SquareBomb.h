// The smart mode's square bomb, made by 2x2 squares: fires homing rockets at goal cells; with a combo partner
// each rocket also clears an area where it lands. Owned by the controls subsystem; a template of
// SmartM3MechanicNode.
#pragma once

#include <vector>

#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Control {

class SquareBomb : public AbstractSmartM3Bomb {
    PLATFORM_TYPE(SquareBomb, AbstractSmartM3Bomb, "Quorvane.Match3.Control.SquareBomb")

public:
    bool _popped = false;                            // its rockets have been launched
    std::vector<Platform::GridPoint> _targetPoints;  // the targets of the last launch

    // ---- replaced operations, in slot order ----
    void Clear() override;
    // The removal tween and the launch, once per placement: a second pop does nothing at all.
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void UpdateSpriteColor() override;
    void InitBomb(PopContext& bombGenContext) override { AbstractSmartM3Bomb::InitBomb(bombGenContext); }

    // `amount` rockets from the bomb's picture.
    void Boom(int amount);
    void HugeBoom() { Boom(3); }
    // `amount` distinct cells: goal cells whose token is not moving first, then random visible cells.
    static std::vector<Platform::GridPoint> GetTargetPoints(int amount);
    // Rocket `rocketIndex` landed: the combo's area around its target.
    void SmartRocketCallback(int rocketIndex);
};

}  // namespace Quorvane::Match3::Control
