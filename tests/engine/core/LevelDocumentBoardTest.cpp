/*
 * Loads level texts into a board scene and checks both what the board makes of them and the
 * document it saves back. Text goes in through LoadText, and results are read from the scene's
 * board or from GetNewPuzzleJson. Walls are kept in the static
 * CellDividersMechanicNode::DividerKeys and not in the scene, so the tests that add walls clear
 * that set before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/NewPuzzleJsonAlgorithms.h"
#include "engine/mechanics/CellDividersMechanicNode.h"

namespace {

using namespace Quorvane::Match3;
using Platform::GridPoint;
using Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;

// Returns the first record at the point, or null when the document has none. The pointer leads
// into d.cells, so it holds only while the document lives and that list is unchanged.
const NewJsonCell* FindCell(const NewPuzzleJson& d, GridPoint p) {
    for (const NewJsonCell& cell : d.cells)
        if (cell.Point() == p) return &cell;
    return nullptr;
}

// An old document: features in the per-feature lists, a hidden cell that also carries arguments.
constexpr std::string_view kLegacyLevel = R"({"width":4,"height":3,
  "emptyCells":[{"x":3,"y":2}],
  "tiledCells":[{"x":0,"y":0,"tiles":2},{"x":9,"y":9,"tiles":1},{"x":1,"y":0,"tiles":1}],
  "coveredCells":[{"x":2,"y":1,"coverLevel":1}],
  "teleportExitCells":[{"x":1,"y":2,"teleportNumber":5}],
  "cells":[{"x":3,"y":2,"args":{"mechArgs":{"CoverCell":{"level":2}}}}]})";

TEST(LevelDocumentBoardTest, LegacyLevelSavesInTheCurrentForm) {
    auto scene = std::make_unique<CoreTest::BoardScene>();
    ASSERT_TRUE(scene->LoadText("legacy-2", kLegacyLevel));
    const auto saved = scene->core->GetNewPuzzleJson();
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->HasLegacyCells());

    // Legacy lists come back as mechArgs entries: tiles 2 at (0, 0) becomes TileCell level 2,
    // coverLevel 1 becomes CoverCell level 1, and teleportNumber 5 is kept under TeleportExit.
    const NewJsonCell* tile = FindCell(*saved, {0, 0});
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->args.mechArgs.at("TileCell").at("level"), 2);
    EXPECT_EQ(FindCell(*saved, {1, 0}), nullptr);  // the list stopped at its record off the board
    const NewJsonCell* cover = FindCell(*saved, {2, 1});
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->args.mechArgs.at("CoverCell").at("level"), 1);
    const NewJsonCell* exit = FindCell(*saved, {1, 2});
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->args.mechArgs.at("TeleportExit").at("teleportNumber"), 5);
    // Hidden by the legacy list and still carrying its own arguments.
    const NewJsonCell* hidden = FindCell(*saved, {3, 2});
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->args.HasHiddenFlag());
    EXPECT_EQ(hidden->args.mechArgs.at("CoverCell").at("level"), 2);
    EXPECT_TRUE(scene->board->HiddenCells.Contains({3, 2}));
    // The first scene is gone before the second is built. The saved document is still read below,
    // so its handle must keep it alive without the scene.
    scene.reset();

    // The saved form loads back to the same cells.
    CoreTest::BoardScene again;
    ASSERT_TRUE(again.LoadText("legacy-2", saved->ToText()));
    EXPECT_EQ(again.core->GetNewPuzzleJson()->cells, saved->cells);
}

TEST(LevelDocumentBoardTest, AccessibleCellsAskTheBoardsWallsAndTokens) {
    CoreTest::BoardScene scene;
    ASSERT_TRUE(scene.LoadText("walls-1", R"({"width":3,"height":3})"));
    NewPuzzleJson d;
    d.width = 3;
    d.height = 3;
    EXPECT_EQ(NewPuzzleJsonAlgorithms::FindAccessibleCells(d, false, &scene.board->Tokens()).Count(), 9);
    // A wall under the whole top row.
    for (int x = 0; x < 3; ++x) CellDividersMechanicNode::AddBorder({x, 2}, {x, 1});
    // The null argument leaves out live tokens, and no border query is passed: the walls come from
    // DividerKeys. The fill starts in the top row, y = 2, and cannot pass to y = 1, so three of
    // the nine cells remain.
    const auto reached = NewPuzzleJsonAlgorithms::FindAccessibleCells(d, false, nullptr);
    EXPECT_EQ((std::vector<GridPoint>{reached.begin(), reached.end()}),
              (std::vector<GridPoint>{{0, 2}, {1, 2}, {2, 2}}));
    // Walls left in the static set would add to the key counts that other tests expect.
    CellDividersMechanicNode::DividerKeys.clear();
}

TEST(LevelDocumentBoardTest, LegacyWallListWallsItsCellAndSavesInTheCurrentForm) {
    CoreTest::BoardScene scene;
    ASSERT_TRUE(
        scene.LoadText("walls-2", R"({"width":3,"height":3,"borderCells":[{"x":1,"y":1,"indexes":[0,1,2,3]}]})"));
    EXPECT_EQ(CellDividersMechanicNode::DividerKeys.size(), 4u);
    EXPECT_EQ(scene.board->GetCell({1, 1})->BorderMask, 15) << "a wall on every side";
    for (GridPoint side : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W})
        EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, GridPoint{1, 1} + side)) << side.ToString();

    const auto saved = scene.core->GetNewPuzzleJson();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->borderCells.empty());
    const NewJsonCell* walled = FindCell(*saved, {1, 1});
    ASSERT_NE(walled, nullptr);
    const JsonIntMap& walls = walled->args.mechArgs.at("CellDividers");
    // Index i of the old list is saved as key border_i with value i, so the wall of index 0 is
    // stored with the value 0.
    for (int side = 0; side < 4; ++side) EXPECT_EQ(walls.at("border_" + std::to_string(side)), side);
    CellDividersMechanicNode::DividerKeys.clear();
}

TEST(LevelDocumentBoardTest, AWallKeyCountsByItsPresenceWhateverItsValue) {
    CoreTest::BoardScene scene;
    // The North wall written as "border_0": 0 is a wall like any other.
    ASSERT_TRUE(scene.LoadText("walls-3", R"({"width":2,"height":2,"cells":[{"x":0,"y":0,"args":{"mechArgs":)"
                                          R"({"CellDividers":{"border_0":0,"border_1":7}}}}]})"));
    // The values 0 and 7 play no part: border_0 sets bit 1 and border_1 sets bit 4, which gives a
    // mask of 5. Both neighbours lie on the 2 x 2 board, and each wall adds one key.
    EXPECT_EQ(scene.board->GetCell({0, 0})->BorderMask, 1 | 4) << "North and East";
    EXPECT_EQ(CellDividersMechanicNode::DividerKeys.size(), 2u);
    CellDividersMechanicNode::DividerKeys.clear();
}

// A piece that refuses to be pasted over by stones.
class StoneShyToken : public AbstractToken {
public:
    OrderedSet<std::string> ProhibitOverwriteBy() const override { return {"StoneToken"}; }
};

TEST(LevelDocumentBoardTest, TokenPasteHonoursTheCellsToken) {
    CoreTest::BoardScene scene;
    auto* cell = scene.coreObject->CreateChild("cell")->AddComponent<CellController>();
    auto* shy = scene.coreObject->CreateChild("token")->AddComponent<StoneShyToken>();
    JsonToken stone;
    stone.name = "StoneToken";
    JsonToken plain;
    plain.name = "SimpleToken";
    const JsonToken unnamed;

    EXPECT_TRUE(stone.CanBeInsertedHere(*cell));
    cell->Token = shy;
    EXPECT_FALSE(stone.CanBeInsertedHere(*cell));
    EXPECT_TRUE(plain.CanBeInsertedHere(*cell));
    // A token without a name has the KindName SimpleToken, which the piece does not prohibit.
    EXPECT_TRUE(unnamed.CanBeInsertedHere(*cell));
    // Takes the piece off the cell while both still exist, so the cell holds no pointer to it
    // during teardown.
    cell->Token = nullptr;
}

}  // namespace
