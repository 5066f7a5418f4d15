// The blurred background behind the menu's card details views: a tiny read-back of what the main camera shows
// (the screen over 64), box-blurred over a few frames and shown scaled up on a sprite behind the view. One
// BackgroundBlurHandler per menu scene; ShowBlurBgWhenOpen on a details view's template starts the blur when the
// view is made and clears it when the view closes. Everything runs on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
class TextureImage;
class ViewCamera;
}  // namespace Platform

namespace Mirelock::UI {

class BackgroundBlurHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(BackgroundBlurHandler, Platform::SceneComponent, "Mirelock.UI.BackgroundBlurHandler")

public:
    static inline const std::string kTestFile = "BLUR_TEST.png";
    struct Size {
        int width = 1080;
        int height = 1920;
    };

    Platform::Ref<Platform::SpriteDrawer> spriteRenderer;  // shows the blurred picture
    int factor = 64;                                       // the downscale, and the shown picture's scale-up
    Size res;                                              // the capture size, fixed when the handler is made
    Platform::ViewCamera* camera = nullptr;                // the camera to copy; none: the main camera
    bool saveToFile = false;                               // development: write the capture too

    /// Starts a capture and blur and returns at once; the picture shows when the blur completes (even after a
    /// Clear in between). A failure inside ends it without a picture.
    void ApplyBlurToBackground();
    /// Removes the picture from the sprite.
    void Clear();
    /// Writes the picture as "BLUR_TEST.png" in the working folder ("Took screenshot to: ...").
    static void SaveToFile(const Platform::TextureImage& picture);
    /// Blurs run so far that have put their picture up.
    int CompletedBlurs() const { return _completed; }

    // Template fields: "spriteRenderer" (child path, "." for this object), "factor", "res" [w, h], "saveToFile".
    void Configure(const Platform::Json& description) override;

protected:
    /// Fixes the capture size for the screen and scales the node by factor x 1.05.
    void Awake() override;
    /// Editor only: "k" starts a blur and logs how long the call took.
    void Update() override;

private:
    friend struct BlurRun;
    std::string _spritePath = ".";
    int _completed = 0;
};

// On a details view's template: the blur starts when the view is made and is cleared when the view closes.
class ShowBlurBgWhenOpen : public Platform::SceneComponent {
    PLATFORM_TYPE(ShowBlurBgWhenOpen, Platform::SceneComponent, "Mirelock.UI.ShowBlurBgWhenOpen")

public:
    /// The view whose close ends the blur (an IClosableView); none: the first one on this object.
    Platform::Ref<Platform::SceneComponent> uiDetailsView;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _closeToken = 0;
    Platform::Ref<Platform::SceneComponent> _subscribed;
};

}  // namespace Mirelock::UI
