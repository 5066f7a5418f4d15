// A standalone level scene with the editor attached and a small level open, for the editor's tests. Owned by the
// test that makes it; the persistent folder is a fresh temporary one.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "tests/platform/TempFolder.h"
#include "tools/editor/EditorSelectionHandler.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools::EditorTest {

// 5 x 5, four colours, stored colours kept. (1,1): a lily pad with a bobber on a cell with tiles and a fixed colour;
// (2,2): a red token under ice; (3,3): a blue token in a blue crate; (0,4): a lily pad with a duck; (2,0): a cell with
// tiles; (4,0): a hidden cell; a wall on the south side of (3,1).
inline const char* const kSmallLevel =
    R"({"width":5,"height":5,"maxRainbowValue":5,"colors":4,"maxSteps":30,"maxTime":0,)"
    R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}],)"
    R"("tokens":[)"
    R"({"x":1,"y":1,"name":"GlassBlockToken","color":-1,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},)"
    R"("flags":{},"ints":{"bobberColor":3}}},)"
    R"({"x":2,"y":2,"name":"SimpleToken","color":1,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},)"
    R"("flags":{},"ints":{"IceLevel":1}}},)"
    R"({"x":3,"y":3,"name":"SimpleToken","color":3,"args":{"mechanics":[],"mechArgs":{"Crate":{"color":3}},)"
    R"("mechTokenArgs":{},"flags":{},"ints":{"CrateLevel":1}}},)"
    R"({"x":0,"y":4,"name":"GlassBlockToken","color":-1,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":)"
    R"({"RubberDuck":{"jsonToken":{"x":0,"y":0,"name":"NutToken","color":-1,"args":null}}},"flags":{},)"
    R"("ints":{"RubberDuckLevel":1}}}],)"
    R"("cells":[)"
    R"({"x":1,"y":1,"args":{"mechanics":[],"mechArgs":{"TileCell":{"level":1},"FixedColorCell":{"level":1}},)"
    R"("mechTokenArgs":{},"flags":{},"ints":{}}},)"
    R"({"x":2,"y":0,"args":{"mechanics":[],"mechArgs":{"TileCell":{"level":1}},"mechTokenArgs":{},"flags":{},)"
    R"("ints":{}}},)"
    R"({"x":4,"y":0,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}},)"
    R"({"x":3,"y":1,"args":{"mechanics":[],"mechArgs":{"CellDividers":{"border_2":1,"lifeOf_2":1}},)"
    R"("mechTokenArgs":{},"flags":{},"ints":{}}}]})";

class EditorScene {
public:
    // `palette`: the editor's palette too, built before the level opens.
    explicit EditorScene(const char* level = kSmallLevel, bool palette = false) {
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
        Platform::Random::Seed(11);
        // Saved puzzles go to the temporary folder.
        temp.Put("standalone-settings.json",
                 R"({"PuzzleName":"edit-1","PuzzlesPersistentDataPath":")" + temp.Path() +
                     R"(","LoadColors":true,"ShowLocks":false,"HideEditorHelpers":false,"MaxStepsDefault":30})");
        StandaloneSceneOptions options;
        options.editor = true;
        options.palette = palette;
        {
            // The palette's build opens the settings' puzzle, which is the fixture's own, not a shipped one.
            std::optional<Platform::LogCapture> quiet;
            if (palette) quiet.emplace();
            scene = std::make_unique<StandaloneScene>(*engine, options);
        }
        selection = scene->editor;
        Open("edit-1", level);
    }
    ~EditorScene() {
        scene.reset();
        engine.reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    void Open(const std::string& name, const std::string& text) {
        auto document = Quorvane::Match3::NewPuzzleJson::FromText(text);
        if (!document) throw std::runtime_error("the fixture level does not parse");
        scene->core->loadColors = true;
        scene->OpenDocument(name, std::make_shared<Quorvane::Match3::NewPuzzleJson>(std::move(*document)));
        scene->core->loadColors = true;
    }

    /// The level document the board saves as.
    std::string Document() const { return scene->core->GetNewPuzzleJson()->ToText(); }

    Quorvane::Match3::Board& Board() const { return *scene->board; }
    Quorvane::Match3::CellController* Cell(Platform::GridPoint p) const { return scene->board->GetCell(p); }
    Quorvane::Match3::AbstractToken* Token(Platform::GridPoint p) const { return scene->board->GetToken(p); }
    std::string KindAt(Platform::GridPoint p) const {
        auto* token = Token(p);
        return token ? token->ToJson().KindName() : std::string();
    }

    /// Selects the cell and paints the buffer on it.
    void PaintAt(Platform::GridPoint p) {
        selection->SelectCellByPoint(p);
        selection->RepeatLastObject();
    }
    void DeleteAt(Platform::GridPoint p) {
        selection->SelectCellByPoint(p);
        selection->RemoveInEditor();
    }
    /// The pointer over the cell's centre, moved by `offset` scene units; applied with the next frame.
    void PointAt(Platform::GridPoint p, Platform::Vec3 offset = {}) {
        const Platform::Vec3 centre = Cell(p)->Node().Position();
        engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(centre + offset));
        engine->RunFrame(1.0f / 60.0f);
    }

    PlatformTest::TempFolder temp;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<StandaloneScene> scene;
    EditorSelectionHandler* selection = nullptr;
};

}  // namespace Mirelock::Tools::EditorTest
