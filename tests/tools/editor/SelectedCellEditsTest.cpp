// The editor's edits of the selected cell in place and its board-wide clears, each one undoable step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/MECH.h"
#include "engine/pieces/SnowToken.h"
#include "tests/tools/editor/EditorTestScene.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using EditorTest::EditorScene;
using Platform::GridPoint;

// One row of the table: the cell to select first and the call to make on the selection handler.
// The name only labels failures.
struct Edit {
    const char* name;
    GridPoint cell;
    std::function<void(EditorSelectionHandler&)> run;
};

// Each edit changes the level, undo gives back the document it found, redo the one it made.
TEST(SelectedCellEditTableTest, EveryEditIsOneStepTakenBackAndDoneAgainExactly) {
    // The cells are picked for what the small level has there: {2, 2} holds a token under ice and
    // {3, 3} one under a crate. Changing that level can turn a row into an edit that does nothing.
    const Edit edits[] = {
        {"a token's overlay level down", {2, 2}, [](EditorSelectionHandler& e) { e.ChangeLevel(-1); }},
        {"a crate's level up", {3, 3}, [](EditorSelectionHandler& e) { e.ChangeLevel(1); }},
        {"tiles round", {2, 0}, [](EditorSelectionHandler& e) { e.Plus(); }},
        {"tiles down from none", {3, 2}, [](EditorSelectionHandler& e) { e.Minus(); }},
        {"a colour down", {2, 2}, [](EditorSelectionHandler& e) { e.PageDown(); }},
        {"a lily pad's page key", {1, 1}, [](EditorSelectionHandler& e) { e.PageUp(); }},
        {"snow onto a token", {4, 4}, [](EditorSelectionHandler& e) { e.ToggleTokenSnow(); }},
        {"a creature in new snow", {4, 3}, [](EditorSelectionHandler& e) { e.ToggleBlackie(); }},
        {"every token off", {0, 0}, [](EditorSelectionHandler& e) { e.RemoveTokens(); }},
        {"everything off", {0, 0}, [](EditorSelectionHandler& e) { e.RemoveAll(); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // A new scene for each edit means the undo count starts at zero and the document is the
        // level as loaded.
        EditorScene s;
        s.selection->SelectCellByPoint(edit.cell);
        const std::string before = s.Document();
        edit.run(*s.selection);
        // One key press must be one command, even for edits that touch many cells. It is asserted
        // because the undo and redo below assume that exactly one step exists.
        ASSERT_EQ(s.selection->CommandManager.UndoCount(), 1);
        const std::string after = s.Document();
        // Without this check an edit that did nothing would pass, since the documents before,
        // after undo and after redo would all be equal.
        EXPECT_NE(after, before);
        s.selection->CommandManager.Undo();
        EXPECT_EQ(s.Document(), before);
        s.selection->CommandManager.Redo();
        EXPECT_EQ(s.Document(), after);
    }
}

class SelectedCellEditsTest : public ::testing::Test {
protected:
    EditorScene s;
};

TEST_F(SelectedCellEditsTest, MinusStepsTileLayersDownAndFromNoneGivesTwo) {
    // The step goes round three states, so the result equals (level + 2) % 3: none gives 2, 1
    // gives 0, 2 gives 1, and 3 comes down to 2.
    const struct Case {
        int level;
        int expected;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}};
    s.selection->SelectCellByPoint({3, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is set on the cell directly, so each row starts from its own value and not
        // from the result of the row before.
        s.Cell({3, 2})->SetLevel("TileCell", c.level);
        s.selection->Minus();
        EXPECT_EQ(s.Cell({3, 2})->GetLevel("TileCell"), c.expected);
    }
}

TEST_F(SelectedCellEditsTest, LevelsGoToTheTokenFirstAndAnOverlayAtNoneLeavesIt) {
    s.selection->SelectCellByPoint({2, 2});
    s.selection->ChangeLevel(-1);
    // A level that reaches zero removes the mechanic altogether; it does not stay on the token
    // with level 0.
    EXPECT_FALSE(s.Token({2, 2})->ContainsMechanic("Ice")) << "ice of level 1 stepped down is gone";
    s.selection->SelectCellByPoint({3, 3});
    s.selection->ChangeLevel(1);
    // Read from the token and not from the cell: with a token present, the level key acts on its
    // overlay, here from 1 to 2.
    EXPECT_EQ(s.Token({3, 3})->GetLevel(M3::MECH::Crate), 2) << "the crate over the token";
}

TEST_F(SelectedCellEditsTest, PageKeysStopAtTheEndsOfTheLevelsColours) {
    const struct Case {
        const char* name;
        M3::TokenColor start;
        bool up;
        M3::TokenColor expected;
        // How many undo steps the key may add. At either end of the colours the key changes
        // nothing and must leave no empty step: Red is the last and Blue the first.
        int commands;
    } cases[] = {
        {"the last colour up", M3::TokenColor::Red, true, M3::TokenColor::Red, 0},
        {"the last colour down", M3::TokenColor::Red, false, M3::TokenColor::Purple, 1},
        {"blue down", M3::TokenColor::Blue, false, M3::TokenColor::Blue, 0},
        {"blue up", M3::TokenColor::Blue, true, M3::TokenColor::Green, 1},
    };
    s.selection->SelectCellByPoint({1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Token({1, 2})->SetColor(c.start);
        // Steps pile up over the rows, so only the difference is compared. The total is 1 after
        // the second row, still 1 after the third and 2 after the fourth.
        const int before = s.selection->CommandManager.UndoCount();
        c.up ? s.selection->PageUp() : s.selection->PageDown();
        EXPECT_EQ(s.Token({1, 2})->Color(), c.expected);
        EXPECT_EQ(s.selection->CommandManager.UndoCount() - before, c.commands);
    }
}

TEST_F(SelectedCellEditsTest, CoverKeysWithoutATopCoverChangeNothing) {
    int dirty = 0;
    M3Core::MarkEditorDirtyEvent.Subscribe([&] { ++dirty; });
    s.selection->SelectCellByPoint({2, 2});
    const std::string before = s.Document();
    s.selection->CtrlUpArrow();
    s.selection->CtrlLeftArrow();
    s.selection->CtrlMinus();
    s.selection->CtrlPlus();
    // The keys must be silent in three ways: the same document, no dirty mark and no undo step. A
    // dirty mark alone would report unsaved changes in a level nobody edited.
    EXPECT_EQ(s.Document(), before);
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), 0);
}

TEST_F(SelectedCellEditsTest, TheCreatureKeyMakesSnowWithACreatureThenFlipsIt) {
    s.selection->SelectCellByPoint({4, 3});
    s.selection->ToggleBlackie();
    // The pointer is read again after both later toggles, so the key must flip the creature on
    // this same token and not put a new one in its place.
    auto* snow = M3::As<M3::SnowToken>(s.Token({4, 3}));
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->HasBlackie());
    EXPECT_EQ(snow->GetLevel(M3::MECH::Snow), 1);
    ASSERT_TRUE(s.selection->LastJsonToken);
    EXPECT_EQ(s.selection->LastJsonToken->KindName(), "SnowToken") << "the snow is the buffer's token now";
    s.selection->ToggleBlackie();
    EXPECT_FALSE(snow->HasBlackie());
    s.selection->ToggleBlackie();
    EXPECT_TRUE(snow->HasBlackie());
}

TEST_F(SelectedCellEditsTest, RemoveAllLeavesNoTokenMechanicOrGoalAndEveryCellShown) {
    const std::string before = s.Document();
    // No cell is selected beforehand, because this clear works on the whole board.
    s.selection->RemoveAll();
    EXPECT_TRUE(s.Board().Tokens().empty());
    EXPECT_TRUE(s.scene->core->targets.empty());
    EXPECT_TRUE(s.scene->core->Mechanics.empty());
    // Goes over every cell, since cells hidden in the level must become visible too, and a
    // mechanic left on any of them would be saved with it.
    for (const auto& [point, cell] : s.Board().Cells()) {
        EXPECT_TRUE(cell->IsVisible()) << point.ToString();
        EXPECT_EQ(cell->MechanicsCount(), 0) << point.ToString();
    }
    EXPECT_TRUE(s.Board().HiddenCells.Count() == 0);
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.Document(), before);
    // The matching switch is checked apart from the document comparison, so undo has to restore
    // this state of the running core as well as the saved content.
    EXPECT_TRUE(s.scene->core->allowMatch3) << "matching comes back with the tokens";
}

}  // namespace
}  // namespace Mirelock::Tools
