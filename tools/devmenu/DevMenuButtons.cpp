/*
 * Three components that lead to the developer window or start the save over. A tap on the
 * developer button copies the window template, and the copy is opened through its MessageWindow.
 * EnableDev reads child paths in Configure, resolves them in Awake, and connects a touch item to a
 * stopwatch while it is enabled; when the stopwatch calls back, the button is shown. Awake has to
 * come before OnEnable, because OnEnable finds nothing to listen to until the references are
 * resolved.
 */
#include "tools/devmenu/DevMenuButtons.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tools/devmenu/DevActions.h"

namespace Mirelock::UI::DevUI {

// ---------------------------------------------------------------- the developer button

void OpenDevViewButtonHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "devUIView", devUIView);
}

void OpenDevViewButtonHandler::Start() {
    Object().SetActive(Platform::AppHost::IsEditor());
}

MessageWindow* OpenDevViewButtonHandler::OpenDevView() {
    if (!devUIView) {
        Platform::Log::Error("OpenDevViewButtonHandler: no developer window template");
        return nullptr;
    }
    Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(devUIView);
    // Kept asleep until the open activates it, so the view starts with the window.
    copy->SetActive(false);
    // The copy already exists in the scene here, so a template without a MessageWindow has to be
    // destroyed again or a sleeping object would be left behind.
    auto* window = copy->GetComponent<MessageWindow>();
    if (!window) {
        Platform::Log::Error("The developer window template has no MessageWindow");
        Platform::Engine::Instance().Destroy(copy);
        return nullptr;
    }
    window->Open();
    return window;
}

// ---------------------------------------------------------------- the long press on a device

void EnableDev::Configure(const Platform::Json& d) {
    // The indices are shared with Awake: 0 is the stopwatch, 1 the item to hold, 2 the button to
    // show.
    _paths[0] = ReadText(d, "longTouchHandler", ".");
    _paths[1] = ReadText(d, "uiItem");
    _paths[2] = ReadText(d, "devButton");
}

void EnableDev::Awake() {
    ResolveRef(longTouchHandler, Object(), _paths[0]);
    // When nothing is found under this object, the same path is tried under each top-level object
    // of the scene. The first match that has a TouchItem wins; a match without one leaves the
    // search running.
    ResolveRef(uiItem, Object(), _paths[1]);
    // The item to hold may be a part of the scene itself (the menu's version line).
    if (!uiItem && !_paths[1].empty())
        for (const auto& root : Platform::Engine::Instance().ActiveScene().Roots())
            if (Platform::SceneObject* held = root->FindChild(_paths[1]); held && !uiItem)
                uiItem = Platform::Ref<Platform::TouchItem>(held->GetComponent<Platform::TouchItem>());
    if (!devButton) devButton = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
    Platform::Ref<EnableDev> self(this);
    // The callback holds a Ref rather than a bare pointer and tests it on each run, so a late call
    // after this component is gone does nothing.
    if (LongTouchHandler* hold = longTouchHandler.Get())
        hold->SetCallback([self] {
            if (EnableDev* me = self.Get()) me->ShowDevButton();
        });
}

void EnableDev::OnEnable() {
    Platform::TouchItem* item = uiItem.Get();
    if (!item) return;
    Platform::Ref<LongTouchHandler> hold = longTouchHandler;
    // Each press restarts the stopwatch, so the time of earlier short presses does not add up.
    _pressToken = item->OnPress.Subscribe([hold] {
        if (LongTouchHandler* h = hold.Get()) h->Restart();
    });
    // Only a release on the item stops the stopwatch: a finger that slides off still counts as held.
    _clickToken = item->OnClick.Subscribe([hold] {
        if (LongTouchHandler* h = hold.Get()) h->Stop();
    });
    // The tokens belong to this item. It is remembered apart from the public uiItem, which may be
    // changed before OnDisable unsubscribes.
    _listened = uiItem;
}

void EnableDev::OnDisable() {
    if (Platform::TouchItem* item = _listened.Get()) {
        item->OnPress.Unsubscribe(_pressToken);
        item->OnClick.Unsubscribe(_clickToken);
    }
    _listened.Reset();
}

void EnableDev::ShowDevButton() {
    Platform::Log::Info("enable dev");
    if (Platform::SceneObject* button = devButton.Get()) button->SetActive(true);
}

// ---------------------------------------------------------------- deleting the save

void DeleteSaveButtonHandler::HandleClick() {
    // The delete precedes the load so that the menu does not come up on the old save.
    App::Json::Persistence::Delete();
    DevActions::LoadMenu();
}

}  // namespace Mirelock::UI::DevUI
