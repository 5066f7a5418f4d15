// Code-built templates shared by the board-UI tests: windows and counter icons.
#pragma once

#include "engine/goals_ui/M3Windows.h"
#include "engine/goals_ui/WrappedItems.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"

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

// A counter icon `size` units square with its sprite, text and checked/unchecked children; a touchable one also
// answers clicks through its button handler.
inline Platform::ObjectTemplate ValueIconTemplate(const char* name, float size, bool touchable) {
    using namespace Quorvane::Match3::UI2018::LibWrapped;
    return Platform::ObjectTemplate(name, [size, touchable](Platform::SceneObject& o) {
        o.AddComponent<Platform::LayoutBox>()->SetBounds({0, 0, 0}, {size, size, 0});
        auto* icon = o.AddComponent<ValueItemIconController>();
        o.CreateChild("Sprite");
        icon->textMesh = o.CreateChild("Text")->AddComponent<Platform::TextSprite>();
        icon->visibleWhenChecked = o.CreateChild("Check");
        icon->hiddenWhenChecked = o.CreateChild("Open");
        if (!touchable) return;
        o.AddComponent<Platform::TouchItem>();
        o.AddComponent<ValueItemButtonHandler>()->valueItemIconController = icon;
    });
}

}  // namespace WindowTest
