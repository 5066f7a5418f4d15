#include "app/lib/StandaloneApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/lib/BattleApp.h"
#include "app/lib/EditorApp.h"
#include "app/lib/GameEntryApp.h"
#include "app/lib/WaveEditorApp.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/M3Launcher.h"
#include "tools/standalone/LevelPlayer.h"
#include "tools/standalone/LevelSource.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock {

using Tools::LevelOutcome;

namespace {

constexpr int kScreenshotWidth = 720;
constexpr int kScreenshotHeight = 1280;

// Escape (the phone's back key) closes the window.
class BackKeyQuits : public Platform::SceneComponent {
protected:
    void Update() override {
        if (Platform::Input::Current().GetKeyDown(Platform::KeyCode::Escape)) Platform::AppHost::Quit();
    }
};

int Code(RunExit e) {
    return static_cast<int>(e);
}

// The bot's speed mode silences the board's floating texts; a game someone will see (a window, or the end
// picture) keeps them, the win announcement among them.
void ShowFloatingTexts(Tools::StandaloneScene& scene) {
    if (scene.core) scene.core->hideFloadingText = false;
}

// The HUD's win announcement scales in and rises for 1.6 s, then fades; the end picture is taken once it has
// risen. A game that ends before the HUD announces the win waits for it, at most kWaitSeconds.
class WinAnnouncementClock {
public:
    static constexpr float kRiseSeconds = 1.6f;
    static constexpr float kWaitSeconds = 10.0f;

    WinAnnouncementClock() {
        _token = Quorvane::Match3::UI::M3UIController::WinEvent.Subscribe([this] { _announced = true; });
    }
    ~WinAnnouncementClock() { Quorvane::Match3::UI::M3UIController::WinEvent.Unsubscribe(_token); }
    WinAnnouncementClock(const WinAnnouncementClock&) = delete;
    WinAnnouncementClock& operator=(const WinAnnouncementClock&) = delete;

    // Counts a frame; `ended` frames also count towards giving up on an announcement that never comes.
    // True once the picture may be taken.
    bool Tick(float dt, bool ended) {
        if (_announced) _sinceWin += dt;
        if (ended) _waited += dt;
        return Done();
    }
    bool Done() const { return (_announced && _sinceWin >= kRiseSeconds) || _waited >= kWaitSeconds; }

private:
    Platform::EventToken _token{};
    bool _announced = false;
    float _sinceWin = 0.0f;
    float _waited = 0.0f;
};

// Ends the process when the simulation stops making progress inside one frame (an endless loop), which the
// simulated-time bounds cannot see. Wall-clock time here only guards the run; it never reaches the game.
class Watchdog {
public:
    static constexpr int kSeconds = 120;

    explicit Watchdog(std::ostream& err) : _err(err), _thread([this](std::stop_token stop) { Watch(stop); }) {}
    void Tick() const { _ticks.fetch_add(1, std::memory_order_relaxed); }

private:
    void Watch(const std::stop_token& stop) {
        long seen = -1;
        int quietSeconds = 0;
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            // Wakes at once when the run ends, so the process does not wait out the poll interval.
            wake.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; });
            if (stop.stop_requested()) break;
            const long now = _ticks.load(std::memory_order_relaxed);
            if (now != seen) {
                seen = now;
                quietSeconds = 0;
            } else if (++quietSeconds >= kSeconds * 10) {
                _err << "mirelock: error: hang: no frame finished in " << kSeconds << " s\n" << std::flush;
                std::_Exit(Code(RunExit::Hang));
            }
        }
    }

    std::ostream& _err;
    mutable std::atomic<long> _ticks{0};
    std::jthread _thread;
};

RunExit ExitOf(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won:
            return RunExit::Win;
        case LevelOutcome::OutOfMoves:
        case LevelOutcome::OutOfTime:
        case LevelOutcome::Failed:
            return RunExit::OutOfMoves;
        case LevelOutcome::Stuck:
        case LevelOutcome::Hang:
            return RunExit::Hang;
        case LevelOutcome::Playing:
            break;
    }
    return RunExit::Win;  // a window closed before the end
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

// The level the options name, else the one the developer settings name, else the first sample level.
Tools::LevelLookup ChooseLevel(const CommandLineOptions& options, std::optional<Tools::BoardMode> mode) {
    if (!options.level.empty()) return Tools::FindLevel(options.level, mode);
    if (auto settings = Tools::M3Launcher::ReadStandaloneSettings(); settings && !settings->PuzzleName.empty())
        return Tools::FindLevel(settings->PuzzleName, mode);
    const std::string first = Tools::FirstSampleLevel();
    if (first.empty()) return Tools::LevelLookup{std::nullopt, "no sample level is shipped", {}};
    return Tools::FindLevel(first, mode);
}

std::string LevelTitle(const Tools::LevelChoice& level) {
    return level.IsShipped() ? std::string(Tools::LevelFolderOf(level.mode)) + "/" + level.name : level.path;
}

bool WriteScreenshot(Platform::Engine& engine, const std::string& path, std::ostream& err) {
    if (path.empty()) return true;
    if (Platform::SaveScreenshot(engine, path, kScreenshotWidth, kScreenshotHeight)) return true;
    err << "mirelock: cannot write the screenshot '" << path << "'\n";
    return false;
}

// Opens the level in the scene. A document that passed the checks can still stop the load half-way; the previous
// copy of the last loaded level then goes back in place. None when the level opened, else the exit.
std::optional<RunExit> LoadOrRestore(Tools::StandaloneScene& scene, const Tools::LevelChoice& level,
                                     std::ostream& err) {
    const std::string currentLoad = Platform::FileSystem::PersistentFile("current-load.json");
    const std::optional<std::string> previousLoad =
        Platform::FileSystem::Exists(currentLoad) ? Platform::FileSystem::ReadAllText(currentLoad) : std::nullopt;
    try {
        if (level.IsShipped()) {
            if (!scene.OpenResource(level.name)) {
                err << "mirelock: error: level '" << level.name << "' did not open\n";
                return RunExit::Error;
            }
        } else {
            scene.OpenDocument(level.name, level.document);
        }
    } catch (const std::exception& e) {
        if (previousLoad)
            Platform::FileSystem::WriteAllText(currentLoad, *previousLoad);
        else
            Platform::FileSystem::Delete(currentLoad);
        err << "mirelock: level '" << LevelTitle(level) << "' cannot be loaded: " << e.what() << '\n';
        return RunExit::BadInput;
    }
    if (!scene.core->Puzzle() || !scene.board->HasCells()) {
        err << "mirelock: error: level '" << LevelTitle(level) << "' did not open\n";
        return RunExit::Error;
    }
    return std::nullopt;
}

// Plays in the window until it closes; with a screenshot, until the level has ended and the window's own picture
// is taken.
RunExit RunWindowed(Platform::Engine& engine, Tools::StandaloneScene& scene, Tools::LevelPlayer& player,
                    const CommandLineOptions& options, bool botPlays, std::ostream& out) {
    out << "window open: click two neighbouring tokens to swap them; Escape or closing the window quits\n";
    if (options.screenshot.empty()) {
        engine.RunMainLoop();
    } else {
        // The window's own picture once the level has ended, then the window closes.
        WinAnnouncementClock winClock;
        int framesAfterCapture = -1;
        while (!Platform::AppHost::QuitRequested() && framesAfterCapture != 0) {
            const float dt = engine.MeasuredFrameDelta();
            engine.RunFrame(dt);
            if (framesAfterCapture > 0) --framesAfterCapture;
            if (botPlays) ShowFloatingTexts(scene);
            const LevelOutcome now = player.Outcome();
            if (!winClock.Tick(dt, now != LevelOutcome::Playing) && now == LevelOutcome::Won) continue;
            if (framesAfterCapture < 0 && now != LevelOutcome::Playing) {
                Platform::RequestWindowCapture(engine.Backend(), options.screenshot);
                framesAfterCapture = 2;
            }
        }
    }
    const LevelOutcome outcome = player.Outcome();
    if (outcome != LevelOutcome::Playing) out << "result=" << Tools::OutcomeName(outcome) << '\n';
    return ExitOf(outcome);
}

// The headless game: the bot plays to the end under the watchdog, then the result line (and the end picture).
RunExit RunHeadless(Platform::Engine& engine, Tools::StandaloneScene& scene, Tools::LevelPlayer& player,
                    const std::string& screenshot, std::clock_t cpuStart, std::ostream& out, std::ostream& err) {
    const Watchdog watchdog(err);
    WinAnnouncementClock winClock;
    const bool endPicture = !screenshot.empty();
    const LevelOutcome outcome = player.PlayToEnd([&] {
        watchdog.Tick();
        if (endPicture) ShowFloatingTexts(scene);
        winClock.Tick(engine.FrameDelta(), false);
    });
    if (outcome == LevelOutcome::Won && endPicture) {
        while (!winClock.Done()) {
            engine.RunFrame(engine.FrameDelta());
            watchdog.Tick();
            winClock.Tick(engine.FrameDelta(), true);
        }
    }
    // key=value words, the goals last (they hold spaces), so scripts can read the line.
    out << "result=" << Tools::OutcomeName(outcome) << " moves=" << scene.core->currentStep
        << " limit=" << scene.core->maxSteps << " botmoves=" << player.BotMoves()
        << " sim=" << Seconds(player.SimulatedSeconds()) << "s goals=" << player.GoalsText() << '\n';
    if (!player.Problem().empty()) err << "mirelock: error: " << player.Problem() << '\n';
    if (!WriteScreenshot(engine, screenshot, err)) return RunExit::Error;
    // Milliseconds count here: a whole level takes a few hundredths of a second.
    char cpu[32];
    std::snprintf(cpu, sizeof cpu, "%.3f", static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    err << "cpu=" << cpu << "s\n";
    return ExitOf(outcome);
}

}  // namespace

void StartQuietRun(const CommandLineOptions& options) {
    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    if (options.seed) {
        Platform::Guid::Seed(*options.seed);
        Platform::Random::Seed(*options.seed);
    }
}

int RunStandaloneApp(const CommandLineOptions& options, AppStreams streams) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    const std::clock_t cpuStart = std::clock();

    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);
    std::optional<Tools::BoardMode> mode;
    if (!options.mode.empty()) {
        mode = Tools::ParseBoardMode(options.mode);
        if (!mode) {
            err << "mirelock: --mode needs classic, smart or line, not '" << options.mode << "'\n";
            return Code(RunExit::BadInput);
        }
    }

    // The level is read and checked before anything loads, so a bad one never replaces "current-load.json".
    Tools::LevelLookup lookup;
    {
        Platform::LogCapture quiet;  // one line below says what is wrong
        lookup = ChooseLevel(options, mode);
    }
    if (!lookup.level) {
        err << "mirelock: " << lookup.error << '\n';
        return Code(RunExit::BadInput);
    }
    for (const auto& warning : lookup.warnings) err << "mirelock: warning: " << warning << '\n';
    const Tools::LevelChoice& level = *lookup.level;

    const bool stillPicture = !options.headless && !options.autoplay && !options.screenshot.empty();
    Platform::EngineOptions engineOptions;
    bool windowed = false;
    if (!options.headless && !stillPicture && Platform::DisplayAvailable()) {
        engineOptions.backend = Platform::CreateDesktopBackend({});
        windowed = engineOptions.backend != nullptr;
        if (!windowed) Platform::Log::Warning("No window could be opened; running headless");
    }
    // Without a window nobody else could play.
    const bool botPlays = options.autoplay || !windowed;
    if (!windowed) Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    if (windowed || !options.screenshot.empty()) Platform::InstallDesktopImaging();
    Platform::AppHost::SetNothingDrawn(!windowed && options.screenshot.empty());
    Platform::AppHost::ClearQuitRequest();
    Platform::Engine engine(std::move(engineOptions));

    Tools::StandaloneSceneOptions sceneOptions;
    sceneOptions.mode = level.mode;
    auto scene = std::make_unique<Tools::StandaloneScene>(engine, sceneOptions);
    engine.CreateObject("BackKey")->AddComponent<BackKeyQuits>();
    Platform::Random::Seed(options.seed.value_or(Platform::EngineRandom::kDefaultSeed));

    if (const std::optional<RunExit> failed = LoadOrRestore(*scene, level, err)) return Code(*failed);

    const bool printMoves = !windowed;
    if (printMoves)
        out << "level " << LevelTitle(level) << " (" << Tools::BoardModeName(level.mode) << "), "
            << scene->board->Width() << " x " << scene->board->Height() << ", moves " << scene->core->maxSteps
            << (scene->core->maxTime > 0 ? ", time " + std::to_string(scene->core->maxTime) + " s" : std::string())
            << ", seed " << options.seed.value_or(Platform::EngineRandom::kDefaultSeed) << '\n';

    if (stillPicture) {
        scene->Settle(10.0f);
        engine.AdvanceFrames(2);
        if (!WriteScreenshot(engine, options.screenshot, err)) return Code(RunExit::Error);
        out << "screenshot: " << options.screenshot << " (" << kScreenshotWidth << "x" << kScreenshotHeight << ")\n";
        return Code(RunExit::Win);
    }

    Tools::LevelPlayerOptions playerOptions;
    playerOptions.bot = botPlays;
    // A person may take as long as they like; only the headless game is bounded.
    if (windowed) playerOptions.maxSeconds = std::numeric_limits<float>::infinity();
    Tools::LevelPlayer player(*scene, playerOptions);
    if (printMoves) {
        player.onMove = [&out](const Tools::MoveReport& m) {
            out << "move " << m.number << ": " << m.move << ", popped " << m.popped << ", moves " << m.movesUsed << "/"
                << m.moveLimit << ", goals " << m.goals << '\n';
        };
        player.onPartLoaded = [&out, &scene](const std::string& name) {
            out << "part " << name << ", " << scene->board->Width() << " x " << scene->board->Height() << '\n';
        };
    }

    if (windowed) return Code(RunWindowed(engine, *scene, player, options, botPlays, out));
    return Code(RunHeadless(engine, *scene, player, options.screenshot, cpuStart, out, err));
}

int RunMirelock(const std::vector<std::string>& args, AppStreams streams) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    const CommandLineOptions options = ParseCommandLine(args);
    if (!options.Ok()) {
        for (const auto& e : options.errors) err << "mirelock: " << e << " (see --help)\n";
        return Code(RunExit::BadInput);
    }
    if (options.help) {
        out << UsageText("mirelock");
        return Code(RunExit::Win);
    }
    try {
        if (options.waveEditor) return RunWaveEditor(options, streams);
        if (options.editor) return RunEditorApp(options, streams);
        if (!options.battle.empty()) return RunBattlePlayer(options, streams);
        if (!options.StartsGame()) return RunStandaloneApp(options, streams);
        // Without a window the game's start is the battle of the save's location, unless the menu's own lines or
        // pictures are asked for (--game, or one of the menu's options).
        const bool headless = options.headless || !Platform::DisplayAvailable();
        if (headless && !options.game && !options.AsksForMenu()) return RunBattlePlayer(options, streams);
        return RunGameEntry(options, streams);
    } catch (const std::exception& e) {
        err << "mirelock: error: " << e.what() << '\n';
        return Code(RunExit::Error);
    }
}

}  // namespace Mirelock
