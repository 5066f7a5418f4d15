// Where the shell hands over to views and scenes that later parts of the game build: the inventory reload of the
// main menu, the map's zone slide and drag, the booster-slot choice of the pack pages, the background scene load of the
// play button and the story's start-up hand-over through it, the map test's own document and the developer menu of
// the game's scenes. Each later part installs
// its hook; until then the shell does the plain thing written next to each. Process-wide; set and read on the main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class SceneComponent;
}
namespace Mirelock::Json {
class VeskSaveJson;
}
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
}

namespace Mirelock::App {

struct ShellHooks {
    /// UIWizard.ReloadInventory: the main menu's UIWizard installs it while it is enabled. Unset: nothing.
    static inline std::function<void()> ReloadInventory;
    /// ChangeZoneButtonHandler.isMoving, the map's zone slide, during which the menu's pages do not move.
    /// Unset: never sliding.
    static inline std::function<bool()> IsZoneMoving;
    /// A drag of the map page's map is under way; the menu's pages do not move meanwhile. Unset: no map drag.
    static inline std::function<bool()> IsMapDragging;
    /// PackScrollableArea.SelectBoosterSlot. Unset: logged, nothing equipped.
    static inline std::function<void(UI::CardUI::CardUITemplateHolder& booster)> SelectBoosterSlot;
    /// PlayButtonHandler.LoadYourAsyncScene with its target scene. Unset: the engine's background scene load.
    static inline std::function<void(const std::string& sceneName)> LoadSceneInBackground;
    /// The story node's hand-over at start-up: the menu scene's play button takes the scene as its target and its
    /// loading routine (the loading view, then the background load) runs as a routine of `owner`; false when the
    /// scene has no play button. The meta layer's registration installs it. Unset: false.
    static inline std::function<bool(Platform::SceneComponent& owner, const std::string& sceneName)> LoadWithPlayButton;
    /// The map test's document while its level marker exists (Persistence then neither reads nor writes files).
    /// Unset or returning none: no map test.
    static inline std::function<std::shared_ptr<Mirelock::Json::VeskSaveJson>()> MapTestSave;
    /// A game scene ("VeskUI", "VeskMain", "VeskStory") has just been built: the developer tools add their button
    /// and its window to it. The tools install it. Unset: no developer menu.
    static inline std::function<void(const std::string& sceneName)> SceneBuilt;

    /// Clears every hook (tests).
    static void Reset();
};

}  // namespace Mirelock::App
