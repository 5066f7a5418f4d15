// The glove booster on the classic control: picks a token, highlights the neighbours it may trade places with,
// and swaps the pair without a match or a counted move. Owned by the controls subsystem.
#pragma once

#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
class CellController;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class ClassicM3Control;

// A release on the pressed cell while the glove chooser is open.
void GloveTap(ClassicM3Control& control, Platform::GridPoint point);
// A cell holding a token that is neither fixed nor locked against touch.
bool CanSelectForGlove(const Quorvane::Match3::Board& board, const Quorvane::Match3::CellController* cell);
void SelectTokenWithGlove(ClassicM3Control& control, Quorvane::Match3::CellController* cell);
// Hands the picked token and the one at the point to the display, then swaps them.
void GloveTrySwap(ClassicM3Control& control, Platform::GridPoint point);
Quorvane::Match3::AbstractToken* GloveSelectToken(ClassicM3Control& control, Platform::GridPoint point);
// Drops the pick and its highlights; `callUIController` also closes the chooser.
void OnGloveComplete(ClassicM3Control& control, bool callUIController);

// The glove's flight on its scene object, used by the booster's help demo; its sprite view fades out at the end.
class GloveController : public Platform::SceneComponent {
    PLATFORM_TYPE(GloveController, Platform::SceneComponent, "Quorvane.Match3.Control.InGameBooster.GloveController")

public:
    Platform::Sequence Swap(Platform::Vec3 target, const Platform::SoundClip* clip, float duration);
};

}  // namespace Quorvane::Match3::Control
