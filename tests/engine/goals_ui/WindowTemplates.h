// Code-built window templates shared by the tests that open board windows.
#pragma once

#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace WindowTest {

// A message box with its three texts and two buttons as children.
inline Platform::ObjectTemplate MessageTemplate() {
    return Platform::ObjectTemplate("Message", [](Platform::SceneObject& o) {
        auto* view = o.AddComponent<Quorvane::Match3::UI::MessageViewLite>();
        auto text = [&o](const char* name) {
            auto* t = o.CreateChild(name)->AddComponent<Platform::TextSprite>();
            return Platform::Ref<Platform::TextSprite>(t);
        };
        view->messageTextMesh = text("Message");
        view->okTextMesh = text("OkText");
        view->cancelTextMesh = text("CancelText");
        view->okUIItem = o.CreateChild("Ok")->AddComponent<Platform::TouchItem>();
        view->cancelUIItem = o.CreateChild("Cancel")->AddComponent<Platform::TouchItem>();
    });
}

}  // namespace WindowTest
