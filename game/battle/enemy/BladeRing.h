// The ring of spinning blades an enemy's skill sends: the ring turns about the enemy's middle for a given angle and
// goes; each blade hurts every player's knight it touches. The ring is a template instantiated under the caster;
// the blades, each with a trigger collider, are its children.
#pragma once

#include "platform/math/Vec.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill {

class RoundProjectileRotator : public Platform::SceneComponent {
    PLATFORM_TYPE(RoundProjectileRotator, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.RoundProjectileRotator")

public:
    static constexpr float kDegreesPerSecond = 150;
    static constexpr float kRaise = 90;  // from the enemy's feet to its middle

    Platform::Vec3 axis{0, 0, -1};  // only its z part turns the ring (the field is flat)
    int lifeTime = 360;             // degrees of turning before the ring goes
    float anglePassed = 0;

    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
    void Update() override;
};

class RoundProjectile : public Platform::SceneComponent, public Platform::ITriggerListener2D {
    PLATFORM_TYPE(RoundProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.RoundProjectile")

public:
    /// nearest(P / 12 x 0.5) at the current location's enemy power.
    static int Damage();
    /// A player's knight's hit area: its unit takes the damage by projectile; the blade stays.
    void OnTriggerEnter2D(Platform::Collider2D& other) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill
