// The editor's keyboard and mouse: which one action a frame's input runs, right-button painting and walls, and the
// middle button between the HUD and the board.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/goals_ui/EditorHooks.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "tests/tools/editor/EditorInputScene.h"
#include "tools/editor/HotKeysMapping.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using EditorTest::EditorInputScene;
using Platform::GridPoint;
using Platform::KeyCode;

// Button indexes as InjectMouseButton takes them.
constexpr int kRight = 1;
constexpr int kMiddle = 2;

// 5 x 5, four colours, no tokens or cell mechanics: every cell takes a painted token.
const char* const kEmptyLevel =
    R"({"width":5,"height":5,"maxRainbowValue":5,"colors":4,"maxSteps":30,"maxTime":0,)"
    R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}],"tokens":[],"cells":[]})";

// Only the kind is filled in; the other fields keep their defaults, which is enough for a record
// to paint with.
M3::JsonToken TokenRecord(const std::string& kind) {
    M3::JsonToken record;
    record.name = kind;
    return record;
}

// The CellDividers key alone marks the buffer as holding a wall; its value map can stay empty.
M3::NewJsonCell WallTool() {
    M3::NewJsonCell record;
    record.args.mechArgs.insert_or_assign("CellDividers", M3::JsonIntMap{});
    return record;
}

// The selected cell's top cover size, as the level stores it.
int CoverValue(EditorInputScene& s, GridPoint p, const char* field) {
    // Read through the cell's JSON, so the tests see what a save would hold. The result is -1 when
    // the cell has no record, no cover or no such field, which cannot be mistaken for a real size
    // such as 1 or 2.
    const auto record = s.editor.Cell(p)->ToJson();
    if (!record || !record->args.mechArgs.contains("TopCoverCell")) return -1;
    const auto& values = record->args.mechArgs.at("TopCoverCell");
    return values.contains(field) ? values.at(field) : -1;
}

// One row: the input of a single frame and the check of what it left behind. The initializer lists
// only point at their elements, which live as long as the array of rows, so a copy of a row must
// not outlive that array.
struct PrecedenceCase {
    const char* name;
    std::initializer_list<KeyCode> keys;  // all go down in the one frame; modifiers among them are held
    std::initializer_list<int> buttons;
    // Holds for the key press only; the scene itself is built with the editor flag on.
    bool insideEditor;
    std::function<void(EditorInputScene&)> check;
};

// Before each row: (2,2), a red token under ice below a top cover one row high and two wide, is selected, a nut is
// in the buffer and the pointer is over (4,4).
TEST(EditorInputPrecedenceTest, OneFrameRunsOnlyTheActionThePrecedenceGivesIt) {
    // Each row sends inputs whose actions leave different traces, so the check can tell which one
    // ran. Together they pin the order: a held Shift or Ctrl picks its own table, table keys come
    // before plain arrows, and arrows come before the mouse.
    const PrecedenceCase cases[] = {
        {"Shift+C with C: the Shift table copies, the plain C does not paint",
         {KeyCode::LeftShift, KeyCode::C},
         {},
         true,
         [](EditorInputScene& s) {
             // The buffer held a nut before the press, so finding SimpleToken in it means the copy
             // ran. Had the plain C painted as well, the cell would hold a nut.
             ASSERT_TRUE(s.editor.selection->LastJsonToken);
             EXPECT_EQ(s.editor.selection->LastJsonToken->KindName(), "SimpleToken") << "the selected token copied";
             EXPECT_EQ(s.editor.KindAt({2, 2}), "SimpleToken") << "nothing painted";
         }},
        {"Shift+Up: no Shift entry for the arrow, so the selection moves",
         {KeyCode::RightShift, KeyCode::UpArrow},
         {},
         true,
         [](EditorInputScene& s) { EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 3)); }},
        {"Ctrl+Up: the cover grows a row and the selection stays",
         {KeyCode::LeftControl, KeyCode::UpArrow},
         {},
         true,
         [](EditorInputScene& s) {
             // A plain Up would have moved the selection to (2,3); instead the cover's height goes
             // from 1 to 2.
             EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 2));
             EXPECT_EQ(CoverValue(s, {2, 2}, "height"), 2);
         }},
        {"Shift+O with Down: the empty chord swallows the arrow",
         {KeyCode::LeftShift, KeyCode::O, KeyCode::DownArrow},
         {},
         true,
         [](EditorInputScene& s) { EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 2)); }},
        {"Delete with C: the earlier plain entry wins, the cell is emptied and not painted",
         {KeyCode::C, KeyCode::Delete},
         {},
         true,
         [](EditorInputScene& s) {
             // An empty kind means the cell holds no token. The history was cleared before the
             // press, so a count of 1 is the removal alone and a paint would have made it 2.
             EXPECT_EQ(s.editor.KindAt({2, 2}), "");
             EXPECT_EQ(s.editor.selection->CommandManager.UndoCount(), 1);
         }},
        {"Ctrl+V with Ctrl+C: copy comes first in the Ctrl table",
         {KeyCode::RightControl, KeyCode::V, KeyCode::C},
         {},
         true,
         [](EditorInputScene& s) {
             // Copying replaces the nut in the buffer and adds nothing to the history, while a
             // paste would have left one entry.
             EXPECT_EQ(s.editor.selection->LastJsonToken->KindName(), "SimpleToken");
             EXPECT_EQ(s.editor.selection->CommandManager.UndoCount(), 0);
         }},
        {"Shift+Delete: not a Shift entry, and the plain table is not asked",
         {KeyCode::LeftShift, KeyCode::Delete},
         {},
         true,
         [](EditorInputScene& s) {
             EXPECT_EQ(s.editor.KindAt({2, 2}), "SimpleToken");
         }},
        {"C with Up: the key comes before the arrow",
         {KeyCode::C, KeyCode::UpArrow},
         {},
         true,
         [](EditorInputScene& s) {
             // The nut lands on (2,2) and the selection stays there, so the arrow was dropped for
             // this frame, not run after the paint.
             EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 2));
             EXPECT_EQ(s.editor.KindAt({2, 2}), "NutToken");
         }},
        {"Down with the right button: the arrow comes before the mouse",
         {KeyCode::DownArrow},
         {kRight},
         true,
         [](EditorInputScene& s) {
             // Down lowers y, from (2,2) to (2,1). The pointer is over (4,4), so a nut there would
             // mean the right button had been handled too.
             EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 1));
             EXPECT_NE(s.editor.KindAt({4, 4}), "NutToken");
         }},
        {"the right button alone paints under the pointer",
         {},
         {kRight},
         true,
         [](EditorInputScene& s) {
             // Painting with the mouse also moves the selection to the painted cell.
             EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(4, 4));
             EXPECT_EQ(s.editor.KindAt({4, 4}), "NutToken");
         }},
        {"outside the engine's editor nothing happens",
         {KeyCode::Delete, KeyCode::UpArrow},
         {kRight},
         false,
         [](EditorInputScene& s) {
             // Each of the three inputs would leave its own trace: an emptied cell, a moved
             // selection or a nut under the pointer.
             EXPECT_EQ(s.editor.selection->_currentPoint, GridPoint(2, 2));
             EXPECT_EQ(s.editor.KindAt({2, 2}), "SimpleToken");
             EXPECT_NE(s.editor.KindAt({4, 4}), "NutToken");
         }},
    };
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps one row's edits, selection and buffer out of the next.
        EditorInputScene s;
        M3::NewJsonCell cover;
        cover.args.mechArgs.insert_or_assign(
            "TopCoverCell",
            M3::JsonIntMap{{"level", 1}, {"height", 1}, {"width", 2}, {"target0_color", 0}, {"target0_value", 8}});
        // A cover without a token, so painting it lays the cover over the cell and leaves the
        // token already there. It must be painted before the buffer is given the nut.
        s.editor.selection->SaveToBuffer(std::nullopt, cover);
        s.editor.PaintAt({2, 2});
        ASSERT_EQ(CoverValue(s, {2, 2}, "height"), 1);
        s.editor.selection->SaveToBuffer(TokenRecord("NutToken"), std::nullopt);
        s.editor.selection->SelectCellByPoint({2, 2});
        // Comes after the setup paint, so UndoCount starts at 0 and the rows count only what the
        // press did.
        s.editor.selection->CommandManager.Clear();
        s.editor.PointAt({4, 4});
        // The flag changes only now, because the HUD builds its editor buttons at start and needs
        // it on then. Press runs two frames, the input and its release, and both see this value;
        // it is put back before the check.
        Platform::AppHost::SetEditor(c.insideEditor);
        s.Press(c.keys, c.buttons);
        Platform::AppHost::SetEditor(true);
        c.check(s);
    }
}

TEST(EditorInputTablesTest, TheTablesHoldTheirKeysInOrder) {
    EXPECT_EQ(HotKeysMapping::KeyCommands().size(), 34u);
    EXPECT_EQ(HotKeysMapping::KeyShiftCommands().size(), 13u);
    EXPECT_EQ(HotKeysMapping::KeyCtrlCommands().size(), 13u);
    // Keeps only the keys, in table order. The order is part of the behaviour, since an earlier
    // entry wins when two keys go down in one frame.
    auto keys = [](const std::vector<KeyCommand>& table) {
        std::vector<KeyCode> out;
        for (const KeyCommand& entry : table) out.push_back(entry.KeyCode);
        return out;
    };
    const std::vector<KeyCode> shift = {KeyCode::Digit9,
                                        KeyCode::KeypadPlus,
                                        KeyCode::KeypadMinus,
                                        KeyCode::RightBracket,
                                        KeyCode::LeftBracket,
                                        KeyCode::D,
                                        KeyCode::C,
                                        KeyCode::A,
                                        KeyCode::O,
                                        KeyCode::V,
                                        KeyCode::N,
                                        KeyCode::S,
                                        KeyCode::T};
    // C stands before V, which is why Ctrl with both keys copies. The arrows are listed here but
    // not in the Shift table, so Ctrl with an arrow resizes the cover while Shift with an arrow
    // moves the selection.
    const std::vector<KeyCode> ctrl = {KeyCode::S,           KeyCode::RightBracket,
                                       KeyCode::LeftBracket, KeyCode::KeypadPlus,
                                       KeyCode::KeypadMinus, KeyCode::UpArrow,
                                       KeyCode::DownArrow,   KeyCode::RightArrow,
                                       KeyCode::LeftArrow,   KeyCode::C,
                                       KeyCode::V,           KeyCode::N,
                                       KeyCode::Delete};
    EXPECT_EQ(keys(HotKeysMapping::KeyShiftCommands()), shift);
    EXPECT_EQ(keys(HotKeysMapping::KeyCtrlCommands()), ctrl);
    // Of the 34 plain entries only the first, third and last are pinned. Delete in front is what
    // lets it win over C.
    const auto plain = keys(HotKeysMapping::KeyCommands());
    EXPECT_EQ(plain.front(), KeyCode::Delete);
    EXPECT_EQ(plain[2], KeyCode::Space);
    EXPECT_EQ(plain.back(), KeyCode::U);
}

class EditorMouseTest : public ::testing::Test {
protected:
    EditorInputScene s{{}, kEmptyLevel};
    // Each paint is one entry in the undo history, so the count stands for paints as long as a
    // test makes no other undoable edit.
    int Paints() const { return s.editor.selection->CommandManager.UndoCount(); }
    // Unlike Press, this leaves the button down over the following frames until the test releases
    // it.
    void Hold(int button) { s.Input().InjectMouseButton(button, true); }
};

TEST_F(EditorMouseTest, DraggingTheRightButtonPaintsEachEnteredCellOnce) {
    s.editor.selection->SaveToBuffer(TokenRecord("NutToken"), std::nullopt);
    s.editor.PointAt({0, 2});
    Hold(kRight);
    s.Frame();
    EXPECT_EQ(Paints(), 1);
    // Row 2 already has one paint at x = 0. The four cells entered here add one each, making 5,
    // although the pointer takes two positions inside every cell.
    for (int x = 1; x < 5; ++x) {
        s.editor.PointAt({x, 2}, {-20, 0, 0});
        s.editor.PointAt({x, 2}, {20, 10, 0});  // still the same cell
        s.Frame();
    }
    EXPECT_EQ(Paints(), 5);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.editor.KindAt({x, 2}), "NutToken") << x;
    // Off the board nothing is painted, not even the cell last selected.
    s.editor.PointAt({4, 2}, {400, 0, 0});
    s.Frames(3);
    EXPECT_EQ(Paints(), 5);
}

TEST_F(EditorMouseTest, HoldingTheRightButtonOnOneCellPaintsItOnce) {
    s.editor.selection->SaveToBuffer(TokenRecord("NutToken"), std::nullopt);
    s.editor.PointAt({3, 3});
    Hold(kRight);
    s.Frames(6);
    EXPECT_EQ(Paints(), 1);
    // The release gets a frame of its own, so the handler sees the button up before it goes down
    // again; the second press then brings the total to 2.
    s.Input().InjectMouseButton(kRight, false);
    s.Frame();
    Hold(kRight);  // a new press paints the cell again
    s.Frames(2);
    EXPECT_EQ(Paints(), 2);
}

TEST_F(EditorMouseTest, AWallInTheBufferDrawsWallsEveryHeldFrameAndNeverPaints) {
    int raised = 0;
    // The event belongs to the class, not to the scene, and the handler refers to a local counter,
    // so it has to be unsubscribed before the test ends. Keep to EXPECT in this test: a failing
    // ASSERT would return before that line.
    const auto token = EditorInputHandler::DrawDividerEvent.Subscribe([&] { ++raised; });
    s.editor.selection->SaveToBuffer(std::nullopt, WallTool());
    s.editor.PointAt({2, 2}, {0, -30, 0});
    const auto tokensBefore = s.Core().GetNewPuzzleJson()->tokens;
    Hold(kRight);
    s.Frame();
    EXPECT_EQ(raised, 1);
    s.editor.PointAt({3, 2});
    s.Frames(3);
    // One raise came before the move and the three frames add three; the remaining one comes from
    // moving the pointer with the button still down. Unlike painting, walls are drawn again even
    // when the cell has not changed.
    EXPECT_EQ(raised, 5);
    // Neither the drag across cells nor the pointer moving on after the button is up swaps the tokens under it.
    s.Input().InjectMouseButton(kRight, false);
    // Thirty frames are half a second of play, time for a swap to reach the level's tokens if one
    // had been started.
    s.Frames(30);
    s.editor.PointAt({3, 3});
    s.Frames(30);
    EXPECT_EQ(s.Core().GetNewPuzzleJson()->tokens, tokensBefore);
    EXPECT_NE(s.editor.KindAt({3, 2}), "NutToken");
    EditorInputHandler::DrawDividerEvent.Unsubscribe(token);
}

// A touch item in front of the board over (4,4), with or without the HUD's selectable mark.
Platform::TouchItem* ItemOverCell(EditorInputScene& s, GridPoint p, bool selectable) {
    auto& engine = *s.editor.engine;
    Platform::SceneObject* obj = engine.CreateObject("Counter");
    Platform::Vec3 at = s.editor.Cell(p)->Node().Position();
    // Only the depth differs from the cell's position, so a pointer aimed at the cell meets the
    // item first.
    at.z = -9.0f;
    obj->Node().SetPosition(at);
    auto* item = obj->AddComponent<Platform::TouchItem>();
    item->SetSize({60, 60});
    if (selectable) obj->AddComponent<M3::M3EditorUI::SelectableUIItem>();
    return item;
}

TEST(EditorMiddleButtonTest, AClickGoesToASelectableItemElseToTheCellUnderThePointer) {
    // Every row starts with (2,2) selected, so a click there clears the selection and a click on
    // another cell moves it.
    const struct Case {
        const char* name;
        std::optional<bool> item;  // none: nothing in front of the board; else whether it is selectable
        GridPoint pointer;
        bool clicked;
        std::optional<GridPoint> selected;  // the selected cell afterwards, none: no selection
    } cases[] = {
        {"a selectable HUD item is clicked, the board selection is left alone", true, {4, 4}, true, GridPoint(2, 2)},
        {"an item without the mark is not clicked; the cell under it is selected",
         false,
         {4, 4},
         false,
         GridPoint(4, 4)},
        {"the selected cell clears the selection", std::nullopt, {2, 2}, false, std::nullopt},
        {"another cell is selected", std::nullopt, {1, 3}, false, GridPoint(1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorInputScene s;
        int clicks = 0;
        // The first test asks whether there is an item at all, the second value whether it is
        // selectable: a row with false still gets an item, which must stay unclicked.
        if (c.item) ItemOverCell(s, {4, 4}, *c.item)->OnClick.Subscribe([&] { ++clicks; });
        s.editor.selection->SelectCellByPoint({2, 2});
        s.editor.PointAt(c.pointer);
        s.Press({}, {kMiddle});
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        if (c.selected) {
            // Asserted before the point is compared, so that a point left over from an earlier
            // selection cannot pass for a selected cell.
            ASSERT_NE(s.editor.selection->CurrentCell.Get(), nullptr);
            EXPECT_EQ(s.editor.selection->_currentPoint, *c.selected);
        } else {
            EXPECT_EQ(s.editor.selection->CurrentCell.Get(), nullptr);
        }
    }
}

}  // namespace
}  // namespace Mirelock::Tools
