// The editor's undoable edits on a small live board: each edit and its undo and redo, the history's rules,
// erasing a cell layer by layer, a long random run of edits taken back and done again, and saving what was edited.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/MECH.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/pieces/GlassBlockToken.h"
#include "platform/fs/FileSystem.h"
#include "platform/random/EngineRandom.h"
#include "tests/tools/editor/EditorTestScene.h"
#include "tools/editor/BoardCommands.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using EditorTest::EditorScene;
using Platform::GridPoint;

// Edits a live board through undoable commands and compares the board's whole document as text
// before the edit, after it, after undo and after redo. Commands enter the history either
// directly, through ExecuteCmd, or through the selection handler, which keeps a buffered record or
// eraser and applies it at a point. The small helpers here build those records. The steps of a
// test share one history, so their order matters: undo takes back the latest command, and a new
// command drops whatever could still be redone.
M3::JsonToken TokenRecord(const std::string& kind, int colour = -1) {
    M3::JsonToken record;
    record.name = kind;
    record.color = colour;
    return record;
}

// Describes a cell with a single mechanic: its name is the key, and its arguments hold just the
// level.
M3::NewJsonCell CellRecord(const std::string& key, int level = 1) {
    M3::NewJsonCell record;
    record.args.mechArgs.insert_or_assign(key, M3::JsonIntMap{{"level", level}});
    return record;
}

// Needs a token at the point. The result All stands both for a crate without a colour and for a
// token without a crate, so a test that must tell them apart has to check the crate's level as
// well.
M3::TokenColor CrateColourAt(EditorScene& s, GridPoint p) {
    auto* crate = M3::As<M3::CrateIntMechanic>(s.Token(p)->TryGetMechanic(M3::MECH::Crate));
    return crate ? crate->Color() : M3::TokenColor::All;
}

// The test framework builds this object anew for each test, so board and history start fresh and
// no edit carries over.
class BoardCommandsTest : public ::testing::Test {
protected:
    EditorScene s;
};

// Every command changes the board, its undo gives back the document it started from, and its redo the one it made.
TEST(BoardCommandTableTest, EveryCommandIsTakenBackAndDoneAgainExactly) {
    // The commands are made by functions because some take a pointer to a cell of the live board,
    // which exists only once the case has built its scene.
    const struct Case {
        const char* name;
        std::function<std::shared_ptr<M3::M3Command>(EditorScene&)> make;
    } cases[] = {
        {"show a hidden cell",
         [](EditorScene& e) {
             return std::make_shared<ToggleCellCommand>(e.Cell({4, 0}), GridPoint{4, 0});
         }},
        {"remove a cell with one mechanic",
         [](EditorScene& e) {
             // The token is taken away here, before the "before" text is read, so the command
             // under test answers for the cell and its mechanic alone.
             e.selection->RemoveTokenByPoint({2, 0});
             return std::make_shared<RemoveCellCommand>(e.Cell({2, 0}), GridPoint{2, 0});
         }},
        {"clear two cell mechanics",
         [](EditorScene& e) {
             return std::make_shared<RemoveCellMechanicsCommand>(e.Cell({1, 1}), GridPoint{1, 1});
         }},
        {"insert a cell record",
         [](EditorScene&) {
             return std::make_shared<InsertCellCommand>(GridPoint{3, 2}, CellRecord("TileCell", 2));
         }},
        {"insert over a cell's mechanics",
         [](EditorScene&) {
             // This cell already has mechanics, which the new record displaces; undo has to bring
             // those back, not just take the carpet off.
             return std::make_shared<InsertCellCommand>(GridPoint{1, 1}, CellRecord("Carpet"));
         }},
        {"remove a token under ice",
         [](EditorScene&) {
             return std::make_shared<RemoveTokenCommand>(GridPoint{2, 2});
         }},
        {"remove a crated token",
         [](EditorScene&) {
             // The crate leaves together with its token, so undo must rebuild both, including the
             // crate's colour and level, for the text to match.
             return std::make_shared<RemoveTokenCommand>(GridPoint{3, 3});
         }},
        {"paint a new kind over a token",
         [](EditorScene&) {
             return std::make_shared<InsertTokenCommand>(TokenRecord("NutToken"), GridPoint{2, 2});
         }},
        {"paint a crate onto a token",
         [](EditorScene&) {
             M3::JsonToken crate = TokenRecord("EmptyToken", 0);
             // The crate is described in two places: its colour in the "Crate" arguments and its
             // level under the separate key "CrateLevel".
             crate.args = M3::JsonArgs("Crate", {{"color", 0}});
             crate.args->ints.insert_or_assign("CrateLevel", 1);
             return std::make_shared<InsertTokenCommand>(crate, GridPoint{4, 4});
         }},
        {"take a bobber off",
         [](EditorScene&) {
             return std::make_shared<RemoveBobberCommand>(GridPoint{1, 1});
         }},
        {"take a duck off",
         [](EditorScene&) {
             return std::make_shared<RemoveRubberDuckCommand>(GridPoint{0, 4});
         }},
        {"shift a crate's colour",
         [](EditorScene&) {
             // The step's direction is chosen so that the colour can move. A step clamped at the
             // end of the range leaves the document alone and would fail the check that something
             // changed.
             return std::make_shared<ChangeTokenColorCommand>(GridPoint{3, 3}, 1);
         }},
        {"shift a token's colour",
         [](EditorScene&) {
             return std::make_shared<ChangeTokenColorCommand>(GridPoint{2, 2}, -1);
         }},
        {"add a wall",
         [](EditorScene&) {
             return std::make_shared<ChangeDividerLevelCommand>(GridPoint{0, 0}, GridPoint{1, 0}, 4);
         }},
        {"remove a wall",
         [](EditorScene&) {
             // A wall is named by the two cells it stands between; adding GridPoint::S to a point
             // gives the neighbour.
             return std::make_shared<RemoveDividerCommand>(GridPoint{3, 1}, GridPoint{3, 1} + GridPoint::S);
         }},
        {"give a duck another prize",
         [](EditorScene&) {
             return std::make_shared<ChangeDuckPrizeCommand>(GridPoint{0, 4}, TokenRecord("StoneToken"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A board of its own for each case keeps the rows independent of their order and of edits
        // made by earlier ones.
        EditorScene e;
        std::shared_ptr<M3::M3Command> command = c.make(e);
        // Read after the command is built, since building it may already have prepared the board.
        const std::string before = e.Document();
        e.selection->CommandManager.ExecuteCmd(command);
        const std::string after = e.Document();
        // Without this a command that did nothing would pass the undo and redo checks below, as
        // the texts would match anyway.
        EXPECT_NE(after, before) << "the command changed nothing";
        e.selection->CommandManager.Undo();
        EXPECT_EQ(e.Document(), before);
        e.selection->CommandManager.Redo();
        EXPECT_EQ(e.Document(), after);
        // The second undo covers state that a command gathers while running. Redo may have put new
        // objects on the board, and a command still holding on to the first ones would fail here.
        e.selection->CommandManager.Undo();
        EXPECT_EQ(e.Document(), before) << "a redone command is taken back again";
    }
}

TEST_F(BoardCommandsTest, ANewCommandDropsTheRedoHistoryAndTheButtonsFollow) {
    // Capitals mean that a button is enabled: "Ur" is undo possible and redo not, "uR" the
    // reverse.
    std::vector<std::string> buttons;
    s.selection->CommandManager.onUpdateUI = [&](bool canUndo, bool canRedo) {
        buttons.push_back(std::string(canUndo ? "U" : "u") + (canRedo ? "R" : "r"));
    };
    auto& history = s.selection->CommandManager;
    history.ExecuteCmd(std::make_shared<RemoveTokenCommand>(GridPoint{0, 0}));
    history.ExecuteCmd(std::make_shared<RemoveTokenCommand>(GridPoint{1, 0}));
    history.Undo();
    history.ExecuteCmd(std::make_shared<RemoveTokenCommand>(GridPoint{2, 1}));
    EXPECT_FALSE(history.CanRedo());
    // Three commands were run, but the second was undone and then dropped when the third arrived,
    // so two remain.
    EXPECT_EQ(history.UndoCount(), 2);
    EXPECT_NE(s.Token({1, 0}), nullptr) << "the undone removal stays undone";
    EXPECT_EQ(s.Token({2, 1}), nullptr);
    history.Undo();
    history.Undo();
    EXPECT_NE(s.Token({0, 0}), nullptr) << "the history under the dropped redo is the first and the last command";
    // The calls in order: two commands give "Ur" twice, the undo "UR", the third command "Ur" as
    // redo is lost, and the last two undos "UR" and then "uR".
    EXPECT_EQ(buttons, (std::vector<std::string>{"Ur", "Ur", "UR", "Ur", "UR", "uR"}));

    // At this point the history holds redo entries alone, so Clear has something to drop and
    // reports it once.
    history.Clear();
    EXPECT_EQ(buttons.back(), "ur");
    const std::size_t told = buttons.size();
    history.Clear();
    history.Undo();
    EXPECT_EQ(buttons.size(), told) << "an empty history tells the buttons nothing";
}

TEST_F(BoardCommandsTest, OpeningAnotherPuzzleEmptiesTheHistoryAndSelectsTheSamePointOnIt) {
    // The deletion does two jobs: it puts a command into the history and leaves {2, 2} as the
    // selected point.
    s.DeleteAt({2, 2});
    ASSERT_TRUE(s.selection->CommandManager.CanUndo());
    s.Open("edit-2", EditorTest::kSmallLevel);
    EXPECT_FALSE(s.selection->CommandManager.CanUndo()) << "an undo would act on the new board";
    // The cell is looked up after the opening, so this compares with the new board's object; a
    // selection still pointing into the old board would fail.
    EXPECT_EQ(s.selection->SelectedCell(), s.Cell({2, 2}));
    EXPECT_TRUE(s.Cell({2, 2})->IsInEditorSelected());
}

TEST_F(BoardCommandsTest, EraseAllTakesALilyPadCellApartInFourCommandsAndFourUndosRestoreIt) {
    const std::string before = s.Document();
    // The third argument chooses an eraser in place of a token or cell record, so both records are
    // left empty.
    s.selection->SaveToBuffer(std::nullopt, std::nullopt, std::string(EditorSelectionHandler::kEraseAll));
    s.PaintAt({1, 1});
    // A single paint call pushes four separate commands, topmost layer first, so one undo gives
    // back one layer and not the whole cell.
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), 4) << "bobber, pad, mechanics, cell";
    EXPECT_FALSE(s.Cell({1, 1})->IsVisible());
    EXPECT_EQ(s.Token({1, 1}), nullptr);

    // The undos run from the bottom layer up: cell, then mechanics, then pad, then bobber.
    s.selection->CommandManager.Undo();
    EXPECT_TRUE(s.Cell({1, 1})->IsVisible());
    EXPECT_EQ(s.Cell({1, 1})->MechanicsCount(), 0) << "the cell comes back bare";
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.Cell({1, 1})->MechanicsCount(), 2);
    s.selection->CommandManager.Undo();
    // Looked up only now, because the point held no token until this undo put the pad back.
    auto* pad = M3::As<M3::GlassBlockToken>(s.Token({1, 1}));
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(pad->HasBobber());
    s.selection->CommandManager.Undo();
    // The same pointer still serves: the bobber is put back onto the standing pad, and the pad
    // itself is not replaced.
    EXPECT_TRUE(pad->HasBobber());
    EXPECT_EQ(s.Document(), before);
}

TEST_F(BoardCommandsTest, PaintingATokenRecordReplacesOrDressesWhatStandsThere) {
    // A plain record over a red token; undo gives a red token of the old kind back.
    const std::string before = s.Document();
    s.selection->SaveToBuffer(TokenRecord("NutToken"), std::nullopt);
    s.PaintAt({2, 2});
    EXPECT_EQ(s.KindAt({2, 2}), "NutToken");
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.KindAt({2, 2}), "SimpleToken");
    EXPECT_EQ(s.Token({2, 2})->Color(), M3::TokenColor::Red);
    EXPECT_EQ(s.Document(), before);

    // Onto an emptied cell; undo leaves it empty.
    s.selection->RemoveTokenByPoint({4, 2});
    s.PaintAt({4, 2});
    EXPECT_EQ(s.KindAt({4, 2}), "NutToken");
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.Token({4, 2}), nullptr);

    // A crate on an "EmptyToken" record: onto the empty cell a new empty token carries it, onto a token it goes on it.
    M3::JsonToken crate = TokenRecord("EmptyToken");
    crate.args = M3::JsonArgs("Crate", {{"color", 0}});
    crate.args->ints.insert_or_assign("CrateLevel", 1);
    s.selection->SaveToBuffer(crate, std::nullopt);
    // The undo above left {4, 2} empty, which is what this first crate needs. The same buffered
    // record is used again at {2, 2}, so painting does not use it up.
    s.PaintAt({4, 2});
    EXPECT_EQ(s.KindAt({4, 2}), "EmptyToken");
    EXPECT_EQ(s.Token({4, 2})->GetLevel(M3::MECH::Crate), 1);
    s.PaintAt({2, 2});
    EXPECT_EQ(s.KindAt({2, 2}), "SimpleToken");
    EXPECT_EQ(s.Token({2, 2})->GetLevel(M3::MECH::Crate), 1);
    EXPECT_EQ(s.Token({2, 2})->Color(), M3::TokenColor::Red);
    // The latest paint goes first: the token at {2, 2} loses its crate but stays, while the next
    // undo removes the whole carrier at {4, 2}.
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.Token({2, 2})->GetLevel(M3::MECH::Crate), 0);
    s.selection->CommandManager.Undo();
    EXPECT_EQ(s.Token({4, 2}), nullptr) << "the carrier goes with its crate";

    // A record's "color" argument is gone from the buffer once painted.
    M3::JsonToken coloured = TokenRecord("NutToken");
    coloured.args = M3::JsonArgs();
    coloured.args->ints.insert_or_assign("color", 2);
    s.selection->SaveToBuffer(coloured, std::nullopt);
    s.PaintAt({4, 3});
    ASSERT_TRUE(s.selection->LastJsonToken && s.selection->LastJsonToken->args);
    EXPECT_FALSE(s.selection->LastJsonToken->args->ints.contains("color"));
}

TEST_F(BoardCommandsTest, ColourStepsOfCratesAndTokensAreTakenBackToTheColourTheyFound) {
    auto& history = s.selection->CommandManager;
    // Blue crate down: a plain crate; undo: blue again.
    history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(GridPoint{3, 3}, -1));
    EXPECT_EQ(CrateColourAt(s, {3, 3}), M3::TokenColor::All);
    history.Undo();
    EXPECT_EQ(CrateColourAt(s, {3, 3}), M3::TokenColor::Blue);
    // A plain crate up: blue.
    history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(GridPoint{3, 3}, -1));
    // These two steps are not undone; together they lead from blue to no colour and back to blue.
    history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(GridPoint{3, 3}, 1));
    EXPECT_EQ(CrateColourAt(s, {3, 3}), M3::TokenColor::Blue);

    // A step clamped at the level's last colour changes nothing, and its undo does not step back either.
    M3::AbstractToken* token = s.Token({2, 2});
    // Six steps up from red bring the token to the level's last colour; steps past it are clamped
    // and change nothing.
    for (int i = 0; i < 6; ++i) history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(GridPoint{2, 2}, 1));
    const M3::TokenColor last = token->Color();
    history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(GridPoint{2, 2}, 1));
    history.Undo();
    // The command has to remember the colour it found. An undo that simply applied the opposite
    // step would end one colour below the last.
    EXPECT_EQ(s.Token({2, 2})->Color(), last);
}

// A long random run of every kind of edit (painting, removing, colours, walls, in-place keys, erasing), all taken back:
// the document is the one it started from, byte for byte; all done again: the edited one. Seeds whose runs once caught
// an edit that came back otherwise: a level-0 overlay or tile layer left on a piece, a token repainted in its own
// colour, a fixed colour cell under a repainted token.
void RunSeededEdits(unsigned seed) {
    EditorScene s;
    const std::string original = s.Document();
    const std::vector<std::string> kinds = {"SimpleToken", "NutToken", "StoneToken", "BombMatch4"};
    const std::vector<std::string> cellKeys = {"TileCell", "Carpet", "FixedColorCell"};
    // These actions take no point and work on the current selection, so they can be drawn by index
    // like the other edits.
    const std::vector<std::function<void(EditorSelectionHandler&)>> inPlace = {
        [](EditorSelectionHandler& e) { e.ChangeLevel(1); },  [](EditorSelectionHandler& e) { e.ChangeLevel(-1); },
        [](EditorSelectionHandler& e) { e.Plus(); },          [](EditorSelectionHandler& e) { e.Minus(); },
        [](EditorSelectionHandler& e) { e.PageUp(); },        [](EditorSelectionHandler& e) { e.PageDown(); },
        [](EditorSelectionHandler& e) { e.Rotate(); },        [](EditorSelectionHandler& e) { e.ToggleTokenSnow(); },
        [](EditorSelectionHandler& e) { e.ToggleBlackie(); }, [](EditorSelectionHandler& e) { e.ShiftMinus(); },
    };
    // Seeding before the first pick makes a run repeatable, so a failing seed can be run again
    // with the same edits.
    Platform::Random::Seed(seed);
    // The upper bound is exclusive: pick(4) gives 0 to 3, which fits the four kinds, and pick(3)
    // fits the three cell keys. A new entry in those lists needs its bound raised as well.
    auto pick = [](int n) { return Platform::Random::Range(0, n); };
    auto& history = s.selection->CommandManager;
    for (int step = 0; step < 300; ++step) {
        // Inside braces the values are evaluated from left to right, so the first coordinate is
        // drawn before the second.
        const GridPoint p{pick(5), pick(5)};
        // Painting from the buffer, removing and the in-place actions use the selected point, so
        // it is set before the edit is drawn; the colour and wall commands take p directly.
        s.selection->SelectCellByPoint(p);
        // Eight equally likely numbers set the mix: removal owns two of them and so comes up about
        // 75 times in 300 steps, the other kinds about 37 times each.
        switch (pick(8)) {
            case 0:
                s.selection->SaveToBuffer(TokenRecord(kinds[static_cast<std::size_t>(pick(4))], pick(4) + 1),
                                          std::nullopt);
                s.selection->RepeatLastObject();
                break;
            case 1:
                s.selection->SaveToBuffer(std::nullopt, CellRecord(cellKeys[static_cast<std::size_t>(pick(3))], 1));
                s.selection->RepeatLastObject();
                break;
            case 2:
            case 3:
                s.selection->RemoveInEditor();
                break;
            case 4:
                history.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(p, pick(2) == 0 ? 1 : -1));
                break;
            case 5:
                // With 4 as the first coordinate the eastern neighbour has 5, outside the picked
                // range, so walls along that edge are part of the run. The level is between 1 and
                // 4.
                history.ExecuteCmd(std::make_shared<ChangeDividerLevelCommand>(p, p + GridPoint::E, 1 + pick(4)));
                break;
            case 6:
                inPlace[static_cast<std::size_t>(pick(static_cast<int>(inPlace.size())))](*s.selection);
                break;
            default:
                // Now and then a whole cell, or rarely the whole board's tokens.
                if (step % 97 == 0) {
                    s.selection->RemoveTokens();
                } else {
                    s.selection->SaveToBuffer(std::nullopt, std::nullopt,
                                              std::string(EditorSelectionHandler::kEraseAll));
                    s.selection->RepeatLastObject();
                }
                break;
        }
    }
    // This is not the number of steps: one erase can push several commands, four for a lily pad
    // cell. The floor of 150 makes sure that the run did enough for the comparisons to mean
    // something.
    const int done = history.UndoCount();
    ASSERT_GT(done, 150);
    const std::string edited = s.Document();
    // If the run happened to end where it began, matching texts after undo and redo would prove
    // little.
    ASSERT_NE(edited, original);
    while (history.CanUndo()) history.Undo();
    EXPECT_EQ(s.Document(), original);
    while (history.CanRedo()) history.Redo();
    EXPECT_EQ(s.Document(), edited);
    // Redoing must restore the same number of commands; a lower count would mean that one was
    // dropped or merged on the way.
    EXPECT_EQ(history.UndoCount(), done);
}

TEST(BoardCommandRunTest, ALongSeededRunOfEditsUndoesToTheOriginalAndRedoesToTheEdited) {
    for (unsigned seed : {2024u, 5u, 36u, 42u}) {
        // Names the seed in a failure. A failed ASSERT leaves RunSeededEdits alone, so the
        // remaining seeds still run.
        SCOPED_TRACE(seed);
        RunSeededEdits(seed);
    }
}

TEST_F(BoardCommandsTest, AnEditedLevelSavedAndReopenedSavesToTheSameBytes) {
    // No visible cell is left empty: a reopened level fills empty cells.
    s.selection->SaveToBuffer(TokenRecord("NutToken"), std::nullopt);
    s.PaintAt({0, 0});
    // Two deletions at one point: the first takes the token and the second the cell itself, which
    // is why {2, 0} counts as hidden at the end.
    s.DeleteAt({2, 0});
    s.DeleteAt({2, 0});
    s.selection->SaveToBuffer(std::nullopt, CellRecord("Carpet"));
    s.PaintAt({3, 2});
    M3::M3FileUtils::SavePuzzle(false, "edit-1");
    const std::string path = M3::M3FileUtils::PuzzleFilePath("edit-1");
    const std::string saved = Platform::FileSystem::ReadAllText(path).value_or("");
    // A file that cannot be read gives an empty text here and again below, and two empty texts
    // would compare as equal.
    ASSERT_FALSE(saved.empty());
    s.Open("edit-1", saved);
    // This overwrites the file that was just read, so the first text had to be kept in a variable
    // beforehand.
    M3::M3FileUtils::SavePuzzle(false, "edit-1");
    EXPECT_EQ(Platform::FileSystem::ReadAllText(path).value_or(""), saved);
    // Equal bytes alone could mean that both saves lost the same edit; these checks show that the
    // painted token and the removed cell came through the reopening.
    EXPECT_EQ(s.KindAt({0, 0}), "NutToken");
    EXPECT_FALSE(s.Cell({2, 0})->IsVisible());
}

}  // namespace
}  // namespace Mirelock::Tools
