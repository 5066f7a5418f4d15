/*
 * Runs the wave editor scene in a fresh engine, either live in a desktop window or just long
 * enough to save one picture. Settings, scene and component registrations and the start level's
 * preferences are all put in place before the scene loads, because the load depends on them. After
 * two frames the editor object is looked up, and its absence ends the run with code 1. Picture
 * mode then returns after the capture, while window mode hands control to the engine's frame loop.
 */
#include "app/lib/WaveEditorApp.h"

#include <algorithm>
#include <iostream>

#include "engine/goals_ui/EngineRegistry.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryMaster.h"
#include "platform/app/AppHost.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/EngineRandom.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewEditor.h"
#include "tools/waves/VeskLevelEditor.h"
#include "tools/waves/WaveEditorScene.h"

namespace Mirelock {

namespace {

constexpr int kScreenshotWidth = 720;
constexpr int kScreenshotHeight = 1280;

}  // namespace

int RunWaveEditor(const CommandLineOptions& options, AppStreams streams) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    StartQuietRun(options);
    const bool picture = !options.screenshot.empty();
    Platform::EngineOptions engineOptions;
    // Stays false also when a display exists but no backend could be created, so that case ends in
    // the error below instead of running without a window. A screenshot request skips the window
    // even where a display is available.
    bool windowed = false;
    if (!options.headless && !picture && Platform::DisplayAvailable()) {
        engineOptions.backend = Platform::CreateDesktopBackend({});
        windowed = engineOptions.backend != nullptr;
    }
    if (!windowed && !picture) {
        err << "mirelock: error: the wave editor needs a window or --screenshot\n";
        return 1;
    }
    Platform::InstallDesktopImaging();
    // A developer's tool on the device clock: no web time check (and no toast when the network is away).
    Platform::AppHost::SetSetting(App::Web::TimerWebSync::HostSetting, "");
    Platform::AppHost::ClearQuitRequest();
    Platform::Engine engine(std::move(engineOptions));
    Player::VeskUIEntryPoint::RegisterScene();
    Battlefield::BattleScene::RegisterScene();
    VeskStory::Intro::StoryMaster::RegisterScene();
    VeskStory::RegisterStoryComponentTypes();
    Quorvane::Match3::RegisterEngineTypes();
    UI::VeskLevel::RegisterWaveEditorScene();
    // Written before LoadScene so the starting editor finds them. For map 1, level 3, EDITOR_MAP
    // becomes 1 and the key for map 1 becomes 3. Without the option the stored values stay as they
    // are.
    if (options.waveLevel) {
        // The level view of that level when the scene starts.
        using UI::VeskLevel::VeskLevelEditor;
        Platform::PrefsStore::SetInt(VeskLevelEditor::EDITOR_MAP, options.waveLevel->first);
        Platform::PrefsStore::SetInt(VeskLevelEditor::LevelKey(options.waveLevel->first), options.waveLevel->second);
        Platform::PrefsStore::SetInt(VeskLevelEditor::EDITOR_LOCATION, VeskLevelEditor::kLevelPage);
    }
    engine.Scenes().LoadScene(UI::VeskLevel::kWaveEditorScene);
    engine.AdvanceFrames(2);
    if (!engine.FindObjectOfType<UI::VeskLevel::VeskLevelEditor>()) {
        err << "mirelock: error: the wave editor scene did not start\n";
        return 1;
    }
    // Read back from the running editor, not from the options, so the line reports what really
    // opened. With no view, or a view without a location, it names the browser.
    const int map = UI::Map::EnemyPreview::DistinctEnemies::DistinctEnemiesPreviewHandler::mapIndex;
    const auto* view = engine.FindObjectOfType<UI::Map::EnemyPreview::EnemyPreviewEditor>();
    out << "wave editor: map " << map << ", "
        << (view && view->location ? "level " + std::to_string(view->location->level()) : std::string("the browser"))
        << '\n';
    if (picture) {
        engine.Advance(0.5f);
        if (!Platform::SaveScreenshot(engine, options.screenshot, kScreenshotWidth, kScreenshotHeight)) {
            err << "mirelock: cannot write the screenshot '" << options.screenshot << "'\n";
            return 1;
        }
        out << "screenshot: " << options.screenshot << " (" << kScreenshotWidth << "x" << kScreenshotHeight << ")\n";
        return 0;
    }
    // Flushed because the next call holds control for the whole window session, and buffered text
    // would otherwise appear late.
    out << "window open: tap a level to open it, edit its waves, Space or the play button to test it, Escape back "
           "to the browser; Shift+O opens a level by number; close the window to quit\n"
        << std::flush;
    engine.RunWindowFrames();
    return 0;
}

}  // namespace Mirelock
