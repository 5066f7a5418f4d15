#include "app/lib/StoryWindowTapper.h"

#include <ostream>

#include "game/shell/windows/AbstractMessageWindow.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock {

namespace {

constexpr int kFinger = 7;  // clear of the fingers a test or the map's pinch uses

// The button a finger closes the window with: OK first (the name input keeps its text), else the shade behind it,
// else its close or cancel button; none when it has no live one.
Platform::TouchItem* ClosingButton(UI::AbstractMessageWindow& window) {
    for (auto* item :
         {window.OkButton.Get(), window.BgButton.Get(), window.CloseButton.Get(), window.CancelButton.Get()})
        if (item && item->IsActiveAndEnabled()) return item;
    return nullptr;
}

Platform::Vec2 ScreenPoint(const Platform::TouchItem& item) {
    return Platform::ViewCamera::Main().WorldToScreen(item.Object().Node().Position());
}

}  // namespace

bool StoryWindowTapper::AfterFrame(Platform::Engine& engine, float dt) {
    if (Platform::TouchItem* pressed = _pressed.Get()) {
        engine.GetInput().InjectTouchEnd(kFinger, ScreenPoint(*pressed));
        _pressed = {};
        return true;
    }
    _pressed = {};
    UI::AbstractMessageWindow* top = UI::AbstractMessageWindow::TopWindow();
    if (!top || top->Object().GetComponent<UI::FocusWindow>()) {
        _seen = {};
        _waiting = 0.0f;
        return false;
    }
    _waiting += dt;
    if (_seen.Get() != top) {
        _seen = Platform::Ref<UI::AbstractMessageWindow>(top);
        _standing = 0.0f;
    }
    _standing += dt;
    if (_standing >= _readSeconds) Tap(engine, *top);
    return true;
}

void StoryWindowTapper::Tap(Platform::Engine& engine, UI::AbstractMessageWindow& window) {
    auto* message = dynamic_cast<UI::MessageWindow*>(&window);
    _out << "window tapped away: \"" << (message ? message->MessageText() : std::string()) << "\"\n";
    ++taps;
    _seen = {};
    Platform::TouchItem* button = ClosingButton(window);
    if (button && Platform::TouchSystem::ItemAt(ScreenPoint(*button)) == button) {
        engine.GetInput().InjectTouchBegin(kFinger, ScreenPoint(*button));
        _pressed = Platform::Ref<Platform::TouchItem>(button);
        return;
    }
    // Covered or without a button: what its button would do.
    if (window.OkButton)
        window.OkButtonClick();
    else
        window.CancelButtonClick();
}

}  // namespace Mirelock
