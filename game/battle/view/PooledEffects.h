// A pooled effect that goes back to the board's pool a set time after it was spawned (hit sparks and other short
// effects the battle spawns from the pool). A component on the effect's template; the pool owns the object.
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {

class AutoDespawn : public Platform::SceneComponent {
    PLATFORM_TYPE(AutoDespawn, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.AutoDespawn")

public:
    float _timeAlive = 1.0f;  // seconds
    float secondsPassed = 0.0f;

    /// Reads "_timeAlive".
    void Configure(const Platform::Json& description) override;

protected:
    /// Counts the frame's time; once _timeAlive is reached it starts over and the object returns to the pool.
    void Update() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight
