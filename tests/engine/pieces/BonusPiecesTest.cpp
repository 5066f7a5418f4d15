// The moves addition, the bugs jar and the amanita mushrooms: what a hit does to each, and their level-file form.
#include <gtest/gtest.h>

#include "engine/pieces/AmanitaToken.h"
#include "engine/pieces/BugsJarToken.h"
#include "engine/pieces/MovesAdditionToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::AmanitaToken;
using M3::BugsJarToken;
using M3::MovesAdditionToken;

using BonusPiecesTest = PieceSceneTest;

// The same piece is popped once through its neighbour at (1, 1) and once through its own cell.
// Either way the limit grows from 20 to 25, so the two paths must not add the moves twice.
TEST_F(BonusPiecesTest, AMovesAdditionAddsItsMovesOnceWhateverPopReachesIt) {
    for (const char* cause : {"beside", "over"}) {
        SCOPED_TRACE(cause);
        s.Board({"BGPRY", "GRmYB", "RYBGP"}, 20);
        auto* bonus = s.PieceAt<MovesAdditionToken>({2, 1});
        bonus->SetIntValue(5);
        ASSERT_NE(bonus->MovesText, nullptr);
        EXPECT_EQ(bonus->MovesText->Text(), "+5");
        s.PopCells({std::string(cause) == "beside" ? GridPoint{1, 1} : GridPoint{2, 1}});
        EXPECT_NE(s.At({2, 1}), bonus) << "off the board model at once";
        // The piece has left the board model by now but its moves are still owed. Only after
        // Settle does the limit include them.
        EXPECT_EQ(s.Core().maxSteps, 20) << "its moves come with its pop";
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.Core().maxSteps, 25);
    }
}

TEST_F(BonusPiecesTest, ABugsJarLetsOneBugOutPerPopAndGoesWithTheLast) {
    s.Board({"BGPRY", "GRgYB", "RYBGP"});
    auto* jar = s.PieceAt<BugsJarToken>({2, 1});
    ASSERT_NE(jar->CountText, nullptr);
    EXPECT_EQ(jar->CountText->Text(), "10/10");
    // Taken before the first hit, as the resting place that later jumps must return to.
    const Platform::Vec3 cork = jar->Cork->Node().LocalPosition();
    for (int hit = 1; hit <= 10; ++hit) {
        ASSERT_EQ(s.At({2, 1}), jar) << "hit " << hit;
        s.PopCells({{1, 1}});
        if (hit == 2) {
            s.scene.Advance(0.3f);  // two quick hits: the cork's jump starts again from its place
            s.PopCells({{3, 1}});
            // The second pop of this round is counted here, so the checks below see hit = 3 and
            // expect "7/10". The loop thus makes ten pops in nine rounds.
            ++hit;
        }
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.Counted(PuzzleTargetType::Bugs), hit);
        // The label is not read after the tenth pop, when the jar has left the board.
        if (hit < 10) EXPECT_EQ(jar->CountText->Text(), std::to_string(10 - hit) + "/10");
        if (hit == 9) {
            // Gives the last jump time to finish, since the position is compared exactly.
            s.scene.Advance(1.0f);
            EXPECT_EQ(jar->Cork->Node().LocalPosition(), cork) << "the cork never drifts";
        }
    }
    EXPECT_NE(s.At({2, 1}), jar) << "gone with the tenth";
}

TEST_F(BonusPiecesTest, TheJarsSizeKeepsItsBugsWithinItAndANotFreeJarIsNotHitBesideAPop) {
    s.Board({"BGPRY", "GRgYB", "RYBGP"});
    auto* jar = s.PieceAt<BugsJarToken>({2, 1});
    // Sets the bugs left and the size together, so the label reads "4/4" and not "4/10".
    jar->SetIntValue(4);
    EXPECT_EQ(jar->Count(), 4);
    EXPECT_EQ(jar->CountText->Text(), "4/4");
    jar->SetLevel("Ice", 1);
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_EQ(jar->Count(), 4) << "not free: not hit by its own rule";
}

// The mushrooms stand at (1, 2), (1, 0) and (3, 0). The hits go to columns 0 and 4, which hold
// none, so no mushroom loses the token beneath it and the coordinates stay valid.
TEST_F(BonusPiecesTest, MushroomsVanishTogetherOnceAllLieUpsideDown) {
    s.Board({"BxPRY", "GRPYB", "RxBxP"});
    auto* first = s.PieceAt<AmanitaToken>({1, 2});
    ASSERT_TRUE(s.Hit({{0, 2}}));
    EXPECT_FALSE(first->IsTop());
    EXPECT_EQ(s.CountKind("AmanitaToken"), 3);
    // The cell at (0, 2) has been refilled by the previous settling, so the same neighbour can be
    // popped again.
    ASSERT_TRUE(s.Hit({{0, 2}}));
    EXPECT_EQ(s.CountKind("AmanitaToken"), 3) << "a second hit on a fallen mushroom changes nothing";
    ASSERT_TRUE(s.Hit({{0, 0}}));
    EXPECT_EQ(s.CountKind("AmanitaToken"), 3);
    ASSERT_TRUE(s.Hit({{4, 0}}));
    EXPECT_EQ(s.CountKind("AmanitaToken"), 0) << "the last one down takes all three";
    for (int x : {1, 3}) EXPECT_NE(s.At({x, 0}), nullptr) << "their columns refill";

    s.Board({"BGPRY", "GRxYB", "RYBGP"});
    // With no other mushroom still upright, the first hit already meets the condition that all lie
    // upside down.
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_EQ(s.CountKind("AmanitaToken"), 0) << "a lone mushroom goes with its first hit";
}

TEST_F(BonusPiecesTest, MushroomsThatAllLoadUpsideDownVanishAfterTheFirstMove) {
    ASSERT_TRUE(s.scene.LoadText("amanita-1", LevelWith(Record("AmanitaToken", Ints(R"({"Level":1})")) + "," +
                                                        Record("AmanitaToken", Ints(R"({"Level":1})"), 0, 4, 0))));
    // Loading alone must not clear them, even though the condition holds from the start.
    EXPECT_EQ(s.CountKind("AmanitaToken"), 2);
    // No hit is made here: the end of a move runs the check by itself, and the mushrooms are gone
    // without any settling.
    M3Core::OnMoveCompleted();
    EXPECT_EQ(s.CountKind("AmanitaToken"), 0);
}

// Moves are held between 1 and 99, so 0 becomes 1 and 150 becomes 99. A bugsCount of 0 becomes 1,
// while a record without arguments gives 10, the size a jar placed from board text also has.
TEST_F(BonusPiecesTest, ArgumentsReadAndWriteBack) {
    ExpectArgsRoundTrip(s, {
                               {"MovesAdditionToken", Ints(R"({"Moves":5})"), Ints(R"({"Moves":5})")},
                               {"MovesAdditionToken", Ints(R"({"Moves":0})"), Ints(R"({"Moves":1})")},
                               {"MovesAdditionToken", Ints(R"({"Moves":150})"), Ints(R"({"Moves":99})")},
                               {"BugsJarToken", Ints(R"({"bugsCount":7})"), Ints(R"({"bugsCount":7})")},
                               {"BugsJarToken", Ints(R"({"bugsCount":0})"), Ints(R"({"bugsCount":1})")},
                               {"BugsJarToken", "null", Ints(R"({"bugsCount":10})")},
                               {"AmanitaToken", Ints(R"({"Level":1})"), Ints(R"({"Level":1})")},
                               {"AmanitaToken", Ints(R"({"Level":2})"), Ints(R"({"Level":2})")},
                           });
}

}  // namespace
}  // namespace PiecesTest
