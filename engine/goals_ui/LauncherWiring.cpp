/*
 * Fills a core's service slots in one pass and hands the goals panel back to the launcher. The
 * core gets only a raw pointer to that panel, so the launcher must keep it alive while the core
 * uses it and detach it before destroying it.
 */
#include "engine/goals_ui/LauncherWiring.h"

#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"

namespace Quorvane::Match3::UI {

std::unique_ptr<TargetSimpleWrappedItems> WireLauncherCore(
    M3Core& core, M3UIController* hud, IM3UIController* displayOverride, IAudioHandler* audio,
    const Platform::Ref<UI2018::LibWrapped::ValueItemIconsController>& goalsList, M3SoundController* sound) {
    core.SetUIController(hud ? static_cast<IM3UIController*>(hud) : displayOverride);
    core.SetAudioHandler(audio);
    auto goals = std::make_unique<TargetSimpleWrappedItems>();
    goals->itemsController = goalsList;
    core.SetUITargets(goals.get());
    core.SetLocalizationProvider(std::make_shared<MockLocalizationProvider>());
    core.SetSoundController(sound);
    core.SetScanner(std::make_shared<M3Scanner>(&core));
    if (hud) hud->StartM3UI();
    return goals;
}

void DetachGoalsPanel(M3Core* core, const TargetSimpleWrappedItems* goals) {
    // Another panel set on the core in the meantime is left in place.
    if (core && goals && core->UITargets() == goals) core->SetUITargets(nullptr);
}

}  // namespace Quorvane::Match3::UI
