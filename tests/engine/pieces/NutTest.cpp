// Nuts, coconuts and the pinata: layers per hit, the goal counted once on the last hit, the level-file form, and
// the pinata's candies (emitted at once with enough plain tokens, after the board settles without).
#include <gtest/gtest.h>

#include "engine/pieces/NutToken.h"
#include "engine/pieces/PinjataNutToken.h"
#include "platform/core/Log.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::AbstractNutToken;
using M3::PinjataNutToken;

// Nuts, coconuts and pinatas share AbstractNutToken, so one fixture serves all three. Tests put
// the piece at (2,1), set its layers with LoadLevel and then hit it from a neighbouring cell.
class NutTest : public PieceSceneTest {
protected:
    // Looks in the cell anew at each call, so the result changes once the piece is gone; tests
    // compare it with a pointer they kept.
    AbstractNutToken* Nut() { return s.PieceAt<AbstractNutToken>({2, 1}); }
    void LoadLevel(AbstractNutToken* nut, const std::string& ints) {
        M3::JsonArgs args;
        // An empty string leaves the key out, which is not the same as storing 0: the piece then
        // takes its default level.
        if (!ints.empty()) args.ints.insert_or_assign("NutLevel", std::stoi(ints));
        nut->LoadArgs(&args);
    }
};

// A stored level N needs N + 1 hits, as level 0 still takes one. No stored level needs two hits,
// the same as level 1.
TEST_F(NutTest, EachHitLowersOneLayerAndOnlyTheLastCountsTheGoal) {
    const struct Case {
        char piece;
        std::string stored;  // "" : arguments without a level
        int hits;
        PuzzleTargetType goal;
    } cases[] = {
        {'n', "2", 3, PuzzleTargetType::Nuts},     {'n', "", 2, PuzzleTargetType::Nuts},
        {'n', "0", 1, PuzzleTargetType::Nuts},     {'n', "4", 5, PuzzleTargetType::Nuts},
        {'k', "1", 2, PuzzleTargetType::Coconuts}, {'p', "2", 3, PuzzleTargetType::PinjataCandy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.piece) + " stored " + c.stored);
        s.Board({"BGPRY", std::string("GR") + c.piece + "YB", "RYBGP"});
        AbstractNutToken* nut = Nut();
        ASSERT_NE(nut, nullptr);
        LoadLevel(nut, c.stored);
        // The goal is compared with its value before the hits, so an earlier count does not
        // matter.
        const int before = s.Counted(c.goal);
        for (int hit = 1; hit < c.hits; ++hit) {
            ASSERT_TRUE(s.Hit({{1, 1}}));
            ASSERT_EQ(Nut(), nut) << "hit " << hit << " only takes a layer";
            // For a stored level of 2 the piece needs 3 hits: the level reads 1 after the first
            // and 0 after the second, and the third removes it.
            EXPECT_EQ(nut->IntValue(), c.hits - 1 - hit);
            EXPECT_EQ(s.Counted(c.goal), before);
        }
        // Any colour beside it hits it: the last hit comes from the other side.
        ASSERT_TRUE(s.Hit({{3, 1}}));
        EXPECT_NE(Nut(), nut) << "gone with the last hit";
        // The pinata is left out because its goal is counted by the candies it throws, not by its
        // own end.
        if (c.piece != 'p') EXPECT_EQ(s.Counted(c.goal), before + 1);
    }
}

// The shell's template name ends in the level, so a hit swaps NutShell1 for NutShell0. The kernel
// is a separate child that stays visible until the nut itself goes.
TEST_F(NutTest, TheLevelViewFollowsTheLevelAndTheNutFliesOnlyOnTheLastHit) {
    s.Board({"BGPRY", "GRnYB", "RYBGP"});
    AbstractNutToken* nut = Nut();
    LoadLevel(nut, "1");
    ASSERT_TRUE(nut->parts.contains("nut"));
    EXPECT_EQ(nut->parts.at("nut")->TemplateName(), "NutShell1");
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_EQ(nut->parts.at("nut")->TemplateName(), "NutShell0");
    Platform::SceneObject* kernel = nut->Object().FindChild("Nut");
    ASSERT_NE(kernel, nullptr);
    EXPECT_TRUE(kernel->ActiveSelf()) << "level 1 to 0 sends no nut";
    // PopCells with a short advance is used because Hit would settle the board, and the kernel has
    // to be looked at while the last hit is still playing.
    s.PopCells({{1, 1}});
    s.scene.Advance(0.15f);
    EXPECT_FALSE(kernel->ActiveSelf()) << "the last hit hides the nut and sends its copy";
    ASSERT_TRUE(s.scene.Settle());
}

TEST_F(NutTest, LevelsReadAndWriteBackAndAStoredLevelOutOfRangeComesBackIntoIt) {
    // The level is kept within 0 to 4 for a nut and 0 to 2 for a coconut, and a missing one is
    // written back as 1. The last number of a row is 1 where the stored level was out of range.
    ExpectArgsRoundTrip(s, {
                               {"NutToken", Ints(R"({"NutLevel":3})"), Ints(R"({"NutLevel":3})"), 0},
                               {"NutToken", Ints("{}"), Ints(R"({"NutLevel":1})"), 0},
                               {"NutToken", Ints(R"({"NutLevel":9})"), Ints(R"({"NutLevel":4})"), 1},
                               {"NutToken", Ints(R"({"NutLevel":-2})"), Ints(R"({"NutLevel":0})"), 1},
                               {"CocosNutToken", Ints(R"({"NutLevel":2})"), Ints(R"({"NutLevel":2})"), 0},
                               {"CocosNutToken", Ints(R"({"NutLevel":5})"), Ints(R"({"NutLevel":2})"), 1},
                               {"PinjataNutToken", Ints(R"({"NutLevel":1})"), Ints(R"({"NutLevel":1})"), 0},
                           });
}

TEST_F(NutTest, ThePinataEmitsThreeCandiesAtOnceWhenEnoughPlainTokensAreReady) {
    s.Board({"BGPRY", "GRpYB", "RYBGP"});
    // No level is loaded here, so the first hit already breaks the pinata.
    ASSERT_TRUE(s.Hit({{1, 1}}, nullptr));
    ASSERT_EQ(s.CountKind("PinjataCandyToken"), 3);
    EXPECT_EQ(s.CountKind("PinjataNutToken"), 0);
    // A candy is hit by any pop beside it and counts once.
    for (int round = 0; round < 3 && s.CountKind("PinjataCandyToken") > 0; ++round) {
        GridPoint candy{-1, -1};
        // The search runs to its end before the hit, since the hit changes the tokens being
        // walked. With several candies the last one found is used.
        for (const auto& [p, t] : s.scene.board->Tokens())
            if (t->Type().IsNamed("PinjataCandyToken")) candy = p;
        ASSERT_TRUE(s.Hit({{candy}}));
    }
    EXPECT_EQ(s.CountKind("PinjataCandyToken"), 0);
    EXPECT_EQ(s.Counted(PuzzleTargetType::PinjataCandy), 3);
}

TEST_F(NutTest, WithTwoOrFewerReadyPlainTokensThePinataWaitsForTheSettledBoard) {
    // The B and the G are the two plain tokens, one too few for three candies; cones do not count.
    s.Board({"pBG", "CCC"});
    auto* pinata = s.PieceAt<PinjataNutToken>({0, 1});
    ASSERT_NE(pinata, nullptr);
    s.PopCells({{0, 1}});
    // Long enough for the pop to run but too short for the board to settle, so the pinata can be
    // seen waiting in the queue.
    s.scene.Advance(0.02f);
    ASSERT_EQ(s.Core().ReadyToActivateTokens.Count(), 1);
    EXPECT_EQ(*s.Core().ReadyToActivateTokens.begin(), pinata);
    EXPECT_EQ(s.CountKind("PinjataCandyToken"), 0) << "nothing emitted in the pop";
    ASSERT_TRUE(s.Settle());
    EXPECT_TRUE(s.Core().ReadyToActivateTokens.Empty());
    // The number depends on how many plain tokens the settled board offers, so a range is checked
    // and not an exact count.
    EXPECT_GE(s.CountKind("PinjataCandyToken"), 1);
    EXPECT_LE(s.CountKind("PinjataCandyToken"), 3);

    // No plain token ready when it emits: nothing at all.
    s.Board({"CCC", "CGC"});
    // The G is the only plain token among the cones, and ice makes it not ready, so nothing is
    // left to turn into a candy.
    s.At({1, 0})->SetLevel("Ice", 1);
    PinjataNutToken::EmitToken<M3::PinjataCandyToken>(s.At({0, 0}), 3);
    EXPECT_EQ(s.CountKind("PinjataCandyToken"), 0);
}

// The edge case: B, G and R are as many as the candies asked for, so each one must be used, none
// twice and none left over.
TEST_F(NutTest, ExactlyThreeReadyPlainTokensAllBecomeCandies) {
    s.Board({"CBC", "GCR"});
    PinjataNutToken::EmitToken<M3::PinjataCandyToken>(s.At({1, 0}), 3);
    EXPECT_EQ(s.CountKind("PinjataCandyToken"), 3);
    EXPECT_EQ(s.CountKind("SimpleToken"), 0);
    ASSERT_TRUE(s.scene.Settle());
}

}  // namespace
}  // namespace PiecesTest
