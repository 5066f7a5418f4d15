// A damage area from the board's pool: it keeps the enemy hit areas it overlaps and, a set time after it appears,
// damages each of their units with its shot's value, shows its effect and goes back to the pool. ColliderHandler is
// its overlap list. Scene components of the area object.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver {

class ColliderHandler : public Platform::SceneComponent, public Platform::ITriggerListener2D {
    PLATFORM_TYPE(ColliderHandler, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.ColliderHandler")

public:
    Platform::Ref<Platform::Collider2D> collider2D;
    std::vector<Platform::Ref<Platform::Collider2D>> overlappingList;  // the enemy hit areas it overlaps now

    const std::vector<Platform::Ref<Platform::Collider2D>>& List() const { return overlappingList; }

    void OnTriggerEnter2D(Platform::Collider2D& other) override;
    void OnTriggerExit2D(Platform::Collider2D& other) override;

protected:
    void Awake() override;
    void OnEnable() override { overlappingList.clear(); }
};

class DamageByTime : public Platform::SceneComponent {
    PLATFORM_TYPE(DamageByTime, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BubbleCollisionSolver.DamageByTime")

public:
    Platform::Ref<ColliderHandler> colliderHandler;
    float seconds = 1.0f;
    Platform::ObjectTemplate fx;

    /// Damages the overlapped units, shows the effect, and goes back to the pool.
    void Execute();
    /// Reads "seconds" and "fx".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine ExecuteLater();
    Platform::RoutineHandle _scheduled;
};

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver
