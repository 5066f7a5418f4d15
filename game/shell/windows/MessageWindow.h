// The common message window of the game: title, message, OK and cancel texts, and the actions of OK, cancel, the
// moment before the close and the close itself. Every game window template carries one; windows with more to
// show (focus overlay, speech cloud, text input, later the card and chest windows) are extra components on the
// same template that open through it. A component on the window's object.
#pragma once

#include <functional>
#include <string>

#include "game/shell/windows/AbstractMessageWindow.h"
#include "platform/audio/SoundClip.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI {

class MessageWindow : public AbstractMessageWindow {
    PLATFORM_TYPE(MessageWindow, AbstractMessageWindow, "Mirelock.UI.MessageWindow")

public:
    Platform::Ref<Platform::TextLabel> messageTextMesh;  // required
    Platform::Ref<Platform::TextLabel> okTextMesh;
    Platform::Ref<Platform::TextLabel> cancelTextMesh;
    Platform::Ref<Platform::TextLabel> titleTextMesh;
    Platform::SoundClip openSound;  // played once at volume 1 on open when set

    // Each optional; callers may set them directly, before or after Open.
    std::function<void()> okClickAction;
    std::function<void()> cancelClickAction;
    std::function<void()> justBeforeCloseAction;
    std::function<void()> closeAction;

    /// Shows the message, writes "OK" on the OK label and the "Windows" text "cancel" on the cancel label (so a
    /// caller's own button texts go after Open), opens, then plays the open sound. Returns this window.
    MessageWindow* Open(const std::string& message);
    /// The bare open (no texts written), for windows that fill their own labels.
    using AbstractMessageWindow::Open;

    // Fluent setters; the text ones write their label at once.
    MessageWindow* SetTitle(const std::string& text);
    MessageWindow* SetOkText(const std::string& text);
    MessageWindow* SetCancelText(const std::string& text);
    MessageWindow* SetOkAction(std::function<void()> action);
    MessageWindow* SetCancelAction(std::function<void()> action);
    MessageWindow* SetCloseAction(std::function<void()> action);
    MessageWindow* SetJustBeforeCloseAction(std::function<void()> action);

    /// The texts the labels show now (empty without the label).
    std::string MessageText() const;
    std::string TitleText() const;
    std::string OkText() const;
    std::string CancelText() const;

    void OkButtonClickImpl() override;
    void CancelButtonClickImpl() override;
    void CloseActionImpl() override;
    void JustBeforeCloseActionImpl() override;

    // Template fields: "messageTextMesh", "okTextMesh", "cancelTextMesh", "titleTextMesh" (child paths with a
    // TextLabel), "openSound" (a clip of the sound library), and those of AbstractMessageWindow.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _labelPaths[4];
};

}  // namespace Mirelock::UI
