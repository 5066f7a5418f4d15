// The pickaxe and glove boosters driven through the classic control's taps on a live board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlScene.h"
#include "engine/control/GloveBooster.h"
#include "engine/control/PickaxeController.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/pieces/PiecesRegistry.h"
#include "tests/engine/core/Doubles.h"

namespace ControlTest {
namespace {

// Five rows of five with no run of three anywhere.
std::vector<std::string> Board5() {
    // The same colour rule as a 9x9 board: steps of 1 and 2 modulo 5 keep touching cells
    // different. rows[0] is the top, so rows[r][x] lands on (x, 4 - r).
    const std::string colours = "BGPRY";
    std::vector<std::string> rows;
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
        rows.push_back(row);
    }
    return rows;
}

// Keeps a copy of each request with its flags, in order. The handler holds this, so the object
// must not be copied or moved while subscribed.
struct Pops {
    Pops() {
        token = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([this](Ctl::PopContext& c) { pops.push_back(c); });
    }
    ~Pops() { Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(token); }
    std::vector<Ctl::PopContext> pops;
    Platform::EventToken token;
};

class BoostersTest : public ControlSceneTest {
protected:
    void SetUp() override {
        Quorvane::Match3::RegisterPieceTypes();
        // The core is given a display owned by this fixture, which records calls and also tells
        // the control which booster view is open.
        s.Core().SetUIController(&display);
    }
    // The fixture's display is destroyed before its base class, so the core must let go of it here
    // or it would keep a dangling pointer.
    void TearDown() override { s.Core().SetUIController(nullptr); }

    CoreTest::RecordingDisplay display;
};

TEST_F(BoostersTest, PickaxeOnABombPopsItsWholeBlastInOneRequestWithoutAMove) {
    auto rows = Board5();
    rows[2][2] = '4';
    s.Load(rows);
    AbstractToken* bomb = s.At({2, 2});
    const int step = s.Core().currentStep;
    // The open view turns the next tap into a pickaxe strike. The request is made inside Tap, so
    // it is checked before the board settles.
    display.popViewOpen = true;
    Pops pops;
    s.Tap({2, 2});
    ASSERT_FALSE(pops.pops.empty());
    const auto& first = pops.pops.front();
    EXPECT_EQ(first.host, bomb);
    EXPECT_TRUE(first.byPickaxe);
    EXPECT_TRUE(first.affectNeighbours);
    EXPECT_FALSE(first.byPlayer);
    // The four stands in the centre, so its whole cross of five is on the board and points and
    // tokens agree.
    EXPECT_EQ(first.points.Count(), 5);
    EXPECT_EQ(first.tokens.Count(), 5);
    EXPECT_LT(display.IndexOf("PopByPickaxe"), display.IndexOf("OnPopComplete"));
    s.scene.Settle();
    // Compared after settling, so neither the strike nor the cascades behind it may count as a
    // move.
    EXPECT_EQ(s.Core().currentStep, step);
}

TEST_F(BoostersTest, PickaxeOnAnEggDoesNothing) {
    s.Load(Board5());
    s.scene.board->RemoveByPoint({1, 1});
    AbstractToken* egg = s.scene.board->AddByPoint({1, 1}, "EggToken");
    ASSERT_NE(egg, nullptr);
    display.popViewOpen = true;
    Pops pops;
    s.Tap({1, 1});
    // The strike is refused as a whole: no request, no animation, no completion report, and the
    // egg is left without a moving mark that would block it later.
    EXPECT_TRUE(pops.pops.empty());
    EXPECT_EQ(display.Count("PopByPickaxe"), 0);
    EXPECT_EQ(display.Count("OnPopComplete"), 0);
    EXPECT_EQ(s.At({1, 1}), egg);
    EXPECT_FALSE(egg->IsMoving());
}

TEST_F(BoostersTest, PickaxeOnAFreeRainbowFiresItAtRandom) {
    auto rows = Board5();
    rows[2][2] = '@';
    s.Load(rows);
    AbstractToken* rainbow = s.At({2, 2});
    display.popViewOpen = true;
    Pops pops;
    s.Tap({2, 2});
    ASSERT_FALSE(pops.pops.empty());
    EXPECT_FALSE(pops.pops.front().byPickaxe) << "the rainbow goes off rather than being struck";
    // The rainbow and at least one token of the drawn colour.
    EXPECT_GT(pops.pops.front().tokens.Count(), 1);
    EXPECT_EQ(display.Count("OnPopComplete"), 1);
    s.scene.Settle();
    EXPECT_NE(s.At({2, 2}), rainbow);
}

TEST_F(BoostersTest, GloveTapOnAnUnpickableCellEndsTheGloveMode) {
    struct Case {
        const char* name;
        char at11;
    };
    for (const Case& c : {Case{"empty cell", '.'}, Case{"hidden cell", '#'}}) {
        SCOPED_TRACE(c.name);
        auto rows = Board5();
        // String row 3 is y = 1, so this changes cell (1, 1).
        rows[3][1] = c.at11;
        s.Load(rows);
        // The display outlives each round of the loop, so calls of the first case would otherwise
        // count for the second.
        display.calls.clear();
        display.gloveViewOpen = true;
        s.Tap({2, 2});
        ASSERT_EQ(s.control->_gloveSelected, s.At({2, 2}));
        s.Tap({1, 1});
        EXPECT_GE(display.Count("OnGlovePopComplete"), 1);
        EXPECT_EQ(s.control->_gloveSelected, nullptr);
        // The pick, its list of offered neighbours and the token's own highlight are three
        // separate states, and ending the mode has to reset them together.
        EXPECT_TRUE(s.control->_gloveSelectedCells.empty());
        EXPECT_FALSE(s.At({2, 2})->IsSelected());
    }
}

TEST_F(BoostersTest, GloveTapFarFromThePickMovesThePickAndKeepsTheChooser) {
    s.Load(Board5());
    display.gloveViewOpen = true;
    s.Tap({0, 0});
    EXPECT_EQ(s.control->_gloveSelectedCells.size(), 2u) << "a corner has two neighbours";
    // (3, 3) is not among the offered neighbours, so the tap becomes a new pick instead of a swap.
    // It lies inside the board and has four neighbours.
    s.Tap({3, 3});
    EXPECT_EQ(display.Count("OnGlovePopComplete"), 0);
    EXPECT_EQ(s.control->_gloveSelected, s.At({3, 3}));
    EXPECT_FALSE(s.At({0, 0})->IsSelected());
    EXPECT_TRUE(s.At({3, 3})->IsSelected());
    EXPECT_EQ(s.control->_gloveSelectedCells.size(), 4u);
}

TEST_F(BoostersTest, GloveSwapWithoutARunStandsAndCountsNoMove) {
    s.Load(Board5());
    AbstractToken* a = s.At({0, 0});
    AbstractToken* b = s.At({0, 1});
    const int step = s.Core().currentStep;
    display.gloveViewOpen = true;
    // The lower rows are "GPRYB" above "RYBGP". Swapping the G and the R in column 0 gives "RPRYB"
    // above "GYBGP", which has no run, so the tokens staying put shows that the swap is not
    // undone.
    s.Tap({0, 0});
    s.Tap({0, 1});
    EXPECT_EQ(display.Count("AnimateGloveSwap"), 1);
    EXPECT_EQ(display.Count("OnGlovePopComplete"), 1);
    display.gloveViewOpen = false;
    s.scene.Settle();
    EXPECT_EQ(s.At({0, 0}), b);
    EXPECT_EQ(s.At({0, 1}), a);
    EXPECT_EQ(s.Core().currentStep, step);
}

TEST_F(BoostersTest, GloveNeverOffersANeighbourBehindAWall) {
    s.Load(Board5());
    Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::AddBorder({0, 0}, {1, 0});
    display.gloveViewOpen = true;
    s.Tap({0, 0});
    ASSERT_EQ(s.control->_gloveSelectedCells.size(), 1u);
    EXPECT_EQ(s.control->_gloveSelectedCells.front()->Point, (GridPoint{0, 1}));
    // The walled-off cell is treated like a distant one: the tap moves the pick there and no swap
    // starts.
    s.Tap({1, 0});
    EXPECT_EQ(display.Count("AnimateGloveSwap"), 0);
    EXPECT_EQ(s.control->_gloveSelected, s.At({1, 0}));
}

TEST_F(BoostersTest, PickaxeStrikeAnnouncesItselfAndSwingsTheHeadBackPastItsStart) {
    auto* tool = s.scene.engine->CreateObject("Pickaxe", s.scene.m3);
    auto* center = s.scene.engine->CreateObject("Center", tool);
    center->Node().SetLocalRotationZ(10.0f);
    auto* pickaxe = tool->AddComponent<Ctl::PickaxeController>();
    int strikes = 0;
    auto token = Ctl::PickaxeController::UsePickaxeEvent.Subscribe([&strikes] { ++strikes; });
    pickaxe->Hit(nullptr);
    // Unsubscribed before time advances, so the one strike counted was announced inside Hit
    // itself. The handler refers to a local counter and must not outlive it.
    Ctl::PickaxeController::UsePickaxeEvent.Unsubscribe(token);
    EXPECT_EQ(strikes, 1);
    s.scene.Advance(1.0f);
    // From 10 degrees the head ends at -10, on the other side of zero from where it started.
    EXPECT_NEAR(center->Node().LocalRotationZ(), -10.0f, 0.01f);
}

}  // namespace
}  // namespace ControlTest
