#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NewPuzzleJsonAlgorithms.h"

namespace {

using namespace Quorvane::Match3;
using Platform::GridPoint;
using Algorithms = NewPuzzleJsonAlgorithms;

std::vector<GridPoint> Points(const Algorithms::PointSet& set) {
    return {set.begin(), set.end()};
}

NewJsonCell CellWith(int x, int y, const std::string& key, JsonIntMap values) {
    return NewJsonCell{x, y, JsonArgs(key, values)};
}

NewJsonCell HiddenCell(int x, int y) {
    NewJsonCell cell{x, y, {}};
    cell.args.flags.insert_or_assign("hidden", false);  // presence hides
    return cell;
}

JsonToken TokenAt(int x, int y, std::string name = "SimpleToken") {
    JsonToken token;
    token.x = x;
    token.y = y;
    token.name = std::move(name);
    return token;
}

JsonToken OverlaidToken(int x, int y, const std::string& mechanic, int level) {
    JsonToken token = TokenAt(x, y);
    token.args.emplace();
    token.args->ints.insert_or_assign(JsonArgs::LevelKeyOf(mechanic), level);
    return token;
}

Algorithms::PointSet Accessible(const NewPuzzleJson& d, bool woTokens, Algorithms::FixedQuery live = {},
                                Algorithms::BorderQuery border = {}) {
    return Algorithms::FindAccessibleCells(d, woTokens, live, border);
}

// Rows from the top down, one character per column: '#' marks a point of the set.
std::vector<std::string> Picture(const NewPuzzleJson& d, const Algorithms::PointSet& set) {
    std::vector<std::string> rows;
    for (int y = d.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < d.width; ++x) row += set.Contains({x, y}) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(LevelDocumentAlgorithmsTest, OpenBoardIsAccessibleExceptDocumentTokens) {
    NewPuzzleJson d;
    EXPECT_EQ(Accessible(d, false).Count(), 81);
    d.tokens = {TokenAt(0, 0), TokenAt(4, 4), TokenAt(8, 8)};
    EXPECT_EQ(Accessible(d, false).Count(), 81);
    const auto free = Accessible(d, true);
    EXPECT_EQ(free.Count(), 78);
    EXPECT_FALSE(free.Contains({4, 4}));
    // Grid order: x outer, y inner.
    EXPECT_EQ(free[0], GridPoint(0, 1));
    EXPECT_EQ(free[free.Count() - 1], GridPoint(8, 7));
}

TEST(LevelDocumentAlgorithmsTest, VisibleCellsDropHiddenEmptyAndTopCoveredCells) {
    NewPuzzleJson d;
    d.width = 3;
    d.height = 3;
    JsonCell legacyEmpty;
    legacyEmpty.x = 0;
    legacyEmpty.y = 0;
    d.emptyCells.push_back(legacyEmpty);
    d.cells = {HiddenCell(1, 0), CellWith(2, 0, "TopCoverCell", {{"level", 1}}),
               CellWith(2, 1, "TopCoverCell", {{"level", 0}}), CellWith(2, 2, "CoverCell", {{"level", 2}})};
    EXPECT_EQ(Picture(d, Algorithms::VisibleCells(d)), (std::vector<std::string>{"###", "###", "..."}));
}

TEST(LevelDocumentAlgorithmsTest, WallLineBelowTheTopRowCutsTheBoard) {
    NewPuzzleJson d;
    d.width = 4;
    d.height = 4;
    auto wallUnderRow2 = [](GridPoint a, GridPoint b) { return (a.y == 2 && b.y == 1) || (a.y == 1 && b.y == 2); };
    EXPECT_EQ(Picture(d, Accessible(d, false, {}, wallUnderRow2)),
              (std::vector<std::string>{"####", "####", "....", "...."}));
    // A wall only between two side neighbours leaves everything reachable.
    auto sideWall = [](GridPoint a, GridPoint b) { return a.y == b.y; };
    EXPECT_EQ(Accessible(d, false, {}, sideWall).Count(), 16);
}

TEST(LevelDocumentAlgorithmsTest, FixedRowsBlockTheFall) {
    struct Case {
        const char* label;
        std::vector<JsonToken> tokens;
        Algorithms::FixedQuery live;
        std::vector<std::string> expected;
    };
    // Fixed cells join no connected set, so the row itself stays unfilled, and so does everything below it.
    const std::vector<std::string> cutAtRow1 = {"###", "...", "..."};
    const Case cases[] = {
        {"nuts", {TokenAt(0, 1, "NutToken"), TokenAt(1, 1, "NutToken"), TokenAt(2, 1, "NutToken")}, {}, cutAtRow1},
        {"fixator and crate overlays",
         {OverlaidToken(0, 1, "Fixator", 1), OverlaidToken(1, 1, "Fixator", 2), OverlaidToken(2, 1, "Crate", 1)},
         {},
         cutAtRow1},
        {"live tokens", {}, [](GridPoint p) { return p.y == 1; }, cutAtRow1},
        {"level 0 overlays and other overlays do not fix",
         {OverlaidToken(0, 1, "Fixator", 0), OverlaidToken(1, 1, "Crate", 0), OverlaidToken(2, 1, "Ice", 3)},
         {},
         {"###", "###", "###"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewPuzzleJson d;
        d.width = 3;
        d.height = 3;
        d.tokens = c.tokens;
        EXPECT_EQ(Picture(d, Accessible(d, false, c.live)), c.expected);
    }
}

TEST(LevelDocumentAlgorithmsTest, EveryRegionFillsFromItsOwnTopCells) {
    struct Case {
        const char* label;
        Algorithms::BorderQuery border;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Three columns walled off from each other, the middle one also cut under its top cell.
        {"walled columns",
         [](GridPoint a, GridPoint b) { return a.x != b.x || (a.x == 1 && a.y + b.y == 3); },
         {"###", "#.#", "#.#"}},
        // One-way walls: nothing passes to the right, so each column fills from its own top cell (the fills of
        // the columns to its right reach back into it).
        {"one-way walls", [](GridPoint a, GridPoint b) { return b.x > a.x; }, {"###", "###", "###"}},
        // Only the left column fills the right: a top cell the left one's fill reached adds nothing new.
        {"open to the right only",
         [](GridPoint a, GridPoint b) { return b.x < a.x || (a.x == b.x && a.x > 0 && a.y + b.y == 3); },
         {"###", "###", "###"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewPuzzleJson d;
        d.width = 3;
        d.height = 3;
        EXPECT_EQ(Picture(d, Accessible(d, false, {}, c.border)), c.expected);
    }
}

TEST(LevelDocumentAlgorithmsTest, FixedTopCellIsAccessibleButFillsNothingBehindIt) {
    NewPuzzleJson d;
    d.width = 2;
    d.height = 3;
    d.tokens = {TokenAt(0, 2, "NutToken")};
    auto wallBetweenColumns = [](GridPoint a, GridPoint b) { return a.x != b.x; };
    EXPECT_EQ(Picture(d, Accessible(d, false, {}, wallBetweenColumns)), (std::vector<std::string>{"##", ".#", ".#"}));
    // Without the wall the column below the nut fills from its neighbour.
    EXPECT_EQ(Accessible(d, false).Count(), 6);
    // With woTokens the nut's own cell drops out of the answer.
    EXPECT_FALSE(Accessible(d, true, {}, wallBetweenColumns).Contains({0, 2}));
}

TEST(LevelDocumentAlgorithmsTest, TeleportExitsAreNoGenerationPoints) {
    NewPuzzleJson d;
    d.width = 3;
    d.height = 3;
    d.cells = {CellWith(0, 2, "TeleportExit", {{"level", 1}, {"teleportNumber", 1}})};
    const auto visible = Algorithms::VisibleCells(d);
    EXPECT_EQ(Algorithms::PrepareGenerationPoints(visible, d), (std::vector<GridPoint>{{1, 2}, {2, 2}}));

    // Column 0 is cut from the rest by a wall; it is reached only through its teleport exit.
    auto wallRightOfColumn0 = [](GridPoint a, GridPoint b) { return (a.x == 0) != (b.x == 0); };
    EXPECT_EQ(Picture(d, Accessible(d, false, {}, wallRightOfColumn0)),
              (std::vector<std::string>{".##", ".##", ".##"}));
}

TEST(LevelDocumentAlgorithmsTest, GenerationPointsFollowTheVisibleSetOrder) {
    NewPuzzleJson d;
    d.width = 4;
    d.height = 2;
    d.cells = {HiddenCell(1, 1)};
    Algorithms::PointSet visible;
    for (GridPoint p : {GridPoint{3, 1}, GridPoint{0, 0}, GridPoint{0, 1}, GridPoint{2, 1}}) visible.Add(p);
    EXPECT_EQ(Algorithms::PrepareGenerationPoints(visible, d), (std::vector<GridPoint>{{3, 1}, {0, 1}, {2, 1}}));
}

TEST(LevelDocumentAlgorithmsTest, SeparatedBottomCellsAreReachedOnlyDiagonally) {
    struct Case {
        const char* label;
        std::vector<NewJsonCell> cells;
        std::vector<GridPoint> expected;
    };
    // A 3 x 2 board; the bottom middle cell (1, 0) is the one under test.
    const Case cases[] = {
        {"hidden on both sides and above", {HiddenCell(0, 0), HiddenCell(2, 0), HiddenCell(1, 1)}, {{1, 0}}},
        {"visible above", {HiddenCell(0, 0), HiddenCell(2, 0)}, {}},
        {"visible side neighbour", {HiddenCell(2, 0), HiddenCell(1, 1)}, {}},
        {"no diagonal either",
         {HiddenCell(0, 0), HiddenCell(2, 0), HiddenCell(1, 1), HiddenCell(0, 1), HiddenCell(2, 1)},
         {}},
        {"one diagonal is enough", {HiddenCell(0, 0), HiddenCell(2, 0), HiddenCell(1, 1), HiddenCell(0, 1)}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewPuzzleJson d;
        d.width = 3;
        d.height = 2;
        d.cells = c.cells;
        EXPECT_EQ(Points(Algorithms::FindSeparatedBottomCells(d, true, {})), c.expected);
    }
}

}  // namespace
