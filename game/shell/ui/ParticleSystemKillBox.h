// A particle attractor: every live particle inside its box is sent toward the box's node, reaching it in about a
// second (the reward sparkles drawn into a counter). A scene component beside or above the particle effect.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/math/Rect.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {

class ParticleSystemKillBox : public Platform::SceneComponent {
    PLATFORM_TYPE(ParticleSystemKillBox, Platform::SceneComponent, "Mirelock.UI.ParticleSystemKillBox")

public:
    Platform::BoundsBox bounds;  // in the effect's simulation space; its centre follows the node in world space
    Platform::Ref<Platform::ParticleEffect> ps;

    // Template fields: "ps" (path from this object), "center" [x, y, z], "size" [x, y, z].
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _path = ".";
    std::vector<Platform::Particle> _buffer;
};

}  // namespace Mirelock::UI
