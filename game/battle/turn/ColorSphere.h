// One sphere of colour dust: the particle cloud that flies from a popped token to a knight. The component of the main
// game node's sphere template; the colour dust handler makes and destroys it.
#pragma once

#include "engine/core/TokenColor.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class ParticleEffect;
}

namespace Mirelock::Battlefield {

class ColorSphere : public Platform::SceneComponent {
    PLATFORM_TYPE(ColorSphere, Platform::SceneComponent, "Mirelock.Battlefield.ColorSphere")

public:
    Platform::Ref<Platform::ParticleEffect> particleSystem;  // the template's particles; its own or a child's

    /// The particles' start colour: All white, Red, Green, Blue, Purple magenta, Yellow, Orange grey; any other
    /// value is std::out_of_range naming "color".
    void SetColor(Quorvane::Match3::TokenColor color);

protected:
    void Awake() override;
};

}  // namespace Mirelock::Battlefield
