/*
 * Brings a match-3 core up for a battle. StartUp takes the settings and the puzzle name from
 * storage, initialises the core and wires it to display and sound; OnToolbarCreated then loads the
 * puzzle and lifts the move limit. On a device StartUp makes that last call itself, while in the
 * editor the toolbar event does. The smaller components copy the save's trinkets into the board
 * control, mirror the touch state in a marker, and hide the editor's interface once a puzzle has
 * loaded.
 */
#include "game/battle/launcher/VeskM3Launcher.h"

#include "engine/control/BoardUIItemHandler.h"
#include "engine/core/Board.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/StandaloneSettings.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/LauncherWiring.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "game/battle/board/VeskSmartM3Control.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace Mirelock::Battlefield {

using Quorvane::Match3::M3FileUtils;

namespace {

constexpr int kTweenCapacity = 750;
constexpr int kSequenceCapacity = 312;

}  // namespace

VeskM3Launcher::VeskM3Launcher() = default;
VeskM3Launcher::~VeskM3Launcher() = default;

// The callback captures this, so the token has to be kept and given back in OnDisable; otherwise
// the event could call a launcher that is gone.
void VeskM3Launcher::OnEnable() {
    _toolbarToken =
        Quorvane::Match3::M3EditorUI::ToolbarTiles::ToolbarCreatedEvent.Subscribe([this] { OnToolbarCreated(); });
}

void VeskM3Launcher::OnDisable() {
    Quorvane::Match3::M3EditorUI::ToolbarTiles::ToolbarCreatedEvent.Unsubscribe(_toolbarToken);
}

// StartUp may already have been called directly, before the first frame.
void VeskM3Launcher::Start() {
    if (!_started) StartUp();
}

// StartUp wired the goals panel to the core, so the link is cut here, before _goals is freed with
// the launcher.
void VeskM3Launcher::OnDestroy() {
    Quorvane::Match3::UI::DetachGoalsPanel(m3Core.Get(), _goals.get());
}

void VeskM3Launcher::StartUp() {
    if (_started) return;
    // Set before the core is checked, so a start without a core is not tried again. m3Core must be
    // assigned beforehand.
    _started = true;
    M3Core* core = m3Core.Get();
    if (!core) {
        Platform::Log::Error("VeskM3Launcher: no core to start");
        return;
    }
    Platform::Log::Info("start vesk m3 launcher");
    Platform::AppHost::SetTargetFrameRate(60);
    Platform::Engine::Instance().Tweens().Reserve(kTweenCapacity, kSequenceCapacity);
    // Chooses core->puzzleName and fills _settings, both of which OnToolbarCreated uses later.
    LoadStandaloneSettings();
    core->Init(Boosters);
    if (Platform::AppHost::IsEditor())
        if (auto* brd = core->Board()) brd->logger = std::make_shared<Quorvane::Match3::CustomLogger>();
    if (auto* classicRoot = M3ClassicRoot.Get()) classicRoot->SetActive(!IsLine);
    if (auto* brd = core->Board()) brd->root = &core->Object();
    _goals = Quorvane::Match3::UI::WireLauncherCore(*core, uiController.Get(), displayOverride,
                                                    App::Audio::AudioManager::Instance(), targetsItemsController,
                                                    soundController.Get());
    // On a device (and in the editor as on a device) the puzzle loads at once; the editor's palette, when it is
    // built, reports itself and loads it then.
    if (!Platform::AppHost::IsEditor() || uiAsOnDevice) OnToolbarCreated();
}

void VeskM3Launcher::LoadStandaloneSettings() {
    _settings = Quorvane::Match3::StandaloneSettings::ReadOrDefaults();
    M3Core* core = m3Core.Get();
    if (!core) return;
    core->StandaloneSettings = _settings;
    core->loadColors = _settings->LoadColors;
    core->showLocks = _settings->ShowLocks;
    // Stays empty if the save, its location, the level or the level's puzzle name is missing; each
    // of these cases ends in kDefaultPuzzle.
    std::string puzzle;
    auto save = App::Json::Persistence::Save();
    if (save && save->location)
        if (const std::optional<App::Json::LevelJson> level = save->location->LoadLevel()) puzzle = level->puzzleName;
    core->puzzleName = puzzle.empty() ? kDefaultPuzzle : puzzle;
}

// Can run more than once, as each toolbar event calls it. Every run loads core->puzzleName again
// and then lifts the limit again, also after a failed load. Neither StartUp nor the event callback
// uses the result, so a failure shows only in the log.
bool VeskM3Launcher::OnToolbarCreated() {
    M3Core* core = m3Core.Get();
    if (!core) return false;
    if (_settings) _settings->HideEditorHelpers = true;
    const bool loaded = M3FileUtils::LoadPuzzle(core->puzzleName);
    if (!loaded)
        Platform::Log::Error("The battle's puzzle " + core->puzzleName +
                             " does not load: the battlefield is not built");
    // Lifted after the load: the load's listeners still see the level document's limit.
    core->maxSteps = kNoMoveLimit;
    return loaded;
}

// The core is cleared while its object is still active. Each reference may be empty, and the
// remaining steps still run.
void VeskM3Launcher::Back() {
    M3Core* core = m3Core.Get();
    if (core) core->Clear();
    if (core) core->Object().SetActive(false);
    if (auto* hud = uiController.Get()) hud->Object().SetActive(false);
    if (auto* levels = levelsViewHandler.Get()) levels->SetActive(true);
}

// ---- neighbours -----------------------------------------------------------------------------------------------------

void VeskControlHandler::SetUp() {
    VeskSmartM3Control* control = veskSmartM3Control.Get();
    auto save = App::Json::Persistence::Save();
    // Without a save the control keeps the bonuses it had.
    if (!control || !save) return;
    // Both arrays follow the order of VeskSaveJson::shapes: index 0 is the square bonus, 1 the
    // match of four, 2 the match of five. Reordering shapes would give trinkets to the wrong
    // matches. A shape without a trinket resets its name.
    std::array<std::optional<std::string>*, 3> names{&control->squareBonus, &control->match4Bonus,
                                                     &control->match5Bonus};
    std::array<std::shared_ptr<App::Json::VeskWeaponJson>, 3> records;
    for (std::size_t i = 0; i < Json::VeskSaveJson::shapes.size(); ++i) {
        records[i] = save->GetTrinketJson(Json::VeskSaveJson::shapes[i]);
        *names[i] = records[i] ? std::optional<std::string>(records[i]->name) : std::nullopt;
    }
    // Emptied first, so trinkets from an earlier call do not linger. The map is keyed by name: if
    // two shapes hold a trinket of the same name, one entry remains, with the later record.
    control->trinketJsons.clear();
    for (const auto& record : records)
        if (record) control->trinketJsons.insert_or_assign(record->name, record);
}

bool IsBattleOnIndicator::IsShown() const {
    const Platform::SceneObject* marker = indicator.Get();
    return marker && marker->ActiveSelf();
}

void IsBattleOnIndicator::Update() {
    const auto* touch = boardUIItemHandler.Get();
    // The marker shows while touches are off. With no touch handler assigned it is hidden.
    if (Platform::SceneObject* marker = indicator.Get()) marker->SetActive(touch && !touch->Enabled());
}

void EditorUIHandler::OnEnable() {
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { OnPuzzleLoaded(); });
}

void EditorUIHandler::OnDisable() {
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
}

void EditorUIHandler::OnPuzzleLoaded() {
    // The flag is read when the event arrives, so it can be set after this component is enabled,
    // as long as no puzzle has loaded yet.
    if (!hideEditorUI) return;
    if (Platform::SceneObject* root = interfaceRoot.Get()) root->SetActive(false);
}

}  // namespace Mirelock::Battlefield
