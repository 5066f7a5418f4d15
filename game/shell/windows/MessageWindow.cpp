/*
 * Fills the labels of a message window, opens it and runs the actions its callers attached.
 * Configure keeps the label paths and the sound, Awake turns the paths into labels, and Open
 * writes the default texts before it starts the opening. The setters return the window so that
 * calls can be chained after Open. Texts live only in the labels, with no second copy here, so the
 * getters report what is on display and a text written to a missing label is lost.
 */
#include "game/shell/windows/MessageWindow.h"

#include "game/shell/AudioManager.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

namespace {

// The order is shared with the labels array in Awake: index i names the template key, the stored
// path and the label alike. Index 2, for instance, is "cancelTextMesh" in both places. A new label
// needs an entry in each list and a larger count in both loops and in _labelPaths.
constexpr const char* kLabelKeys[4] = {"messageTextMesh", "okTextMesh", "cancelTextMesh", "titleTextMesh"};

// Labels other than the message are optional, so a missing one is passed over silently.
void Write(const Platform::Ref<Platform::TextLabel>& label, const std::string& text) {
    if (Platform::TextLabel* l = label.Get()) l->SetText(text);
}

std::string Read(const Platform::Ref<Platform::TextLabel>& label) {
    const Platform::TextLabel* l = label.Get();
    return l ? l->Text() : std::string();
}

}  // namespace

void MessageWindow::Configure(const Platform::Json& d) {
    AbstractMessageWindow::Configure(d);
    for (int i = 0; i < 4; ++i) _labelPaths[i] = ReadText(d, kLabelKeys[i]);
    const std::string sound = ReadText(d, "openSound");
    // A template without the key keeps whatever sound is already set.
    if (!sound.empty()) openSound = Platform::SoundLibrary::Get(sound);
}

void MessageWindow::Awake() {
    AbstractMessageWindow::Awake();
    Platform::Ref<Platform::TextLabel>* labels[4] = {&messageTextMesh, &okTextMesh, &cancelTextMesh, &titleTextMesh};
    for (int i = 0; i < 4; ++i) ResolveRef(*labels[i], Object(), _labelPaths[i]);
    if (!messageTextMesh) Platform::Log::Error("MessageWindow without a message label: " + Object().Name());
}

// The OK and cancel labels are overwritten on every call, while the title is left alone, so
// SetTitle works before or after Open. When the "Windows" table has no "cancel" entry the cancel
// label becomes blank instead of keeping its template text. The sound is skipped if there is no
// audio manager, and the window opens all the same.
MessageWindow* MessageWindow::Open(const std::string& message) {
    Write(messageTextMesh, message);
    Write(okTextMesh, "OK");
    Write(cancelTextMesh, App::Utils::VeskText::Get(App::Utils::VeskText::Windows, "cancel").value_or(""));
    JustOpen();
    if (openSound.IsValid())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(openSound, 1.0f);
    return this;
}

MessageWindow* MessageWindow::SetTitle(const std::string& text) {
    Write(titleTextMesh, text);
    return this;
}
MessageWindow* MessageWindow::SetOkText(const std::string& text) {
    Write(okTextMesh, text);
    return this;
}
MessageWindow* MessageWindow::SetCancelText(const std::string& text) {
    Write(cancelTextMesh, text);
    return this;
}
// Replaces the earlier action instead of adding to it; an empty function removes it. The other
// action setters behave the same way.
MessageWindow* MessageWindow::SetOkAction(std::function<void()> action) {
    okClickAction = std::move(action);
    return this;
}
MessageWindow* MessageWindow::SetCancelAction(std::function<void()> action) {
    cancelClickAction = std::move(action);
    return this;
}
MessageWindow* MessageWindow::SetCloseAction(std::function<void()> action) {
    closeAction = std::move(action);
    return this;
}
MessageWindow* MessageWindow::SetJustBeforeCloseAction(std::function<void()> action) {
    justBeforeCloseAction = std::move(action);
    return this;
}

std::string MessageWindow::MessageText() const {
    return Read(messageTextMesh);
}
std::string MessageWindow::TitleText() const {
    return Read(titleTextMesh);
}
std::string MessageWindow::OkText() const {
    return Read(okTextMesh);
}
std::string MessageWindow::CancelText() const {
    return Read(cancelTextMesh);
}

// The actions run through copies: an action may replace itself or close other windows.
void MessageWindow::OkButtonClickImpl() {
    if (auto action = okClickAction) action();
}
void MessageWindow::CancelButtonClickImpl() {
    if (auto action = cancelClickAction) action();
}
void MessageWindow::CloseActionImpl() {
    if (auto action = closeAction) action();
}
void MessageWindow::JustBeforeCloseActionImpl() {
    if (auto action = justBeforeCloseAction) action();
}

}  // namespace Mirelock::UI
