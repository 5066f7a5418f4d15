// The sacks and the tray on their 2 by 2 blocks: one hit per pop request, the third hit bursts a sack, a bag of
// leaves short of room lowers the treasure goal and leafs by its board-clipped area, a sack of ivy leaves ivy
// alone where it grows, a cooler freezes after every hit; a tray gives one item per request and draws eight.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/CellController.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/pieces/BagOfLeaves.h"
#include "engine/pieces/BoomBoxPart.h"
#include "engine/pieces/Cooler.h"
#include "engine/pieces/EggToken.h"
#include "engine/pieces/TrayToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/pieces/BlockPieceScene.h"

namespace PiecesTest {
namespace {

using M3::AbstractSack;
using M3::BagOfLeaves;
using M3::Cooler;
using M3::SackOfIvy;
using M3::TrayToken;

using SackTest = BlockPieceTest;
using TrayTest = BlockPieceTest;

// Six columns by five rows, with no colour beside itself in a row or column, so the board starts
// without a match and leaves room around a block at (1, 1).
const std::vector<std::string> kRows{"BGPRYB", "RYBGPR", "GPYBRG", "RBGYBY", "YGRBGP"};

// The cooler's freezes would let ice take the next hits of a test.
void ThawAll(PieceScene& s) {
    // Only levels change here; no token is added or removed while the board's tokens are being
    // walked.
    for (const auto& [p, token] : s.scene.board->Tokens())
        if ((*token)["Ice"] > 0) token->SetLevel("Ice", 0);
}

int Level(const PieceScene& s, GridPoint p, const char* key) {
    const M3::CellController* cell = s.scene.board->GetCell(p);
    // -1 marks a point without a cell, which keeps it apart from a cell whose level is 0.
    return cell ? (*cell)[key] : -1;
}

struct RequestCase {
    const char* name;
    // The outer list is the sequence of hits, the inner one the cells popped together in a single
    // request.
    std::vector<std::vector<GridPoint>> requests;
    int levelLeft;  // -1: the sack has gone
};

TEST_F(SackTest, EachRequestTakesOneLevelAndTheThirdTakesTheSack) {
    // The sack stands on (1, 1) and covers (1..2, 1..2).
    const RequestCase cases[] = {
        {"one request beside the host and a part", {{{0, 1}, {0, 2}}}, 2},
        {"two requests", {{{0, 1}}, {{3, 2}}}, 1},
        {"three requests", {{{0, 1}}, {{3, 2}}, {{1, 0}}}, -1},
    };
    // In the first case (0, 1) lies beside the host and (0, 2) beside the part at (1, 2). Both are
    // popped in one request, so the level goes from 3 to 2, not to 1. Separate requests take one
    // each: two leave 1, and the third removes the sack, whichever side they come from.
    for (const char* kind : {"SackOfIvy", "BagOfLeaves", "Cooler"})
        for (const RequestCase& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            s.Board(kRows);
            s.scene.board->RemoveByPoint({1, 1});
            auto* sack = dynamic_cast<AbstractSack*>(s.Add({1, 1}, kind));
            ASSERT_NE(sack, nullptr);
            EXPECT_EQ(sack->Level(), 3);
            for (const auto& cells : c.requests) {
                // Needed before every hit: a cooler freezes tokens after each one, and ice on the
                // next cell would take that hit in place of the block.
                ThawAll(s);
                ASSERT_TRUE(s.Hit(cells));
            }
            if (c.levelLeft < 0) {
                // The pointer is only compared, not followed, as the sack is expected to be gone.
                // No part may outlive its host, hence the count of 0.
                EXPECT_NE(s.At({1, 1}), sack);
                EXPECT_EQ(s.CountKind("BoomBoxPart"), 0);
            } else {
                EXPECT_EQ(sack->Level(), c.levelLeft);
            }
        }
}

TEST_F(SackTest, ABagInTheCornerLeafsItsClippedAreaAndLowersTheGoalByTheTreasuresThatDidNotFit) {
    s.Board({"BGP", "RYB", "GPY"});
    s.AddGoal(PuzzleTargetType::Treasures, 8);
    auto* bag = s.Put<BagOfLeaves>({0, 0});
    ASSERT_NE(bag, nullptr);
    // At level 1 the single hit at (2, 0), next to the part on (1, 0), is the one that bursts the
    // bag.
    bag->SetSackLevel(1);
    ASSERT_TRUE(s.Hit({{2, 0}}));
    ASSERT_NE(s.At({0, 0}), bag);
    // On a 3 x 3 board the colour-bomb crosses of the block cover every cell; only the middle is enclosed.
    EXPECT_EQ(Level(s, {1, 1}, "CoverCell"), 2);
    // Three corners and an edge cell stand for the cells with an open side, which get level 1
    // against the middle's 2.
    for (GridPoint p : {GridPoint{0, 0}, GridPoint{2, 2}, GridPoint{0, 2}, GridPoint{2, 1}})
        EXPECT_EQ(Level(s, p, "CoverCell"), 1) << p.ToString();
    int treasures = 0;
    // Adds 1 for each cell whose TreasureCell level is above zero. The goal check below takes this
    // sum as the number of treasures laid, so each treasure must mark one cell, not both that it
    // covers.
    for (const auto& [p, cell] : s.scene.board->Cells()) treasures += (*cell)["TreasureCell"] > 0;
    // How many pairs fit depends on how the cells are paired, so a range is accepted and the goal
    // is checked against the number found. With 3 laid, one of the four is missing and the goal
    // drops from 8 to 7.
    EXPECT_LE(treasures, 4);
    EXPECT_GE(treasures, 1);
    // Nine cells hold four pairs at most; what did not fit is taken off the goal.
    EXPECT_EQ(s.Core().targets.front()->amount, 8 - (4 - treasures));
}

TEST_F(SackTest, PairsNeedNeighboursAndStopAtFour) {
    struct Case {
        const char* name;
        std::vector<GridPoint> candidates;
        // Bounds on the number of pairs, for inputs that can be paired in more than one way.
        int least, most;
    };
    // Cells that only share a diagonal direction, like (0, 0) and (2, 2), make no pair. The ten
    // cells of the long row could hold five pairs, so its upper bound of 4 is the limit on
    // treasures, not a lack of room.
    const Case cases[] = {
        {"two apart", {{0, 0}, {2, 2}}, 0, 0},
        {"one neighbouring pair", {{0, 0}, {0, 1}}, 1, 1},
        {"a long row", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}, 1, 4},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pairs = BagOfLeaves::PairUp(c.candidates);
        EXPECT_GE(static_cast<int>(pairs.size()), c.least);
        EXPECT_LE(static_cast<int>(pairs.size()), c.most);
        std::vector<GridPoint> used;
        for (const auto& pair : pairs) {
            // The pair's direction is an index into this array, 0 for N up to 3 for W, so the
            // order must match the one PairUp uses.
            const GridPoint dirs[] = {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
            const GridPoint other = pair.point + dirs[pair.direction];
            for (GridPoint p : {pair.point, other}) {
                // Both ends are checked: each must come from the candidates, and neither may
                // already belong to an earlier pair.
                EXPECT_NE(std::find(c.candidates.begin(), c.candidates.end(), p), c.candidates.end());
                EXPECT_EQ(std::find(used.begin(), used.end(), p), used.end()) << "a cell in two treasures";
                used.push_back(p);
            }
        }
    }
}

TEST_F(SackTest, ASackOfIvyGrowsIvyWhereThereIsNoneAndKeepsTheLevelWhereThereIs) {
    s.Board(kRows);
    // Set to 2 so that it can be told from the 1 that the sack plants; a sack that overwrote
    // existing ivy would leave 1 here.
    s.scene.board->GetCell({4, 4})->SetLevel("Ivy", 2);
    auto* sack = s.Put<SackOfIvy>({1, 1});
    sack->SetSackLevel(1);
    ASSERT_TRUE(s.Hit({{0, 1}}));
    EXPECT_EQ(Level(s, {4, 4}, "Ivy"), 2);
    // This cell lay under the sack's host, so ivy also grows where the block itself stood.
    EXPECT_EQ(Level(s, {1, 1}, "Ivy"), 1);
    EXPECT_EQ(Level(s, {3, 3}, "Ivy"), 1);
}

TEST_F(SackTest, EveryHitOfACoolerQueuesOneFreezeTheLastOneToo) {
    s.Board(kRows);
    auto* cooler = s.Put<Cooler>({1, 1});
    // Two hits before the board settles queue two freezes of one to three tokens each: the second comes once
    // the first has let the cooler go, while the refill still falls.
    s.PopCells({{0, 1}});
    // Steps the scene by hand, at most 60 × 0.02 = 1.2 seconds, and stops as soon as the cooler is
    // at rest. Settle would be too much here, since it would also run the first freeze to its end.
    for (int i = 0; i < 60 && s.At({1, 1})->IsMoving(); ++i) s.scene.Advance(0.02f);
    // Something must still be waiting to activate; otherwise the second pop would no longer meet
    // an unfinished first freeze.
    EXPECT_FALSE(s.Core().ReadyToActivateTokens.Empty());
    s.PopCells({{3, 2}});
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(cooler->Level(), 1);
    const int frozen = s.CountWith("Ice");
    // Two freezes of one to three tokens give 2 to 6 iced ones, provided the second does not pick
    // tokens already frozen.
    EXPECT_GE(frozen, 2);
    EXPECT_LE(frozen, 6);
    // Only the cell about to be hit is thawed, as ice there would take the hit. The rest stays
    // frozen because the number of iced tokens is compared with the earlier one below.
    s.scene.board->GetToken({1, 0})->SetLevel("Ice", 0);
    ASSERT_TRUE(s.Hit({{1, 0}}));
    EXPECT_NE(s.At({1, 1}), cooler);
    EXPECT_GT(s.CountWith("Ice"), frozen) << "the last hit froze as well";
}

TEST_F(TrayTest, EachRequestTakesOneItemThatCountsAndTheLastTakesTheTray) {
    s.Board(kRows);
    auto* tray = s.Put<TrayToken>({1, 1});
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->Count(), 10);
    // At most eight items are drawn: counts of 10 and 9 both show 8, and from 8 down the drawing
    // follows the count, as 7 does below.
    EXPECT_EQ(tray->_donuts.size(), 8u);
    ASSERT_TRUE(s.Hit({{0, 1}, {0, 2}}));  // beside the host and a part
    EXPECT_EQ(tray->Count(), 9);
    EXPECT_EQ(tray->_donuts.size(), 8u);
    ASSERT_TRUE(s.Hit({{3, 1}}));
    ASSERT_TRUE(s.Hit({{3, 2}}));
    EXPECT_EQ(tray->Count(), 7);
    EXPECT_EQ(tray->_donuts.size(), 7u);
    EXPECT_EQ(s.Counted(PuzzleTargetType::TrayItems), 3);

    // Lowering the value by hand from 7 to 1 must not count the six items as collected: the total
    // goes from 3 to 4 with the next hit alone.
    tray->SetIntValue(1);
    EXPECT_EQ(tray->Count(), 1);
    ASSERT_TRUE(s.Hit({{1, 0}}));
    EXPECT_NE(s.At({1, 1}), tray);
    EXPECT_EQ(s.CountKind("BoomBoxPart"), 0);
    EXPECT_EQ(s.Counted(PuzzleTargetType::TrayItems), 4) << "the tray's removal counts nothing more";
}

TEST_F(TrayTest, TheEditorsValueKeepsTheItemsLeftWithinItAndTheCountRoundTrips) {
    s.Board(kRows);
    auto* tray = s.Put<TrayToken>({1, 1});
    tray->SetCount(6);
    // The value acts as an upper limit on what is left: 4 cuts the 6 items down, while 12 leaves
    // the 4 as they are and does not refill the tray.
    tray->SetIntValue(4);
    EXPECT_EQ(tray->Count(), 4);
    tray->SetIntValue(12);
    EXPECT_EQ(tray->Count(), 4);
    // A stored 0 is raised to 1 with a warning, since a tray on the board holds at least one item;
    // a missing count means a full tray of 10.
    ExpectArgsRoundTrip(s, {{"TrayToken", Ints(R"({"trayCount":3})"), Ints(R"({"trayCount":3})"), 0},
                            {"TrayToken", Ints(R"({"trayCount":0})"), Ints(R"({"trayCount":1})"), 1},
                            {"TrayToken", Ints("{}"), Ints(R"({"trayCount":10})"), 0}});
}

}  // namespace
}  // namespace PiecesTest

namespace PiecesTest {
namespace {

TEST_F(SackTest, ThePaletteShowsEachBlockAsOneHalfSizeTileAndTheCoolerOffersItsIceTool) {
    for (const char* kind : {"BoomBox", "BagOfLeaves", "SackOfIvy", "Cooler", "TrayToken"}) {
        SCOPED_TRACE(kind);
        s.Board(kRows);
        s.scene.board->RemoveByPoint({1, 1});
        auto* piece = dynamic_cast<M3::MultiCellToken*>(s.Add({1, 1}, kind));
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->sprite, nullptr);
        // Taken before the event so that the check is relative to each kind's own scale. A block
        // two cells wide has to fit one tile, hence the half.
        const float width = piece->sprite->Node().LocalScale().x;
        piece->UpdateForToolbarTileViewEvent.Raise();
        EXPECT_FLOAT_EQ(piece->sprite->Node().LocalScale().x, width / 2);
        // The picture is also moved to the tile's centre.
        EXPECT_EQ(piece->sprite->Node().LocalPosition(), Platform::Vec3(0, 0, 0));
        if (auto* tray = dynamic_cast<TrayToken*>(piece)) {
            // The tray alone changes its contents for the palette: the number is hidden and a
            // single item is drawn.
            EXPECT_FALSE(tray->countText->Object().ActiveSelf());
            EXPECT_EQ(tray->_donuts.size(), 1u);
        }
    }

    std::vector<M3::EggToken::EditorTool> offered;
    // The callback is static and captures the local list by reference, so it must not stay set
    // once this test returns.
    M3::EggToken::AddMechanicTools = [&](const std::vector<M3::EggToken::EditorTool>& tools) { offered = tools; };
    auto* cooler = s.Put<Cooler>({1, 1});
    ASSERT_NE(cooler, nullptr);
    cooler->OnSelectedInToolbar();
    // Cleared before the size check, which would leave the function early on a failure.
    M3::EggToken::AddMechanicTools = nullptr;
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].caption, "Добавить лёд в задания");
    // Puts one iced token on the board before the tool's action runs.
    s.At({0, 0})->SetLevel("Ice", 1);
    offered[0].action();
    bool ice = false;
    // The goals are searched by type because others may stand beside the new one.
    for (const auto& goal : s.Core().targets) ice |= goal->Type() == PuzzleTargetType::Ice;
    EXPECT_TRUE(ice);
}

}  // namespace
}  // namespace PiecesTest
