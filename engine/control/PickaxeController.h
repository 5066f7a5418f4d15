// The pickaxe booster on the classic control: pops one chosen cell, or a bomb's whole blast, without a move.
// Owned by the controls subsystem; called from the control's release on the pickaxe chooser.
#pragma once

#include "platform/core/Event.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3::Control {

class ClassicM3Control;

// Strikes the cell; a no-op on pieces that resist the pickaxe, which leaves the chooser open.
void ApplyPickaxeBooster(ClassicM3Control& control, Platform::GridPoint point);

// The pickaxe's strike on its scene object: a child "Center" that swings and a sprite view that fades out.
class PickaxeController : public Platform::SceneComponent {
    PLATFORM_TYPE(PickaxeController, Platform::SceneComponent,
                  "Quorvane.Match3.Control.InGameBooster.PickaxeController")

public:
    static inline Platform::Event<> UsePickaxeEvent;

    // The clip may be none.
    Platform::Sequence Hit(const Platform::SoundClip* clip);
};

}  // namespace Quorvane::Match3::Control
