// The colour box and its parts: each pop request hits the box once however many of its cells it touches, a colour
// goes only once, the burst pops every visible cell outside every box's block, and bursts run one after another.
#include <gtest/gtest.h>

#include "engine/pieces/BoomBox.h"
#include "engine/pieces/BoomBoxPart.h"
#include "platform/core/Log.h"
#include "tests/engine/pieces/BlockPieceScene.h"

namespace PiecesTest {
namespace {

using M3::BoomBox;
using M3::BoomBoxPart;

using BoomBoxTest = BlockPieceTest;

// A 5 x 4 board; the box stands on (1, 0) and covers (1..2, 0..1).
constexpr GridPoint kBox{1, 0};
const std::vector<std::string> kRows{"BGPRY", "RYBGP", "GPYBR", "RBGYB"};

TEST_F(BoomBoxTest, TheBoxFillsItsBlockWithPartsThatNameIt) {
    s.Board(kRows);
    auto* box = s.Put<BoomBox>(kBox);
    ASSERT_NE(box, nullptr);
    for (GridPoint p : {GridPoint{1, 1}, GridPoint{2, 0}, GridPoint{2, 1}}) {
        auto* part = s.PieceAt<BoomBoxPart>(p);
        ASSERT_NE(part, nullptr) << p.ToString();
        EXPECT_EQ(part->Host(), box);
    }
    EXPECT_EQ(box->AllPoints().size(), 4u);
    EXPECT_EQ(box->_colors.size(), 5u);
    s.scene.board->RemoveByPoint(kBox);
    for (GridPoint p : {GridPoint{1, 1}, GridPoint{2, 0}, GridPoint{2, 1}}) EXPECT_EQ(s.At(p), nullptr);
}

struct HitCase {
    const char* name;
    std::vector<std::vector<GridPoint>> runs;  // each run one request, popped one after another
    int coloursLeft;
};

TEST_F(BoomBoxTest, EachRequestTakesAtMostOneColour) {
    const HitCase cases[] = {
        // (0, 0..2) is R G B from the bottom: a column beside the host and a part, one request, one colour.
        {"one run beside the host and a part", {{{0, 0}, {0, 1}, {0, 2}}}, 4},
        {"two runs of two colours", {{{0, 0}, {0, 1}}, {{3, 0}, {3, 1}}}, 3},
        {"two runs of one colour", {{{3, 1}}, {{2, 2}}}, 4},
        {"a run touching only parts", {{{3, 1}, {3, 2}}}, 4},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board(kRows);
        auto* box = s.Put<BoomBox>(kBox);
        ASSERT_NE(box, nullptr);
        for (const auto& run : c.runs) {
            // The run's colour is its first token's; the cells are refilled between the runs.
            std::vector<GridPoint> cells;
            for (GridPoint p : run)
                if (s.At(p) && s.At(p)->Color() != TokenColor::All) cells.push_back(p);
            ASSERT_TRUE(s.Hit(cells));
        }
        EXPECT_EQ(static_cast<int>(box->_colors.size()), c.coloursLeft);
    }
}

TEST_F(BoomBoxTest, ABlastOverTheWholeBlockHitsTheBoxOnceAndOneOverPartsOnlyTakesNoColour) {
    s.Board(kRows);
    auto* box = s.Put<BoomBox>(kBox);
    ASSERT_TRUE(s.Hit({{0, 3}, {1, 3}, {2, 3}, {1, 1}, {2, 1}, {2, 0}}));
    EXPECT_EQ(box->_colors.size(), 5u);
    EXPECT_EQ(s.At(kBox), box);
    EXPECT_EQ(s.RequestsPopping(box), 1) << "the first part's own request, of no colour";

    s.pops.clear();
    s.PopCells({{1, 3}, kBox, {1, 1}, {2, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.RequestsPopping(box), 1) << "the locked box ignores its parts";
    EXPECT_EQ(box->_colors.size(), 4u);
    EXPECT_EQ(s.At(kBox), box);
}

TEST_F(BoomBoxTest, FourColourLevelsLeaveYellowOut) {
    s.Board(kRows, 20, 4);
    auto* box = s.Put<BoomBox>(kBox);
    EXPECT_FALSE(box->_colors.contains(TokenColor::Yellow));
    EXPECT_EQ(box->_colors.size(), 4u);
    EXPECT_TRUE(box->bg4 && box->bg4->ActiveSelf());
    EXPECT_FALSE(box->bg && box->bg->ActiveSelf());
}

TEST_F(BoomBoxTest, TheLastColourBurstsTheBoardOutsideEveryBox) {
    s.Board({"BGPRYB", "RYBGPR", "GPYBRG", "RBGYBY"});
    auto* box = s.Put<BoomBox>(kBox);
    auto* other = s.Put<BoomBox>({4, 2});
    ASSERT_NE(other, nullptr);
    box->_colors = {TokenColor::Red};
    ASSERT_TRUE(s.Hit({{0, 0}}));  // a red token beside the host
    EXPECT_NE(s.At(kBox), box);
    EXPECT_EQ(s.RequestsHostedBy(box), 1);
    EXPECT_EQ(s.At({4, 2}), other) << "another box is never caught in the burst";
    EXPECT_EQ(s.KindAt({5, 3}), "BoomBoxPart");
    EXPECT_EQ(other->_colors.size(), 5u);
    std::shared_ptr<Ctl::PopContext> burst;
    for (const auto& request : s.pops)
        if (request->host == box) burst = request;
    ASSERT_NE(burst, nullptr);
    for (GridPoint p : M3::MultiCellToken::BlockPoints(kBox)) EXPECT_FALSE(burst->points.Contains(p));
    for (GridPoint p : M3::MultiCellToken::BlockPoints({4, 2})) EXPECT_FALSE(burst->points.Contains(p));
    EXPECT_EQ(burst->points.Count(), 6u * 4u - 8u);
    EXPECT_TRUE(burst->isDoubleRainbow);
    EXPECT_FALSE(burst->affectNeighbours);
}

TEST_F(BoomBoxTest, BoxesBurstOneAfterAnotherEachOnce) {
    s.Board({"BGPRYB", "RYBGPR", "GPYBRG", "RBGYBY"});
    auto* first = s.Put<BoomBox>({0, 0});
    auto* second = s.Put<BoomBox>({4, 0});
    first->_colors = {TokenColor::Green};
    second->_colors = {TokenColor::Blue};
    // (2, 0) green beside the first box, then (3, 1) blue beside the second, in consecutive requests.
    s.PopCells({{2, 0}});
    s.PopCells({{3, 1}});
    EXPECT_EQ(BoomBox::Stack.size(), 0u) << "no burst before the pops reach their moment";
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.RequestsHostedBy(first), 1);
    EXPECT_EQ(s.RequestsHostedBy(second), 1);
    EXPECT_TRUE(BoomBox::Stack.empty());
    // The second burst waited for the first: the first's cells outside both blocks popped before it started.
    int firstAt = -1, secondAt = -1;
    for (int i = 0; i < static_cast<int>(s.pops.size()); ++i) {
        if (s.pops[static_cast<std::size_t>(i)]->host == first) firstAt = i;
        if (s.pops[static_cast<std::size_t>(i)]->host == second) secondAt = i;
    }
    EXPECT_LT(firstAt, secondAt);
}

TEST_F(BoomBoxTest, BlocksPastTheEdgeHaveFewerPartsAndBlocksNeverShareACell) {
    s.Board(kRows);
    auto* edge = s.Put<BoomBox>({4, 3});
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->AllPoints().size(), 1u);

    auto* box = s.Put<BoomBox>(kBox);
    Platform::LogCapture log;
    auto* overlapping = s.Put<BoomBox>({0, 0});
    ASSERT_NE(overlapping, nullptr);
    EXPECT_TRUE(log.Contains("belongs to another block"));
    EXPECT_EQ(s.At(kBox), box);
    EXPECT_EQ(s.PieceAt<BoomBoxPart>({1, 1})->Host(), box);
    EXPECT_EQ(overlapping->AllPoints().size(), 2u) << "only (0, 1) was free to take";
}

}  // namespace
}  // namespace PiecesTest

namespace PiecesTest {
namespace {

TEST_F(BoomBoxTest, ARollingBallStopsBeforeABlockAndFiresThere) {
    s.Board({"BGPRY", "RYBGP", "GPYBR", "RBGYB"});
    auto* box = s.Put<BoomBox>({3, 0});
    s.scene.board->RemoveByPoint({0, 0});
    auto* ball = dynamic_cast<Ctl::BombMatch4Ball*>(s.scene.board->AddByPoint(
        {0, 0}, PipelineTest::PipelineScene::Inline("BombMatch4Ball"), std::nullopt, nullptr));
    ASSERT_NE(ball, nullptr);
    ball->Run(GridPoint::E);
    EXPECT_EQ(ball->Point, (GridPoint{2, 0}));
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.At({3, 0}), box);
    for (GridPoint p : {GridPoint{3, 1}, GridPoint{4, 0}, GridPoint{4, 1}})
        EXPECT_EQ(s.PieceAt<BoomBoxPart>(p)->Host(), box) << p.ToString();
}

}  // namespace
}  // namespace PiecesTest
