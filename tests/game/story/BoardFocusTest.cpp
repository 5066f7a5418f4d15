// The board focus steps of the battle stories on a live battle board: the hole over the named cells, the move hint
// (which token moves where, which ones shake with it), the core's switch against the idle hint, and the cases
// where the hint cannot be shown.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/BoardSceneObjects.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/story/StorySteps.h"
#include "platform/draw/TextLabel.h"
#include "tests/game/battle/BattleFixture.h"

namespace StoryTest {
namespace {

using Mirelock::UI::FocusWindow;
using Mirelock::UI::MessageWindow;
using Mirelock::VeskStory::StorySteps;
using Platform::GridPoint;
using Platform::Vec3;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Control::ClassicM3Control;

// A plain battle on three heroes; its board is the random 8 x 7 one of the battle puzzles.
constexpr const char* kPlainBattle = R"({"puzzleName": "battle-2", "waves": [{"enemyNames": ["Slime"]}]})";

struct BoardFocusCase {
    const char* name;
    MessageWindow* (*open)(const std::string&);
    GridPoint first, last;  // the hole's corner cells
    GridPoint mover;
    std::vector<GridPoint> rest;
    bool switchLeftSet;
};

void PrintTo(const BoardFocusCase& c, std::ostream* os) {
    *os << c.name;
}

const BoardFocusCase kCases[] = {
    {"Level1", &StorySteps::OpenFocusWindowLevel1, {3, 3}, {6, 3}, {6, 3}, {{3, 3}, {4, 3}}, false},
    {"SpellPractice",
     &StorySteps::OpenFocusWindowSpellPractice,
     {4, 2},
     {6, 3},
     {6, 3},
     {{4, 2}, {4, 3}, {5, 2}},
     true},
};

class BoardFocusTest : public BattleTest::BattleTestBase, public ::testing::WithParamInterface<BoardFocusCase> {
protected:
    void LoadBoard() {
        BattleTest::BattleScene& scene = LoadLevelRecord(kPlainBattle);
        battle = &scene;
        ASSERT_TRUE(scene.RunUntilReady(20.0f));
        control = dynamic_cast<ClassicM3Control*>(scene.core->control.Get());
        ASSERT_NE(control, nullptr);
    }
    Vec3 CellWorld(GridPoint p) const { return battle->board->GetToken(p)->Node().Position(); }

    BattleTest::BattleScene* battle = nullptr;
    ClassicM3Control* control = nullptr;
};

TEST_P(BoardFocusTest, CutsTheHoleOverTheCellsAndShakesTheMove) {
    const BoardFocusCase& c = GetParam();
    LoadBoard();
    MessageWindow* window = c.open("Собери три в ряд");
    ASSERT_NE(window, nullptr);
    auto* focus = window->Object().GetComponent<FocusWindow>();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->Holes().size(), 1u);
    Platform::SceneObject* hole = focus->Holes()[0].Get();
    ASSERT_NE(hole, nullptr);

    // The hole lies on the corner cells' middle and spans them, at 112 units a cell (the battle board's cells are
    // drawn a little larger, so the middle may shift by a fraction of that difference).
    const Vec3 a = CellWorld(c.first), b = CellWorld(c.last);
    const Vec3 centre = hole->Node().Position();
    EXPECT_NEAR(centre.x, (a.x + b.x) * 0.5f, 2.0f);
    EXPECT_NEAR(centre.y, (a.y + b.y) * 0.5f, 2.0f);
    const Vec3 scale = hole->Node().LocalScale();
    const float halfW = scale.x * FocusWindow::kSquareMaskSize * 0.5f;
    const float halfH = scale.y * FocusWindow::kSquareMaskSize * 0.5f;
    EXPECT_FLOAT_EQ(halfW * 2.0f, static_cast<float>(c.last.x - c.first.x + 1) * FocusWindow::kCellUnits);
    EXPECT_FLOAT_EQ(halfH * 2.0f, static_cast<float>(c.last.y - c.first.y + 1) * FocusWindow::kCellUnits);
    for (const Vec3& corner : {a, b}) {
        EXPECT_LT(std::abs(corner.x - centre.x), halfW - 40.0f) << "a corner cell's centre is well inside";
        EXPECT_LT(std::abs(corner.y - centre.y), halfH - 40.0f);
    }
    // A neighbour outside the hole stays shaded.
    const Vec3 outside = CellWorld({c.first.x - 1, c.first.y});
    EXPECT_GT(std::abs(outside.x - centre.x), halfW);
    auto* label = focus->cloudText->GetComponentInChildren<Platform::TextLabel>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Собери три в ряд");
    const Vec3 topRow = CellWorld({0, battle->board->Height() - 1});
    EXPECT_GT(focus->cloudText->Node().Position().y, topRow.y + 100.0f) << "the text goes above the board";

    // The hint: the mover first, then the rest of the figure, all shaking.
    std::vector<AbstractToken*> expected{battle->board->GetToken(c.mover)};
    for (GridPoint p : c.rest) expected.push_back(battle->board->GetToken(p));
    EXPECT_EQ(control->_shakingList, expected);
    EXPECT_TRUE(control->_shakingSeq.IsActive());
    EXPECT_EQ(battle->core->disableWaitingForShake, c.switchLeftSet);

    // The mover nudges West, towards the cell the move takes it to; the others stay on their cells.
    AbstractToken* mover = expected[0];
    const float restX = mover->Node().LocalPosition().x;
    Engine().Advance(0.6f);
    EXPECT_LT(mover->Node().LocalPosition().x, restX - 10.0f);
    EXPECT_NEAR(mover->Node().LocalPosition().y, battle->board->GetPosition(c.mover).y, 1.0f);
    window->Close();
}

TEST_P(BoardFocusTest, AMissingTokenAtANamedCellGivesNoOverlay) {
    const BoardFocusCase& c = GetParam();
    for (GridPoint gone : std::vector<GridPoint>{c.mover, c.rest.back()}) {
        SCOPED_TRACE(gone.x * 10 + gone.y);
        LoadBoard();
        battle->board->RemoveByPoint(gone);
        Platform::LogCapture log;
        EXPECT_EQ(c.open("text"), nullptr);
        EXPECT_TRUE(log.Contains("no token at (" + std::to_string(gone.x) + ", " + std::to_string(gone.y) + ")"));
        EXPECT_EQ(Engine().FindObjectOfType<FocusWindow>(), nullptr) << "no overlay left behind";
        EXPECT_FALSE(battle->core->disableWaitingForShake);
    }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, BoardFocusTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A board run by another control than the classic one's family gets the hole and the text, but no hint.
class BoardFocusOtherControlTest : public ShellTest::ShellTestBase {};

TEST_F(BoardFocusOtherControlTest, HoleWithoutHint) {
    Mirelock::App::Node::RegisterShellComponentTypes();
    Quorvane::Match3::Control::RegisterLineComponentTypes();
    Quorvane::Match3::UI::BoardSceneObjectsOptions options;
    options.hud = false;
    options.makeControl = [](Platform::SceneObject& core) -> Quorvane::Match3::Control::ControlBehaviour* {
        return core.AddComponent<Quorvane::Match3::Control::LineControl>();
    };
    Quorvane::Match3::UI::BoardSceneObjects scene(Engine(), options);
    Engine().AdvanceFrames(1);
    ASSERT_EQ(M3Core::Instance(), scene.core);
    for (const BoardFocusCase& c : kCases) {
        SCOPED_TRACE(c.name);
        MessageWindow* window = c.open("text");
        ASSERT_NE(window, nullptr);
        auto* focus = window->Object().GetComponent<FocusWindow>();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->Holes().size(), 1u);
        EXPECT_FALSE(scene.core->disableWaitingForShake) << "the switch is only touched with a hint";
        window->Close();
        Engine().Advance(1.0f);
    }
}

}  // namespace
}  // namespace StoryTest
