// The level editor in a real window (an X display; tests/app_window/run-under-xvfb gives a virtual one), driven by
// injected mouse and keys as a designer drives it: a bomb tile picked in the palette and painted on three cells with
// a right-button drag, a wall tile picked and a wall drawn, the wall undone with the HUD's undo button, the level
// saved with Ctrl+S. The window's own pictures are kept in MIRELOCK_WINDOW_SHOTS when it names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/lib/CommandLine.h"
#include "app/lib/EditorApp.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "tests/app_window/WindowTestStart.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/editor/EditorInputScene.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock {
namespace {

namespace M3 = Quorvane::Match3;
using Platform::GridPoint;

constexpr int kMaxFrames = 3000;
constexpr int kSettleFrames = 30;  // the palette and the board's first frames before the first click

// One step a frame: a mouse move, a button or key change, a wait, or a check of what the editor now holds.
struct Step {
    std::function<void(Platform::Engine&, Tools::StandaloneScene&)> run;
};

class EditorDriver {
public:
    EditorDriver(std::string shots, std::string savedLevel) : _shots(std::move(shots)), _saved(std::move(savedLevel)) {}

    bool AfterFrame(Platform::Engine& engine, Tools::StandaloneScene& scene) {
        if (++_frames > kMaxFrames) {
            problem = "the run took over " + std::to_string(kMaxFrames) + " frames";
            return false;
        }
        if (_frames == kSettleFrames) Plan(scene);
        if (_frames < kSettleFrames) return true;
        if (_steps.empty()) return false;
        Step step = std::move(_steps.front());
        _steps.pop_front();
        if (step.run) step.run(engine, scene);
        return problem.empty();
    }

    std::string problem;
    std::string openShot, paintedShot, undoneShot;
    std::string afterPaint, afterWall, afterUndo, savedText;
    int bombsPainted = 0;

private:
    static Platform::Vec2 Pixel(const Platform::Vec3& world) { return Platform::ViewCamera::Main().WorldToScreen(world); }

    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) _steps.push_back({});
    }
    void Do(std::function<void(Platform::Engine&, Tools::StandaloneScene&)> run) { _steps.push_back({std::move(run)}); }
    void Move(std::function<Platform::Vec3(Tools::StandaloneScene&)> where) {
        Do([where](Platform::Engine& engine, Tools::StandaloneScene& scene) {
            engine.GetInput().InjectMouseMove(Pixel(where(scene)));
        });
    }
    void Button(int button, bool down) {
        Do([button, down](Platform::Engine& engine, Tools::StandaloneScene&) {
            engine.GetInput().InjectMouseButton(button, down);
        });
    }
    void Click(std::function<Platform::Vec3(Tools::StandaloneScene&)> where) {
        Move(where);
        Wait(1);
        Button(0, true);
        Wait(1);
        Button(0, false);
        Wait(3);
    }
    void Capture(std::string* into, const std::string& name) {
        Do([this, into, name](Platform::Engine& engine, Tools::StandaloneScene&) {
            const std::string path = (std::filesystem::path(_shots) / name).string();
            if (Platform::RequestWindowCapture(engine.Backend(), path)) *into = path;
        });
        Wait(3);  // the capture is of the next presented frame
    }
    void Snapshot(std::string* into) {
        Do([into](Platform::Engine&, Tools::StandaloneScene& scene) { *into = scene.core->GetNewPuzzleJson()->ToText(); });
    }

    static M3::M3EditorUI::AbstractToolbarTile* Tile(Tools::StandaloneScene& scene,
                                                    const std::function<bool(M3::M3EditorUI::AbstractToolbarTile&)>& is) {
        if (!scene.palette) return nullptr;
        for (auto* tile : scene.palette->Items())
            if (tile && is(*tile)) return tile;
        return nullptr;
    }
    static M3::M3EditorUI::AbstractToolbarTile* BombTile(Tools::StandaloneScene& scene) {
        return Tile(scene, [](M3::M3EditorUI::AbstractToolbarTile& t) {
            return t._jsonToken && t._jsonToken->name.value_or("") == "BombMatch4";
        });
    }
    // The second wall tile: a wall that stands (its first side stepped up).
    static M3::M3EditorUI::AbstractToolbarTile* WallTile(Tools::StandaloneScene& scene) {
        int seen = 0;
        return Tile(scene, [&seen](M3::M3EditorUI::AbstractToolbarTile& t) {
            return t._jsonCell && Platform::ToJsonText(*t._jsonCell).find("CellDividers") != std::string::npos &&
                   ++seen == 2;
        });
    }
    static Platform::Vec3 CellAt(Tools::StandaloneScene& scene, GridPoint p) {
        const M3::CellController* cell = scene.board->GetCell(p);
        return cell ? cell->Node().Position() : Platform::Vec3();
    }

    void Plan(Tools::StandaloneScene& scene) {
        Capture(&openShot, "editor-open.png");
        if (!BombTile(scene) || !WallTile(scene)) {
            problem = "the palette has no bomb tile or no second wall tile";
            return;
        }
        // The bomb tile, then a right-button drag over three cells of the second row.
        Click([](Tools::StandaloneScene& s) { return BombTile(s)->UIItem->Node().Position(); });
        Move([](Tools::StandaloneScene& s) { return CellAt(s, {1, 1}); });
        Wait(1);
        Button(1, true);
        for (int x : {1, 2, 3}) {
            Move([x](Tools::StandaloneScene& s) { return CellAt(s, {x, 1}); });
            Wait(2);
        }
        Button(1, false);
        Wait(5);
        Do([this](Platform::Engine&, Tools::StandaloneScene& s) {
            for (int x : {1, 2, 3})
                if (const M3::AbstractToken* token = s.board->GetToken({x, 1});
                    token && token->ToJson().name.value_or("") == "BombMatch4")
                    ++bombsPainted;
        });
        Snapshot(&afterPaint);
        // The wall tile, then a right click on the edge between two cells of the fourth row.
        Click([](Tools::StandaloneScene& s) { return WallTile(s)->UIItem->Node().Position(); });
        Move([](Tools::StandaloneScene& s) { return (CellAt(s, {2, 3}) + CellAt(s, {3, 3})) * 0.5f; });
        Wait(1);
        Button(1, true);
        Wait(2);
        Button(1, false);
        Wait(5);
        Snapshot(&afterWall);
        Capture(&paintedShot, "editor-painted.png");
        // The HUD's undo button takes the wall back.
        Click([](Tools::StandaloneScene& s) {
            M3::UI::M3UIController* hud = s.hud;
            auto* undo = hud ? hud->undo.Get() : nullptr;
            return undo ? undo->Object().Node().Position() : Platform::Vec3();
        });
        Wait(5);
        Snapshot(&afterUndo);
        // Ctrl+S saves the level under its name.
        Do([](Platform::Engine& engine, Tools::StandaloneScene&) {
            engine.GetInput().InjectKeyDown(Platform::KeyCode::LeftControl);
        });
        Wait(1);
        Do([](Platform::Engine& engine, Tools::StandaloneScene&) { engine.GetInput().InjectKeyDown(Platform::KeyCode::S); });
        Wait(1);
        Do([](Platform::Engine& engine, Tools::StandaloneScene&) {
            engine.GetInput().InjectKeyUp(Platform::KeyCode::S);
            engine.GetInput().InjectKeyUp(Platform::KeyCode::LeftControl);
        });
        Wait(10);
        Do([this](Platform::Engine&, Tools::StandaloneScene&) {
            savedText = Platform::FileSystem::ReadAllText(_saved).value_or("");
        });
        Capture(&undoneShot, "editor-saved.png");
    }

    std::string _shots, _saved;
    std::deque<Step> _steps;
    int _frames = 0;
};

TEST(EditorWindowTest, PaintsTokensAndAWallUndoesTheWallAndSavesTheLevel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run through tests/app_window/run-under-xvfb)";
    Tools::EditorTest::EditorLevelRoot levels;  // saves land in a copy of the level folder
    PlatformTest::TempFolder data;
    const std::string shots = WindowTest::StartWindowTest(data.Path());
    data.Put("standalone-settings.json",
             R"({"PuzzleName":"set-4","PuzzlesPersistentDataPath":")" + levels.Levels() + R"("})");
    const std::string original = levels.LevelText("set-4");

    CommandLineOptions options;
    options.editor = true;
    options.level = "set-4";
    options.dataDir = data.Path();
    options.seed = 3;
    EditorDriver driver(shots, levels.LevelPath("set-4"));
    std::ostringstream out, err;
    const int code = RunEditorApp(options, {&out, &err}, [&driver](Platform::Engine& engine, Tools::StandaloneScene& s) {
        return driver.AfterFrame(engine, s);
    });
    ASSERT_EQ(code, 0) << out.str() << err.str();
    ASSERT_TRUE(driver.problem.empty()) << driver.problem << '\n' << out.str() << err.str();

    EXPECT_EQ(driver.bombsPainted, 3) << "the drag painted the bomb on each cell it entered";
    EXPECT_NE(driver.afterWall, driver.afterPaint) << "the wall changed the level";
    EXPECT_NE(driver.afterWall.find("CellDividers"), std::string::npos) << driver.afterWall;
    EXPECT_EQ(driver.afterUndo, driver.afterPaint) << "the undo took the wall back and nothing else";
    EXPECT_EQ(driver.savedText, driver.afterUndo) << "Ctrl+S wrote the level as the board shows it";
    EXPECT_NE(driver.savedText, original);
    for (const std::string& shot : {driver.openShot, driver.paintedShot, driver.undoneShot})
        EXPECT_TRUE(!shot.empty() && Platform::FileSystem::Exists(shot)) << shot;
    Platform::AppHost::Reset();
    Platform::FileSystem::SetPersistentDataPath({});
}

}  // namespace
}  // namespace Mirelock
