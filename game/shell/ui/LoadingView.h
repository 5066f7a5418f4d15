// The loading view shown while a scene loads in the background: a progress bar and a random weapon as a preview.
// A template instance made once by its loader (the play button's or the battle's back button's) and kept by it.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Utils {
class ProgressBar;
}
namespace Platform {
class SceneObject;
}

namespace Mirelock::UI {

class LoadingView : public Platform::SceneComponent {
    PLATFORM_TYPE(LoadingView, Platform::SceneComponent, "Mirelock.UI.LoadingView")

public:
    static constexpr float kPreviewSize = 260.0f;  // the preview fits a square of this side

    Platform::Ref<Quorvane::Match3::Utils::ProgressBar> progressBar;
    Platform::Ref<Platform::SceneObject> previewRoot;

    /// The bar's value, 0 to 1 (0 without a bar).
    float Progress() const;
    void SetProgress(float value);

    // Template fields: "progressBar", "previewRoot" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// A fresh preview: the old children go, a random weapon of the card node's collection comes.
    void Start() override;

private:
    std::string _barPath, _previewPath;
};

// The background scene load behind a loading view: makes the view once, shows it at 0, waits a moment, then loads
// the scene while the bar follows the load. Held by the component that owns the routine.
class SceneLoaderWithView {
public:
    static constexpr float kDelayBeforeLoad = 0.3f;

    Platform::ObjectTemplate loadingView;  // designer template with a LoadingView
    Platform::Ref<LoadingView> loadingViewInst;
    std::string sceneName = "VeskMain";

    /// Makes the instance when there is none, activates it and sets its bar to 0.
    void InitLoadingView();
    /// The loading routine for sceneName; the routine's owner keeps this loader alive while it runs.
    Platform::FrameRoutine LoadYourAsyncScene();
    Platform::FrameRoutine LoadYourAsyncScene(const std::string& scene) {
        sceneName = scene;
        return LoadYourAsyncScene();
    }
};

}  // namespace Mirelock::UI
