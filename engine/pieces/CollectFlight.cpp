/*
 * Sends a collected piece to its goal in two stages: the goal and the board model are updated at
 * the start, and the end of the tween only tidies up the node and returns it to the pool.
 */
#include "engine/pieces/CollectFlight.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

void OnTiltedFlightLanded(const Platform::Ref<AbstractToken>& held) {
    AbstractToken* token = held.Get();
    if (!token) return;
    // Undoes the tilt of -70 degrees before the object goes back, so its next use starts upright.
    if (token->sprite) token->sprite->Node().SetLocalRotationZ(0.0f);
    M3Core* core = M3Core::Instance();
    if (core && core->Pool) core->Pool->Despawn(&token->Object());
}

}  // namespace

void FlyTiltedToGoal(AbstractToken& token, PuzzleTargetType type) {
    PieceUtils::Count(type);
    token.RemoveFromModelByPop(false);
    PieceUtils::PlaySavedSound();
    if (token.sprite) token.sprite->Node().SetLocalRotationZ(-70.0f);
    Platform::Ref<AbstractToken> held(&token);
    Utils::FlightTweens::BezierPathTween(token.Node(), PieceUtils::FlightTarget(type), true, 1.5f).OnKill([held] {
        OnTiltedFlightLanded(held);
    });
}

}  // namespace Quorvane::Match3
