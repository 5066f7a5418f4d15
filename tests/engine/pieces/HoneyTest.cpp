// Honey: which honey token spreads after a move (the first free one), where it grows (North first), the popped-honey
// flag shared by every honey piece, jars, combs and bubbles, and the goo outline.
#include <gtest/gtest.h>

#include "engine/pieces/HoneyBordersHandler.h"
#include "engine/pieces/HoneyCombToken.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "engine/pieces/HoneyToken.h"
#include "tests/engine/mechanics/OverlayScene.h"

namespace MechanicsTest {
namespace {

using M3::HoneyMechanicNode;
using M3::HoneyToken;

// The popped-honey flag is a static of HoneyMechanicNode, so it outlives a scene; clearing it
// before the test body keeps a pop in one test from holding back the spread in the next.
class HoneyTest : public OverlaySceneTest {
protected:
    void SetUp() override { HoneyMechanicNode::killedHoney = false; }
    // Ends a move and runs the board until it is still, so honey queued by the move has grown on
    // return. A failed ASSERT here leaves this helper, not the test that called it.
    void Move() {
        M3Core::OnMoveCompleted();
        ASSERT_TRUE(s.scene.Settle());
    }
    // Null for an empty cell as well as for a token of another kind, so a null check covers both.
    HoneyToken* HoneyAt(GridPoint p) { return dynamic_cast<HoneyToken*>(s.At(p)); }
};

TEST_F(HoneyTest, OnlyTheFirstFreeHoneyTokenIsQueuedAndHoneyGrowsNorthFirst) {
    s.Board({"BGPRY", "GRHYB", "RYBGP", "BHPRY"});
    ASSERT_NE(HoneyMechanicNode::Instance(), nullptr);
    // Calling the node directly queues the token without settling the board, so the queue can be
    // read before the honey grows.
    HoneyMechanicNode::OnMoveCompleted("VOID");
    ASSERT_EQ(s.Core().ReadyToActivateTokens.Count(), 1);
    EXPECT_EQ(*s.Core().ReadyToActivateTokens.begin(), HoneyAt({2, 2})) << "the first in the board's token order";
    // The token queued by hand must go, or the Move below would start with it still in the queue.
    s.Core().ReadyToActivateTokens.Clear();

    const int before = s.CountKind("HoneyToken");
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), before + 1) << "one cell of honey per move";
    // Whichever honey grew, it took the cell North of it.
    EXPECT_TRUE(HoneyAt({1, 1}) || HoneyAt({2, 3}));

    // North first, then East, South, West.
    s.Board({"BGPRY", "GRHYB", "RYBGP"});
    // ActivateHoney is called on the token itself, which leaves out the queue and the flag and
    // tests the choice of neighbour alone. The top row is y = 2, so North of (2,1) is the P at
    // (2,2).
    EXPECT_TRUE(HoneyAt({2, 1})->ActivateHoney());
    EXPECT_NE(HoneyAt({2, 2}), nullptr);
    s.Board({"BG4RY", "GRHYB", "RYBGP"});
    EXPECT_TRUE(HoneyAt({2, 1})->ActivateHoney());
    EXPECT_NE(HoneyAt({3, 1}), nullptr) << "a bomb to the North: East is next";
}

// The two honeys sit at (2,1) and (1,0). Ice on one leaves the other to be queued; ice on both
// leaves none.
TEST_F(HoneyTest, AHoneyTokenHeldByAnOverlayIsNeverTheOneQueued) {
    s.Board({"BGPRY", "GRHYB", "BHPRY"});
    HoneyMechanicNode::Instance();
    s.At({1, 0})->SetLevel("Ice", 1);
    HoneyMechanicNode::OnMoveCompleted("VOID");
    ASSERT_EQ(s.Core().ReadyToActivateTokens.Count(), 1);
    EXPECT_EQ(*s.Core().ReadyToActivateTokens.begin(), HoneyAt({2, 1}));
    // Emptied so that the last check sees what the second call queued, not what the first one
    // left.
    s.Core().ReadyToActivateTokens.Clear();

    s.At({2, 1})->SetLevel("Ice", 1);
    HoneyMechanicNode::OnMoveCompleted("VOID");
    EXPECT_TRUE(s.Core().ReadyToActivateTokens.Empty()) << "no free honey: nothing queued";
}

TEST_F(HoneyTest, AMoveThatPopsHoneyStopsTheNextSpreadOnly) {
    s.Board({"BGPRY", "GPRYB", "HYBGP"});
    HoneyMechanicNode::Instance();
    s.PopCells({{1, 0}});  // the honey beside it is hit
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_TRUE(HoneyMechanicNode::killedHoney);
    const int after = s.CountKind("HoneyToken");
    EXPECT_EQ(after, 0) << "the honey went";

    s.Board({"BGPRY", "GPRYB", "HYBGP", "HYBGP"});
    // Set by hand in place of a pop, so no honey is lost: two honeys stay two on the first move,
    // which uses up the flag, and become three on the second.
    HoneyMechanicNode::killedHoney = true;
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 2) << "the flag only cleared";
    EXPECT_FALSE(HoneyMechanicNode::killedHoney);
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 3);
}

// An int value of 1 means the honey has bubbles. The first hit lowers it to 0 and keeps the same
// token; the second removes the token. The flag is raised by the first hit already, although no
// honey was lost.
TEST_F(HoneyTest, BubblesTakeOneHitAndEveryHitSetsTheFlag) {
    s.Board({"BGPRY", "GPHYB", "RYBGP"});
    HoneyToken* honey = HoneyAt({2, 1});
    honey->SetIntValue(1);
    s.PopCells({{1, 1}});
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(HoneyAt({2, 1}), honey) << "the bubbles went instead";
    EXPECT_EQ(honey->IntValue(), 0);
    EXPECT_TRUE(HoneyMechanicNode::killedHoney);
    s.PopCells({{3, 1}});
    ASSERT_TRUE(s.scene.Settle());
    // Compared by pointer because the cell may have been refilled by now; what matters is that
    // this token has left it.
    EXPECT_NE(HoneyAt({2, 1}), honey);
}

TEST_F(HoneyTest, HoneyGrowsOnlyOntoFreePlainTokensOffWaterAndIntoEmptyCellsWhenAllowed) {
    // Each side of the honey at (1,1) is blocked in its own way: bomb to the North, placeholder to
    // the East, cone to the West, and a plain token to the South that the next lines put on water
    // and under ice.
    s.Board({"B4P", "CHE", "RYB"});
    HoneyToken* honey = HoneyAt({1, 1});
    s.scene.board->GetCell({1, 0})->SetLevel("ArrowCell", 1);
    s.At({1, 0})->SetLevel("Ice", 1);
    EXPECT_FALSE(honey->ActivateHoney()) << "a bomb, a cone, a placeholder, water and ice are not eaten";

    // Taking the bomb away leaves the North cell empty while the other three sides stay blocked,
    // so the result now depends on allowEmpty alone.
    s.scene.board->RemoveByPoint({1, 2});
    EXPECT_FALSE(honey->ActivateHoney()) << "an empty cell without the setting";
    s.Setting("HoneyToken", "allowEmpty", 1);
    EXPECT_TRUE(honey->ActivateHoney());
    EXPECT_NE(HoneyAt({1, 2}), nullptr);
}

TEST_F(HoneyTest, ABrokenJarLeavesHoneyThatWaitsAMove) {
    s.Board({"BGPRY", "GPJYB", "RYBGP"});
    HoneyMechanicNode::Instance();
    s.PopCells({{1, 1}});
    ASSERT_TRUE(s.scene.Settle());
    HoneyToken* honey = HoneyAt({2, 1});
    ASSERT_NE(honey, nullptr);
    EXPECT_TRUE(honey->justFromJar);
    // This move just clears justFromJar, which keeps the count at 1; the next one lets the honey
    // spread and brings it to 2.
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 1) << "not in the same move";
    EXPECT_FALSE(honey->justFromJar);
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 2);
}

TEST_F(HoneyTest, ACombPutsHoneyBesideItAtTheSecondMoveOfAHoneyFreeBoard) {
    s.Board({"BGPRY", "GPMYB", "RYBGP"});
    auto* comb = dynamic_cast<M3::HoneyCombToken*>(s.At({2, 1}));
    ASSERT_NE(comb, nullptr);
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 0);
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 1);
    // One honey on the board: it grows by itself, the comb waits.
    EXPECT_EQ(comb->_moveCounter, -1);
    // With the flag up, this move goes to clearing it. The count staying at 1 shows that the comb
    // adds nothing either while honey is on the board.
    HoneyMechanicNode::killedHoney = true;  // the honey's first move after it came is skipped
    Move();
    EXPECT_EQ(s.CountKind("HoneyToken"), 1);
}

// The flag is static, so without this reset a level left right after a honey pop would make the
// next level skip its first spread.
TEST_F(HoneyTest, ThePoppedHoneyFlagIsClearedWhenTheNodeGoes) {
    s.Board({"BGP", "GHR"});
    HoneyMechanicNode::killedHoney = true;
    s.Core().Clear();
    EXPECT_FALSE(HoneyMechanicNode::killedHoney);
}

// Keys 0 to 3 are the edges S, E, N, W, and 4 to 7 the outer corners S-E, E-N, N-W, W-S. An outer
// corner is drawn where both of its edges are, so the right honey with S, E and N has corners 4
// and 5.
TEST_F(HoneyTest, HoneyDrawsAGooOutlineTowardNonHoneyNeighbours) {
    s.Board({"BGPRY", "GHHYB", "RYBGP"});
    auto* left = HoneyAt({1, 1});
    auto* right = HoneyAt({2, 1});
    HoneyMechanicNode::UpdateHoneyBorders();
    ASSERT_NE(left->honeyBordersHandler, nullptr);
    // Edges S, N, W and the outer corners between them; nothing toward the honey to the East.
    EXPECT_EQ(left->honeyBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 2, 3, 6, 7}));
    EXPECT_EQ(right->honeyBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 2, 4, 5}));
    // Honey grown above the right one: the growth redraws its neighbours, and the right one's North edge goes.
    HoneyToken::EatTokenWithHoney({2, 2});
    // Losing the North edge (2) also takes the corner it shared with the East edge (5), which
    // leaves S, E and the corner between them.
    EXPECT_EQ(right->honeyBordersHandler->_snowBorders.keys(), (std::vector<int>{0, 1, 4}));
    // The new honey has honey to the South, so edge 0 and corners 4 and 7 are missing. Key 11
    // comes with the honey on its South-West diagonal while its West side is open.
    EXPECT_EQ(HoneyAt({2, 2})->honeyBordersHandler->_snowBorders.keys(), (std::vector<int>{1, 2, 3, 5, 6, 11}));
}

}  // namespace
}  // namespace MechanicsTest
