// Empty base of every board control component; the core and the pipelines keep their control through it.
// Owned by the controls subsystem.
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Control {

class ControlBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(ControlBehaviour, Platform::SceneComponent, "Quorvane.Match3.Control.ControlBehaviour")
};

}  // namespace Quorvane::Match3::Control
