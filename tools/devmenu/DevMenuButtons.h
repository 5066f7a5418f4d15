// How the developer menu is reached: the developer button that opens a fresh developer window, the long press
// that shows that button on a device, and the button that deletes the save. Components of the developer button
// template each game scene gets from the tools.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TouchItem;
}
namespace Mirelock::UI {
class LongTouchHandler;
class MessageWindow;
}  // namespace Mirelock::UI

namespace Mirelock::UI::DevUI {

class OpenDevViewButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(OpenDevViewButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.DevUI.OpenDevViewButtonHandler")

public:
    /// The window template (a MessageWindow) that holds the scene's developer view.
    Platform::ObjectTemplate devUIView;

    /// A new window from the template, opened: every tap makes one more. None (logged) without a template.
    MessageWindow* OpenDevView();
    void HandleClick() override { OpenDevView(); }

    // Template fields: "devUIView" (a template resource or an inline template).
    void Configure(const Platform::Json& description) override;

protected:
    /// The button shows exactly when the game runs inside the engine's editor.
    void Start() override;
};

class EnableDev : public Platform::SceneComponent {
    PLATFORM_TYPE(EnableDev, Platform::SceneComponent, "Mirelock.UI.DevUI.EnableDev")

public:
    Platform::Ref<LongTouchHandler> longTouchHandler;
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<Platform::SceneObject> devButton;

    /// Logs "enable dev" and shows the developer button.
    void ShowDevButton();

    // Template fields: "longTouchHandler", "uiItem", "devButton": child paths; a "uiItem" that is no child of
    // this object is looked up under the scene's top-level objects ("Pages/Content/Settings/Version").
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _paths[3];
    Platform::Ref<Platform::TouchItem> _listened;
    Platform::EventToken _pressToken = 0;
    Platform::EventToken _clickToken = 0;
};

class DeleteSaveButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(DeleteSaveButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.DevUI.DeleteSaveButtonHandler")

public:
    /// "save.json" deleted and the cached save dropped, then the menu scene: the next access starts a new player.
    void HandleClick() override;
};

}  // namespace Mirelock::UI::DevUI
