// The one-line text input window: the typed text goes to a callback when OK or Return (or keypad Enter) is used.
// Rides on its template's MessageWindow; the developer tools open it through Windows::OpenInputWindow and the
// stories use it to let the player name the heroes.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextInputField;
class TouchItem;
}  // namespace Platform

namespace Mirelock::UI {

class MessageWindow;

class InputWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(InputWindow, Platform::SceneComponent, "Mirelock.UI.InputWindow")

public:
    /// The field takes the keyboard this long after the window is made.
    static constexpr float kFocusDelay = 0.1f;

    Platform::Ref<MessageWindow> messageWindow;
    Platform::Ref<Platform::TextInputField> textInput;
    Platform::Ref<Platform::TouchItem> okButton;
    std::function<void(const std::string&)> _callback;

    void Init(std::function<void(const std::string&)> callback) { _callback = std::move(callback); }
    /// The confirmation: the callback gets the field's text, the field's parent is hidden, the window closes.
    /// Runs on every OK click and Enter while the window is enabled and not closing.
    void HandleClick();

    // Template fields: "textInput", "okButton" (child paths); the MessageWindow is the one on this object.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::FrameRoutine FocusLater();

    std::string _paths[2];
    Platform::Ref<Platform::TouchItem> _wired;
    Platform::EventToken _okToken = 0;
};

}  // namespace Mirelock::UI
