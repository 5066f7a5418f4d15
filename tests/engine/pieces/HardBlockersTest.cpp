// The ice cube, the sculpture and the stone: which pops crack them, their hidden bombs, and their level-file form.
#include <gtest/gtest.h>

#include "engine/pieces/HardBlockers.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::IceCubeToken;
using M3::SculptureToken;
using M3::StoneToken;

// PopBy exists because the cause of a pop is held in flags on its request, which have to be set
// before the request is popped.
class HardBlockersTest : public PieceSceneTest {
protected:
    // A pop of the cells with the cause's flags, led by `host`, then the board settled.
    bool PopBy(const std::vector<GridPoint>& cells, const std::string& cause, AbstractToken* host = nullptr) {
        auto request = s.Request(cells, host);
        // A cause that matches none of the three names, such as "plain", sets no flag, so a
        // misspelt cause would quietly act as a plain pop.
        request->byPickaxe = cause == "pickaxe";
        request->bySmartRocket = cause == "rocket";
        request->isDoubleRainbow = cause == "double rainbow";
        s.pop->PopTokens(request);
        // The result of settling is passed back so that callers can assert it before they read
        // levels or sprites.
        return s.Settle();
    }
};

TEST_F(HardBlockersTest, AnIceCubeCracksOnlyUnderAnAreaPopAndAHiddenBombTakesItsCell) {
    for (int bomb : {0, 1}) {
        // The cube goes through the same three pops in both runs: a match beside it leaves level
        // 1, the blast brings it to 0, and a second match beside it removes it. Only the hidden
        // bomb differs.
        SCOPED_TRACE(bomb ? "with a bomb" : "without a bomb");
        s.Board({"BGPRY", "GRiYB", "RYB4P"});
        auto* cube = s.PieceAt<IceCubeToken>({2, 1});
        cube->SetBombMatch4(bomb);
        ASSERT_TRUE(s.Hit({{1, 1}}));
        ASSERT_EQ(s.At({2, 1}), cube);
        EXPECT_EQ(cube->Level(), 1) << "a match beside an intact cube does nothing";
        ASSERT_TRUE(s.Hit({{2, 1}}, s.At({3, 0})));
        ASSERT_EQ(s.At({2, 1}), cube);
        EXPECT_EQ(cube->Level(), 0) << "the blast cracks it";
        EXPECT_EQ(cube->sprite->SpriteName(), "Ice");
        ASSERT_TRUE(s.Hit({{1, 1}}));
        EXPECT_NE(s.At({2, 1}), cube) << "the cracked cube goes with a pop beside it";
        EXPECT_EQ(s.Counted(PuzzleTargetType::IceCubes), 1);
        // The cell is filled in both runs, by the hidden bomb or by the refill, so the check that
        // follows is on the kind of piece and not on whether there is one.
        ASSERT_NE(s.At({2, 1}), nullptr);
        EXPECT_EQ(s.At({2, 1})->Type().IsNamed("BombMatch4"), bomb == 1);
    }
}

TEST_F(HardBlockersTest, OnlyStoneBreakingPopsCrackASculptureOrAStone) {
    // The last two columns say whether each piece loses a layer. They differ only for the double
    // rainbow, which cracks the sculpture but not the stone.
    const struct Case {
        const char* cause;
        bool byBomb;
        bool sculpture;
        bool stone;
    } cases[] = {
        {"plain", false, false, false},         {"plain", true, true, true},
        {"pickaxe", false, true, true},         {"rocket", false, true, true},
        {"double rainbow", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cause) + (c.byBomb ? " led by a bomb" : ""));
        s.Board({"BGPRY", "GuRtB", "RYB4P"});
        auto* sculpture = s.PieceAt<SculptureToken>({1, 1});
        auto* stone = s.PieceAt<StoneToken>({3, 1});
        // Both start at level 1, so a qualifying pop brings them to 0 without removing them, and
        // the level can be read in either outcome.
        sculpture->SetIntValue(1);
        stone->SetIntValue(1);
        ASSERT_TRUE(PopBy({{1, 1}, {2, 1}, {3, 1}}, c.cause, c.byBomb ? s.At({3, 0}) : nullptr));
        ASSERT_EQ(s.At({1, 1}), sculpture);
        ASSERT_EQ(s.At({3, 1}), stone);
        EXPECT_EQ(sculpture->IntValue(), c.sculpture ? 0 : 1);
        EXPECT_EQ(stone->IntValue(), c.stone ? 0 : 1);
    }
}

TEST_F(HardBlockersTest, ASculptureTakesOneQualifyingPopPerLayerAndCountsWithTheLast) {
    s.Board({"BGPRY", "GRuYB", "RYBGP"});
    auto* sculpture = s.PieceAt<SculptureToken>({2, 1});
    // Level 2 takes three qualifying pops: the pickaxe leaves 1, the rocket leaves 0, and the
    // double rainbow removes the sculpture. The plain pops before and between them cost no layer.
    sculpture->SetIntValue(2);
    EXPECT_EQ(sculpture->sprite->SpriteName(), "RockOwl1");
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_EQ(sculpture->IntValue(), 2) << "a plain match beside it does nothing";
    ASSERT_TRUE(PopBy({{2, 1}}, "pickaxe"));
    ASSERT_TRUE(PopBy({{2, 1}}, "rocket"));
    EXPECT_EQ(sculpture->IntValue(), 0);
    ASSERT_TRUE(PopBy({{2, 1}}, "plain"));
    ASSERT_EQ(s.At({2, 1}), sculpture) << "at level 0 it stays under a pop that does not qualify";
    EXPECT_EQ(s.Counted(PuzzleTargetType::Sculptures), 0);
    ASSERT_TRUE(PopBy({{2, 1}}, "double rainbow"));
    EXPECT_NE(s.At({2, 1}), sculpture);
    EXPECT_EQ(s.Counted(PuzzleTargetType::Sculptures), 1);
}

TEST_F(HardBlockersTest, AChainedStoneLosesItsChainFirstAndLeavesItsHiddenBomb) {
    s.Board({"BGPRY", "GRtYB", "RYBGP"});
    auto* stone = s.PieceAt<StoneToken>({2, 1});
    // Level 1 is the chained state and level 0 the bare stone. The pickaxe spends its hit on the
    // chain, so a second stone-breaking pop, the rocket, is needed to free the bomb.
    stone->SetIntValue(1);
    stone->SetBombMatch4(1);
    ASSERT_NE(stone->chainSprite, nullptr);
    EXPECT_TRUE(stone->chainSprite->Object().ActiveSelf());
    EXPECT_FALSE(stone->bombPocket->ActiveSelf()) << "the pocket shows once the chain is gone";
    ASSERT_TRUE(PopBy({{2, 1}}, "pickaxe"));
    ASSERT_EQ(s.At({2, 1}), stone);
    EXPECT_FALSE(stone->chainSprite->Object().ActiveSelf());
    EXPECT_TRUE(stone->bombPocket->ActiveSelf());
    // The stone is bare at this point, so its staying shows that the double rainbow fails against
    // the stone itself and not merely against the chain.
    ASSERT_TRUE(PopBy({{2, 1}}, "double rainbow"));
    ASSERT_EQ(s.At({2, 1}), stone) << "a double rainbow does not break stone";
    ASSERT_TRUE(PopBy({{2, 1}}, "rocket"));
    ASSERT_NE(s.At({2, 1}), nullptr);
    EXPECT_TRUE(s.At({2, 1})->Type().IsNamed("BombMatch4"));
}

TEST_F(HardBlockersTest, ArgumentsReadAndWriteBackAndOutOfRangeValuesComeBackIntoRange) {
    // The last number is 1 in just the rows whose value is out of range: bomb 7 becomes 1,
    // sculpture level 8 becomes 3 and stone level 5 becomes 1. A sculpture also reads its level
    // from "IceLevel" but writes it back as "SculptureLevel", and without either key it gets level
    // 1.
    ExpectArgsRoundTrip(
        s, {
               {"IceCubeToken", Ints(R"({"BombMatch4":1})"), Ints(R"({"BombMatch4":1})"), 0},
               {"IceCubeToken", Ints(R"({"BombMatch4":7})"), Ints(R"({"BombMatch4":1})"), 1},
               {"IceCubeToken", "null", "null", 0},
               {"SculptureToken", Ints(R"({"SculptureLevel":2})"), Ints(R"({"SculptureLevel":2})"), 0},
               {"SculptureToken", Ints(R"({"SculptureLevel":3})"), Ints(R"({"SculptureLevel":3})"), 0},
               {"SculptureToken", Ints(R"({"SculptureLevel":8})"), Ints(R"({"SculptureLevel":3})"), 1},
               {"SculptureToken", Ints(R"({"IceLevel":0})"), Ints(R"({"SculptureLevel":0})"), 0},
               {"SculptureToken", Ints("{}"), Ints(R"({"SculptureLevel":1})"), 0},
               {"StoneToken", Ints(R"({"Level":1,"BombMatch4":1})"), Ints(R"({"Level":1,"BombMatch4":1})"), 0},
               {"StoneToken", Ints(R"({"Level":0})"), Ints(R"({"Level":0})"), 0},
               {"StoneToken", Ints(R"({"Level":5})"), Ints(R"({"Level":1})"), 1},
           });
}

}  // namespace
}  // namespace PiecesTest
