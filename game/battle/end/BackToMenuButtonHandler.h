// The battle's back button: a tap (or the back key) asks for a confirmation and leaving clears the board and loads
// the menu behind the loading view; the end windows leave through it too. A component of the battle scene.
#pragma once

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/ui/LoadingView.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"

class M3Core;
namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::Battlefield::Final {

class BackToMenuButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(BackToMenuButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.Battlefield.Final.BackToMenuButtonHandler")

public:
    static constexpr float kInFrontOfFocusZ = -150.0f;
    static inline const char* const kMenuScene = "VeskUI";
    static inline const char* const kMapTestScene = "VeskMap";

    Platform::Ref<Mirelock::UI::MessageWindow> viewInstance;  // the open confirmation, or none
    Platform::Ref<::M3Core> m3Core;                           // the scene's core when none is found
    Mirelock::UI::SceneLoaderWithView loader;                 // the play button's loading routine and view

    /// Opens the confirmation (quits at once during the map test).
    void HandleClick() override;
    /// Clears the core, stops the music and loads the menu (the map scene during the map test) in the background.
    void QuitBoard();
    /// A confirmation of this button is open and not closing.
    bool IsConfirmationShowing() const;

    // Template field: "loadingView" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    void Update() override;

private:
    Platform::FrameRoutine QuitBoardRoutine();
};

}  // namespace Mirelock::Battlefield::Final
