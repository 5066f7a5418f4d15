// The ways a shot's flight can differ from a straight line, each a part on the shot's template beside its
// VeskProjectile: a burst into fragments after a short life, a sideways sway, a despawn once it is well off the
// screen, and a wrap back in from the far edge on the row or column of the nearest enemy. Also the spinner that turns a
// part of a shot or effect. Scene components of pooled shot objects.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneNode;
}

namespace Mirelock::Battlefield::Board::Spell::Projectile {

class VeskProjectile;

class ExplosiveProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(ExplosiveProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.ExplosiveProjectile")

public:
    Platform::Ref<VeskProjectile> veskProjectile;  // the shot of the same object
    float maxLifeTime = 0.3f;
    float lifeTime = 0.0f;
    std::vector<int> angles;  // degrees from straight up, counter-clockwise, one fragment each

    /// Reads "maxLifeTime" and "angles".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { lifeTime = 0.0f; }

private:
    void Explode(Platform::Vec3 at);
};

class GeneticProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(GeneticProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.GeneticProjectile")

public:
    static constexpr float kStartTime = 30.0f;
    static constexpr float kStartCurveSpeed = 15.0f;

    Platform::Ref<VeskProjectile> veskProjectile;
    float fTime = kStartTime;
    float CurveSpeed = kStartCurveSpeed;
    bool isSin = false;

    /// Reads "isSin".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
};

class OnScreenProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(OnScreenProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.OnScreenProjectile")

public:
    static constexpr float kWideFactor = 1.2f;

    Platform::Vec2 screenSize;
    Platform::Rect wideRect;  // from (0, 0), 1.2 times the screen; set once, at the first start

protected:
    void Start() override;
    void Update() override;
};

class BehindScreenProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(BehindScreenProjectile, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.Projectile.BehindScreenProjectile")

public:
    static constexpr float kWrapX = -560.0f;   // just outside the screen's side edge
    static constexpr float kWrapY = -1080.0f;  // just outside its bottom or top edge
    /// How far past the visible area the shot's picture reaches (half its size) before it has left every view.
    static constexpr float kPictureReach = 20.0f;

    Platform::Ref<VeskProjectile> veskProjectile;

    /// The shot's picture has left every camera's view: wrap it back in, or despawn it.
    void OnBecameInvisible();

protected:
    void Awake() override;
    void OnEnable() override { _visible = true; }
    void LateUpdate() override;

private:
    bool _visible = true;
};

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile

namespace Mirelock::Battlefield::Board::Spell {

class SimpleRotator : public Platform::SceneComponent {
    PLATFORM_TYPE(SimpleRotator, Platform::SceneComponent, "Mirelock.Battlefield.Board.Spell.SimpleRotator")

public:
    int angleSpeed = 45;  // degrees per second, clockwise
    Platform::Ref<Platform::SceneObject> rotatable;

    /// Reads "angleSpeed" and "rotatable" (a path from this object; this object without one).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _rotatablePath;
};

}  // namespace Mirelock::Battlefield::Board::Spell
