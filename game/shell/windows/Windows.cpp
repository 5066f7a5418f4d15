/*
 * Turns the window templates held by WindowsNode into open windows. Each opener picks its template
 * through Field, copies it, looks for the MessageWindow on the copy and opens that with a message.
 * Every failure on the way is logged under the template's name and ends in a null result, so
 * callers must check what they get before chaining on it.
 */
#include "game/shell/windows/Windows.h"

#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"

namespace Mirelock::UI {

using App::Node::WindowsNode;

Platform::SceneObject* Windows::Instantiate(const Platform::ObjectTemplate& templ, const std::string& what,
                                            Platform::SceneObject* parent) {
    if (!templ) {
        Platform::Log::Error("No window template: " + what);
        return nullptr;
    }
    return Platform::Engine::Instance().Instantiate(templ, parent);
}

// The copy is already in the scene when the component turns out to be absent, so it is destroyed
// here to leave no unusable object behind.
void Windows::Missing(Platform::SceneObject* copy, const std::string& what) {
    Platform::Log::Error("The window template " + what + " has no window component");
    Platform::Engine::Instance().Destroy(copy);
}

MessageWindow* Windows::OpenMessageTemplate(const Platform::ObjectTemplate& templ, const std::string& what,
                                            const std::string& message) {
    MessageWindow* window = OpenTemplate<MessageWindow>(templ, what);
    return window ? window->Open(message) : nullptr;
}

namespace {

// The node's template of that field, or an empty one (logged by the opener) without the node.
const Platform::ObjectTemplate& Field(Platform::ObjectTemplate WindowsNode::*field) {
    // Static because the function returns a reference, which must outlive the call. The empty
    // template then makes Instantiate log the error and return null, so a missing node needs no
    // separate check in the openers.
    static const Platform::ObjectTemplate none;
    WindowsNode* node = WindowsNode::Instance();
    return node ? node->*field : none;
}

}  // namespace

MessageWindow* Windows::OpenToast(const std::string& message) {
    return OpenMessageTemplate(Field(&WindowsNode::toastWindow), "toastWindow", message);
}

MessageWindow* Windows::OpenMessageWindow(const std::string& message) {
    return OpenMessageTemplate(Field(&WindowsNode::messageWindow), "messageWindow", message);
}

MessageWindow* Windows::OpenMessageCloud(const std::string& message) {
    return OpenMessageTemplate(Field(&WindowsNode::messageCloudView), "messageCloudView", message);
}

MessageWindow* Windows::OpenFocusWindow() {
    return OpenMessageTemplate(Field(&WindowsNode::focusView), "focusView", std::string());
}

// Does not use OpenMessageTemplate, because the callback has to be in place between making the
// copy and opening it. If the copy has no InputWindow, the window still opens and the callback is
// dropped.
MessageWindow* Windows::OpenInputWindow(std::function<void(const std::string&)> callback) {
    MessageWindow* window = OpenTemplate<MessageWindow>(Field(&WindowsNode::inputWindow), "inputWindow");
    if (!window) return nullptr;
    if (auto* input = window->Object().GetComponent<InputWindow>()) input->_callback = std::move(callback);
    return window->Open(std::string());
}

}  // namespace Mirelock::UI
