/*
 * Launches homing rockets when the bomb is popped and, for a bomb with a combo partner, clears an
 * area where each one lands. RemoveByPopTween hands the charge count to Boom, which stores the
 * chosen cells in _targetPoints before launching. Rocket index i ties a landing back to its cell
 * there, so that list must stay unchanged while rockets fly.
 */
#include "engine/control/smart/SquareBomb.h"

#include <algorithm>
#include <utility>

#include "engine/control/smart/BoomBomb.h"
#include "engine/control/smart/RocketBomb.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/control/smart/SmartRocketPackToken.h"
#include "engine/core/FlightTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneNode.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

// Resets the pop guard, so a bomb object put to use again can launch once more.
void SquareBomb::Clear() {
    AbstractSmartM3Bomb::Clear();
    _popped = false;
}

void SquareBomb::UpdateSpriteColor() {
    if (sprite) sprite->SetSprite(SmartM3Utils::RocketSpriteName(_color));
}

void SquareBomb::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                  std::shared_ptr<PuzzleTargetInst> collectableTarget) {
    // A second pop of the same bomb (two blasts in one step) launches nothing and removes nothing.
    if (_popped) return;
    AbstractSmartM3Bomb::RemoveByPopTween(isCreatesBomb, tr, baseDuration, std::move(collectableTarget));
    // With zero charges nothing launches, yet the bomb still counts as popped.
    if (_charges > 0) Boom(_charges);
    _popped = true;
}

std::vector<GridPoint> SquareBomb::GetTargetPoints(int amount) {
    return SmartRocketPackToken::GetTargetPoints(amount, true);
}

void SquareBomb::Boom(int amount) {
    _targetPoints = GetTargetPoints(amount);
    const Platform::Vec3 from = sprite ? sprite->Node().Position() : Node().Position();
    // One start per rocket, all at the same spot; a negative amount becomes 0, because the cast to
    // size_t would turn it into a huge count.
    const std::vector<Platform::Vec3> positions(static_cast<std::size_t>(std::max(0, amount)), from);
    // Rockets land after this call has returned, so the callback holds a Ref and does nothing if
    // the bomb is gone by then.
    Platform::Ref<SquareBomb> self(this);
    SmartRocketPackToken::LaunchRockets(
        _targetPoints, positions, nullptr, Color(), {}, this,
        [self](int i) {
            if (SquareBomb* bomb = self.Get()) bomb->SmartRocketCallback(i);
        },
        RainbowLaunchDelay(), &Utils::FlightTweens::DOBugFlight);
}

void SquareBomb::SmartRocketCallback(int rocketIndex) {
    if (rocketIndex < 0 || rocketIndex >= static_cast<int>(_targetPoints.size())) return;
    const GridPoint p = _targetPoints[static_cast<std::size_t>(rocketIndex)];
    SmartM3Utils::SmartBlast blast;
    if (_comboBomb == "RocketBomb") {
        RocketBomb::GetPointsByDirection(p, _comboBombIsHorizontal, blast.area);
        RocketBomb::RocketBombAnimator(p, _comboBombIsHorizontal, _comboColor).LaunchSmallRocketsAnimation();
    } else if (_comboBomb == "BoomBomb") {
        // The target itself went with the rocket's own hit.
        BoomBomb::GetBombPoints(p, blast.area, 1);
    } else {
        // Without one of these two partners, the rocket's own hit is the whole effect.
        return;
    }
    blast.host = this;
    blast.bomb = this;
    blast.lockMessage = "Lock";
    blast.targetPoint = p;
    SmartM3Utils::Blast(blast);
}

}  // namespace Quorvane::Match3::Control
