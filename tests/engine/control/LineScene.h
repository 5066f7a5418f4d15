// The control scene run by the line control, with drags injected through the pointer: each step puts the pointer
// over a cell (or beside it) and hands the cell to the control, as the board's touch item does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineControl.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "tests/engine/control/ControlScene.h"

namespace LineTest {

using ControlTest::QuietRows;
using Platform::GridPoint;
using Platform::Vec3;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

class LineScene : public ControlTest::ControlScene {
public:
    LineScene() {
        Ctl::RegisterLineComponentTypes();
        line = scene.coreObject->AddComponent<Ctl::LineControl>();
        Ctl::WireBoardScene({scene.core, scene.board, line, scene.swap, pop, shuffle});
        M3Templates::Instance().ResetMergedMakers();
    }

    // Loads the rows with the waits off, so that no hint starts while a test draws. The level's own heroes and
    // enemy queue are put away: every colour fights with the empty hero and no enemy weakens a colour, unless the
    // test adds its own.
    void LoadLine(const std::vector<std::string>& rows, int maxSteps = 20, std::string_view extra = {}) {
        LoadLineWithUnits(rows, maxSteps, extra, "control-1");
        line->ClearEnemies();
        line->_heroes.clear();
    }

    // Loads the rows and keeps the heroes and the queue the level made.
    void LoadLineWithUnits(const std::vector<std::string>& rows, int maxSteps, std::string_view extra,
                           const std::string& name) {
        Load(rows, maxSteps, extra, name);
        Core().disableWaitingForShake = true;
    }

    // A hero of the colour with that attack at card level 1.
    Ctl::HeroController* AddHero(TokenColor color, int attack) {
        auto* object = scene.engine->CreateObject("Hero", scene.m3);
        auto* hero = object->AddComponent<Ctl::HeroController>();
        hero->Color = color;
        hero->BaseAttack = attack;
        const auto index = static_cast<std::size_t>(static_cast<int>(color) - 1);
        if (line->_heroes.size() <= index) line->_heroes.resize(index + 1, nullptr);
        line->_heroes[index] = hero;
        return hero;
    }

    // Puts the pointer at the cell's centre plus `offset` (board units).
    void PointAt(GridPoint p, Vec3 offset = {}) {
        Vec3 local = scene.board->GetPosition(p) + offset;
        const Vec3 world = scene.board->root ? scene.board->root->Node().TransformPoint(local) : local;
        scene.engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        scene.engine->RunFrame(1.0f / 60.0f);
    }

    void Press(GridPoint p) {
        PointAt(p);
        line->OnDown(p, Vec3{});
    }
    void DragTo(GridPoint p, Vec3 offset = {}) {
        PointAt(p, offset);
        line->OnDrag(p);
    }
    void Release(GridPoint p) { line->OnUp(p, Vec3{}); }

    // Press on the first point and drag through the others, without releasing.
    void Draw(const std::vector<GridPoint>& path) {
        if (path.empty()) return;
        Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) DragTo(path[i]);
    }

    std::vector<GridPoint> LinePoints() const {
        std::vector<GridPoint> points;
        for (AbstractToken* token : line->Line()) points.push_back(token->Point);
        return points;
    }

    Ctl::LineControl* line = nullptr;
};

class LineSceneTest : public ::testing::Test {
protected:
    LineScene s;
};

}  // namespace LineTest
