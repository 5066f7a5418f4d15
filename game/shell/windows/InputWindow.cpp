/*
 * Collects one line of typed text, hands it to a callback and closes the window it sits on.
 * Configure stores the child paths that Awake resolves, and OnEnable needs the button Awake found,
 * so the three depend on running in that order. A click on the button and an Enter key seen in
 * Update both end in HandleClick, which alone decides whether the window still answers.
 */
#include "game/shell/windows/InputWindow.h"

#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"

namespace Mirelock::UI {

void InputWindow::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "textInput");
    _paths[1] = ReadText(d, "okButton");
}

void InputWindow::Awake() {
    if (!messageWindow) messageWindow = Platform::Ref<MessageWindow>(Object().GetComponent<MessageWindow>());
    ResolveRef(textInput, Object(), _paths[0]);
    ResolveRef(okButton, Object(), _paths[1]);
    StartRoutine(FocusLater());
}

Platform::FrameRoutine InputWindow::FocusLater() {
    co_await Platform::WaitSeconds(kFocusDelay);
    if (Platform::TextInputField* field = textInput.Get()) field->Focus();
}

// The handler holds a Ref instead of a bare this, so a click that arrives after the component is
// gone does nothing. The wired button is kept apart from okButton, which is public and may be
// reassigned, so that OnDisable takes the token back from the button that issued it.
void InputWindow::OnEnable() {
    Platform::TouchItem* item = okButton.Get();
    if (!item) return;
    Platform::Ref<InputWindow> self(this);
    _okToken = item->OnClick.Subscribe([self] {
        if (InputWindow* me = self.Get()) me->HandleClick();
    });
    _wired = okButton;
}

void InputWindow::OnDisable() {
    if (Platform::TouchItem* item = _wired.Get()) item->OnClick.Unsubscribe(_okToken);
    _wired.Reset();
    _okToken = 0;
}

void InputWindow::Update() {
    const Platform::Input& input = Platform::Input::Current();
    if (input.GetKeyDown(Platform::KeyCode::Return) || input.GetKeyDown(Platform::KeyCode::KeypadEnter)) HandleClick();
}

void InputWindow::HandleClick() {
    // Once its close is accepted the window answers no more: an Enter meant for a window opened after it (or a
    // second tap during the fade) must not confirm this one again.
    if (MessageWindow* window = messageWindow.Get(); window && window->isClosedAlready) return;
    Platform::TextInputField* field = textInput.Get();
    const std::string text = field ? field->Text() : std::string();
    // Calling a copy lets the callback replace _callback while it runs. Without a field it
    // receives an empty string, and without a callback the window still closes.
    if (auto callback = _callback) callback(text);
    if (field && field->Object().Parent()) field->Object().Parent()->SetActive(false);
    if (MessageWindow* window = messageWindow.Get()) window->Close();
}

}  // namespace Mirelock::UI
