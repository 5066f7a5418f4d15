/*
 * Times a spawned effect by adding up frame times, then hands its object back to the pool, or
 * destroys it when there is no pool.
 */
#include "game/battle/view/PooledEffects.h"

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/shell/GameNodeFields.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

void AutoDespawn::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "_timeAlive", _timeAlive);
}

void AutoDespawn::Update() {
    secondsPassed += Platform::FrameClock::DeltaTime();
    if (secondsPassed < _timeAlive) return;
    // Reset before despawning, so a reused object starts its next life at zero.
    secondsPassed = 0.0f;
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    if (pool)
        pool->Despawn(&Object());
    else
        Platform::Engine::Instance().Destroy(&Object());
}

}  // namespace Mirelock::Battlefield::Board::Knight
