// What some enemy kinds do after each hit of their own: the slime backs off, the ram pushes its victim away, the
// crate dropper puts crates on the match-3 board. Components on the enemy's template beside its VeskKnight; each
// listens to its unit's hit event while enabled.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Enemy {

// A part that hears every completed hit of its unit (actor, victim) while enabled.
class HitCompleteListener : public Platform::SceneComponent {
    PLATFORM_TYPE(HitCompleteListener, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.HitCompleteListener")

public:
    Platform::Ref<VeskKnight> veskKnight;

protected:
    virtual void OnHitComplete(VeskKnight* actor, VeskKnight* victim) = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _token = 0;
    Platform::Ref<VeskKnight> _listened;
};

class VeskSlimeInsect : public HitCompleteListener {
    PLATFORM_TYPE(VeskSlimeInsect, HitCompleteListener, "Mirelock.Battlefield.Board.Knight.Enemy.VeskSlimeInsect")

protected:
    /// Alive after its hit: one step back.
    void OnHitComplete(VeskKnight* actor, VeskKnight* victim) override;
};

class VeskRamInsect : public HitCompleteListener {
    PLATFORM_TYPE(VeskRamInsect, HitCompleteListener, "Mirelock.Battlefield.Board.Knight.Enemy.VeskRamInsect")

protected:
    /// The target steps one cell the way the ram's damage area points.
    void OnHitComplete(VeskKnight* actor, VeskKnight* victim) override;
};

class DropCrateOnHitComplete : public HitCompleteListener {
    PLATFORM_TYPE(DropCrateOnHitComplete, HitCompleteListener,
                  "Mirelock.Battlefield.Board.Knight.Enemy.DropCrateOnHitComplete")

public:
    int minAmount = 1;
    int maxAmount = 3;

    /// Crates on minAmount..maxAmount random free plain tokens (all of them when fewer); the board's hint stops.
    void Drop();

    void Configure(const Platform::Json& description) override;

protected:
    void OnHitComplete(VeskKnight*, VeskKnight*) override { Drop(); }
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
