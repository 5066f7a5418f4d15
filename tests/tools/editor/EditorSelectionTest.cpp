// The editor's working state on a small live board: selecting cells, the copy buffer, painting entered cells,
// removing layers, the wall and treasure tools and the token chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/BoardUIItemHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Templates.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/TreasureCellIntMechanic.h"
#include "tests/tools/editor/EditorTestScene.h"
#include "tools/editor/BoardEditControls.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using DividersNode = M3::Mechanic::Cell::CellDividersMechanicNode;
using EditorTest::EditorScene;
using Platform::GridPoint;

// Drives the editor's selection object on a 5 x 5 level and reads the outcome from the board, the
// number of undo commands and the text the level saves as. The small helpers build the records
// that SaveToBuffer puts in the buffer. PaintAt and DeleteAt then select a cell and act on it, so
// each of them also moves the selection. Tests on the fixture get a new scene each, while the
// delete table builds one per row.
M3::JsonToken TokenRecord(const std::string& kind) {
    M3::JsonToken record;
    record.name = kind;
    return record;
}

// The key alone tells these records apart; the mechanic under it is always asked for at level 1.
M3::NewJsonCell CellRecord(const std::string& key) {
    M3::NewJsonCell record;
    record.args.mechArgs.insert_or_assign(key, M3::JsonIntMap{{"level", 1}});
    return record;
}

// The map under the key is empty, so the record names no side. The side comes from where a cell is
// pressed.
M3::NewJsonCell WallTool() {
    M3::NewJsonCell record;
    record.args.mechArgs.insert_or_assign("CellDividers", M3::JsonIntMap{});
    return record;
}

// Asks the cells themselves instead of the selection object, so a mark left behind on an earlier
// cell shows up as an extra entry.
std::vector<GridPoint> MarkedCells(EditorScene& s) {
    std::vector<GridPoint> marked;
    for (const auto& [point, cell] : s.Board().Cells())
        if (cell && cell->IsInEditorSelected()) marked.push_back(point);
    return marked;
}

class EditorSelectionTest : public ::testing::Test {
protected:
    EditorScene s;
};

TEST_F(EditorSelectionTest, TheEditorJoinsTheCoreAndTheBoardTouchHandler) {
    EXPECT_EQ(s.scene->core->EditorSelectionHandler(), s.selection);
    EXPECT_EQ(M3::EditorSelection(), s.selection);
    ASSERT_NE(s.scene->touch, nullptr);
    EXPECT_NE(s.scene->touch->_editorDividersControl, nullptr);
    EXPECT_NE(s.scene->touch->_editorTreasureControl, nullptr);
    EXPECT_EQ(AttachEditor(*s.scene->core), s.selection) << "attaching again keeps the one selection";
    EXPECT_TRUE(s.selection->CommandManager.onUpdateUI) << "the HUD's undo and redo buttons follow the history";
}

TEST_F(EditorSelectionTest, OneCellIsSelectedAtATimeAndAPointOffTheBoardChangesNothing) {
    int raised = 0;
    // Counts how often the event is raised: once for each of the two selections below, and not for
    // the point off the board.
    s.selection->CellSelectedInEditor.Subscribe([&] { ++raised; });
    s.selection->SelectCellByPoint({1, 2});
    s.selection->SelectCellByPoint({3, 4});
    // A single entry also shows that selecting (3, 4) took the mark off (1, 2).
    EXPECT_EQ(MarkedCells(s), (std::vector<GridPoint>{{3, 4}}));
    EXPECT_EQ(raised, 2);
    // Both coordinates run from 0 to 4 here, so (7, 7) has no cell; the old selection stays and
    // the event is not raised.
    s.selection->SelectCellByPoint({7, 7});
    EXPECT_EQ(s.selection->SelectedCell(), s.Cell({3, 4}));
    EXPECT_EQ(raised, 2);

    // South lowers y by one: (3, 4) becomes (3, 3).
    s.selection->MoveSelection(GridPoint::S);
    EXPECT_EQ(s.selection->SelectedCell(), s.Cell({3, 3}));
    s.selection->SaveToBuffer(std::nullopt, WallTool());
    s.selection->MoveSelection(GridPoint::S);
    EXPECT_EQ(s.selection->SelectedCell(), s.Cell({3, 3})) << "with a wall in the buffer the arrows belong to it";

    s.selection->ClearSelection();
    EXPECT_TRUE(MarkedCells(s).empty());
    EXPECT_EQ(s.selection->GetSelectedToken(), nullptr);
    EXPECT_EQ(s.selection->_currentPoint, (GridPoint{3, 3})) << "the point outlives the selection";
}

TEST_F(EditorSelectionTest, ThePointerSelectsAndOnlyTheDeselectingButtonClearsTheSelectedCell) {
    // canDeselect is what the button passes to the toggle; stillSelected is the state expected
    // after the second toggle on the same cell.
    const struct Case {
        const char* name;
        bool canDeselect;
        bool stillSelected;
    } cases[] = {{"middle button", true, false}, {"right button", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ToggleCellSelection takes no point and works from the pointer, so the pointer has to be
        // moved, and a frame run, before it is called.
        s.PointAt({2, 3});
        s.selection->ToggleCellSelection(c.canDeselect);
        ASSERT_EQ(s.selection->SelectedCell(), s.Cell({2, 3})) << "an unselected cell is selected either way";
        // The cell is selected by now, so this call separates the buttons: with true the selection
        // becomes null, with false it stays.
        s.selection->ToggleCellSelection(c.canDeselect);
        EXPECT_EQ(s.selection->SelectedCell() != nullptr, c.stillSelected);
        // Keeps the rows independent. The right button's row ends with the cell selected, and a
        // row added after it must start from an unselected one.
        s.selection->ClearSelection();
    }
}

TEST_F(EditorSelectionTest, TheBufferHoldsOneRecordAndATakenRecordComesFromTheSelectedCell) {
    // When both records are passed, the token is kept and the cell record dropped.
    s.selection->SaveToBuffer(TokenRecord("NutToken"), CellRecord("TileCell"));
    EXPECT_TRUE(s.selection->LastJsonToken);
    EXPECT_FALSE(s.selection->LastJsonCell) << "one record at a time";
    // Each save replaces the whole buffer, so the token from the call above goes; the tool's name
    // is stored beside the cell record.
    s.selection->SaveToBuffer(std::nullopt, CellRecord("TileCell"), std::string(EditorSelectionHandler::kEraseTokens));
    EXPECT_FALSE(s.selection->LastJsonToken);
    EXPECT_TRUE(s.selection->LastJsonCell);
    EXPECT_EQ(s.selection->_specialTool, std::string(EditorSelectionHandler::kEraseTokens));
    // With a tool and a record both in the buffer, painting uses the tool: the token goes, no tiles come.
    s.PaintAt({2, 2});
    // The token here starts under one level of ice, and a single use of the tool removes it whole.
    EXPECT_EQ(s.Token({2, 2}), nullptr);
    EXPECT_EQ(s.Cell({2, 2})->GetLevel("TileCell"), 0);

    // Taking from the board: the selected token's record, or the cell's record where no token stands.
    s.selection->SelectCellByPoint({3, 3});
    // Without arguments the record is read from the selected cell. The token at (3, 3) stands in a
    // crate of level 1, which is the number checked below.
    s.selection->SaveToBuffer();
    ASSERT_TRUE(s.selection->LastJsonToken);
    EXPECT_EQ(s.selection->LastJsonToken->args->ints.at("CrateLevel"), 1);
    // Taking a record also drops the tool left from the earlier save; otherwise the next paint
    // would still erase.
    EXPECT_FALSE(s.selection->_specialTool);
    // The erasing paint above emptied this cell, so there is neither a token nor a mechanic to
    // take.
    s.selection->SelectCellByPoint({2, 2});
    s.selection->SaveToBuffer();
    EXPECT_FALSE(s.selection->LastJsonToken);
    EXPECT_FALSE(s.selection->LastJsonCell) << "an empty cell without mechanics has no record";
    s.selection->SelectCellByPoint({1, 1});
    // The token at (1, 1) carries a bobber, and two removals clear it while the cell's mechanics
    // stay. A third would take the mechanics too, as the last row of the delete table shows.
    s.selection->RemoveInEditor();
    s.selection->RemoveInEditor();
    s.selection->SaveToBuffer();
    ASSERT_TRUE(s.selection->LastJsonCell);
    EXPECT_TRUE(s.selection->LastJsonCell->args.mechArgs.contains("FixedColorCell"));
}

// Dragging with the painting button paints once on every cell the pointer enters.
TEST_F(EditorSelectionTest, PaintingDrawsTheBufferOnEachEnteredCellAsOneCommandEach) {
    const std::vector<GridPoint> path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}};
    s.selection->SaveToBuffer(TokenRecord("StoneToken"), std::nullopt);
    for (GridPoint p : path) s.PaintAt(p);
    for (GridPoint p : path) EXPECT_EQ(s.KindAt(p), "StoneToken") << p.ToString();
    // Five different cells are entered once each, so the history holds five commands, each undone
    // on its own.
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), static_cast<int>(path.size()));

    // The level marks (4, 0) as hidden. A token and tiles are both refused there, and only the
    // hollow cell is accepted.
    s.PaintAt({4, 0});
    EXPECT_EQ(s.Token({4, 0}), nullptr) << "nothing is painted on a hidden cell";
    s.selection->SaveToBuffer(std::nullopt, CellRecord("TileCell"));
    s.PaintAt({4, 0});
    EXPECT_EQ(s.Cell({4, 0})->GetLevel("TileCell"), 0);
    s.selection->SaveToBuffer(std::nullopt, CellRecord("HollowCell"));
    s.PaintAt({4, 0});
    EXPECT_GT(s.Cell({4, 0})->GetLevel("HollowCell"), 0) << "a hollow cell may go where no cell is shown";
    s.selection->SaveToBuffer(TokenRecord("GlassBlockToken2"), std::nullopt);
    s.PaintAt({4, 4});
    ASSERT_EQ(s.KindAt({4, 4}), "GlassBlockToken2");
    s.selection->SaveToBuffer(TokenRecord("GlassBlockToken"), std::nullopt);
    // Taken once GlassBlockToken2 is in place, so neither the refused paint nor the repeat without
    // a selection may add to it.
    const int commands = s.selection->CommandManager.UndoCount();
    s.PaintAt({4, 4});
    EXPECT_EQ(s.KindAt({4, 4}), "GlassBlockToken2") << "a closed pad refuses an open one over it";
    // The selection remembers its last point even after clearing, so the repeat must check for a
    // selected cell and not just for a point.
    s.selection->ClearSelection();
    s.selection->RepeatLastObject();
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), commands) << "nothing refused and nothing without a selection";
}

TEST(EditorDeleteTest, DeleteTakesOneLayerAtATime) {
    // Each row gives the state after that many deletes in a row: whether the cell still shows and
    // how many mechanics it has left. For (2, 0), one delete takes the token and leaves 1
    // mechanic; the second hides the cell and leaves 0.
    const struct Case {
        const char* name;
        GridPoint cell;
        int deletes;
        bool visible;
        int mechanics;
    } cases[] = {
        {"a token goes first", {2, 0}, 1, true, 1},
        {"then the cell with its one mechanic", {2, 0}, 2, false, 0},
        {"a hidden cell comes back", {4, 0}, 1, true, 0},
        {"two mechanics go together before the cell", {1, 1}, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows delete at (2, 0), so a shared scene would carry the first row's delete into the
        // second.
        EditorScene e;
        for (int i = 0; i < c.deletes; ++i) e.DeleteAt(c.cell);
        EXPECT_EQ(e.Cell(c.cell)->IsVisible(), c.visible);
        EXPECT_EQ(e.Cell(c.cell)->MechanicsCount(), c.mechanics);
        // Every delete is one command, also when it takes two mechanics together or shows a hidden
        // cell again.
        EXPECT_EQ(e.selection->CommandManager.UndoCount(), c.deletes);
    }
}

TEST_F(EditorSelectionTest, WithAWallInTheBufferDeleteRemovesTheSelectedWallUndoably) {
    // This is the control the scene itself installed; the wall side and treasure tests below make
    // their own.
    auto* walls = dynamic_cast<EditorDividersControl*>(s.scene->touch->_editorDividersControl.get());
    ASSERT_NE(walls, nullptr);
    s.selection->SaveToBuffer(std::nullopt, WallTool());
    // A press just below the centre of (3, 1) picks its south side, which has a wall.
    const float below = 0.3f * static_cast<float>(s.Board().cellSide);
    walls->OnDown({3, 1}, s.Cell({3, 1})->Node().Position() + Platform::Vec3(0, -below, 0));
    ASSERT_TRUE(DividersNode::IsThereBorderBetween({3, 1}, {3, 0}));
    // Taken after the press, so the undo is compared with the state right before the delete.
    const std::string before = s.Document();
    s.DeleteAt({3, 1});
    EXPECT_FALSE(DividersNode::IsThereBorderBetween({3, 1}, {3, 0}));
    EXPECT_NE(s.Token({3, 1}), nullptr) << "the cell keeps its token";
    s.selection->CommandManager.Undo();
    EXPECT_TRUE(DividersNode::IsThereBorderBetween({3, 1}, {3, 0}));
    // Comparing the whole text means the undo has to bring back the wall's saved values, not just
    // the border.
    EXPECT_EQ(s.Document(), before);
}

TEST_F(EditorSelectionTest, TheWallSideIsTheOneNearestThePress) {
    EditorDividersControl walls(s.scene->core);
    const Platform::Vec3 centre = s.Cell({2, 2})->Node().Position();
    // The offset is measured from the cell's centre, and the longer axis decides: {30, -10} has 30
    // against 10, so the side is the right one, towards (3, 2). An equal offset of {-15, 15} goes
    // to the horizontal axis, while the exact centre gives the lower side.
    const struct Case {
        const char* name;
        Platform::Vec3 offset;
        GridPoint neighbour;
    } cases[] = {
        {"on the centre", {0, 0, 0}, {2, 1}},  {"right by 30, below by 10", {30, -10, 0}, {3, 2}},
        {"left by 20", {-20, 5, 0}, {1, 2}},   {"above by 40", {10, 40, 0}, {2, 3}},
        {"below by 25", {-5, -25, 0}, {2, 1}}, {"as far left as up: left", {-15, 15, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walls.GetPoints({2, 2}, centre + c.offset), (PointPair{{2, 2}, c.neighbour}));
    }
    // A point without a cell yields the same point twice, a pair that names no side.
    EXPECT_EQ(walls.GetPoints({9, 9}, centre), (PointPair{{9, 9}, {9, 9}})) << "off the board";

    // A held press on the same side does not step its wall again.
    walls.OnDown({2, 2}, centre + Platform::Vec3(30, -10, 0));
    const int commands = s.selection->CommandManager.UndoCount();
    // The offset (31, -9) still picks the right side, so this counts as the same press going on
    // and adds no command.
    walls.OnDown({2, 2}, centre + Platform::Vec3(31, -9, 0));
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), commands);
    EXPECT_EQ(commands, 1) << "a new side without a wall gets one through the history";
}

TEST_F(EditorSelectionTest, ATreasureDraggedToAnotherCellMovesThereAndOntoItsStartCellChangesNothing) {
    // The level has no treasure of its own, so one is painted first.
    s.selection->SaveToBuffer(std::nullopt, CellRecord("TreasureCell"));
    s.PaintAt({1, 3});
    ASSERT_EQ(s.Cell({1, 3})->TreasureLevel(), 1);
    EditorTreasureControl drag(s.scene->core);
    const std::string before = s.Document();
    drag.OnDown({1, 3}, {});
    // The pointer passes over (1, 2) but is released on the start cell, and the document must come
    // out unchanged.
    drag.OnDrag({1, 2});
    drag.OnUp({1, 3}, {});
    EXPECT_EQ(s.Document(), before);
    drag.OnDown({1, 3}, {});
    drag.OnDrag({3, 4});
    drag.OnUp({3, 4}, {});
    EXPECT_EQ(s.Cell({1, 3})->TreasureLevel(), 0);
    EXPECT_EQ(s.Cell({3, 4})->TreasureLevel(), 1);
    // No treasure lies at (2, 4), so the release over (0, 0) has nothing to put down.
    drag.OnDown({2, 4}, {});
    drag.OnUp({0, 0}, {});
    EXPECT_EQ(s.Cell({0, 0})->TreasureLevel(), 0) << "a press without a treasure drags nothing";
}

TEST_F(EditorSelectionTest, TheChooserKeyWalksThroughEveryTokenKind) {
    const std::vector<std::string> kinds = M3Templates::Instance().TokenMakers().keys();
    // With more than three kinds, the three presses below cannot come round to the starting kind.
    ASSERT_GT(kinds.size(), 3u);
    s.selection->SelectCellByPoint({2, 3});
    // The first call only opens the chooser. Later calls step to the next kind, which is why three
    // presses make three commands and the opening makes none.
    s.selection->ChooseToken();
    ASSERT_TRUE(s.selection->IsChooserShown());
    EXPECT_EQ(s.selection->ChooseTokenViewInstance()->Name(), "CHOOSE_TOKEN_VIEW");
    std::size_t marked = static_cast<std::size_t>(s.selection->_selectedToken);
    EXPECT_EQ(kinds[marked], "SimpleToken") << "the kind standing there is marked";
    for (int press = 0; press < 3; ++press) {
        s.selection->ChooseToken();
        // The walk wraps round: with 10 kinds, index 9 is followed by (9 + 1) % 10 = 0.
        marked = (marked + 1) % kinds.size();
        EXPECT_EQ(static_cast<std::size_t>(s.selection->_selectedToken), marked);
        EXPECT_TRUE(s.selection->IsChooserShown());
    }
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), 3);
    s.selection->OnEsc();
    EXPECT_FALSE(s.selection->IsChooserShown());
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), 3) << "Esc closes the chooser and removes nothing";
}

TEST_F(EditorSelectionTest, AColourStepOfACrateOrAToken) {
    s.selection->ChangeColor(s.Token({3, 3}), -1);
    // The token is red, stored as colour 1, and one step back makes it purple. The ice over it
    // does not stop the change.
    s.selection->ChangeColor(s.Token({2, 2}), -1);
    EXPECT_EQ(s.Token({3, 3})->Color(), M3::TokenColor::Blue) << "the crate's colour moves, not the token's";
    EXPECT_EQ(s.Token({2, 2})->Color(), M3::TokenColor::Purple);
}

}  // namespace
}  // namespace Mirelock::Tools
