#include "tools/standalone/StandaloneScene.h"

#include "engine/control/ClassicM3Control.h"
#include "engine/control/line/LineControl.h"
#include "engine/control/smart/SmartM3Control.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3CoreDebugController.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TutorialController.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "tools/StandaloneSettings.h"
#include "tools/cloud/CloudLevelPanel.h"
#include "tools/editor/EditorDiagnostics.h"
#include "tools/editor/EditorInputHandler.h"
#include "tools/editor/EditorSelectionHandler.h"
#include "tools/editor/M3Launcher.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
namespace Ctl = Quorvane::Match3::Control;

namespace {

// Above the top row and below the bottom row of a seven-row board (half its height is 402.5).
constexpr float kLineUiAboveBoard = 470.0f;
constexpr float kLineHeroesBelowBoard = -500.0f;
constexpr float kCloudPanelAboveBoard = 620.0f;
const char* const kPaletteTemplate = "Templates/EditorPalette";
const Platform::Vec3 kMechanicToolsUnderPalette{-1480.0f, 60.0f, -10.0f};

// Runs before the board scene objects are made: an editor core takes its diagnostics when it wakes.
Quorvane::Match3::UI::BoardSceneObjectsOptions BoardOptions(const StandaloneSceneOptions& o) {
    M3::RegisterEditorDiagnostics();
    Quorvane::Match3::UI::BoardSceneObjectsOptions board;
    if (o.mode == BoardMode::Smart)
        board.makeControl = [](Platform::SceneObject& coreObject) -> Ctl::ControlBehaviour* {
            return coreObject.AddComponent<Ctl::SmartM3Control>();
        };
    if (o.mode == BoardMode::Line)
        board.makeControl = [](Platform::SceneObject& coreObject) -> Ctl::ControlBehaviour* {
            return coreObject.AddComponent<Ctl::LineControl>();
        };
    board.advancedGravity = o.advancedGravity;
    board.hud = o.hud;
    board.display = o.display;
    board.audio = o.audio;
    return board;
}

}  // namespace

std::optional<BoardMode> ParseBoardMode(std::string_view text) {
    if (text == "classic") return BoardMode::Classic;
    if (text == "smart") return BoardMode::Smart;
    if (text == "line") return BoardMode::Line;
    return std::nullopt;
}

std::string_view BoardModeName(BoardMode mode) {
    switch (mode) {
        case BoardMode::Smart:
            return "smart";
        case BoardMode::Line:
            return "line";
        case BoardMode::Classic:
            break;
    }
    return "classic";
}

std::string_view LevelFolderOf(BoardMode mode) {
    switch (mode) {
        case BoardMode::Smart:
            return "M3SmartPuzzles";
        case BoardMode::Line:
            return "M3LinePuzzles";
        case BoardMode::Classic:
            break;
    }
    return "M3Puzzles";
}

std::optional<BoardMode> ModeOfFolder(std::string_view folder) {
    for (BoardMode mode : {BoardMode::Classic, BoardMode::Smart, BoardMode::Line})
        if (folder == LevelFolderOf(mode)) return mode;
    return std::nullopt;
}

StandaloneScene::StandaloneScene(Platform::Engine& engine, StandaloneSceneOptions options)
    : BoardSceneObjects(engine, BoardOptions(options)), _mode(options.mode) {
    launcher = coreObject->AddComponent<M3Launcher>();
    launcher->m3Core = core;
    launcher->soundController = sound;
    launcher->Boosters = options.boosters;
    launcher->M3ClassicRoot = Platform::Ref<Platform::SceneObject>(root);
    launcher->loadOnStart = !options.startNow;
    if (hud) {
        launcher->uiController = Platform::Ref<Quorvane::Match3::UI::M3UIController>(hud);
    } else {
        launcher->displayOverride = Display();
        launcher->audioOverride = Audio();
    }
    launcher->targetsItemsController = GoalsList();
    // The level scene has no hero or enemy rows above the board: a line board stays where the layout put it.
    if (auto* line = dynamic_cast<Ctl::LineControl*>(control)) {
        line->coreRestY = core->Node().LocalPosition().y;
        // The line display (the damage text of the line being drawn) sits above the board.
        if (auto lineUi = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/M3LineUI"))
            engine.Instantiate(lineUi, Platform::Vec3(0.0f, kLineUiAboveBoard, 0.0f), coreObject);
        // The heroes with their bonus progress sit below it.
        if (auto heroes = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/M3LineHeroes"))
            engine.Instantiate(heroes, Platform::Vec3(0.0f, kLineHeroesBelowBoard, 0.0f), coreObject);
    }
    // Smart levels are landscape boards.
    if (options.mode == BoardMode::Smart) launcher->SetUpSmartM3();
    if (options.editor) {
        editor = AttachEditor(*core);
        // Its keyboard and mouse: hot keys, painting drags, the open-puzzle window.
        AttachEditorInput(*core);
        // The editor's exchange of level files with the cloud account, above the board.
        Platform::SceneObject* cloud = engine.CreateObject("CloudLevels", root);
        cloud->Node().SetLocalPosition(Platform::Vec3(0.0f, kCloudPanelAboveBoard, 0.0f));
        cloud->AddComponent<Quorvane::Match3::Utils::Dropbox::CloudLevelPanel>();
        // Its per-step log is off until a developer switches it on; on a device it switches itself off.
        coreObject->AddComponent<Quorvane::Match3::Mock::M3CoreDebugController>()->core = core;
    }
    // ---- the editor's palette ----
    if (options.editor && options.palette) {
        if (auto templ = Platform::TemplateRegistry::FindOrLoad(kPaletteTemplate))
            if (Platform::SceneObject* object = engine.Instantiate(templ))
                palette = object->GetComponent<M3::M3EditorUI::ToolbarTiles>();
        if (!palette) Platform::Log::Error(std::string("StandaloneScene: no palette template ") + kPaletteTemplate);
        _palette = Platform::Ref<M3::M3EditorUI::ToolbarTiles>(palette);
        launcher->ToolbarTiles = _palette;
        // The chosen tile's extra buttons stand under the palette, clear of the board.
        if (hud && hud->MechanicTools) hud->MechanicTools->Node().SetLocalPosition(kMechanicToolsUnderPalette);
    }
    // ---- end of the editor's palette ----
    if (options.startNow) launcher->StartUp();
}

StandaloneScene::~StandaloneScene() {
    if (auto* live = _palette.Get(); live && !Options().sceneOwnsObjects) Engine().DestroyNow(&live->Object());
}

void StandaloneScene::KeepStoredColoursFor(const std::string& name) {
    // A how-to tutorial leads the player through one authored swap, which only matches on the board as stored.
    const auto& settings = launcher->Settings();
    core->loadColors =
        (settings && settings->LoadColors) || M3::Tutorials::TutorialController::Puzzles().contains(name);
}

bool StandaloneScene::OpenResource(const std::string& name) {
    core->puzzleName = name;
    KeepStoredColoursFor(name);
    return launcher->OnToolbarCreated();
}

void StandaloneScene::OpenDocument(const std::string& name, std::shared_ptr<M3::NewPuzzleJson> document) {
    KeepStoredColoursFor(name);
    // A document from a file stands alone: no shipped level becomes its second part or its base by name.
    core->SetPart2Json(nullptr);
    core->SetBasePuzzleJson(nullptr);
    core->LoadPuzzle(name, std::move(document), M3Core::PartLookup::None);
}

}  // namespace Mirelock::Tools
