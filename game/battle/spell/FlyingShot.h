// A shot of the battle: an arrow, a crate or trinket shot, a fragment or a timed damage area. It flies in a straight
// line from a cell of the match-3 board up over the battlefield and meets units through its trigger collider; a
// contact solver beside it decides what a contact does, else the first enemy it meets takes its damage and the shot
// goes back to the board's pool. A scene component of a pooled shot object, set up by the shot factory.
#pragma once

#include "game/battle/turn/IProjectileFactory.h"
#include "game/shell/AssetsCollections.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
class ProjectilesHandler;
}  // namespace Mirelock::Battlefield
namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Spell::Projectile {

using SkillType = App::AssetsCollections::SkillType;

/// What a trinket offers the shots it fires: its per-shot value of a stat. The trinket's handler implements it.
class IProjectileValueSource {
public:
    virtual ~IProjectileValueSource() = default;
    virtual int GetProjectileValue(SkillType skillType) const = 0;
};

class VeskProjectile : public Platform::SceneComponent,
                       public Platform::ITriggerListener2D,
                       public Battlefield::IProjectile {
    PLATFORM_TYPE(VeskProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.VeskProjectile")

public:
    static constexpr float kDefaultSpeed = 2000.0f;
    /// A running shot this far from the screen centre, in screen sizes, has left the fight for good: it goes back to
    /// the pool, so a turn never waits for a shot that nothing stops.
    static constexpr float kLostDistance = 3.0f;

    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    Platform::Ref<ProjectilesHandler> bombHandler;
    Platform::Ref<VeskBoard> board;
    /// The trinket that fired it (an IProjectileValueSource), or none. Kept across uses of the pooled object.
    Platform::Ref<Platform::SceneComponent> trinketHandler;
    Platform::Vec3 vector;  // flight direction
    bool running = false;
    int damageValue = 6;  // damage when no trinket gives one
    Platform::Vec3 initPos;
    float speed = kDefaultSpeed;  // world units per second per unit of the vector

    /// Flies from the world position of that match-3 board cell.
    void Run(Platform::Vec3 direction, Platform::GridPoint start) override;
    /// Flies from one unit towards the viewer of the world position; it is in flight (the turn waits) until disabled.
    void Run(Platform::Vec3 direction, Platform::Vec3 start);
    void SetSpeed(int value) { speed = static_cast<float>(value); }
    void SetValue(int value) override { damageValue = value; }
    Platform::SceneObject& ProjectileObject() override { return Object(); }
    /// The trinket's per-shot value of the stat when a trinket fired it, else damageValue; logged.
    int GetValue(SkillType skillType) const;
    /// Activates the shot's object.
    void Clear();
    /// Back to the board's pool (disabling it ends the flight); an object the pool did not give is switched off.
    void Despawn();
    /// Moves the shot there at once: its contacts sweep nothing between the two places.
    void JumpTo(Platform::Vec3 world);

    void OnTriggerEnter2D(Platform::Collider2D& other) override;

    /// Reads "damageValue" and "speed".
    void Configure(const Platform::Json& description) override;

protected:
    void Update() override;
    void OnDisable() override;
};

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile
