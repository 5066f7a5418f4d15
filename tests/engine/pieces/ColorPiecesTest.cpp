// The cupcake, the refrigerator and its bottles: only pops of their colour hit them (a rainbow's pop colour for a
// rainbow), the cupcake's layers, the refrigerator's three bottles now or once the board settles.
#include <gtest/gtest.h>

#include "engine/core/Capabilities.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/pieces/ColorPieces.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::ColorfulCupcakeToken;
using M3::RefrigeratorToken;

using ColorPiecesTest = PieceSceneTest;

// The popped cell (2, 1) lies between the cupcake at (1, 1) and the refrigerator at (3, 1), so one
// pop reaches both and each case checks both pieces. The last string of a board is its row y = 0.
TEST_F(ColorPiecesTest, OnlyAPopOfTheirColourBesideThemHitsACupcakeOrARefrigerator) {
    const struct Case {
        const char* popper;  // a plain colour letter, or "rainbow:<colour of its pop>"
        bool hit;
    } cases[] = {{"B", true}, {"R", false}, {"rainbow:B", true}, {"rainbow:R", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popper);
        s.Board({"GGYGG", "YcRrY", "GYPYG"});
        auto* cupcake = s.PieceAt<ColorfulCupcakeToken>({1, 1});
        auto* fridge = s.PieceAt<RefrigeratorToken>({3, 1});
        cupcake->SetColor(TokenColor::Blue);
        // At level 1 one hit takes the cupcake to 0 but leaves it on the board, so its value can
        // still be read through the pointer after the pop.
        cupcake->SetIntValue(1);
        fridge->SetColor(TokenColor::Blue);
        std::string popper = c.popper;
        if (popper.rfind("rainbow:", 0) == 0) {
            s.scene.board->RemoveByPoint({2, 1});
            s.Add({2, 1}, "RainbowToken");
            // The colour under test belongs to the request, not to the rainbow, so the request is
            // built by hand and coloured before the pop: "rainbow:B" ends in B and gives blue.
            auto request = s.Request({{2, 1}});
            request->Color = *BoardText::ColorOf(popper.back());
            s.At({2, 1})->AssignPopContext(request);
            s.pop->PopTokens(request);
        } else {
            // The R of the layout is overwritten, so the outcome depends on the letter of the case
            // alone.
            s.At({2, 1})->SetColor(*BoardText::ColorOf(popper[0]));
            s.PopCells({{2, 1}});
        }
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(cupcake->IntValue(), c.hit ? 0 : 1);
        EXPECT_EQ(fridge->BottlesLeft(), c.hit ? 2 : 3);
    }
}

TEST_F(ColorPiecesTest, ACupcakeShowsTheHitsItNeedsAndCountsOnceWithTheLast) {
    s.Board({"BGPRY", "GRcYB", "RYBGP"});
    auto* cupcake = s.PieceAt<ColorfulCupcakeToken>({2, 1});
    cupcake->SetColor(TokenColor::Green);
    M3::JsonArgs args;
    args.ints.insert_or_assign("Level", 2);
    // The level is one less than the hits needed: level 2 shows "3", and the three hits below take
    // it to 1, to 0 and then off the board.
    cupcake->LoadArgs(&args);
    ASSERT_NE(cupcake->textMesh, nullptr);
    EXPECT_EQ(cupcake->textMesh->Text(), "3");
    EXPECT_EQ(cupcake->sprite->SpriteName(), "Green_Muffin_3");
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_EQ(s.At({2, 1}), cupcake) << "hit " << hit;
        // The neighbour cell is refilled after each pop with a token of unknown colour, so it is
        // made green again before the next hit.
        s.At({1, 1})->SetColor(TokenColor::Green);
        ASSERT_TRUE(s.Hit({{1, 1}}));
    }
    EXPECT_NE(s.At({2, 1}), cupcake);
    EXPECT_EQ(s.Counted(PuzzleTargetType::ColorfulCupcakes), 1);
}

TEST_F(ColorPiecesTest, ARefrigeratorGivesThreeBottlesOfItsColourOverThreeHits) {
    // No starting token is blue, so a bottle that kept the colour of the token it replaced would
    // fail the colour check below.
    s.Board({"GGYGG", "YYrYY", "GPPYG"});
    auto* fridge = s.PieceAt<RefrigeratorToken>({2, 1});
    fridge->SetColor(TokenColor::Blue);
    EXPECT_EQ(fridge->sprite->SpriteName(), "Blue_IcecreamClosed");
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_EQ(s.At({2, 1}), fridge) << "hit " << hit;
        ASSERT_TRUE(s.Hit({{2, 1}}));
        if (hit == 0) EXPECT_EQ(fridge->sprite->SpriteName(), "Blue_IcecreamFreezer");
    }
    EXPECT_NE(s.At({2, 1}), fridge) << "gone after the third";
    int bottles = 0;
    for (const auto& [p, t] : s.scene.board->Tokens())
        if (t->Type().IsNamed("RefrigeratorBottleToken")) {
            ++bottles;
            EXPECT_EQ(t->Color(), TokenColor::Blue);
        }
    EXPECT_EQ(bottles, 3);
}

TEST_F(ColorPiecesTest, BottlesOwedWhileNoPlainTokenIsReadyComeTogetherOnceTheBoardSettles) {
    s.Board({"CCC", "CrC", "CCC"});
    auto* fridge = s.PieceAt<RefrigeratorToken>({1, 1});
    fridge->SetColor(TokenColor::Purple);
    // OnPop is called directly and nothing settles in between, so both bottles are owed before the
    // board can place either. They must share one queued emission rather than queue one each.
    fridge->OnPop();
    fridge->OnPop();
    EXPECT_EQ(s.CountKind("RefrigeratorBottleToken"), 0);
    EXPECT_EQ(s.Core().ReadyToActivateTokens.Count(), 1) << "one emission for both";
    // Three plain tokens for two owed bottles: after settling, two have become bottles and 3 - 2 =
    // 1 is still a SimpleToken. With only two, the test could not show that the emission stops at
    // what is owed.
    for (GridPoint p : {GridPoint{0, 0}, GridPoint{2, 0}, GridPoint{1, 0}}) {
        s.scene.board->RemoveByPoint(p);
        s.Place(p, 'B');
    }
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.CountKind("RefrigeratorBottleToken"), 2);
    EXPECT_EQ(s.CountKind("SimpleToken"), 1);
}

TEST_F(ColorPiecesTest, TheLastBottleIsNotLostWhenTheRefrigeratorLeavesBeforeItCanBePlaced) {
    s.Board({"CrC", "BCC"});
    auto* fridge = s.PieceAt<RefrigeratorToken>({1, 1});
    fridge->SetColor(TokenColor::Yellow);
    fridge->SetBottlesLeft(1);
    AbstractToken* plain = s.At({0, 0});
    // The B at (0, 0) is the only plain token of the starting board, so marking it as moving
    // leaves the bottle no place when the refrigerator takes its last hit.
    s.scene.board->MarkAsMoving(plain, "test");  // not ready when the last hit comes
    s.PopCells({{1, 1}});
    // Time is advanced by hand because the state wanted here is the one before the board settles:
    // refrigerator gone, mark still set, bottle still owed.
    s.scene.Advance(0.5f);
    EXPECT_NE(s.At({1, 1}), fridge) << "the refrigerator has gone back to the pool";
    s.scene.board->ClearMovingMark(plain, "test");
    ASSERT_TRUE(s.Settle());
    // The count is asserted before the loop because the loop checks nothing when the board holds
    // no bottle.
    ASSERT_EQ(s.CountKind("RefrigeratorBottleToken"), 1) << "the owed bottle is placed";
    for (const auto& [p, t] : s.scene.board->Tokens())
        if (t->Type().IsNamed("RefrigeratorBottleToken"))
            EXPECT_EQ(t->Color(), TokenColor::Yellow) << "in the colour of the refrigerator that owed it";
}

TEST_F(ColorPiecesTest, ArgumentsReadAndWriteBack) {
    // Each row gives the kind, the arguments read and the arguments written back. A refrigerator
    // colour of 0 comes back as 1, a cupcake without a level gets 1, and level 4 is cut to 2.
    ExpectArgsRoundTrip(s, {
                               {"RefrigeratorToken", Ints(R"({"color":3})"), Ints(R"({"color":3})")},
                               {"RefrigeratorToken", Ints(R"({"color":0})"), Ints(R"({"color":1})")},
                               {"ColorfulCupcakeToken", Ints(R"({"Level":2})"), Ints(R"({"Level":2})")},
                               {"ColorfulCupcakeToken", Ints("{}"), Ints(R"({"Level":1})")},
                               {"ColorfulCupcakeToken", Ints(R"({"Level":4})"), Ints(R"({"Level":2})")},
                           });
}

TEST_F(ColorPiecesTest, TheCupcakeAndBottleGoalIconsStandForTheirPieces) {
    const struct Case {
        PuzzleTargetType goal;
        const char* kind;
    } cases[] = {{PuzzleTargetType::ColorfulCupcakes, "ColorfulCupcakeToken"},
                 {PuzzleTargetType::RefrigeratorBottle, "RefrigeratorBottleToken"}};
    // The board holds neither kind, so a count of 0 at the end shows that making the icon's piece
    // did not add it to the board.
    s.Board({"BGP", "GPB", "BGP"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto goal = M3::PuzzleTargetInst::NewByType(c.goal, 3);
        Platform::SceneObject* icon = M3Templates::Instance().GetGOByTargetTypeInst(*goal, TokenColor::All);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetComponent<M3::ICollectableMechanic>(), nullptr) << "the icon is no piece itself";
        auto* holder = icon->GetComponent<M3::IColleclableHolder>();
        ASSERT_NE(holder, nullptr);
        M3::ICollectableMechanic* collectable = holder->Collectable();
        ASSERT_NE(collectable, nullptr);
        EXPECT_EQ(collectable->PuzzleTargetType(), c.goal);
        EXPECT_EQ(dynamic_cast<AbstractToken*>(collectable)->TypeName(), c.kind);
        // The second call must return the same pointer, so the holder keeps the piece it made
        // instead of making another for each caller.
        EXPECT_EQ(holder->Collectable(), collectable) << "made once";
        EXPECT_EQ(s.CountKind(c.kind), 0) << "nothing joins the board";
    }
}

}  // namespace
}  // namespace PiecesTest
