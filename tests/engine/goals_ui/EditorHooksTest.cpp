// The editor pieces the HUD builds on: the undo history, the cell selection, the panel rows' buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CellController.h"
#include "engine/core/IEditorSession.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/core/BoardScene.h"
#include "tools/editor/EditorSelectionHandler.h"

namespace {

using Mirelock::Tools::EditorSelectionHandler;
using Quorvane::Match3::CommandManager;
using Quorvane::Match3::M3Command;
using Quorvane::Match3::M3EditorUI::MechanicTool;
using Quorvane::Match3::M3EditorUI::MechanicValueItemController;
using Quorvane::Match3::M3EditorUI::MechanicViewItemController;

// Appends "+name" when done and "-name" when taken back.
class Step : public M3Command {
public:
    // The log is borrowed, and the history keeps commands alive, so the log has to outlive the
    // manager.
    Step(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    void Execute() override { _log->push_back("+" + _name); }
    void Undo() override { _log->push_back("-" + _name); }

private:
    std::string _name;
    std::vector<std::string>* _log;
};

TEST(EditorCommandsTest, UndoAndRedoWalkTheHistoryAndReportWhatIsLeft) {
    std::vector<std::string> log;
    std::vector<std::string> buttons;
    CommandManager manager;
    // Writes each update as two letters, undo then redo, with a capital where the step is
    // possible. "uR" means that nothing can be undone but something can be redone.
    manager.onUpdateUI = [&](bool canUndo, bool canRedo) {
        buttons.push_back(std::string(canUndo ? "U" : "u") + (canRedo ? "R" : "r"));
    };
    // Besides running no command, an empty history sends no button update.
    manager.Undo();
    manager.Redo();
    EXPECT_TRUE(log.empty()) << "empty histories do nothing";
    EXPECT_TRUE(buttons.empty());

    manager.ExecuteCmd(std::make_shared<Step>("a", &log));
    manager.ExecuteCmd(std::make_shared<Step>("b", &log));
    manager.Undo();
    manager.Undo();
    manager.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "-b", "-a", "+a"}));
    // One entry per call: after both edits only undo is possible, after the first Undo both are,
    // after the second only redo, and Redo brings undo back while "b" still waits.
    EXPECT_EQ(buttons, (std::vector<std::string>{"Ur", "Ur", "UR", "uR", "UR"}));

    // At this point "b" could still be redone. Running "c" discards it, so the Redo below does
    // nothing and "+c" stays the last entry.
    manager.ExecuteCmd(std::make_shared<Step>("c", &log));
    EXPECT_FALSE(manager.CanRedo()) << "a new edit drops what could be redone";
    manager.Redo();
    EXPECT_EQ(log.back(), "+c");
}

class EditorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The level has to be loaded before the handler is added. A failed load ends the setup
        // here and leaves the handler null.
        ASSERT_TRUE(scene.LoadText("sel-1", CoreTest::PlainLevel(3, 3)));
        handler = scene.coreObject->AddComponent<EditorSelectionHandler>();
    }
    CoreTest::BoardScene scene;
    EditorSelectionHandler* handler = nullptr;
};

TEST_F(EditorSelectionTest, OneCellIsMarkedAtATime) {
    EXPECT_EQ(scene.core->EditorSelectionHandler(), handler) << "the handler registers with the core";
    int raised = 0;
    handler->CellSelectedInEditor.Subscribe([&] { ++raised; });

    handler->SelectCellByPoint({1, 1});
    handler->SelectCellByPoint({2, 0});
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(scene.board->GetCell({1, 1})->IsInEditorSelected());
    EXPECT_TRUE(scene.board->GetCell({2, 0})->IsInEditorSelected());
    EXPECT_EQ(handler->GetSelectedToken(), scene.board->GetToken({2, 0}));

    // The board is 3 by 3, so this point has no cell. The earlier selection stays and the event is
    // not raised.
    handler->SelectCellByPoint({7, 7});
    EXPECT_EQ(raised, 2) << "no cell there, nothing changes";
    EXPECT_EQ(handler->CurrentCell.Get(), scene.board->GetCell({2, 0}));

    handler->ClearSelection();
    EXPECT_EQ(handler->CurrentCell.Get(), nullptr);
    EXPECT_FALSE(scene.board->GetCell({2, 0})->IsInEditorSelected());
    EXPECT_EQ(handler->GetSelectedToken(), nullptr);
    // Clearing again with nothing selected has to be harmless.
    handler->ClearSelection();

    // DestroyNow acts at once, so the core's pointer can be checked without running a frame.
    scene.engine->DestroyNow(handler);
    EXPECT_EQ(scene.core->EditorSelectionHandler(), nullptr) << "the core forgets a destroyed handler";
}

TEST_F(EditorSelectionTest, TheBufferHoldsOneRecordAtATime) {
    Quorvane::Match3::JsonToken token;
    token.name = "SimpleToken";
    handler->SaveToBuffer(token, std::nullopt);
    EXPECT_TRUE(handler->LastJsonToken.has_value());
    handler->SaveToBuffer(std::nullopt, Quorvane::Match3::NewJsonCell{});
    EXPECT_FALSE(handler->LastJsonToken.has_value());
    EXPECT_TRUE(handler->LastJsonCell.has_value());
    // Each save replaces the whole buffer: an argument passed as nullopt clears what was held
    // there before. This call leaves neither token nor cell, just the tool name.
    handler->SaveToBuffer(std::nullopt, std::nullopt, "eraseAll");
    EXPECT_FALSE(handler->LastJsonCell.has_value());
    EXPECT_EQ(handler->_specialTool, "eraseAll");
}

TEST_F(EditorSelectionTest, PanelRowsAndToolsRunTheirActionsOnTouch) {
    Platform::SceneObject* rowObject = scene.engine->CreateObject("row");
    // The children are created before the controller is added and nothing here assigns them to it,
    // so the controller finds them by name. Renaming a child would break the link.
    for (const char* name : {"title", "value"}) rowObject->CreateChild(name)->AddComponent<Platform::TextSprite>();
    auto* less = rowObject->CreateChild("lessButton")->AddComponent<Platform::TouchItem>();
    auto* more = rowObject->CreateChild("moreButton")->AddComponent<Platform::TouchItem>();
    auto* row = rowObject->AddComponent<MechanicValueItemController>();
    int value = 0;
    row->OnLess = [&] { --value; };
    row->OnMore = [&] { value += 10; };
    row->SetTitle("freq");
    row->SetValue(-3);
    EXPECT_EQ(row->Title(), "freq");
    EXPECT_EQ(row->value->Text(), "-3");
    more->SimulateClick();
    less->SimulateClick();
    // One click on each button: 0 + 10 - 1 = 9.
    EXPECT_EQ(value, 9);
    // Switching the row off and on makes it wire its buttons again. A listener left from the first
    // time would add 10 twice and give 29 instead of 19.
    rowObject->SetActive(false);
    rowObject->SetActive(true);
    more->SimulateClick();
    EXPECT_EQ(value, 19) << "re-enabling does not double the listeners";

    Platform::SceneObject* blockObject = scene.engine->CreateObject("block");
    auto* remove = blockObject->CreateChild("removeButton")->AddComponent<Platform::TouchItem>();
    blockObject->AddComponent<MechanicViewItemController>();
    remove->SimulateClick();  // no action set: nothing happens

    Platform::SceneObject* toolObject = scene.engine->CreateObject("tool");
    toolObject->CreateChild("Title")->AddComponent<Platform::TextSprite>();
    auto* touch = toolObject->AddComponent<Platform::TouchItem>();
    auto* tool = toolObject->AddComponent<MechanicTool>();
    int clicks = 0;
    // The same tool is initialised twice. If the first action were kept, the click would give 101.
    tool->Init("Яйцо +1", [&] { ++clicks; });
    tool->Init("Яйцо +1", [&] { clicks += 100; });
    touch->SimulateClick();
    EXPECT_EQ(clicks, 100) << "a second Init replaces the action";
    EXPECT_EQ(tool->Title->Text(), "Яйцо +1");
}

}  // namespace

// The wall tool: the copy buffer holds a wall cell, a picked side gets the remembered strength, the wheel steps the
// picked wall, and every step is undone through the editor's history.
TEST_F(EditorSelectionTest, TheWallToolMakesStepsAndUndoesWallsThroughTheHistory) {
    using Quorvane::Match3::CellDividersMechanic;
    using Quorvane::Match3::EditorInput;
    using Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;
    // The node is reached through a shared instance, and its remembered strength is static, so the
    // test sets that value at the start and puts it back at the end.
    auto* node = CellDividersMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // Reads the wall from the side of the first cell. A result of -1 here means that this cell has
    // no divider mechanic at all, while -2 is a wall without a limit.
    const auto lives = [&](Platform::GridPoint a, Platform::GridPoint b) {
        auto* own = scene.board->GetCell(a)->TryGetMechanicByType<CellDividersMechanic>();
        return own ? own->GetBorderLivesWith(b) : -1;
    };
    // Sends a wheel event and returns the flag that listeners set when they use it, so false means
    // that nobody acted on the scroll.
    const auto scroll = [](int delta) {
        bool handled = false;
        EditorInput::MouseScrollEvent.Raise(delta, handled);
        return handled;
    };
    CellDividersMechanicNode::InitBorderValue = -1;
    EXPECT_FALSE(scroll(-1)) << "no selection yet";

    // Picking a side without a wall places one at once and records that as a step in the history.
    // The remembered value of -1 gives an unlimited wall.
    node->SetSelection({1, 1}, {1, 2});
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, {1, 2}));
    EXPECT_EQ(lives({1, 1}, {1, 2}), -2) << "unlimited";
    EXPECT_FALSE(scroll(-1)) << "the wheel steps walls only while the wall tool is in the buffer";

    Quorvane::Match3::NewJsonCell wallTool;
    // The key alone marks the buffer as holding the wall tool; its map of values can stay empty.
    wallTool.args.mechArgs.insert_or_assign("CellDividers", Quorvane::Match3::JsonIntMap{});
    handler->LastJsonCell = wallTool;
    EXPECT_TRUE(CellDividersMechanicNode::IsDividerInBuffer());
    // Each notch down is one step and one history entry: from unlimited (-2) to 2, then from 2 to
    // 1. The strength reached is also remembered for new walls.
    EXPECT_TRUE(scroll(-1));
    EXPECT_TRUE(scroll(-1));
    EXPECT_EQ(lives({1, 1}, {1, 2}), 1) << "unlimited, life 2, life 1";
    EXPECT_EQ(CellDividersMechanicNode::InitBorderValue, 1) << "remembered for the next wall";

    node->SetSelection({0, 0}, {1, 0});
    EXPECT_EQ(lives({0, 0}, {1, 0}), 1) << "the next empty side gets life 1";
    // The history now holds four edits: the first wall, two wheel steps and the second wall. Undo
    // takes them back newest first, so this one removes the second wall and leaves the first at
    // life 1.
    handler->CommandManager.Undo();
    EXPECT_FALSE(CellDividersMechanicNode::IsThereBorderBetween({0, 0}, {1, 0}));

    // These two take back the wheel steps, 1 to 2 and 2 to unlimited. The wall itself goes with
    // the next Undo, which reverses its placing.
    handler->CommandManager.Undo();
    handler->CommandManager.Undo();
    EXPECT_EQ(lives({1, 1}, {1, 2}), -2);
    handler->CommandManager.Undo();
    EXPECT_FALSE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, {1, 2})) << "four steps down remove it";
    // Undo does not have to bring back the remembered strength, so it is reset by hand; a static
    // value would otherwise carry over into later tests.
    CellDividersMechanicNode::InitBorderValue = -1;
}
