// The line mode's bombs from their shipped templates: blast shapes by kind and level, which bombs turn which, the
// turn itself, and what a released line does with the bombs in it and those their blasts reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/TokenActions.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/LineBombKinds.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "tests/engine/control/SmartScene.h"

namespace LineTest {
namespace {

using Quorvane::Match3::AbstractLineBombToken;
using Quorvane::Match3::JsonArgs;

// Seven by seven, no two neighbours of one colour: nothing pops or joins a line unless a test puts it there.
const std::vector<std::string> kQuiet{"BGPYBGP", "PYBGPYB", "BGPYBGP", "PYBGPYB", "BGPYBGP", "PYBGPYB", "BGPYBGP"};

// Each test gets its own scene, loaded with the quiet board, and then overwrites single cells
// through the two Put helpers.
class LineBombsTest : public ::testing::Test {
protected:
    // Pieces are created by type name below, so the types have to be registered before the first
    // test of the suite places one.
    static void SetUpTestSuite() { Quorvane::Match3::RegisterPieceTypes(); }

    void SetUp() override { s.LoadLine(kQuiet); }

    // Replaces whatever stands at the point by a bomb of the given kind. Colour and level are
    // written after the piece is on the board, so they override what its template brought along.
    // The pointer holds until the cell is replaced again. On failure it records the error and
    // returns null, since a fatal assertion cannot be used in a function that returns a value.
    AbstractLineBombToken* PutBomb(GridPoint p, const char* kind, TokenColor color, int level) {
        s.scene.board->RemoveByPoint(p);
        auto* bomb = dynamic_cast<AbstractLineBombToken*>(s.scene.board->AddByPoint(p, kind));
        EXPECT_NE(bomb, nullptr) << kind;
        if (!bomb) return nullptr;
        bomb->SetColor(color);
        bomb->SetIntValue(level);
        return bomb;
    }

    // Makes the cells plain red tokens so that a path through them can be drawn. It removes what
    // stood there, so bombs on the same path must be put down afterwards.
    void PutRed(const std::vector<GridPoint>& cells) {
        for (GridPoint p : cells) {
            s.scene.board->RemoveByPoint(p);
            if (AbstractToken* token = s.scene.board->AddByPoint(p, "SimpleToken", TokenColor::Red, nullptr))
                token->SetColor(TokenColor::Red);
        }
    }

    // The set keeps its own order, which is the order of the blast, and the copy preserves it so
    // that tests can compare the first cells.
    static std::vector<GridPoint> Cells(const AbstractToken::OrderedSet<GridPoint>& set) {
        return std::vector<GridPoint>(set.begin(), set.end());
    }

    LineScene s;
};

TEST_F(LineBombsTest, BlastShapesByKindAndLevel) {
    struct Case {
        const char* kind;
        // This is the level written to the bomb; expectLevel is what it reads back once held to
        // its kind's range. A horizontal bomb turns 0 into 1, a cross turns 9 into 6 and an area
        // bomb turns 7 into 5.
        int level;
        GridPoint at;
        int expectLevel;
        // Counts the selected cells including those beyond the board's edge, while onBoard counts
        // just those with a cell.
        std::size_t count;
        std::vector<GridPoint> starts;  // the first cells, in order
        std::size_t onBoard;
    };
    // Horizontal and vertical bombs select 1 + 2 x level cells, crosses and X shapes 1 + 4 x
    // level. A level 6 cross in the middle selects 25, but each arm has just 3 cells of board, so
    // 1 + 4 x 3 = 13 are on it. The level 3 X in the corner keeps one arm, giving 1 + 3 = 4 of its
    // 13.
    const std::vector<Case> cases{
        {"HorLineBombToken", 1, {3, 3}, 1, 3, {{3, 3}, {4, 3}, {2, 3}}, 3},
        {"HorLineBombToken", 3, {3, 3}, 3, 7, {{3, 3}, {4, 3}, {2, 3}, {5, 3}, {1, 3}, {6, 3}, {0, 3}}, 7},
        {"HorLineBombToken", 0, {0, 0}, 1, 3, {{0, 0}, {1, 0}, {-1, 0}}, 2},
        {"VertLineBombToken", 2, {3, 6}, 2, 5, {{3, 6}, {3, 7}, {3, 5}, {3, 8}, {3, 4}}, 3},
        {"CrossLineBombToken", 6, {3, 3}, 6, 25, {{3, 3}, {3, 4}, {4, 3}, {3, 2}, {2, 3}}, 13},
        {"CrossLineBombToken", 9, {3, 3}, 6, 25, {{3, 3}}, 13},
        {"XLineBombToken", 1, {3, 3}, 1, 5, {{3, 3}, {4, 4}, {4, 2}, {2, 2}, {2, 4}}, 5},
        {"XLineBombToken", 3, {0, 0}, 3, 13, {{0, 0}, {1, 1}}, 4},
        {"AreaLineBombToken", 1, {3, 3}, 1, 5, {{3, 3}, {3, 2}, {2, 3}, {4, 3}, {3, 4}}, 5},
        {"AreaLineBombToken", 2, {3, 3}, 2, 9, {{3, 3}}, 9},
        {"AreaLineBombToken", 7, {3, 3}, 5, 21, {{3, 3}}, 21},
        {"AreaLineBombToken", 1, {0, 0}, 1, 5, {{0, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.level));
        auto* bomb = PutBomb(c.at, c.kind, TokenColor::Red, c.level);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->IntValue(), c.expectLevel);
        const auto victims = Cells(bomb->SelectVictims());
        EXPECT_EQ(victims.size(), c.count);
        // Stops the test before the range below could run past the end of a shorter selection.
        ASSERT_GE(victims.size(), c.starts.size());
        EXPECT_EQ(std::vector<GridPoint>(victims.begin(), victims.begin() + static_cast<long>(c.starts.size())),
                  c.starts);
        // The board answers null for a point outside it, and this separates real cells from the
        // overhang.
        const auto onBoard = std::count_if(victims.begin(), victims.end(),
                                           [&](GridPoint p) { return s.scene.board->GetCell(p) != nullptr; });
        EXPECT_EQ(static_cast<std::size_t>(onBoard), c.onBoard);
        // The same piece again gives the same order.
        EXPECT_EQ(Cells(bomb->SelectVictims()), victims);
    }
}

TEST_F(LineBombsTest, TheBigBombIsColourlessAtItsTopLevelAndCoversTheWholeBoard) {
    auto* big = PutBomb({2, 5}, "BigBombToken", TokenColor::Green, 3);
    ASSERT_NE(big, nullptr);
    // PutBomb asked for green, but this kind keeps its own colour whatever is written.
    EXPECT_EQ(big->Color(), TokenColor::All);
    // The level written after placing wins; a fresh one starts at the top.
    EXPECT_EQ(big->IntValue(), 3);
    s.scene.board->RemoveByPoint({2, 5});
    // Added directly and not through PutBomb, which would overwrite the starting level.
    big = dynamic_cast<AbstractLineBombToken*>(s.scene.board->AddByPoint({2, 5}, "BigBombToken"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->IntValue(), 99);
    EXPECT_EQ(big->Color(), TokenColor::All);
    const auto victims = Cells(big->SelectVictims());
    // 49 is the full seven by seven board, with the bomb's own cell first.
    EXPECT_EQ(victims.size(), 49u);
    EXPECT_EQ(victims.front(), (GridPoint{2, 5}));
    // A line never takes it.
    s.Press({2, 5});
    EXPECT_TRUE(s.line->Line().Empty());
    s.Release({2, 5});
}

// Horizontal and vertical blasts turn their own kind and the cross, but not each other. A cross
// turns all three straight kinds. X, area and big bombs turn the X alone, and no blast turns an
// area or big bomb.
TEST_F(LineBombsTest, WhichBlastTurnsWhichBomb) {
    const std::vector<const char*> kinds{"HorLineBombToken", "VertLineBombToken", "CrossLineBombToken",
                                         "XLineBombToken",   "AreaLineBombToken", "BigBombToken"};
    // Rows: the blasting kind; columns: the reached kind, in the order above.
    const std::vector<std::vector<bool>> turns{
        {true, false, true, false, false, false},  {false, true, true, false, false, false},
        {true, true, true, false, false, false},   {false, false, false, true, false, false},
        {false, false, false, true, false, false}, {false, false, false, true, false, false},
    };
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            // The two cells are neither in one row or column nor within reach at level 1, so the
            // answer depends on the two kinds and not on whether the blast really arrives.
            auto* blasting = PutBomb({1, 1}, kinds[i], TokenColor::Red, 1);
            auto* reached = PutBomb({4, 4}, kinds[j], TokenColor::Blue, 1);
            ASSERT_TRUE(blasting && reached);
            EXPECT_EQ(blasting->CanRotate(reached), turns[i][j]) << kinds[i] << " on " << kinds[j];
        }
    auto* hor = PutBomb({1, 1}, "HorLineBombToken", TokenColor::Red, 1);
    // A plain token is no bomb, so there is nothing to turn.
    EXPECT_FALSE(hor->CanRotate(s.At({2, 2})));
}

TEST_F(LineBombsTest, ATurnKeepsColourAndLevelAndASecondTurnGivesTheFirstKindBack) {
    struct Case {
        const char* kind;
        const char* turned;
    };
    const std::vector<Case> cases{{"HorLineBombToken", "VertLineBombToken"},  {"VertLineBombToken", "HorLineBombToken"},
                                  {"CrossLineBombToken", "XLineBombToken"},   {"XLineBombToken", "CrossLineBombToken"},
                                  {"AreaLineBombToken", "AreaLineBombToken"}, {"BigBombToken", "BigBombToken"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PutBomb({3, 3}, c.kind, TokenColor::Green, 4);
        // The colour is read back instead of taken as green, because the big bomb reports its own.
        const TokenColor colour = s.At({3, 3})->Color();
        // The action is given a point, not a piece. The token is looked up again after each step,
        // because a pointer from before the turn may no longer be the piece on the board.
        Ctl::RotateBombAction turn({3, 3});
        turn.Do();
        AbstractToken* now = s.At({3, 3});
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->TypeName(), c.turned);
        EXPECT_EQ(now->Color(), colour);
        EXPECT_EQ(dynamic_cast<AbstractLineBombToken*>(now)->IntValue(), 4);
        // Undo has to bring back the first kind: an abandoned line relies on this to restore the
        // bombs it turned while being drawn.
        turn.Undo();
        EXPECT_EQ(s.At({3, 3})->TypeName(), c.kind);
    }
}

TEST_F(LineBombsTest, PiecesDrawTheLineArtOfTheirColour) {
    struct Case {
        const char* kind;
        TokenColor colour;
        const char* background;
        const char* symbol;
    };
    // The art's colour names do not match the token colours throughout: red draws the blue set,
    // blue the white one and purple the pink one, while green and yellow keep their names.
    const std::vector<Case> cases{
        {"HorLineBombToken", TokenColor::Red, "Blue_BG", "Blue_Horizontal"},
        {"VertLineBombToken", TokenColor::Blue, "White_BG", "White_Vertical"},
        {"CrossLineBombToken", TokenColor::Purple, "Pink_BG", "Pink_Cross"},
        {"XLineBombToken", TokenColor::Green, "Green_BG", "Green_Diagonal"},
        {"AreaLineBombToken", TokenColor::Yellow, "Yellow_BG", "Yellow_Area"},
    };
    for (const Case& c : cases) {
        auto* bomb = PutBomb({3, 3}, c.kind, c.colour, 2);
        ASSERT_NE(bomb, nullptr);
        ASSERT_NE(bomb->sprite, nullptr);
        ASSERT_NE(bomb->Symbol, nullptr);
        EXPECT_EQ(bomb->sprite->SpriteName(), c.background) << c.kind;
        EXPECT_EQ(bomb->Symbol->SpriteName(), c.symbol) << c.kind;
        EXPECT_FALSE(bomb->sprite->ShowsPlaceholder()) << c.kind;
        EXPECT_FALSE(bomb->Symbol->ShowsPlaceholder()) << c.kind;
        ASSERT_NE(bomb->Text, nullptr);
        // The label shows the bomb's level.
        EXPECT_EQ(bomb->Text->Text(), "2");
    }
}

TEST_F(LineBombsTest, StoredArgumentsRoundTripAndALevelOfZeroLoadsAsOne) {
    auto* bomb = PutBomb({3, 3}, "CrossLineBombToken", TokenColor::Purple, 5);
    const JsonArgs args = bomb->GetArgs();
    // A missing key gives a null pointer, so this must hold before the value is read.
    ASSERT_NE(args.ints.get("lineBombLevel"), nullptr);
    EXPECT_EQ(*args.ints.get("lineBombLevel"), 5);
    EXPECT_EQ(*args.ints.get("color"), static_cast<int>(TokenColor::Purple));
    JsonArgs zero;
    zero.ints.insert_or_assign("color", static_cast<int>(TokenColor::Yellow));
    zero.ints.insert_or_assign("lineBombLevel", 0);
    // Loading overwrites the same bomb, so both its purple colour and its level 5 have to give
    // way. The stored 0 is raised to 1, as it is when a level is written directly.
    bomb->LoadArgs(&zero);
    EXPECT_EQ(bomb->IntValue(), 1);
    EXPECT_EQ(bomb->Color(), TokenColor::Yellow);
}

// ---- released lines ----------------------------------------------------------------------------------------------

// Cells whose token a pop removed, and when the move's end was reported.
struct MoveWatch {
    // The handler captures this object, so a watch must stay where it was created and not be
    // copied or moved.
    MoveWatch() {
        token = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) {
            ++moves;
            endedAt = Platform::FrameClock::Time();
        });
    }
    // The event is static and outlives the watch; without this, a later move would call into a
    // destroyed object.
    ~MoveWatch() { M3Core::MoveCompletedEvent.Unsubscribe(token); }
    int moves = 0;
    // Negative means that no move has ended yet, which makes the comparison with pop times fail
    // instead of passing by chance.
    float endedAt = -1.0f;
    Platform::EventToken token;
};

TEST_F(LineBombsTest, ReleasedLinesWithAndWithoutBombs) {
    struct Bomb {
        GridPoint at;
        const char* kind;
        TokenColor colour;
        int level;
    };
    struct Case {
        const char* name;
        std::vector<Bomb> bombs;
        std::vector<GridPoint> path;
        std::vector<GridPoint> removed;  // exactly these cells pop
        std::size_t requests;            // the line's pop and one per fired bomb
    };
    // The carried vertical bomb starts at (0,3) but fires from the head (2,3), so (2,4) and (2,2)
    // pop and column 0 is spared. A reached vertical bomb keeps its direction under a horizontal
    // blast, while a reached horizontal one is turned. In the last case the four requests are the
    // line, the area bomb, the X bomb set off by it and the X bomb's own empty turn.
    const std::vector<Case> cases{
        {"no bomb", {}, {{0, 3}, {1, 3}, {2, 3}}, {{0, 3}, {1, 3}, {2, 3}}, 1},
        {"a bomb at the end of the line",
         {{{2, 3}, "HorLineBombToken", TokenColor::Red, 1}},
         {{0, 3}, {1, 3}, {2, 3}},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}},
         2},
        {"a carried bomb fires from the head",
         {{{0, 3}, "VertLineBombToken", TokenColor::Red, 1}},
         {{0, 3}, {1, 3}, {2, 3}},
         {{0, 3}, {1, 3}, {2, 3}, {2, 4}, {2, 2}},
         2},
        {"a reached bomb of another colour fires in turn",
         {{{2, 3}, "HorLineBombToken", TokenColor::Red, 1}, {{3, 3}, "VertLineBombToken", TokenColor::Blue, 2}},
         {{0, 3}, {1, 3}, {2, 3}},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 4}, {3, 5}, {3, 2}, {3, 1}},
         3},
        {"a reached horizontal bomb is turned and fires down its column",
         {{{2, 3}, "HorLineBombToken", TokenColor::Red, 1}, {{3, 3}, "HorLineBombToken", TokenColor::Blue, 1}},
         {{0, 3}, {1, 3}, {2, 3}},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 4}, {3, 2}},
         3},
        // The area bomb is carried to (1,3) and stops there: the next token is a bomb. Its blast reaches the X
        // bomb, which fires from inside it; the X bomb's own turn as a bomb of the line then finds nothing ready.
        {"two bombs in the line",
         {{{0, 3}, "AreaLineBombToken", TokenColor::Red, 1}, {{2, 3}, "XLineBombToken", TokenColor::Red, 1}},
         {{0, 3}, {1, 3}, {2, 3}},
         {{0, 3}, {1, 3}, {2, 3}, {1, 2}, {1, 4}, {3, 4}, {3, 2}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for each case puts back the quiet board and the step count, so that the check
        // for one step holds every time.
        s.LoadLine(kQuiet);
        s.AddHero(TokenColor::Red, 10);
        // Red tokens come first, as they clear their cells; the bombs then replace some of them or
        // stand beside the path.
        PutRed(c.path);
        for (const Bomb& b : c.bombs) PutBomb(b.at, b.kind, b.colour, b.level);
        // Both recorders are created after the board is prepared and anew for each case, so they
        // hold this line's pops and nothing from the setup.
        SmartTest::PopLog log;
        SmartTest::PopMoments moments;
        MoveWatch watch;
        s.Draw(c.path);
        // Read while the line is still drawn, since the release uses the line up.
        const float mp = s.line->GetMp();
        s.Release(c.path.back());
        // The step is counted at the release itself, before the pops have run.
        EXPECT_EQ(s.Core().currentStep, 1);
        ASSERT_TRUE(s.scene.Settle());
        std::vector<GridPoint> removed;
        for (const auto& [p, t] : moments.times) removed.push_back(p);
        std::vector<GridPoint> expected = c.removed;
        // Both lists are sorted because this case is about which cells pop, not when. A cell hit
        // by two blasts, such as (1,2) in the last case, is listed once.
        std::sort(expected.begin(), expected.end());
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, expected);
        EXPECT_EQ(log.pops.size(), c.requests);
        // Every blast carries the line's damage.
        for (const auto& pop : log.pops) {
            EXPECT_FLOAT_EQ(pop.multiplier, mp);
            // The attack is that of the red hero added above, and a blue bomb set off along the
            // way carries it too.
            EXPECT_EQ(pop.atk, 10);
        }
        // One move, reported once everything the line set off has popped.
        EXPECT_EQ(watch.moves, 1);
        for (const auto& [p, t] : moments.times) EXPECT_GE(watch.endedAt, t) << p.x << "," << p.y;
    }
}

TEST_F(LineBombsTest, AChainedBlastStartsAfterTheBlastThatReachedIt) {
    s.AddHero(TokenColor::Red, 10);
    PutRed({{0, 3}, {1, 3}, {2, 3}});
    PutBomb({2, 3}, "HorLineBombToken", TokenColor::Red, 2);
    // Two cells from the horizontal bomb, whose level 2 just reaches it. A horizontal blast does
    // not turn a vertical bomb, so it fires up and down.
    PutBomb({4, 3}, "VertLineBombToken", TokenColor::Blue, 1);
    SmartTest::PopMoments moments;
    s.Draw({{0, 3}, {1, 3}, {2, 3}});
    s.Release({2, 3});
    ASSERT_TRUE(s.scene.Settle());
    const auto& t = moments.times;
    // Checks that these cells have popped before their times are looked up below.
    for (GridPoint p : {GridPoint{0, 3}, GridPoint{1, 3}, GridPoint{2, 3}, GridPoint{3, 3}, GridPoint{4, 3},
                        GridPoint{4, 4}, GridPoint{4, 2}})
        ASSERT_TRUE(t.contains(p)) << p.x << "," << p.y;
    // The line pops from its first token on; the bomb's blast starts at its place in the line and ripples
    // outward; the reached bomb's blast starts when the ripple gets there.
    EXPECT_LT(t.at({0, 3}), t.at({1, 3}));
    EXPECT_LT(t.at({1, 3}), t.at({2, 3}));
    EXPECT_LT(t.at({2, 3}), t.at({3, 3}));
    EXPECT_LT(t.at({3, 3}), t.at({4, 3}));
    EXPECT_LT(t.at({4, 3}), t.at({4, 4}));
    // The two cells are equally far from the bomb, so the ripple reaches them at the same moment.
    EXPECT_FLOAT_EQ(t.at({4, 4}), t.at({4, 2}));
}

TEST_F(LineBombsTest, ABigBombReachedByABlastClearsTheBoard) {
    s.AddHero(TokenColor::Red, 10);
    PutRed({{0, 0}, {1, 0}, {2, 0}});
    PutBomb({2, 0}, "HorLineBombToken", TokenColor::Red, 1);
    s.scene.board->RemoveByPoint({3, 0});
    // Added directly so that it keeps its starting level; the horizontal bomb at (2,0) reaches it
    // with level 1.
    s.scene.board->AddByPoint({3, 0}, "BigBombToken");
    SmartTest::PopMoments moments;
    s.Draw({{0, 0}, {1, 0}, {2, 0}});
    s.Release({2, 0});
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(moments.times.size(), 49u);
}

TEST_F(LineBombsTest, AnAbandonedLineFiresNothingAndTurnsTheReachedBombBack) {
    // Two tokens are too few for a line to be played, so the release abandons it.
    PutRed({{0, 3}, {1, 3}});
    PutBomb({1, 3}, "HorLineBombToken", TokenColor::Red, 2);
    PutBomb({3, 3}, "HorLineBombToken", TokenColor::Blue, 1);
    SmartTest::PopLog log;
    s.Draw({{0, 3}, {1, 3}});
    // Bombs within reach are turned while the line is being drawn, before any release: from (1,3)
    // a level 2 blast gets as far as (3,3).
    EXPECT_EQ(s.At({3, 3})->TypeName(), "VertLineBombToken");
    s.Release({1, 3});
    EXPECT_TRUE(log.pops.empty());
    EXPECT_EQ(s.At({3, 3})->TypeName(), "HorLineBombToken");
    EXPECT_EQ(s.At({1, 3})->TypeName(), "HorLineBombToken");
    // An abandoned line costs no step.
    EXPECT_EQ(s.Core().currentStep, 0);
}

}  // namespace
}  // namespace LineTest
