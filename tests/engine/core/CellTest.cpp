// One cell: fall and emission queries, neighbours, saving and loading its state.
#include <gtest/gtest.h>

#include <string>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellBordersHandler.h"
#include "engine/core/CellController.h"
#include "engine/core/NewPuzzleJson.h"

namespace {

using namespace CoreTest;
using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::CellController;

// Stands in for the grass piece: the cell rules know it by its kind name.
class GrassToken : public AbstractToken {
    PLATFORM_TYPE(GrassToken, AbstractToken, "CoreTest.GrassToken")
};

// Builds one entry of the level's "cells" array; a `hollow` of 0 leaves the mechanic out.
// CellRecord(0, 1, true, 1) gives
// {"x":0,"y":1,"args":{"mechArgs":{"HollowCell":{"level":1}},"flags":{"hidden":true}}}.
std::string CellRecord(int x, int y, bool hidden, int hollow) {
    // The comma belongs to this optional part, so the flags can follow it or stand alone and the
    // JSON stays valid.
    std::string mech = hollow ? R"("mechArgs":{"HollowCell":{"level":)" + std::to_string(hollow) + "}}," : "";
    std::string flags = hidden ? R"("flags":{"hidden":true})" : R"("flags":{})";
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"args\":{" + mech + flags + "}}";
}

class CellTest : public BoardSceneTest {
protected:
    // A one-column board; `column` lists the cells bottom up as '.' visible, 'h' hidden, 'o' hidden hollow.
    void LoadColumn(const std::string& column) {
        // Visible cells get no record, so the comma depends on what has been written and not on y:
        // ".oo" yields two records, for y 1 and y 2, with one comma between them.
        std::string cells;
        for (std::size_t y = 0; y < column.size(); ++y) {
            if (column[y] == '.') continue;
            if (!cells.empty()) cells += ",";
            cells += CellRecord(0, static_cast<int>(y), true, column[y] == 'o' ? 1 : 0);
        }
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(scene.LoadText("cells-1",
                                   PlainLevel(1, static_cast<int>(column.size()), 20, 0, "\"cells\":[" + cells + "]")));
        // Empties the cells that were given a record, so tests start with tokens in the visible
        // cells only.
        for (int y = 0; y < static_cast<int>(column.size()); ++y)
            if (column[static_cast<std::size_t>(y)] != '.') scene.board->RemoveByPoint({0, y});
    }
    CellController* Cell(GridPoint p) { return scene.board->GetCell(p); }
    // Clears the place first, so grass takes over from whatever token was there. Returns the new
    // token so that a caller can set mechanics on it at once.
    AbstractToken* PlaceGrass(GridPoint p) {
        scene.board->RemoveByPoint(p);
        // Built on the first call and shared by later ones; the lambda captures nothing, so it
        // does not depend on the fixture that first ran it.
        static const Platform::ObjectTemplate grass("GrassToken",
                                                    [](Platform::SceneObject& o) { o.AddComponent<GrassToken>(); });
        return scene.board->AddByPoint(p, grass, std::nullopt, nullptr);
    }
};

TEST_F(CellTest, HiddenCellsAreFixedUnlessAHollowCellCanPassTokensDown) {
    struct Case {
        const char* column;  // bottom up
        bool bottomOccupied;
        GridPoint asked;
        bool fixed;
        bool space;
    };
    // In each row `fixed` and `space` are opposites: a hidden cell either passes a token down and
    // has room, or does neither. For ".oo" the question is put to y 2 and the answer turns on y 0,
    // so the search has to go through the hollow cell at y 1.
    const Case cases[] = {
        {".h", false, {0, 1}, true, false},   // hidden, not hollow
        {".o", false, {0, 1}, false, true},   // hollow above an empty visible cell
        {".o", true, {0, 1}, true, false},    // hollow above an occupied visible cell
        {".oo", false, {0, 2}, false, true},  // two stacked hollow cells above an empty cell
        {".oo", true, {0, 2}, true, false},  {"o", false, {0, 0}, true, false},  // hollow with no cell below
    };
    for (const Case& c : cases) {
        LoadColumn(c.column);
        // The load leaves a token in a visible bottom cell. It is removed in every case, so that
        // `bottomOccupied` alone decides whether the cell is filled.
        scene.board->RemoveByPoint({0, 0});
        if (c.bottomOccupied) ASSERT_NE(scene.board->AddByPoint({0, 0}, "SimpleToken"), nullptr);
        EXPECT_EQ(Cell(c.asked)->IsFixed(), c.fixed) << c.column << " occupied " << c.bottomOccupied;
        EXPECT_EQ(Cell(c.asked)->HasSpaceForToken(), c.space) << c.column << " occupied " << c.bottomOccupied;
    }
}

TEST_F(CellTest, VisibleCellIsFixedByItsTokenButNeverByGrass) {
    LoadColumn("..");
    EXPECT_FALSE(Cell({0, 0})->IsFixed());
    scene.board->GetToken({0, 0})->SetLevel("Crate", 1);
    EXPECT_TRUE(Cell({0, 0})->IsFixed());
    // The grass gets a Crate of its own. Without it the cell would be free simply because the
    // crated token was replaced, and the exception for grass would go untested.
    PlaceGrass({0, 0})->SetLevel("Crate", 1);
    EXPECT_FALSE(Cell({0, 0})->IsFixed());
}

TEST_F(CellTest, GrassEmitsOnlyWithoutAVisibleCellAbove) {
    LoadColumn("..");
    // With two rows, y 1 has nothing above it and y 0 has a visible cell above it, so the same
    // piece gives both answers.
    PlaceGrass({0, 1});
    PlaceGrass({0, 0});
    EXPECT_TRUE(Cell({0, 1})->CanEmitTokens());
    EXPECT_FALSE(Cell({0, 0})->CanEmitTokens());
    Cell({0, 1})->SetIsVisible(false);
    EXPECT_TRUE(Cell({0, 0})->CanEmitTokens()) << "a hidden cell above does not count";

    // Without grass the cell stops emitting, which gives the loop below a negative starting point.
    scene.board->RemoveByPoint({0, 0});
    EXPECT_FALSE(Cell({0, 0})->CanEmitTokens());
    for (const char* key : {"ProductiveCell", "Generator", "TeleportExit"}) {
        // Drops the previous key, so each mechanic is shown to be enough by itself.
        Cell({0, 0})->ClearMechanics();
        Cell({0, 0})->SetLevel(key, 1);
        EXPECT_TRUE(Cell({0, 0})->CanEmitTokens()) << key;
    }
}

// ToJson returns an optional that is empty for a cell in its default state. The test takes one
// cell from plain to covered and back, to show that the record follows the current state.
TEST_F(CellTest, SavesARecordOnlyWhenItHasState) {
    LoadColumn(".h");
    EXPECT_FALSE(Cell({0, 0})->ToJson().has_value()) << "a plain visible cell saves nothing";
    auto hidden = Cell({0, 1})->ToJson();
    ASSERT_TRUE(hidden.has_value());
    EXPECT_EQ(hidden->x, 0);
    EXPECT_EQ(hidden->y, 1);
    EXPECT_TRUE(hidden->args.flags.contains("hidden"));
    EXPECT_TRUE(scene.board->HiddenCells.Contains({0, 1}));

    Cell({0, 0})->SetLevel("CoverCell", 2);
    auto covered = Cell({0, 0})->ToJson();
    ASSERT_TRUE(covered.has_value());
    EXPECT_EQ(covered->args.mechArgs.at("CoverCell").at("level"), 2);
    EXPECT_FALSE(covered->args.flags.contains("hidden"));

    // Setting the level back to 0 has to bring back the empty result of the first check, not a
    // record holding a zero.
    Cell({0, 0})->SetLevel("CoverCell", 0);
    EXPECT_FALSE(Cell({0, 0})->ToJson().has_value()) << "a cell mechanic at level 0 writes nothing";
}

// Mechanics keep the order of the document, both in the cell's own list and within the saved
// arguments, hence the comparisons of whole key lists. The extra "teleportNumber" has to survive
// loading and saving next to "level".
TEST_F(CellTest, LoadingListedMechanicsAndTheHiddenFlag) {
    ASSERT_TRUE(scene.LoadText("cells-2", PlainLevel(2, 1, 20, 0, R"("cells":[{"x":1,"y":0,"args":{
        "mechArgs":{"TileCell":{"level":2},"TeleportExit":{"level":1,"teleportNumber":3}},
        "flags":{"hidden":false}}}])")));
    CellController* cell = Cell({1, 0});
    EXPECT_EQ(cell->GetLevel("TileCell"), 2);
    EXPECT_EQ(cell->GetLevel("TeleportExit"), 1);
    EXPECT_EQ(cell->_mechanics.keys(), (std::vector<std::string>{"TileCell", "TeleportExit"}));
    EXPECT_FALSE(cell->IsVisible()) << "the flag hides the cell whatever its value";

    auto saved = cell->ToJson();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->args.mechArgs.at("TeleportExit").keys(), (std::vector<std::string>{"level", "teleportNumber"}));
    EXPECT_EQ(saved->args.mechArgs.at("TeleportExit").at("teleportNumber"), 3);
}

TEST_F(CellTest, UnknownCellMechanicStopsTheLoadWithTheKeyError) {
    CellController* cell = nullptr;
    LoadColumn("..");
    cell = Cell({0, 0});
    Quorvane::Match3::JsonArgs args("Snow", {});
    // The message is checked as well as the type, so the exception is caught by hand. FAIL returns
    // from the test when nothing is thrown.
    try {
        cell->LoadArgs(&args);
        FAIL() << "a token key on a cell must be refused";
    } catch (const std::out_of_range& e) {
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with "key".
        EXPECT_EQ(std::string(e.what()).rfind("key", 0), 0u) << e.what();
    }
}

TEST_F(CellTest, NeighboursAreLinkedAtEachLoad) {
    ASSERT_TRUE(scene.LoadText("cells-3", PlainLevel(3, 3)));
    CellController* corner = Cell({0, 0});
    EXPECT_EQ(corner->UpperCell, Cell({0, 1}));
    EXPECT_EQ(corner->RightCell, Cell({1, 0}));
    EXPECT_EQ(corner->BottomCell, nullptr);
    // Both diagonal slots point to the row below, so they are null all along the bottom row.
    EXPECT_EQ(corner->DiagCells[0], nullptr);
    EXPECT_EQ(corner->DiagCells[1], nullptr);
    EXPECT_EQ(corner->MainDirectionCells[0], Cell({0, 1}));  // N
    EXPECT_EQ(corner->MainDirectionCells[1], Cell({1, 0}));  // E
    EXPECT_EQ(corner->MainDirectionCells[2], nullptr);       // S
    EXPECT_EQ(corner->MainDirectionCells[3], nullptr);       // W

    CellController* middle = Cell({1, 1});
    EXPECT_EQ(middle->DiagCells[0], Cell({0, 0}));  // SW
    EXPECT_EQ(middle->DiagCells[1], Cell({2, 0}));  // SE
    // Empty functions are accepted for both arguments. The middle cell has eight cells around it
    // but the result is 4, so diagonals are not counted.
    EXPECT_EQ(middle->StartOnNeighbours({}, {}).size(), 4u);
    // The corner has two neighbours, north and east; the filter refuses the north one and leaves
    // 1.
    EXPECT_EQ(corner->StartOnNeighbours({}, [&](CellController* c) { return c != Cell({0, 1}); }).size(), 1u);
    EXPECT_GT(middle->bordersHandler->RedrawCount(), 0) << "the load redraws every outline";
}

TEST_F(CellTest, ClearMakesTheCellReusable) {
    LoadColumn(".h");
    CellController* cell = Cell({0, 1});
    // Puts the hidden cell into several non-default states at once, so that Clear has something to
    // undo in each and the one it keeps stands out.
    cell->SetIsInEditorSelected(true);
    cell->SetIsInGameSelected(true);
    cell->SetLevel("TileCell", 1);
    cell->Clear(true);
    EXPECT_TRUE(cell->IsVisible());
    EXPECT_TRUE(cell->IsInEditorSelected()) << "skipEditorSelection keeps the editor's frame";
    EXPECT_FALSE(cell->IsInGameSelected());
    EXPECT_EQ(cell->MechanicsCount(), 0);
    // Hiding has to work again after Clear, just as on a newly loaded cell.
    cell->HideInEditor();
    EXPECT_FALSE(cell->IsVisible());
}

}  // namespace
