// The level scene's launcher: wires the core's display, audio, goals panel, texts, sound throttle and scanner,
// applies the developer settings and opens the first puzzle. Owned by the level editor tools; one per level scene.
#pragma once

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
namespace UI {
class M3UIController;
class TargetSimpleWrappedItems;
}  // namespace UI
namespace UI2018::LibWrapped {
class ValueItemIconsController;
}
namespace M3EditorUI {
class ToolbarTiles;
}
}  // namespace Quorvane::Match3

namespace Quorvane::Match3 {
struct StandaloneSettings;
}

namespace Mirelock::Tools {

using StandaloneSettings = Quorvane::Match3::StandaloneSettings;

class M3Launcher : public Platform::SceneSingleton<M3Launcher> {
    PLATFORM_TYPE(M3Launcher, Platform::SceneComponent, "M3Launcher")

public:
    M3Launcher();
    ~M3Launcher() override;

    // ---- fields set by the scene ----
    Platform::Ref<M3Core> m3Core;
    Platform::Ref<Quorvane::Match3::UI::M3UIController> uiController;
    Platform::Ref<Quorvane::Match3::M3SoundController> soundController;
    std::vector<std::string> Boosters;
    bool IsLine = false;
    Platform::Ref<Platform::SceneObject> M3ClassicRoot;
    Platform::Ref<Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController> targetsItemsController;
    Platform::Ref<Quorvane::Match3::M3EditorUI::ToolbarTiles> ToolbarTiles;  // the editor's palette, when built
    std::string TestHero;
    int TestLevel = 1;

    // Scenes without the real HUD (core tests, tools) hand their own display and sound output; used only while
    // `uiController` is empty. Not owned.
    Quorvane::Match3::IM3UIController* displayOverride = nullptr;
    Quorvane::Match3::IAudioHandler* audioOverride = nullptr;
    // False: a scene without a palette stops before the first load, so a caller can check and open the level
    // itself. A palette always opens the settings' puzzle once it is built; the caller's level then replaces it.
    bool loadOnStart = true;

    // The start-up, once; Start runs it unless a caller already did.
    void StartUp();
    bool IsStarted() const { return _started; }

    // Reads "standalone-settings.json" and configures the core from it; true when the file was read.
    bool LoadStandaloneSettings();
    // Opens the puzzle the core names; false (logged by the level files) when there is none.
    bool OnToolbarCreated();
    // Landscape board limits and the editor's token logger, for a scene control that plays landscape boards.
    void SetUpSmartM3();

    // The settings file's record, or none when it is missing or unreadable (the failure is logged).
    static std::shared_ptr<StandaloneSettings> ReadStandaloneSettings();

    Quorvane::Match3::UI::TargetSimpleWrappedItems* GoalsPanel() const { return _goals.get(); }
    // The record the core holds since LoadStandaloneSettings; none before.
    const std::shared_ptr<StandaloneSettings>& Settings() const { return _settings; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Quorvane::Match3::UI::TargetSimpleWrappedItems> _goals;
    std::shared_ptr<StandaloneSettings> _settings;
    Platform::EventToken _toolbarToken = 0;
    bool _started = false;
};

}  // namespace Mirelock::Tools
