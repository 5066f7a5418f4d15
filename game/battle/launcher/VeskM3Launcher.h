// The battle scene's launcher and its small neighbours: the launcher configures the match-3 core when the scene
// starts and loads the puzzle of the save's current level; the control handler gives the board control the equipped
// trinkets; the indicator shows while the units act; the references connect the battle's main objects; the editor
// switch hides the editor's interface. Scene components of "VeskMain".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneSingleton.h"

class M3Core;

namespace Platform {
class SceneObject;
}
namespace Quorvane::Match3 {
class IAudioHandler;
class IM3UIController;
class M3SoundController;
struct StandaloneSettings;
namespace Control {
class BoardUIItemHandler;
}
namespace UI {
class M3UIController;
class TargetSimpleWrappedItems;
}  // namespace UI
namespace UI2018::LibWrapped {
class ValueItemIconsController;
}
}  // namespace Quorvane::Match3

namespace Mirelock::Battlefield {

class VeskSmartM3Control;
class VeskKnightsWaveHandler;
class ProjectilesHandler;
namespace Board {
class VeskBoard;
}

class VeskM3Launcher : public Platform::SceneSingleton<VeskM3Launcher> {
    PLATFORM_TYPE(VeskM3Launcher, Platform::SceneComponent, "Mirelock.Battlefield.VeskM3Launcher")

public:
    static constexpr int kNoMoveLimit = 2147483647;
    static inline const std::string kDefaultPuzzle = "set-71";

    VeskM3Launcher();
    ~VeskM3Launcher() override;

    Platform::Ref<M3Core> m3Core;
    Platform::Ref<Quorvane::Match3::UI::M3UIController> uiController;
    Platform::Ref<Quorvane::Match3::M3SoundController> soundController;
    Platform::Ref<Platform::SceneObject> levelsViewHandler;  // shown again by Back
    std::vector<std::string> Boosters;
    bool IsLine = false;
    Platform::Ref<Platform::SceneObject> M3ClassicRoot;  // active exactly when IsLine is false
    Platform::Ref<Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController> targetsItemsController;
    bool uiAsOnDevice = false;  // in the editor, start as on a device (the palette is not built)

    // Scenes without the real HUD hand their own display; used only while uiController is empty. Not owned.
    Quorvane::Match3::IM3UIController* displayOverride = nullptr;

    /// The start-up, once; Start runs it unless a caller already did.
    void StartUp();
    bool IsStarted() const { return _started; }
    /// The settings file (or its defaults) into the core, and the puzzle of the save's level ("set-71" when the
    /// level names none or has no record).
    void LoadStandaloneSettings();
    /// Loads the puzzle the core names, then lifts the move limit; false (logged) when there is no such puzzle.
    bool OnToolbarCreated();
    /// Clears the core and hides the board and display; shows the levels view when set.
    void Back();
    const std::shared_ptr<Quorvane::Match3::StandaloneSettings>& Settings() const { return _settings; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Quorvane::Match3::UI::TargetSimpleWrappedItems> _goals;
    std::shared_ptr<Quorvane::Match3::StandaloneSettings> _settings;
    Platform::EventToken _toolbarToken = 0;
    bool _started = false;
};

// Gives the board control its trinkets when the battlefield is built.
class VeskControlHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskControlHandler, Platform::SceneComponent, "Mirelock.Battlefield.VeskControlHandler")

public:
    Platform::Ref<VeskSmartM3Control> veskSmartM3Control;

    /// The save's spell for each shape "square", "match4", "match5" becomes the control's bonus name (none when the
    /// slot is empty), and the control's records map holds the equipped ones by card name.
    void SetUp();
};

// Shown exactly while the board takes no touch (units act, shots or colour dust fly).
class IsBattleOnIndicator : public Platform::SceneComponent {
    PLATFORM_TYPE(IsBattleOnIndicator, Platform::SceneComponent, "Mirelock.Battlefield.IsBattleOnIndicator")

public:
    Platform::Ref<Quorvane::Match3::Control::BoardUIItemHandler> boardUIItemHandler;
    Platform::Ref<Platform::SceneObject> indicator;

    bool IsShown() const;

protected:
    void Update() override;
};

class VeskReferences : public Platform::SceneSingleton<VeskReferences> {
    PLATFORM_TYPE(VeskReferences, Platform::SceneComponent, "Mirelock.Battlefield.VeskReferences")

public:
    Platform::Ref<VeskSmartM3Control> veskSmartM3Control;
    Platform::Ref<Platform::SceneComponent> veskProjectileFactory;  // the projectile factory
    Platform::Ref<VeskKnightsWaveHandler> veskKnightsWaveHandler;
    Platform::Ref<Board::VeskBoard> veskBoard;
};

// Hides the level editor's interface once a puzzle has loaded, when asked.
class EditorUIHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(EditorUIHandler, Platform::SceneComponent, "Mirelock.Battlefield.EditorUIHandler")

public:
    bool hideEditorUI = false;
    /// The level editor's interface in the scene (the eye button's interface root), none when it has none.
    Platform::Ref<Platform::SceneObject> interfaceRoot;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPuzzleLoaded();
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Mirelock::Battlefield
