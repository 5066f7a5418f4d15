// The play button of the map's zone page: one energy starts a battle of the save's current location, loaded in the
// background behind the loading view; without energy it offers one for watching an advertisement. Its loading
// routine also loads the story scenes. A component of the map page's button.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/ui/LoadingView.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"

namespace Mirelock::UI::ResourcesUI {
class ConstrainedSupplyLabelHandler;
}

namespace Mirelock::UI::Map {

class PlayButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(PlayButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.PlayButtonHandler")

public:
    static inline const char* const kMapTestScene = "VeskMap";
    static inline const char* const kOfferText = "Воостановить 1 пункт эренгии за просмотр рекламы?";
    static inline const char* const kOfferTitle = "Рекламное предложение";
    static inline const char* const kThanksText = "Спасибо! Вы восстановили 1 пункт энергии";

    SceneLoaderWithView loader;                          // loadingView, loadingViewInst and sceneName ("VeskMain")
    Platform::Ref<Platform::SceneObject> mapEditorHint;  // shown only in the map test scene
    Platform::Ref<ResourcesUI::ConstrainedSupplyLabelHandler> labelHandler;  // the cost label

    /// One energy starts a solo battle; without energy, the offer of one.
    void HandleClick() override;
    /// A solo battle without any energy check or charge; the running routine.
    Platform::RoutineHandle PlaySolo();
    /// Marks the match kind, disables the button, counts the attempt, commits, then loads.
    Platform::FrameRoutine Play(bool isPVPMatch);
    Platform::FrameRoutine LoadYourAsyncScene() { return loader.LoadYourAsyncScene(); }
    /// Sets the target scene for this and every later load.
    Platform::FrameRoutine LoadYourAsyncScene(const std::string& scene) { return loader.LoadYourAsyncScene(scene); }
    /// The offer's OK: one energy (written by the next commit) and a thank-you toast; no battle starts.
    void RestoreOneEnergy();
    void InitLoadingView() { loader.InitLoadingView(); }

    // Template fields: "loadingView" (a template), "sceneName", "mapEditorHint", "labelHandler" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _hintPath, _labelPath;
};

}  // namespace Mirelock::UI::Map
