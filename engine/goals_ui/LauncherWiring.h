// The hook-up that every board launcher (the level scene's and the battle's) gives its core before the first puzzle
// loads: the display, the audio handler, the goals panel over its list view, the texts, the sound throttle and the
// scanner, then the HUD's start. Free functions; the launcher owns the goals panel they make.
#pragma once

#include <memory>

#include "platform/core/Ref.h"

class M3Core;

namespace Quorvane::Match3 {
class IAudioHandler;
class IM3UIController;
class M3SoundController;
namespace UI2018::LibWrapped {
class ValueItemIconsController;
}
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::UI {

class M3UIController;
class TargetSimpleWrappedItems;

/// The core talks to `hud`, else to `displayOverride`, and plays through `audio`; the returned goals panel, over
/// `goalsList`, is the core's until DetachGoalsPanel. The HUD, when there is one, is started last.
std::unique_ptr<TargetSimpleWrappedItems> WireLauncherCore(
    M3Core& core, M3UIController* hud, IM3UIController* displayOverride, IAudioHandler* audio,
    const Platform::Ref<UI2018::LibWrapped::ValueItemIconsController>& goalsList, M3SoundController* sound);

/// Takes the goals panel off the core when it is still the core's: the core may outlive the launcher for a moment.
void DetachGoalsPanel(M3Core* core, const TargetSimpleWrappedItems* goals);

}  // namespace Quorvane::Match3::UI
