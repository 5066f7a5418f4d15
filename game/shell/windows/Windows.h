// The openers of the game's windows: each makes a fresh copy of its template from the WindowsNode at the scene's
// top level and opens it, so two calls give two windows, each with its own life. Static; called from the menus,
// the battle, the stories and the developer tools. The battle and meta openers (victory, defeat, boosters, cards,
// chests) build on OpenTemplate and OpenMessageTemplate.
#pragma once

#include <functional>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

class MessageWindow;

class Windows {
public:
    /// The toast: a short message (the text of TextUtils::ShowInfo).
    static MessageWindow* OpenToast(const std::string& message);
    /// The general message window with OK and cancel.
    static MessageWindow* OpenMessageWindow(const std::string& message);
    /// The speech cloud; the caller places it through its MessageCloudView.
    static MessageWindow* OpenMessageCloud(const std::string& message);
    /// The tutorial focus overlay, opened with the empty text; its FocusWindow cuts the holes.
    static MessageWindow* OpenFocusWindow();
    /// The text input window with the callback in its InputWindow, opened with the empty text.
    static MessageWindow* OpenInputWindow(std::function<void(const std::string&)> callback);

    /// A fresh copy of `templ` under `parent` (none: the scene's top level) and its component T; none, logged
    /// under `what`, when the template is empty or has no T (the copy is then destroyed).
    template <class T>
    static T* OpenTemplate(const Platform::ObjectTemplate& templ, const std::string& what,
                           Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject* copy = Instantiate(templ, what, parent);
        if (!copy) return nullptr;
        T* window = copy->GetComponent<T>();
        if (!window) Missing(copy, what);
        return window;
    }
    /// A copy of a message-window template, opened with the message.
    static MessageWindow* OpenMessageTemplate(const Platform::ObjectTemplate& templ, const std::string& what,
                                              const std::string& message);

private:
    static Platform::SceneObject* Instantiate(const Platform::ObjectTemplate& templ, const std::string& what,
                                              Platform::SceneObject* parent);
    static void Missing(Platform::SceneObject* copy, const std::string& what);
};

}  // namespace Mirelock::UI
