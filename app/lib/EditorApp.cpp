/*
 * Opens the level editor on one level, either in a window or as a single screenshot. RunEditorApp
 * first settles everything that can fail cheaply (display, mode, level lookup), then switches the
 * process to editor mode, creates the engine and builds the scene in it. Problems are written to
 * the error stream and returned as an exit code: bad input for what the user can change, error for
 * a shipped level that doesn't open or a picture that can't be written.
 */
#include "app/lib/EditorApp.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/M3Launcher.h"
#include "tools/standalone/LevelSource.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock {

namespace {

constexpr int kBadInput = static_cast<int>(RunExit::BadInput);
constexpr int kError = static_cast<int>(RunExit::Error);

}  // namespace

// The level option wins, then the name in the standalone settings, then the built-in defaults when
// no settings could be read. The name isn't checked here; the lookup in RunEditorApp does that.
std::string EditorLevelName(const CommandLineOptions& options) {
    if (!options.level.empty()) return options.level;
    auto settings = Tools::M3Launcher::ReadStandaloneSettings();
    if (!settings) settings = std::make_shared<Tools::StandaloneSettings>(Tools::StandaloneSettings::Defaults());
    return settings->PuzzleName;
}

int RunEditorApp(const CommandLineOptions& options, AppStreams streams, const EditorFrameHook& afterFrame) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    const bool picture = !options.screenshot.empty();
    // A picture needs no display, so only the window case is refused here.
    if (!picture && (options.headless || !Platform::DisplayAvailable())) {
        err << "mirelock: the level editor needs a window (no display here); --screenshot FILE renders one picture "
               "of it without one\n";
        return kBadInput;
    }
    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);
    Tools::BoardMode mode = Tools::BoardMode::Classic;
    if (!options.mode.empty()) {
        // Checked here as well as in ParseCommandLine, because the options can also be filled in
        // directly by a caller.
        const auto parsed = Tools::ParseBoardMode(options.mode);
        if (!parsed) {
            err << "mirelock: --mode needs classic, smart or line, not '" << options.mode << "'\n";
            return kBadInput;
        }
        mode = *parsed;
    }

    const std::string name = EditorLevelName(options);
    Tools::LevelLookup lookup;
    {
        // The capture lasts only for this block, so it ends before the error line is written.
        Platform::LogCapture quiet;  // one line below says what is wrong
        lookup = Tools::FindLevel(name, mode);
    }
    if (!lookup.level) {
        err << "mirelock: " << lookup.error << '\n';
        return kBadInput;
    }
    // Refers into lookup, which therefore has to stay alive to the end of the function.
    const Tools::LevelChoice& level = *lookup.level;

    Platform::EngineOptions engineOptions;
    if (!picture) {
        Platform::DesktopOptions window;
        window.title = "Mirelock level editor";
        // The multiplication must come first: in whole numbers 5 / 6 alone is 0. The aspect below
        // uses the full size, so the content keeps the same shape as the screenshot.
        window.width = kEditorWidth * 5 / 6;
        window.height = kEditorHeight * 5 / 6;
        window.contentAspect = static_cast<float>(kEditorWidth) / static_cast<float>(kEditorHeight);
        engineOptions.backend = Platform::CreateDesktopBackend(window);
        if (!engineOptions.backend) {
            err << "mirelock: the level editor needs a window, and none could be opened\n";
            return kBadInput;
        }
    } else {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    }
    Platform::InstallDesktopImaging();
    Platform::AppHost::ClearQuitRequest();
    // The editor's keys, buttons and diagnostics work only inside the editor; callers in the same process get the
    // mode they had back.
    struct EditorMode {
        // Member initialisers run before the constructor body, so this stores the old mode before
        // it is changed. editorMode is declared ahead of the engine and the scene and is destroyed
        // after them, so their teardown still runs in editor mode, and every later return restores
        // the old one.
        bool before = Platform::AppHost::IsEditor();
        EditorMode() { Platform::AppHost::SetEditor(true); }
        ~EditorMode() { Platform::AppHost::SetEditor(before); }
    } editorMode;
    Platform::Engine engine(std::move(engineOptions));
    // Seeded before the scene is built, so anything the scene draws from this generator while
    // loading follows the seed.
    Platform::Random::Seed(options.seed.value_or(Platform::EngineRandom::kDefaultSeed));

    Tools::StandaloneSceneOptions sceneOptions;
    // Taken from the level that was found, not from the requested mode.
    sceneOptions.mode = level.mode;
    sceneOptions.editor = true;
    sceneOptions.palette = true;
    // Declared after the engine it uses, so it is destroyed first.
    auto scene = std::make_unique<Tools::StandaloneScene>(engine, sceneOptions);
    try {
        if (level.IsShipped()) {
            if (!scene->OpenResource(level.name)) {
                err << "mirelock: error: level '" << level.name << "' did not open\n";
                return kError;
            }
        } else {
            scene->OpenDocument(level.name, level.document);
        }
    } catch (const std::exception& e) {
        // A level file with bad content ends up here as an exception and counts as bad input,
        // while a shipped level that fails to open above counts as an internal error.
        err << "mirelock: level '" << name << "' cannot be loaded: " << e.what() << '\n';
        return kBadInput;
    }
    // Opening can finish without an exception and still leave no puzzle or an empty board, so both
    // are checked before anything is shown.
    if (!scene->core->Puzzle() || !scene->board->HasCells()) {
        err << "mirelock: error: level '" << name << "' did not open\n";
        return kError;
    }

    if (picture) {
        scene->Settle(5.0f);
        engine.AdvanceFrames(2);
        if (!Platform::SaveScreenshot(engine, options.screenshot, kEditorWidth, kEditorHeight)) {
            err << "mirelock: cannot write the screenshot '" << options.screenshot << "'\n";
            return kError;
        }
        out << "screenshot: " << options.screenshot << " (" << kEditorWidth << "x" << kEditorHeight << ")\n";
        return 0;
    }
    out << "editor open on " << level.name << ": pick a tile in the palette on the left; closing the window quits\n";
    if (!afterFrame) {
        engine.RunMainLoop();
        return 0;
    }
    // With a hook the frames run through this call instead of the main loop, and the hook's result
    // is passed on to it. The lambda holds references to the local engine and scene.
    engine.RunWindowFrames([&] { return afterFrame(engine, *scene); });
    return 0;
}

}  // namespace Mirelock
