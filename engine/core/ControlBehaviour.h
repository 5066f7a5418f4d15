// Empty base of every board control component; the core and the pipelines keep their control through it.
// Declared with the core, which keeps the scene's control through it; the controls derive from it.
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Control {

class ControlBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(ControlBehaviour, Platform::SceneComponent, "Quorvane.Match3.Control.ControlBehaviour")
};

}  // namespace Quorvane::Match3::Control
