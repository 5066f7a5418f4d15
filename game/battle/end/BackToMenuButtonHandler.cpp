/*
 * Takes the player out of the battle. HandleClick opens a confirmation whose OK action calls
 * QuitBoard, and that starts the routine which clears the core, stops the music and loads the next
 * scene; a map test skips the question. The open confirmation is remembered in viewInstance, so
 * the Escape key does not stack a second one on it.
 */
#include "game/battle/end/BackToMenuButtonHandler.h"

#include <string>

#include "engine/core/M3Core.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskText.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"

namespace Mirelock::Battlefield::Final {

namespace {

// A text that is missing shows its key instead.
std::string WindowsText(const char* key) {
    return App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(key);
}

}  // namespace

void BackToMenuButtonHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "loadingView", loader.loadingView);
}

bool BackToMenuButtonHandler::IsConfirmationShowing() const {
    const Mirelock::UI::MessageWindow* window = viewInstance.Get();
    // A window that is still closing counts as gone, so Escape can already ask again.
    return window && window->Object().ActiveInHierarchy() && !window->isClosedAlready;
}

void BackToMenuButtonHandler::HandleClick() {
    if (App::Json::Persistence::IsEditorMapTest()) {
        QuitBoard();
        return;
    }
    Mirelock::UI::MessageWindow* window =
        Mirelock::UI::Windows::OpenMessageWindow(WindowsText("going_quit") + "\n\n" + WindowsText("you_will_lose"));
    if (!window) return;
    window->SetTitle(WindowsText("quit_battle"));
    // The window keeps the action, so it holds a reference that is tested on the press instead of
    // a bare pointer to this button.
    Platform::Ref<BackToMenuButtonHandler> self(this);
    window->SetOkAction([self] {
        if (BackToMenuButtonHandler* me = self.Get()) me->QuitBoard();
    });
    viewInstance = Platform::Ref<Mirelock::UI::MessageWindow>(window);
    // In front of a tutorial's focus overlay.
    if (Platform::Engine::Instance().FindObjectOfType<Mirelock::UI::FocusWindow>()) {
        Platform::SceneNode& node = window->Object().Node();
        Platform::Vec3 p = node.LocalPosition();
        node.SetLocalPosition({p.x, p.y, kInFrontOfFocusZ});
    }
}

void BackToMenuButtonHandler::Update() {
    if (Platform::Input::Current().GetKeyDown(Platform::KeyCode::Escape) && !IsConfirmationShowing()) HandleClick();
}

void BackToMenuButtonHandler::QuitBoard() {
    StartRoutine(QuitBoardRoutine());
}

Platform::FrameRoutine BackToMenuButtonHandler::QuitBoardRoutine() {
    ::M3Core* core = m3Core.Get();
    // The core set on the component comes first; the scene is searched only without one. If
    // neither exists, the scene change still goes ahead.
    if (!core) core = Platform::Engine::Instance().FindObjectOfType<::M3Core>();
    if (core) core->Clear();
    if (auto* audio = App::Audio::AudioManager::Instance()) audio->StopAllMusic();
    co_await loader.LoadYourAsyncScene(App::Json::Persistence::IsEditorMapTest() ? kMapTestScene : kMenuScene);
}

}  // namespace Mirelock::Battlefield::Final
