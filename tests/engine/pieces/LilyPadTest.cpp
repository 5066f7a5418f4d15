// Lily pads, their fishing bobbers and the closed pad: a bobber goes to its goal on a neighbour pop of its colour or
// a pop over its pad, jumps to a free pad (never a duck's) after its second move, changes colour on the editor's page
// keys and is written in the level file; a closed pad opens one level per pop request beside it and closes again
// after a player move that left it alone.
#include <gtest/gtest.h>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "engine/pieces/BobberBehaviour.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/GlassBlockToken2.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::BobberBehaviour;
using M3::GlassBlockToken;

using LilyPadTest = PieceSceneTest;

// Gives the pad its bobber through LoadArgs, the way a level file does. Returns null when the cell
// holds no lily pad; it fails with EXPECT because ASSERT cannot be used in a function that returns
// a value, so callers check the result themselves.
M3::GlassBlockToken* PadWithBobber(PieceScene& s, GridPoint p, TokenColor color) {
    auto* pad = s.PieceAt<GlassBlockToken>(p);
    EXPECT_NE(pad, nullptr) << p.ToString();
    if (!pad) return nullptr;
    M3::JsonArgs args;
    args.ints.insert_or_assign("bobberColor", static_cast<int>(color));
    pad->LoadArgs(&args);
    return pad;
}

// Ends a move without settling or advancing the scene. A test that wants to see a jump land has to
// advance the time itself.
void MoveCompleted() {
    M3Core::OnMoveCompleted("test");
}

// A neighbour pop must match the bobber's colour, but a pop that covers the pad takes the bobber
// whatever the colour: in the third case a blue pop collects a red one.
TEST_F(LilyPadTest, ABobberGoesToItsGoalOnANeighbourPopOfItsColourOrAPopOverItsPad) {
    const struct Case {
        const char* name;
        TokenColor popper;
        bool overThePad;
        bool collected;
    } cases[] = {{"red neighbour", TokenColor::Red, false, true},
                 {"blue neighbour", TokenColor::Blue, false, false},
                 {"area over the pad", TokenColor::Blue, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board({"GGYGG", "YLGPY", "GYPYG"});
        GlassBlockToken* pad = PadWithBobber(s, {1, 1}, TokenColor::Red);
        ASSERT_TRUE(pad && pad->HasBobber());
        EXPECT_EQ(pad->Bobber()->bobberSprite->SpriteName(), "FishingCork_Red");
        // The pad is beside this token, so its colour decides the result; it is set after the
        // board is built to keep the rest of the board the same for all cases.
        s.At({2, 1})->SetColor(c.popper);
        if (c.overThePad)
            s.PopCells({{1, 1}, {2, 1}});
        else
            s.PopCells({{2, 1}});
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.At({1, 1}), pad) << "the pad stays";
        EXPECT_EQ(pad->HasBobber(), !c.collected);
        EXPECT_EQ(pad->IsEmpty(), c.collected);
        EXPECT_EQ(s.Counted(PuzzleTargetType::Bobbers), c.collected ? 1 : 0);
        // The behaviour object stays on the pad when the bobber is gone, so it can still be asked
        // for its sprite; what changes is its colour and whether the sprite is shown.
        EXPECT_EQ(pad->Bobber()->bobberSprite->Object().ActiveSelf(), !c.collected) << "shown while it has a colour";
    }
}

TEST_F(LilyPadTest, AnUncollectedBobberJumpsAfterItsSecondMoveToAnEmptyPadNeverADucks) {
    // The jump may draw on the random generator, so one seed could miss the duck's pad by luck.
    // Eight seeds make a wrong choice likely to show.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Platform::Random::Seed(seed);
        // Pads lie at (0,2), (2,2) and (0,0). The first has the bobber and the second gets a duck,
        // which leaves (0,0) as the one place to land.
        s.Board({"LGL", "GBG", "LGY"});
        GlassBlockToken* from = PadWithBobber(s, {0, 2}, TokenColor::Green);
        auto* duckPad = s.PieceAt<GlassBlockToken>({2, 2});
        auto* empty = s.PieceAt<GlassBlockToken>({0, 0});
        ASSERT_TRUE(from && duckPad && empty);
        duckPad->SetLevel("RubberDuck", 1);
        // A pad can lack a bobber and still not be empty: IsEmpty also takes the duck into
        // account.
        ASSERT_FALSE(duckPad->IsEmpty());

        MoveCompleted();
        EXPECT_TRUE(from->HasBobber()) << "one move: it waits";
        EXPECT_EQ(from->Bobber()->moves, 1);
        MoveCompleted();
        // Time for the jump to end; the checks below look at the state after landing.
        s.scene.Advance(1.2f);
        EXPECT_FALSE(from->HasBobber());
        EXPECT_FALSE(duckPad->HasBobber()) << "a duck's pad is not empty";
        ASSERT_TRUE(empty->HasBobber());
        EXPECT_EQ(empty->Bobber()->BobberColor(), TokenColor::Green) << "the colour travels with it";
        // The count of moves does not travel with the bobber, so it waits two moves again on its
        // new pad.
        EXPECT_EQ(empty->Bobber()->moves, 0);
        EXPECT_TRUE(empty->Bobber()->bobberSprite->Object().ActiveSelf());
        EXPECT_FALSE(from->Bobber()->bobberSprite->Object().ActiveSelf());
    }
}

TEST_F(LilyPadTest, WithoutAnEmptyPadABobberKeepsCountingAndJumpsOnceOneIsFree) {
    s.Board({"LGL", "GBG", "YGY"});
    GlassBlockToken* left = PadWithBobber(s, {0, 2}, TokenColor::Green);
    GlassBlockToken* right = PadWithBobber(s, {2, 2}, TokenColor::Blue);
    ASSERT_TRUE(left && right);
    // Both pads are taken, so the second move finds nowhere to go. The counters run on to 3
    // instead of stopping or starting over.
    for (int move = 1; move <= 3; ++move) MoveCompleted();
    EXPECT_EQ(left->Bobber()->moves, 3);
    EXPECT_EQ(right->Bobber()->moves, 3);
    EXPECT_EQ(left->Bobber()->BobberColor(), TokenColor::Green);

    // The blue one is collected by a blue pop beside it; the green one jumps there at the next move.
    s.At({1, 2})->SetColor(TokenColor::Blue);
    // This cell lies between the two pads and touches both. Blue matches the right bobber alone;
    // had it stayed green, the pop would have collected the left one.
    s.PopCells({{1, 2}});
    ASSERT_TRUE(s.Settle());
    ASSERT_TRUE(right->IsEmpty());
    // One move is enough here, as the green bobber has already waited more than its two moves.
    MoveCompleted();
    s.scene.Advance(1.2f);
    EXPECT_TRUE(left->IsEmpty());
    ASSERT_TRUE(right->HasBobber());
    EXPECT_EQ(right->Bobber()->BobberColor(), TokenColor::Green);
    EXPECT_EQ(right->Bobber()->moves, 0) << "the moves counted while it landed start again";
}

// TokenColor::All stands for no bobber. The keys do not wrap round: up from Yellow stays on Yellow
// and down from Blue stays on Blue. Either key gives a bare pad a Blue bobber.
TEST_F(LilyPadTest, PageKeysStepTheColourAndOnlyPageUpOnOrangeTakesTheBobberAway) {
    // Five colours: Blue, Green, Purple, Red, Yellow in the level's order; Orange is beyond them.
    const struct Case {
        TokenColor from;
        bool up;
        TokenColor to;
    } cases[] = {{TokenColor::All, true, TokenColor::Blue},      {TokenColor::Blue, true, TokenColor::Green},
                 {TokenColor::Yellow, true, TokenColor::Yellow}, {TokenColor::Orange, true, TokenColor::All},
                 {TokenColor::Green, false, TokenColor::Blue},   {TokenColor::Blue, false, TokenColor::Blue},
                 {TokenColor::All, false, TokenColor::Blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::EnumName(c.from)) + (c.up ? " up" : " down"));
        s.Board({"GLG", "BGY"});
        auto* pad = s.PieceAt<GlassBlockToken>({1, 1});
        ASSERT_NE(pad, nullptr);
        // Set directly and not through level arguments, so that each case starts from exactly this
        // colour, All included.
        pad->Bobber()->SetBobberColor(c.from);
        if (c.up)
            pad->OnPageUp();
        else
            pad->OnPageDown();
        EXPECT_EQ(pad->Bobber()->BobberColor(), c.to);
    }
}

TEST_F(LilyPadTest, APadFromThePoolCarriesNoBobberOfItsLastUse) {
    s.Board({"GLG", "BGY"});
    GlassBlockToken* pad = PadWithBobber(s, {1, 1}, TokenColor::Red);
    ASSERT_TRUE(pad && pad->HasBobber());
    // Removing the pad returns it to the pool, and the Add below may hand out the same object. A
    // colour left on it would put a bobber on a pad that was never given one.
    s.scene.board->RemoveByPoint({1, 1});
    auto* again = dynamic_cast<GlassBlockToken*>(s.Add({1, 1}, "GlassBlockToken"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->HasBobber());
    EXPECT_TRUE(again->IsEmpty());
}

TEST_F(LilyPadTest, TheBobberColourIsWrittenOnlyWithABobberAndKeptWithinTheColours) {
    // A pad without a bobber writes no arguments at all, so both a missing colour and a stored 0
    // come back as null. A stored 9 is brought down to 6, the highest colour, and that row expects
    // 1 as its last number.
    ExpectArgsRoundTrip(s, {{"GlassBlockToken", Ints(R"({"bobberColor":4})"), Ints(R"({"bobberColor":4})"), 0},
                            {"GlassBlockToken", Ints("{}"), "null", 0},
                            {"GlassBlockToken", Ints(R"({"bobberColor":0})"), "null", 0},
                            {"GlassBlockToken", Ints(R"({"bobberColor":9})"), Ints(R"({"bobberColor":6})"), 1}});
}

TEST_F(LilyPadTest, APadInsertedInTheEditorBringsItsWaterAndABobberTheBobbersSetting) {
    const struct Case {
        bool withBobber;
        bool setting;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withBobber);
        s.Board({"GLG", "BGY"});
        // Cleared so that a Bobbers setting found after the insert can only have come from the
        // insert.
        s.Core().Mechanics.clear();
        GlassBlockToken* pad =
            c.withBobber ? PadWithBobber(s, {1, 1}, TokenColor::Red) : s.PieceAt<GlassBlockToken>({1, 1});
        ASSERT_NE(pad, nullptr);
        M3::CellController* cell = s.scene.board->GetCell({1, 1});
        // The cell starts without water, so the level of 1 found later is the work of
        // RunOnEditorInsert.
        ASSERT_EQ((*cell)["ArrowCell"], 0);
        pad->RunOnEditorInsert();
        EXPECT_EQ((*cell)["ArrowCell"], 1) << "a pad floats on water";
        const auto* setting = s.Core().Mechanics.get("Bobbers");
        // The water comes with either kind of pad, but a pad without a bobber must not add the
        // setting to the level.
        EXPECT_EQ(setting != nullptr, c.setting);
        if (setting && *setting) EXPECT_EQ(*(*setting)->Values.get("maxOnField"), 3);
    }
}

// ---- the closed pad ------------------------------------------------------------------------------------------

class ClosedPadTest : public PieceSceneTest {
protected:
    // A water cell at (1,1) whose lily pad is closed to `level`.
    M3::ArrowCellIntMechanic* ClosedWater(int level) {
        s.Board({"GGYGG", "YRGPY", "GYPYB"});
        M3::CellController* cell = s.scene.board->GetCell({1, 1});
        // The water has to be there first: its mechanic is then looked up on the cell, and the
        // closed level is set on that mechanic.
        cell->SetLevel("ArrowCell", 1);
        auto* water = dynamic_cast<M3::ArrowCellIntMechanic*>(cell->TryGetMechanic("ArrowCell"));
        // The level is kept by the water and not by the pad token, so tests can still read it once
        // the pad has gone. Setting it also puts the closed pad in the cell in place of the plain
        // token.
        if (water) water->SetClosedLevelOnLilly(level);
        return water;
    }
    bool ClosedPadThere() const { return s.PieceAt<M3::GlassBlockToken2>({1, 1}) != nullptr; }
    void PlayerPop(const std::vector<GridPoint>& cells) {
        s.PopCells(cells, nullptr, false, true);
        ASSERT_TRUE(s.Settle());
    }
};

TEST_F(ClosedPadTest, EachPopRequestBesideItOpensItOneLevelAndTheOpenPadLetsTheCellGo) {
    M3::ArrowCellIntMechanic* water = ClosedWater(2);
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(ClosedPadThere());
    EXPECT_FALSE(s.At({1, 1})->IsInteractive());

    // Both cells touch the pad at (1,1). The level goes from 2 to 1 and not to 0, because hits are
    // counted per request and not per neighbour.
    PlayerPop({{0, 1}, {2, 1}});
    EXPECT_EQ(water->ClosedLevelOnLilly(), 1) << "two neighbours in one request are one hit";
    EXPECT_TRUE(ClosedPadThere()) << "no pop removes it";
    PlayerPop({{2, 1}});
    EXPECT_EQ(water->ClosedLevelOnLilly(), 0);
    EXPECT_FALSE(ClosedPadThere()) << "the open pad frees its cell";
    // The level is already 0 and the pad is gone, so another pop at the same place must leave the
    // water as it is.
    PlayerPop({{2, 1}});
    EXPECT_EQ(water->ClosedLevelOnLilly(), 0) << "it never goes below open";
}

TEST_F(ClosedPadTest, AHalfOpenPadLeftAloneForAPlayerMoveClosesAgain) {
    // The pad's own pop reaction and the ends of player moves, without refills that could hit it again.
    M3::ArrowCellIntMechanic* water = ClosedWater(2);
    ASSERT_NE(water, nullptr);
    auto* pad = s.PieceAt<M3::GlassBlockToken2>({1, 1});
    ASSERT_NE(pad, nullptr);
    // First round: the pop takes the level from 2 to 1, the move it belongs to keeps 1, and the
    // next move without a pop brings it back to 2.
    pad->OnPop();
    MoveCompleted();
    EXPECT_EQ(water->ClosedLevelOnLilly(), 1) << "the move that hit it leaves it half open";
    MoveCompleted();
    EXPECT_EQ(water->ClosedLevelOnLilly(), 2) << "a move that did not hit it closes it";
    // Closing again changes the level and keeps the same token, so the pointer can be used for the
    // second round.
    EXPECT_EQ(s.PieceAt<M3::GlassBlockToken2>({1, 1}), pad);

    // Second round: with a pop in each of two moves in a row the level goes 2, 1, 0. After that
    // the cell no longer holds the pad, so the test stops using its pointer.
    pad->OnPop();
    MoveCompleted();
    pad->OnPop();
    MoveCompleted();
    EXPECT_EQ(water->ClosedLevelOnLilly(), 0) << "hit again on the next move: open for good";
    EXPECT_FALSE(ClosedPadThere());
    // A further move without a hit closes a half-open pad but must not bring back one that is
    // fully open.
    MoveCompleted();
    EXPECT_EQ(water->ClosedLevelOnLilly(), 0);
}

TEST_F(ClosedPadTest, TheEditorMayNotPutALilyPadOverAClosedPad) {
    ASSERT_NE(ClosedWater(1), nullptr);
    EXPECT_TRUE(s.At({1, 1})->ProhibitOverwriteBy().Contains("GlassBlockToken"));
}

}  // namespace
}  // namespace PiecesTest
