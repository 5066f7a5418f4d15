/*
 * Brings a level scene up in order: developer settings go into the core, the core is wired to its
 * display, sound and goals panel, and then the first puzzle is opened. StartUp does this once and
 * ends either by building the palette, whose created event leads to OnToolbarCreated, or by
 * calling OnToolbarCreated directly. OnEnable must have subscribed before the palette is built, or
 * that event would go unheard. The core carries the puzzle name from the settings step to the
 * loading step.
 */
#include "tools/editor/M3Launcher.h"

#include "engine/core/Board.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/Screens.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/LauncherWiring.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localizer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/EditorDiagnostics.h"

namespace Mirelock::Tools {

using Quorvane::Match3::M3FileUtils;

namespace {

constexpr int kTweenCapacity = 750;
constexpr int kSequenceCapacity = 312;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the goals
// panel type, and unique_ptr needs the complete type to delete it.
M3Launcher::M3Launcher() = default;
M3Launcher::~M3Launcher() = default;

void M3Launcher::OnEnable() {
    _toolbarToken =
        Quorvane::Match3::M3EditorUI::ToolbarTiles::ToolbarCreatedEvent.Subscribe([this] { OnToolbarCreated(); });
}

void M3Launcher::OnDisable() {
    // The handler captures a bare this, so the subscription must not outlive the enabled launcher.
    Quorvane::Match3::M3EditorUI::ToolbarTiles::ToolbarCreatedEvent.Unsubscribe(_toolbarToken);
}

void M3Launcher::Start() {
    if (!_started) StartUp();
}

void M3Launcher::OnDestroy() {
    // Detaching comes while the panel still exists; _goals frees it only when the launcher itself
    // is destroyed.
    Quorvane::Match3::UI::DetachGoalsPanel(m3Core.Get(), _goals.get());
}

void M3Launcher::StartUp() {
    if (_started) return;
    // Set before the core is checked, so a start without a core is not tried again by a later
    // call.
    _started = true;
    M3Core* core = m3Core.Get();
    if (!core) {
        Platform::Log::Error("M3Launcher: no core to start");
        return;
    }
    Platform::Log::Info("start m3 launcher");
    Platform::AppHost::SetTargetFrameRate(60);
    // The help dialogs' texts are localisation data; the game sets its language at its entry, this scene here.
    if (Platform::Localizer::CurrentLanguage().empty()) Platform::Localizer::SetLanguage("Russian");
    Platform::Engine::Instance().Tweens().Reserve(kTweenCapacity, kSequenceCapacity);
    LoadStandaloneSettings();
    core->SetBoosters(Boosters);
    if (auto* classicRoot = M3ClassicRoot.Get()) classicRoot->SetActive(!IsLine);

    Quorvane::Match3::UI::M3UIController* hud = uiController.Get();
    // With a HUD present it is also the audio handler, and audioOverride is ignored. The returned
    // panel is kept so OnDestroy can detach it.
    _goals = Quorvane::Match3::UI::WireLauncherCore(
        *core, hud, displayOverride, hud ? static_cast<Quorvane::Match3::IAudioHandler*>(hud) : audioOverride,
        targetsItemsController, soundController.Get());
    // The first puzzle opens once the palette reports itself built (its build puts placeholder values in the core,
    // which the real puzzle then replaces); a scene without a palette opens it at once, unless its caller opens one.
    if (auto* palette = ToolbarTiles.Get())
        palette->CreateToolbar();
    else if (loadOnStart)
        OnToolbarCreated();
}

std::shared_ptr<StandaloneSettings> M3Launcher::ReadStandaloneSettings() {
    return StandaloneSettings::Read();
}

// The result tells whether the file was read, not whether the core was configured: without a file
// the defaults are applied and it returns false. Without a core nothing is stored, not even
// _settings.
bool M3Launcher::LoadStandaloneSettings() {
    auto settings = ReadStandaloneSettings();
    const bool read = settings != nullptr;
    if (!settings) settings = std::make_shared<StandaloneSettings>(StandaloneSettings::Defaults());
    M3Core* core = m3Core.Get();
    if (!core) return read;
    _settings = settings;
    core->puzzleName = settings->PuzzleName;
    // The core and _settings share one record, so a change made through either is seen by both.
    core->StandaloneSettings = settings;
    core->loadColors = settings->LoadColors;
    core->showLocks = settings->ShowLocks;
    if (!settings->HideEditorHelpers) core->CustomUITuner = std::make_shared<Quorvane::Match3::EditorCustomUITuner>();
    return read;
}

bool M3Launcher::OnToolbarCreated() {
    M3Core* core = m3Core.Get();
    if (!core) return false;
    return M3FileUtils::LoadPuzzle(core->puzzleName);
}

// Does nothing until the core has a board, so it must be called after the board exists.
void M3Launcher::SetUpSmartM3() {
    M3Core* core = m3Core.Get();
    if (auto* board = core ? core->Board() : nullptr) {
        board->screen = std::make_shared<Quorvane::Match3::M3Landscape>();
        board->logger = std::make_shared<Quorvane::Match3::CustomLogger>();
    }
}

}  // namespace Mirelock::Tools
