// The smart swap mode: bomb kind by match shape, the maker table, swap resolution with combos and rainbows,
// pop delays, and the second pops of tokens a blast met while busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/M3Templates.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "platform/app/AppHost.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TrailView.h"
#include "platform/tween/TweenEngine.h"
#include "tests/engine/control/SmartScene.h"

namespace SmartTest {
namespace {

using Shape = M3Scanner::ScanShape;

// A board without runs, squares or equal neighbours: colour (x + 2y) mod 5.
std::vector<std::string> Quiet(int width, int height) {
    // Colour indexes run B 0, G 1, P 2, R 3, Y 4. A step right changes the index by 1, a step up
    // by 2 and the diagonals by 3 or 1, all mod 5, so no two touching cells match. The nearest
    // equal cells are a knight's move apart, such as (0, 0) and (1, 2), both B.
    const std::string colours = "BGPRY";
    std::vector<std::string> rows;
    for (int row = 0; row < height; ++row) {
        // Rows are listed from the top down while y grows upwards, so the first string belongs to
        // the highest y. With height 5 it is y = 4, whose first cell is (0 + 8) mod 5 = 3, an R.
        const int y = height - 1 - row;
        std::string text;
        for (int x = 0; x < width; ++x) text += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
        rows.push_back(text);
    }
    return rows;
}

// Tests load their own board first, because the helpers below act on whatever board is current and
// do no loading themselves.
class SmartControlTest : public ::testing::Test {
protected:
    SmartScene s;

    // The smart bomb kind on the cell, empty when there is none.
    std::string KindAt(GridPoint p) const {
        // Both casts give null on an empty cell, so an empty cell, a plain token and a match bomb
        // all yield the empty string. The rainbow has a cast of its own so that it counts as a
        // smart kind beside the bombs.
        AbstractToken* t = s.At(p);
        return dynamic_cast<Ctl::AbstractSmartM3Bomb*>(t) || dynamic_cast<Ctl::RainbowToken*>(t)
                   ? std::string(t->TypeName())
                   : std::string();
    }

    // Pops the bomb alone, marked moving as requesters do.
    void Fire(AbstractToken* bomb) {
        // The context holds the bomb alone and leaves the host unset. Points and tokens of the
        // blast that follows come from the bomb, so tests read them from the logged request of the
        // bomb and not from this context.
        auto context = std::make_shared<Ctl::PopContext>();
        context->tokens.Add(bomb);
        s.scene.board->MarkAsMoving(bomb, "test");
        s.pop->PopTokens(context);
    }

    // A rainbow in place of the cell's token.
    AbstractToken* PutRainbow(GridPoint p) {
        // The cell must be cleared before the rainbow goes in. Any pointer to the old token is
        // stale afterwards, so fetch neighbours and runs after this call or look them up again.
        s.scene.board->RemoveByPoint(p);
        return s.scene.board->AddByPoint(p, "RainbowToken");
    }
};

// ---- bomb kind by shape --------------------------------------------------------------------------------------

TEST_F(SmartControlTest, ShapeAloneNamesTheBomb) {
    s.Load(Quiet(5, 5));
    // The kind must depend on the shape alone. The loop below tries 4, 5 and 7 tokens per shape,
    // so a rule that slipped back to counting, such as five tokens always giving a rainbow, would
    // fail here.
    const std::vector<std::pair<Shape, std::string>> table{{Shape::Square, "SquareBomb"},
                                                           {Shape::RainbowLine, "RainbowToken"},
                                                           {Shape::LTBomb, "BoomBomb"},
                                                           {Shape::Classic, "RocketBomb"}};
    for (const auto& [shape, name] : table)
        for (std::size_t count : {4u, 5u, 7u}) {
            Ctl::PopContext pop;
            pop.shape = shape;
            // One token repeated is enough, since the varying part is the length of the list. The
            // tokens do not form the named shape on the board, which shows that the shape is taken
            // from the context.
            const std::vector<AbstractToken*> tokens(count, s.At({0, 0}));
            EXPECT_EQ(s.smart->GetBombTokenName(tokens, pop), name) << static_cast<int>(shape) << " x" << count;
        }
}

// The rows are written top row first, so for a board five high the third string is y = 2. The name
// becomes part of the generated test name and must hold only characters that are legal there.
struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    GridPoint from;
    GridPoint to;
    Shape shape;
    const char* bomb;  // left on `to`, where the swapped token lands
};

// Combines the board helpers with a test parameter, so one test body runs once per table row on a
// freshly built fixture.
class SmartSwapBombTest : public SmartControlTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SmartSwapBombTest, SwapLeavesTheBombOfItsShape) {
    const SwapCase& c = GetParam();
    s.Load(c.rows);
    // The log has to exist before the swap, because the front entry checked below is the first pop
    // the swap causes.
    PopLog log;
    s.scene.swap->SwapTokens({c.from, c.to});
    // The swap and its pop take simulated time, so the board is run until a smart kind appears on
    // the landing cell. The limit of five seconds turns a missing bomb into a failure instead of
    // an endless run.
    ASSERT_TRUE(s.scene.engine->RunUntil([&] { return !KindAt(c.to).empty(); }, 5.0f)) << "no bomb was made";
    EXPECT_EQ(KindAt(c.to), c.bomb);
    ASSERT_FALSE(log.pops.empty());
    EXPECT_EQ(log.pops.front().shape, c.shape);
    // KindAt also accepts a RainbowToken, for which this cast may give null, so the colour is
    // checked only when the cast succeeds.
    auto* bomb = dynamic_cast<Ctl::AbstractSmartM3Bomb*>(s.At(c.to));
    if (bomb) EXPECT_EQ(bomb->Color(), TokenColor::Red) << "a smart bomb takes the run's colour";
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

// Each swap drops an R into the landing cell. StraightFour turns RRBRG into RRRRG, and
// StraightFive turns RRBRR into RRRRR. Corner turns RBRRG into BRRRG, whose R at (1, 2) also ends
// the column of R above it, five cells in all. SquareAlone gets R on (1, 2), (2, 2), (1, 3) and
// (2, 3), with no line of three.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SmartSwapBombTest,
    ::testing::Values(
        SwapCase{"StraightFour",
                 {"BGPYB", "GPRYG", "RRBRG", "PYGBP", "GBYPY"},
                 {2, 3},
                 {2, 2},
                 Shape::Classic,
                 "RocketBomb"},
        SwapCase{"StraightFive",
                 {"BGPYB", "GPRYG", "RRBRR", "PYGBP", "GBYPY"},
                 {2, 3},
                 {2, 2},
                 Shape::RainbowLine,
                 "RainbowToken"},
        SwapCase{"Corner", {"BRPYB", "GRGYG", "RBRRG", "PYGBP", "GBYPY"}, {0, 2}, {1, 2}, Shape::LTBomb, "BoomBomb"},
        SwapCase{
            "SquareAlone", {"BGPYB", "GRRYG", "PRBRP", "YBGPY", "GYBBG"}, {3, 2}, {2, 2}, Shape::Square, "SquareBomb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartControlTest, RunLedByABoomBombMakesNoBombThroughThePipeline) {
    s.Load(Quiet(6, 3));
    std::vector<AbstractToken*> run;
    // These four cells are B, G, P and R. The colours differ, so the answers below rest on the
    // number of tokens and on which one leads, not on a real colour run.
    for (int x = 0; x < 4; ++x) run.push_back(s.At({x, 0}));
    Ctl::PopContext pop;
    EXPECT_TRUE(s.smart->IsCreatesBomb(pop, run, nullptr)) << "four plain tokens make a bomb";
    // Placing the bomb replaces the token on (0, 0), so the first pointer of the run has to be
    // renewed along with it.
    run.front() = s.PlaceBomb({0, 0}, "BoomBomb", TokenColor::Red);
    ASSERT_NE(run.front(), nullptr);
    EXPECT_FALSE(s.smart->IsCreatesBomb(pop, run, nullptr));
    // The rotation moves the boom bomb from first to last and keeps the same four tokens. Only the
    // order changes, which isolates the rule about the leader.
    std::rotate(run.begin(), run.begin() + 1, run.end());
    EXPECT_TRUE(s.smart->IsCreatesBomb(pop, run, nullptr)) << "only a boom bomb in the lead places the bomb itself";
    // Dropping the last entry removes the boom bomb and leaves three plain tokens, one short of a
    // bomb.
    run.pop_back();
    EXPECT_FALSE(s.smart->IsCreatesBomb(pop, run, nullptr));
}

// ---- maker table ---------------------------------------------------------------------------------------------

TEST_F(SmartControlTest, MakersSwapTheMatchBombsForTheSmartOnes) {
    s.Load(Quiet(5, 5));
    const Ctl::TokenMakerList makers = s.smart->TokenMakers();
    auto has = [&](std::string_view name) {
        // The list is a sequence of name and maker pairs, so a lookup is a linear search by name.
        return std::any_of(makers.begin(), makers.end(), [&](const auto& e) { return e.first == name; });
    };
    for (const char* name : {"SquareBomb", "RocketBomb", "BoomBomb", "BoomBombFinal", "RainbowToken"})
        EXPECT_TRUE(has(name)) << name;
    for (const auto& [name, maker] : makers) EXPECT_FALSE(name.starts_with("BombMatch")) << name;
    // Comparing sizes catches a second call that would append the same makers again.
    EXPECT_EQ(s.smart->TokenMakers().size(), makers.size()) << "built once, then kept";
    EXPECT_EQ(s.smart->FolderName(), "M3SmartPuzzles");

    // The cell is emptied first so that the refused match bomb can be told from an occupied cell.
    // The refusal leaves it empty, and the rocket below then goes into the same cell, which shows
    // that the name was at fault and not the place.
    s.scene.board->RemoveByPoint({1, 1});
    EXPECT_EQ(s.scene.board->AddByPoint({1, 1}, "BombMatch4"), nullptr) << "a match bomb has no template here";
    EXPECT_EQ(s.At({1, 1}), nullptr);
    EXPECT_NE(dynamic_cast<Ctl::RocketBomb*>(s.scene.board->AddByPoint({1, 1}, "RocketBomb")), nullptr);
}

// ---- two-bomb combos -----------------------------------------------------------------------------------------

struct ComboCase {
    // The charges and combo names are those expected after set-up. Zero charges mark the passive
    // bomb, and an empty combo name means that the bomb holds no partner's kind.
    const char* name;
    const char* a;
    const char* b;
    int chargesA;
    int chargesB;
    const char* comboA;
    const char* comboB;
};

class ComboSetupTest : public SmartControlTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboSetupTest, PairIsSetUpAndPopsAsOneRequest) {
    const ComboCase& c = GetParam();
    s.Load(Quiet(6, 6));
    // Red and blue differ so that the recorded combo colour can be told from the holder's own
    // colour.
    auto* a = s.PlaceBomb({2, 2}, c.a, TokenColor::Red);
    auto* b = s.PlaceBomb({3, 2}, c.b, TokenColor::Blue);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A colour run through B is ignored: the pair pops alone.
    M3Core::MyScanResult runB;
    runB.set = {b, s.At({3, 3}), s.At({3, 4})};
    // The contexts are filled directly, without a swap, so both bombs still stand where they were
    // placed and the first argument becomes the host.
    Ctl::ClassicM3Control::ContextList contexts;
    s.smart->FillPopContexts(a, b, {}, runB, contexts);

    ASSERT_EQ(contexts.size(), 1u);
    const Ctl::PopContext& pop = *contexts.front();
    EXPECT_EQ(pop.host, a);
    EXPECT_TRUE(pop.byPlayer);
    ASSERT_EQ(pop.tokens.Count(), 2);
    EXPECT_EQ(pop.tokens[0], a);
    EXPECT_EQ(pop.tokens[1], b);
    // Both bombs must be locked by the time the request is handed over, or another match or a fall
    // could take one of them before the pair pops.
    EXPECT_TRUE(a->IsMoving() && b->IsMoving()) << "locked";
    EXPECT_EQ(a->Charges(), c.chargesA);
    EXPECT_EQ(b->Charges(), c.chargesB);
    EXPECT_EQ(a->ComboBomb(), c.comboA);
    EXPECT_EQ(b->ComboBomb(), c.comboB);
    // The passive one knows its partner.
    if (c.chargesB == 0) EXPECT_EQ(b->BombB(), a);
    if (c.chargesA == 0) EXPECT_EQ(a->BombB(), b);
    // A mixed combo records the partner as it stood.
    Ctl::AbstractSmartM3Bomb* holder = *c.comboA ? a : (*c.comboB ? b : nullptr);
    // Pairs of one kind have two empty combo names, so there is no holder and nothing to compare.
    // In BoomThenSquare the second bomb is the holder, and it must record the point (2, 2) and red
    // of the first.
    if (holder) {
        Ctl::AbstractSmartM3Bomb* partner = holder == a ? b : a;
        EXPECT_EQ(holder->_comboBombPoint, partner->Point);
        EXPECT_EQ(holder->_comboColor, partner->Color());
    }
}

// A square bomb is the active one in a mixed pair whichever side it comes from, while between a
// boom bomb and a rocket the first one is active. Pairs of one kind give the first bomb all the
// charges: 3 for squares, 2 for rockets or boom bombs.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ComboSetupTest,
    ::testing::Values(ComboCase{"BoomThenRocket", "BoomBomb", "RocketBomb", 1, 0, "RocketBomb", ""},
                      ComboCase{"RocketThenBoom", "RocketBomb", "BoomBomb", 1, 0, "BoomBomb", ""},
                      ComboCase{"SquareThenRocket", "SquareBomb", "RocketBomb", 1, 0, "RocketBomb", ""},
                      ComboCase{"RocketThenSquare", "RocketBomb", "SquareBomb", 0, 1, "", "RocketBomb"},
                      ComboCase{"SquareThenBoom", "SquareBomb", "BoomBomb", 1, 0, "BoomBomb", ""},
                      ComboCase{"BoomThenSquare", "BoomBomb", "SquareBomb", 0, 1, "", "BoomBomb"},
                      ComboCase{"TwoSquares", "SquareBomb", "SquareBomb", 3, 0, "", ""},
                      ComboCase{"TwoRockets", "RocketBomb", "RocketBomb", 2, 0, "", ""},
                      ComboCase{"TwoBooms", "BoomBomb", "BoomBomb", 2, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartControlTest, ComboRocketRecordsThePartnersOrientation) {
    s.Load(Quiet(6, 6));
    auto* square = s.PlaceBomb({2, 2}, "SquareBomb", TokenColor::Red);
    // Horizontal and green both differ from what the square bomb could supply by itself, so
    // finding them there proves they came from the rocket.
    auto* rocket = s.PlaceRocket({2, 3}, TokenColor::Green, true);
    ASSERT_NE(square, nullptr);
    Ctl::ClassicM3Control::ContextList contexts;
    // The rocket goes first, yet the record is read from the square bomb, because a square bomb is
    // the active one of a mixed pair in either order.
    s.smart->FillPopContexts(rocket, square, {}, {}, contexts);
    EXPECT_TRUE(square->_comboBombIsHorizontal);
    EXPECT_EQ(square->_comboColor, TokenColor::Green);
}

TEST_F(SmartControlTest, TwoSwappedRocketsClearOneCrossAndThePartnerBlastsNothing) {
    s.Load(Quiet(6, 5));
    auto* a = s.PlaceRocket({2, 2}, TokenColor::Red, true);
    auto* b = s.PlaceRocket({3, 2}, TokenColor::Blue, false);
    PopLog log;
    s.scene.swap->SwapTokens({{2, 2}, {3, 2}});
    // The passive rocket still issues a request of its own, an empty one, so its entry in the log
    // is a usable signal that the pair has been handled.
    ASSERT_TRUE(s.scene.engine->RunUntil([&] { return log.Of(b) != nullptr; }, 5.0f));
    // The pair's own request has A as host; A's blast follows. After the swap A stands on (3, 2).
    const Ctl::PopContext* blastA = log.Last(a);
    ASSERT_NE(blastA, nullptr);
    // A full row of 6 and a full column of 5 share the cell (3, 2), which is counted once: 6 + 5 -
    // 1 = 10.
    ASSERT_EQ(blastA->points.Count(), 6 + 4);
    for (int x = 0; x < 6; ++x) EXPECT_TRUE(blastA->points.Contains(GridPoint(x, 2)));
    for (int y = 0; y < 5; ++y) EXPECT_TRUE(blastA->points.Contains(GridPoint(3, y)));
    // The partner was left with zero charges, so its request has neither points nor tokens. A
    // second cross here would hit the same cells twice.
    EXPECT_TRUE(log.Of(b)->points.Empty());
    EXPECT_TRUE(log.Of(b)->tokens.Empty());
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartControlTest, BothSmartBombsSwappedLockNoRun) {
    s.Load(Quiet(6, 6));
    auto* a = s.PlaceRocket({2, 2}, TokenColor::Red, true);
    auto* b = s.PlaceBomb({3, 2}, "BoomBomb", TokenColor::Red);
    const std::vector<AbstractToken*> run{b, s.At({3, 3}), s.At({3, 4})};
    // Two smart bombs pop as a pair and ignore colour runs. Locking the run would mark its tokens
    // as moving with no pop to release them.
    s.smart->LockSwapResult(a, b, run, "test");
    for (AbstractToken* t : run) EXPECT_FALSE(t->IsMoving());
    // A rainbow swap does not use the runs either: locked, they would stay held by no pop.
    s.scene.board->RemoveByPoint({0, 0});
    AbstractToken* rainbow = s.scene.board->AddByPoint({0, 0}, "RainbowToken");
    s.smart->LockSwapResult(rainbow, s.At({3, 3}), run, "test");
    for (AbstractToken* t : run) EXPECT_FALSE(t->IsMoving());
    // A smart bomb with a plain token does use the run, so this call has to lock it. It comes last
    // because it leaves the tokens marked as moving, which would spoil the two checks before it.
    s.smart->LockSwapResult(a, s.At({3, 3}), run, "test");
    for (AbstractToken* t : run) EXPECT_TRUE(t->IsMoving());
}

TEST_F(SmartControlTest, SmartBombWithAPlainTokenAndNoRunPopsNothing) {
    s.Load(Quiet(6, 6));
    AbstractToken* rocket = s.PlaceRocket({2, 2}, TokenColor::Red, true);
    Ctl::ClassicM3Control::ContextList contexts;
    // The plain token on (2, 3) is red like the rocket, (2 + 6) mod 5 = 3, so even a matching pair
    // is no reason to pop when neither side has a run.
    s.smart->FillPopContexts(rocket, s.At({2, 3}), {}, {}, contexts);
    EXPECT_TRUE(contexts.empty());
}

// ---- rainbow swaps -------------------------------------------------------------------------------------------

TEST_F(SmartControlTest, RainbowWithASmartBombTurnsItsColourIntoThatKind) {
    s.Load(Quiet(5, 5));
    s.scene.board->RemoveByPoint({2, 2});
    auto* rainbow = s.scene.board->AddByPoint({2, 2}, "RainbowToken");
    auto* rocket = s.PlaceRocket({2, 3}, TokenColor::Red, false);
    ASSERT_NE(rainbow, nullptr);
    // The cells are collected before the contexts are filled, since filling replaces the plain
    // tokens standing on them.
    std::vector<GridPoint> reds;
    // Red sits where x + 2y leaves 3 when divided by 5. The rocket has taken (2, 3), which leaves
    // (3, 0), (1, 1), (4, 2) and (0, 4). The cast keeps bombs out of the list.
    for (const auto& [p, t] : s.scene.board->Tokens())
        if (dynamic_cast<Quorvane::Match3::SimpleToken*>(t) && t->Color() == TokenColor::Red) reds.push_back(p);
    ASSERT_FALSE(reds.empty());

    Ctl::ClassicM3Control::ContextList contexts;
    s.smart->FillPopContexts(rainbow, rocket, {}, {}, contexts);
    ASSERT_EQ(contexts.size(), 1u);
    const Ctl::PopContext& pop = *contexts.front();
    EXPECT_EQ(pop.host, rainbow);
    EXPECT_TRUE(pop.isLaunchRainbow);
    EXPECT_EQ(pop.Color, TokenColor::Red);
    EXPECT_EQ(pop.tokens[0], rainbow);
    EXPECT_TRUE(pop.tokens.Contains(rocket));
    // The four converted reds, the rainbow and the swapped rocket give 4 + 2 = 6 tokens.
    EXPECT_EQ(pop.tokens.Count(), static_cast<int>(reds.size()) + 2);
    // Tokens are looked up again by cell, because the plain ones seen earlier have been replaced
    // by rockets. Every replacement must also be in the request, or it would stay on the board
    // unfired.
    for (const GridPoint& p : reds) {
        auto* made = dynamic_cast<Ctl::RocketBomb*>(s.At(p));
        ASSERT_NE(made, nullptr) << p.ToString();
        EXPECT_EQ(made->Color(), TokenColor::Red);
        EXPECT_TRUE(pop.tokens.Contains(made));
    }
}

TEST_F(SmartControlTest, RainbowWithABombOfAColourWithoutPlainTokensStillTakesTheBomb) {
    s.Load(Quiet(5, 5));
    s.scene.board->RemoveByPoint({2, 2});
    auto* rainbow = s.scene.board->AddByPoint({2, 2}, "RainbowToken");
    // Orange is not among the level's five colours, so no plain token has it; the other rocket has it too.
    auto* rocket = s.PlaceRocket({2, 3}, TokenColor::Red, false);
    auto* other = s.PlaceRocket({0, 0}, TokenColor::Red, false);
    // The colour is changed after placing, so that both rockets share a colour no plain token on
    // this board has.
    rocket->SimplySetColor(TokenColor::Orange);
    other->SimplySetColor(TokenColor::Orange);
    const int before = s.scene.TokenCount();
    Ctl::ClassicM3Control::ContextList contexts;
    // The rainbow is the second argument here, the reverse of the test above, so the order of the
    // swap must not matter either.
    s.smart->FillPopContexts(rocket, rainbow, {}, {}, contexts);
    ASSERT_EQ(contexts.size(), 1u);
    const Ctl::PopContext& pop = *contexts.front();
    // The rainbow, the swapped rocket and the other orange rocket. The unchanged token count below
    // shows that nothing was added or lost when there was no plain token to convert.
    EXPECT_EQ(pop.tokens.Count(), 3);
    EXPECT_TRUE(pop.tokens.Contains(rocket));
    EXPECT_TRUE(pop.tokens.Contains(other));
    EXPECT_EQ(s.scene.TokenCount(), before);
}

TEST_F(SmartControlTest, RainbowWithAPlainTokenLaunchesOnItsColourAndTwoRainbowsClearTheBoard) {
    s.Load(Quiet(5, 5));
    s.scene.board->RemoveByPoint({2, 2});
    auto* rainbow = s.scene.board->AddByPoint({2, 2}, "RainbowToken");
    AbstractToken* plain = s.At({2, 3});
    Ctl::ClassicM3Control::ContextList contexts;
    // The plain token is passed first, yet the rainbow must still become the host, since the
    // launch starts from it and takes only its colour from the other token.
    s.smart->FillPopContexts(plain, rainbow, {}, {}, contexts);
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_TRUE(contexts[0]->isLaunchRainbow);
    EXPECT_EQ(contexts[0]->host, rainbow);
    EXPECT_EQ(contexts[0]->Color, plain->Color());
    EXPECT_TRUE(plain->IsMoving());

    s.scene.board->RemoveByPoint({0, 0});
    s.scene.board->RemoveByPoint({1, 0});
    auto* r1 = s.scene.board->AddByPoint({0, 0}, "RainbowToken");
    auto* r2 = s.scene.board->AddByPoint({1, 0}, "RainbowToken");
    // The list is reused, so it is emptied to make the size check count the result of the second
    // call alone.
    contexts.clear();
    s.smart->FillPopContexts(r1, r2, {}, {}, contexts);
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_TRUE(contexts[0]->isDoubleRainbow);
}

TEST_F(SmartControlTest, RainbowWithAMatchBombOrAColourlessTokenGivesNothing) {
    s.Load(Quiet(5, 5));
    s.scene.board->RemoveByPoint({2, 2});
    s.scene.board->RemoveByPoint({2, 3});
    s.scene.board->RemoveByPoint({1, 2});
    auto* rainbow = s.scene.board->AddByPoint({2, 2}, "RainbowToken");
    // The template is passed in directly because the smart mode refuses this bomb by name. That is
    // the way to get a foreign bomb onto the board.
    AbstractToken* bomb = s.scene.board->AddByPoint(
        {2, 3}, Platform::TemplateRegistry::FindOrLoad("Templates/BombMatch4"), std::nullopt, nullptr);
    AbstractToken* empty = s.scene.board->AddByPoint({1, 2}, "EmptyToken");
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(empty, nullptr);
    // Both argument orders are tried with each partner, and the one list has to stay empty through
    // both calls.
    for (AbstractToken* other : {bomb, empty}) {
        Ctl::ClassicM3Control::ContextList contexts;
        s.smart->FillPopContexts(rainbow, other, {}, {}, contexts);
        EXPECT_TRUE(contexts.empty()) << other->TypeName();
        s.smart->FillPopContexts(other, rainbow, {}, {}, contexts);
        EXPECT_TRUE(contexts.empty()) << other->TypeName();
    }
    // A swap that yields no request must not leave the rainbow locked, because no pop would come
    // to release it.
    EXPECT_FALSE(rainbow->IsMoving());
}

TEST_F(SmartControlTest, RocketTakenByARainbowFiresOneSecondLate) {
    s.Load(Quiet(5, 5));
    s.scene.board->RemoveByPoint({2, 2});
    auto* rainbow = s.scene.board->AddByPoint({2, 2}, "RainbowToken");
    auto* rocket = s.PlaceRocket({2, 3}, TokenColor::Red, true);
    PopLog log;
    s.scene.swap->SwapTokens({{2, 3}, {2, 2}});
    ASSERT_TRUE(s.scene.engine->RunUntil([&] { return log.Of(rocket) != nullptr; }, 10.0f));
    // The second is carried by the rocket's own request, so it delays the blast and not the
    // rainbow. A rocket caught in an ordinary run has a delay of 0 instead.
    EXPECT_FLOAT_EQ(log.Of(rocket)->delay, 1.0f);
    EXPECT_NE(log.Of(rainbow), nullptr);
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

// ---- rocket blast --------------------------------------------------------------------------------------------

struct AreaCase {
    // The number of charges picks the area: 0 gives nothing, 1 the line of the orientation, 2 both
    // lines through the cell.
    const char* name;
    GridPoint at;
    bool horizontal;
    int charges;
    std::vector<GridPoint> area;  // in order
};

class RocketAreaTest : public SmartControlTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(RocketAreaTest, LineOfTheOrientationAcrossTheWholeBoard) {
    const AreaCase& c = GetParam();
    s.Load(Quiet(5, 4));
    auto* rocket = s.PlaceRocket(c.at, TokenColor::Red, c.horizontal);
    rocket->SetCharges(c.charges, nullptr);
    // The points are compared as a list, so their order is checked as well as their membership.
    EXPECT_EQ(Points(rocket->GetTargetPoints()), c.area);
}

// CornerCross starts with the rocket's own orientation, the column of 4, then adds the row without
// (4, 0), which the column already has: 4 + 5 - 1 = 8 points.
INSTANTIATE_TEST_SUITE_P(
    Places, RocketAreaTest,
    ::testing::Values(
        AreaCase{"MiddleRow", {2, 1}, true, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        AreaCase{"MiddleColumn", {2, 1}, false, 1, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        AreaCase{"TopEdgeRow", {0, 3}, true, 1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        AreaCase{"CornerCross", {4, 0}, false, 2, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        AreaCase{"Passive", {2, 1}, true, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartControlTest, RocketWithABoomPartnerClearsThreeRowsAndThreeColumnsEvenAtACorner) {
    s.Load(Quiet(5, 4));
    auto* rocket = s.PlaceRocket({0, 0}, TokenColor::Red, true);
    auto* boom = s.PlaceBomb({1, 0}, "BoomBomb", TokenColor::Red);
    rocket->SetComboWith(boom);
    const auto area = rocket->GetTargetPoints();
    // Rows -1, 0 and 1 give 3 x 5 = 15 points. Columns -1, 0 and 1 give 3 x 4 = 12, of which (0,
    // 0), (1, 0), (0, 1) and (1, 1) are already counted, leaving 8. Points off the board stay in
    // the area, so code that uses it must cope with cells that do not exist.
    EXPECT_EQ(area.Count(), 15 + 8);
    EXPECT_EQ(area[0], GridPoint(0, -1)) << "rows first, the row below included";
    EXPECT_TRUE(area.Contains(GridPoint(-1, 3)));
    EXPECT_FALSE(area.Contains(GridPoint(2, 2)));
}

TEST_F(SmartControlTest, RocketInARunBlastsItsLineAroundTheRunAndRipplesFromItsCell) {
    s.Load(Quiet(6, 4));
    // A red run of three on row 1 led by a vertical rocket at (2, 1).
    auto* rocket = s.PlaceRocket({2, 1}, TokenColor::Red, false);
    // The old tokens are removed before the reds go in. The rocket needs no such step, as placing
    // it replaces what stood there.
    for (int x : {3, 4}) {
        s.scene.board->RemoveByPoint({x, 1});
        s.Place({x, 1}, 'R');
    }
    // Both recorders are created before the pop, because the blast is requested within the call
    // itself and would otherwise be missed.
    PopLog log;
    PopMoments moments;
    Quorvane::Match3::Utils::CollectionUtils::OrderedSet<AbstractToken*> run{rocket, s.At({3, 1}), s.At({4, 1})};
    s.pop->TryPop(run);
    const Ctl::PopContext* blast = log.Of(rocket);
    ASSERT_NE(blast, nullptr) << "the blast starts when the rocket's pop is scheduled";
    EXPECT_EQ(Points(blast->points), (std::vector<GridPoint>{{2, 0}, {2, 1}, {2, 2}, {2, 3}}));
    // The column has four cells but the request takes three tokens. The rocket is already being
    // popped by the run, and taking it twice would give one token two pops.
    EXPECT_EQ(blast->tokens.Count(), 3) << "the rocket itself is held by the run";
    EXPECT_FALSE(blast->affectNeighbours);
    EXPECT_TRUE(blast->byPlayer);
    EXPECT_FLOAT_EQ(blast->delay, 0.0f);
    auto flying = [&] { return s.scene.engine->ActiveScene().FindObjectsOfType<Platform::TrailView>().size(); };
    EXPECT_EQ(flying(), 2u) << "two small rockets, up and down the column";
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // The board can settle before the small rockets have finished flying, so extra time is given
    // before checking that they are gone.
    s.scene.Advance(3.0f);
    EXPECT_EQ(flying(), 0u) << "back in the pool";
    // One step below and one above pop together; two steps up a tenth of a second later.
    EXPECT_NEAR(moments.times.at({2, 2}) - moments.times.at({2, 0}), 0.0f, 0.02f);
    // The delay is a tenth of a second per step from (2, 1). The cell (2, 2) is one step away and
    // (2, 3) two, so they part by 0.2 - 0.1 = 0.1. The tolerance absorbs the size of a simulation
    // step.
    EXPECT_NEAR(moments.times.at({2, 3}) - moments.times.at({2, 2}), 0.1f, 0.02f);
}

TEST_F(SmartControlTest, RocketInARunOfCollectedTokensLeavesTheRunsBombOnItsCell) {
    // Collected plain tokens leave the board when their pop starts; the rocket's blast, starting in the same
    // pop, then finds the run's key cell empty.
    s.Load(Quiet(6, 4), 20, R"("targets":[{"type":"CollectTokens","amount":100,"tokenColor":"Red"}])");
    auto* rocket = s.PlaceRocket({0, 2}, TokenColor::Red, true);
    for (int x : {1, 2, 3}) {
        s.scene.board->RemoveByPoint({x, 2});
        s.Place({x, 2}, 'R');
    }
    // The order of the set matters: (1, 2) comes first and is where the new bomb belongs, while
    // the old rocket comes last on (0, 2).
    Quorvane::Match3::Utils::CollectionUtils::OrderedSet<AbstractToken*> run{s.At({1, 2}), s.At({2, 2}), s.At({3, 2}),
                                                                             rocket};
    s.pop->TryPop(run);
    // This is checked before time advances, so the new rocket has to be in place by the end of the
    // pop call, although the token on its cell was collected during it.
    EXPECT_NE(dynamic_cast<Ctl::RocketBomb*>(s.At({1, 2})), nullptr) << "the run of four leaves a rocket";
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartControlTest, RocketLineOverCutOutCellsHitsEveryCoordinateAndSetsOffARainbow) {
    // The third string is y = 1, the line of the blast. The dot is an empty but visible cell at
    // (2, 1), and the hash is a cut-out at (3, 1). The rainbow stands beyond both, so the line
    // must pass over the gaps to reach it.
    s.Load({"BGPYB", "GPRYG", "RB.#B", "PYGBP"});
    auto* rocket = s.PlaceRocket({0, 1}, TokenColor::Red, true);
    auto* rainbow = PutRainbow({4, 1});
    PopLog log;
    Fire(rocket);
    const Ctl::PopContext* blast = log.Of(rocket);
    ASSERT_NE(blast, nullptr);
    // Points follow the width of the board and not the cells that exist, so the cut-out counts
    // too.
    EXPECT_EQ(blast->points.Count(), 5);
    EXPECT_FALSE(blast->tokens.Contains(rainbow)) << "a free rainbow is immune and goes off instead";
    const Ctl::PopContext* launch = log.Of(rainbow);
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->isLaunchRainbow);
    // The visible empty cell gets a placeholder that pops with the blast.
    ASSERT_NE(s.At({2, 1}), nullptr);
    EXPECT_EQ(s.At({2, 1})->TypeName(), "EmptyToken");
    EXPECT_TRUE(s.At({2, 1})->IsMoving());
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartControlTest, RocketLineSetsOffARainbowThatIsMoving) {
    s.Load(Quiet(5, 4));
    auto* rocket = s.PlaceRocket({0, 1}, TokenColor::Red, true);
    auto* rainbow = PutRainbow({4, 1});
    // The mark is set by hand to stand for a rainbow held by something else when the blast
    // arrives.
    s.scene.board->MarkAsMoving(rainbow, "falling");
    PopLog log;
    Fire(rocket);
    ASSERT_NE(log.Of(rocket), nullptr);
    EXPECT_FALSE(log.Of(rocket)->tokens.Contains(rainbow)) << "a moving rainbow is not taken by the blast";
    const Ctl::PopContext* launch = log.Of(rainbow);
    ASSERT_NE(launch, nullptr) << "it goes off on a colour of its own";
    EXPECT_TRUE(launch->isLaunchRainbow);
    EXPECT_TRUE(s.scene.Settle(30.0f));
    EXPECT_NE(s.At({4, 1}), rainbow);
}

TEST_F(SmartControlTest, RocketLineOverARainbowAlreadyGoingOffSettles) {
    // The rainbow is moving because its own launch runs; the blast sets it off once more and the board still
    // settles with the rainbow gone.
    s.Load(Quiet(5, 4));
    auto* rocket = s.PlaceRocket({0, 1}, TokenColor::Red, true);
    auto* rainbow = dynamic_cast<Ctl::RainbowToken*>(PutRainbow({4, 1}));
    ASSERT_NE(rainbow, nullptr);
    PopLog log;
    // The launch is started and confirmed before the rocket fires, so the blast is certain to meet
    // a rainbow that is already going off.
    rainbow->RainbowRandomPop();
    ASSERT_NE(log.Of(rainbow), nullptr);
    Fire(rocket);
    EXPECT_TRUE(s.scene.Settle(30.0f));
    EXPECT_NE(s.At({4, 1}), rainbow);
    // Two launches over one rainbow must still release every token they held. A mark left behind
    // would keep that token out of all later swaps and matches.
    EXPECT_TRUE(s.scene.board->movingTokens.Empty());
}

TEST_F(SmartControlTest, RocketOnAnotherRocketsLineFiresItsOwnLineAtOnce) {
    s.Load(Quiet(6, 4));
    auto* first = s.PlaceRocket({0, 1}, TokenColor::Red, true);
    auto* second = s.PlaceRocket({3, 1}, TokenColor::Blue, false);
    PopLog log;
    // No time is advanced before the checks below, so the second rocket must have fired inside
    // this one call.
    Fire(first);
    ASSERT_NE(log.Of(first), nullptr);
    EXPECT_TRUE(log.Of(first)->tokens.Contains(second));
    const Ctl::PopContext* chained = log.Of(second);
    ASSERT_NE(chained, nullptr) << "fired while the first blast was being popped";
    EXPECT_EQ(Points(chained->points), (std::vector<GridPoint>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    // Its column has four points, but (3, 1) is its own cell, which leaves three tokens to take.
    EXPECT_EQ(chained->tokens.Count(), 3) << "its own cell is held by the first blast";
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartControlTest, RocketOrientationIsSavedAndLoaded) {
    s.Load(Quiet(5, 4));
    auto* rocket = s.PlaceRocket({1, 1}, TokenColor::Red, true);
    EXPECT_EQ(rocket->GetArgs().ints.at("isHorizontal"), 1);
    Quorvane::Match3::JsonArgs args;
    rocket->LoadArgsImpl(args);
    EXPECT_TRUE(rocket->IsHorizontal()) << "no value keeps the orientation";
    // An explicit 0 means vertical and must be told from a missing key, which leaves the rocket as
    // it was.
    args.ints.insert_or_assign("isHorizontal", 0);
    rocket->LoadArgsImpl(args);
    EXPECT_FALSE(rocket->IsHorizontal());
    EXPECT_TRUE(rocket->Rotate());
    EXPECT_TRUE(rocket->IsHorizontal());
    // The second picture's holder shows the orientation; both pictures carry the colour.
    ASSERT_NE(rocket->sprite1, nullptr);
    // The angle sits on the parent of the second picture, not on the picture, so a check of the
    // sprite's own rotation would miss it. Horizontal is 90 degrees and vertical 0.
    EXPECT_FLOAT_EQ(rocket->sprite1->Object().Parent()->Node().LocalRotationZ(), 90.0f);
    rocket->Rotate();
    EXPECT_FLOAT_EQ(rocket->sprite1->Object().Parent()->Node().LocalRotationZ(), 0.0f);
    EXPECT_EQ(rocket->sprite1->SpriteName(), "Rocket_Red_One");
    EXPECT_EQ(rocket->sprite->SpriteName(), "Rocket_Red_One");
}

TEST_F(SmartControlTest, SmallRocketsFlyToTheEdgesOfTheirLines) {
    s.Load(Quiet(5, 4));
    using Animator = Ctl::RocketBomb::RocketBombAnimator;
    // Reduces the flights to target and angle in launch order, so they can be compared with a
    // plain list.
    auto flights = [](const Animator& a) {
        std::vector<std::pair<GridPoint, float>> out;
        for (const auto& f : a.Flights()) out.emplace_back(f.target, f.angle);
        return out;
    };
    using Flights = std::vector<std::pair<GridPoint, float>>;
    // Targets are the outermost cells of the line. Angles are measured from straight up and grow
    // anticlockwise: up is 0, left 90, down 180 and right -90.
    EXPECT_EQ(flights(Animator({2, 1}, true, TokenColor::Red)), (Flights{{{4, 1}, -90.0f}, {{0, 1}, 90.0f}}));
    EXPECT_EQ(flights(Animator({2, 1}, false, TokenColor::Red)), (Flights{{{2, 3}, 0.0f}, {{2, 0}, 180.0f}}));
    // Two charges add the other line, two flights for each. Zero charges and 3, a count that only
    // a pair of squares is given, launch nothing.
    Animator cross({2, 1}, false, TokenColor::Red);
    cross._charges = 2;
    EXPECT_EQ(flights(cross).size(), 4u);
    cross._charges = 0;
    EXPECT_TRUE(flights(cross).empty());
    cross._charges = 3;
    EXPECT_TRUE(flights(cross).empty());
}

TEST_F(SmartControlTest, ARunThatIsNeverDrawnLaunchesNoSmallRockets) {
    s.Load(Quiet(5, 4));
    auto* node = Quorvane::Match3::SmartM3MechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // The pool's parked count shows whether small rockets were taken, without looking for them in
    // the scene.
    const int parked = s.scene.pool->ParkedCount(node->SmallRocket);
    // The switch is global, so it is turned back off straight after the launch. Left on, it would
    // also silence the drawn launch below and reach into other tests.
    Platform::AppHost::SetNothingDrawn(true);
    Ctl::RocketBomb::RocketBombAnimator({2, 1}, true, TokenColor::Red).LaunchSmallRocketsAnimation();
    Platform::AppHost::SetNothingDrawn(false);
    EXPECT_EQ(s.scene.pool->ParkedCount(node->SmallRocket), parked);
    Ctl::RocketBomb::RocketBombAnimator({2, 1}, true, TokenColor::Red).LaunchSmallRocketsAnimation();
    // A single line has two flights, and each takes one small rocket out of the pool.
    EXPECT_EQ(s.scene.pool->ParkedCount(node->SmallRocket), parked - 2) << "a drawn blast still shows both";
}

// ---- pop delays ----------------------------------------------------------------------------------------------

TEST_F(SmartControlTest, DelayIsATenthPerStepFromTheBombOrItsTargetPoint) {
    s.Load(Quiet(6, 5));
    AbstractToken* rocket = s.PlaceRocket({1, 1}, TokenColor::Red, true);
    s.scene.board->RemoveByPoint({5, 4});
    AbstractToken* rainbow = s.scene.board->AddByPoint({5, 4}, "RainbowToken");
    AbstractToken* plain = s.At({0, 0});
    // The rocket on (1, 1) is 3 columns and 2 rows away, so five steps give 0.5. Measured from the
    // target point (4, 0) the same token is 3 steps away, which gives 0.3. The double rainbow on
    // (5, 4) is 2 steps away yet expects 0.1, so it does not follow the rule of a tenth per step.
    AbstractToken* far = s.At({4, 3});  // five steps from the rocket
    struct Case {
        const char* name;
        AbstractToken* host;
        // This is a plain function pointer, so the lambdas in the table may not capture anything.
        void (*setUp)(Ctl::PopContext&);
        bool withContext;
        float expected;
    };
    const std::vector<Case> table{
        {"bomb host", rocket, [](Ctl::PopContext&) {}, true, 0.5f},
        {"no context", rocket, [](Ctl::PopContext&) {}, false, 0.5f},
        {"no_delay", rocket, [](Ctl::PopContext& c) { c.events.Add("no_delay"); }, true, 0.0f},
        {"target point", rocket,
         [](Ctl::PopContext& c) {
             c.useTargetPoint = true;
             c.targetPoint = {4, 0};
         },
         true, 0.3f},
        {"double rainbow", rainbow, [](Ctl::PopContext& c) { c.isDoubleRainbow = true; }, true, 0.1f},
        {"rainbow launch", rainbow, [](Ctl::PopContext& c) { c.isLaunchRainbow = true; }, true, 0.0f},
        {"plain host", plain, [](Ctl::PopContext&) {}, true, 0.0f},
        {"no host", nullptr, [](Ctl::PopContext&) {}, true, 0.0f},
    };
    for (const Case& c : table) {
        // A new context for each row keeps the flags of one case from leaking into the next.
        Ctl::PopContext pop;
        c.setUp(pop);
        // Without a context a null pointer is passed, and the delay must still be worked out from
        // the host alone.
        EXPECT_NEAR(s.smart->GetDelayToToken(c.host, far, c.withContext ? &pop : nullptr), c.expected, 1e-5f) << c.name;
    }
}

// ---- second pops of busy tokens ------------------------------------------------------------------------------

class SmartQueueTest : public SmartControlTest {
protected:
    // The busy token stands on the rocket's row and is marked before any blast, so a blast meets
    // it while it is held and has to queue it instead of popping it.
    void SetUp() override {
        s.Load(Quiet(6, 4));
        rocket = s.PlaceRocket({1, 2}, TokenColor::Red, true);
        busy = s.At({4, 2});
        s.scene.board->MarkAsMoving(busy, "held by another pop");
    }
    void FireRocket() { Fire(rocket); }
    // The other pop ends: the token stays on its cell (an overlay took that hit) and reports back.
    void FinishOtherPop() {
        // The mark is cleared before the token is reported. The next fixed update pops reported
        // tokens, and one still marked as moving would count as busy again.
        s.scene.board->ClearMovingMark(busy, "other pop done");
        s.smart->AddJustFinishedPopToken(busy);
    }
    Ctl::RocketBomb* rocket = nullptr;
    AbstractToken* busy = nullptr;
};

TEST_F(SmartQueueTest, BusyTokenInABlastIsPoppedAgainWithTheBlastsHost) {
    FireRocket();
    ASSERT_EQ(s.smart->_popQueue.size(), 1u);
    // The reference points into the queue and is good only until the fixed update below empties
    // it.
    const auto& entry = s.smart->_popQueue.front();
    EXPECT_EQ(entry.Host(), rocket);
    EXPECT_EQ(entry.Point(), GridPoint(4, 2));
    EXPECT_TRUE(entry.Contains(busy));

    // The log starts after the first blast, so it sees the repeated pop and nothing else.
    PopLog log;
    FinishOtherPop();
    // The step is called by hand, so exactly one pass over the queue runs and nothing else on the
    // board moves.
    s.smart->OnFixedUpdate();
    ASSERT_EQ(log.pops.size(), 1u);
    const Ctl::PopContext& again = log.pops.front();
    EXPECT_EQ(again.host, rocket);
    EXPECT_EQ(Points(again.points), std::vector<GridPoint>{GridPoint(4, 2)});
    ASSERT_EQ(again.tokens.Count(), 1);
    EXPECT_EQ(again.tokens[0], busy);
    // The wait has already happened while the token was busy. Without this event the rocket's
    // distance of three steps would add another 0.3 seconds.
    EXPECT_TRUE(again.events.Contains("no_delay"));
    EXPECT_TRUE(again.byPlayer);
    EXPECT_FALSE(again.affectNeighbours);
    EXPECT_TRUE(s.smart->_popQueue.empty());
    EXPECT_TRUE(s.smart->_justPoppedTokens.Empty());
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartQueueTest, TokenGoneFromItsCellDropsItsEntryWithoutAPop) {
    FireRocket();
    ASSERT_EQ(s.smart->_popQueue.size(), 1u);
    // It fell one cell before its other pop ended.
    auto& board = *s.scene.board;
    board.ClearMovingMark(busy, "other pop done");
    // The fall is made by hand in the model: the cell below is cleared, then the token leaves (4,
    // 2) and enters (4, 1). The queued entry still remembers (4, 2), where the token no longer
    // stands.
    board.RemoveByPoint({4, 1});
    board.RemoveTokenFromModel(busy);
    board.AddTokenToModel({4, 1}, busy);
    PopLog log;
    s.smart->AddJustFinishedPopToken(busy);
    s.smart->OnFixedUpdate();
    EXPECT_EQ(log.Of(rocket), nullptr);
    // The entry has to go even though nothing was popped, or it would wait for a token that has
    // left the cell.
    EXPECT_TRUE(s.smart->_popQueue.empty());
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartQueueTest, TokenQueuedTwiceIsPoppedOncePerFinishedPop) {
    FireRocket();
    Quorvane::Match3::Utils::CollectionUtils::OrderedSet<GridPoint> area{{4, 2}};
    // The empty last argument means no token is excluded, so the busy one is queued again beside
    // the entry from the blast.
    Ctl::SmartM3Utils::AddTokenToPopQueue(rocket, area, {});
    ASSERT_EQ(s.smart->_popQueue.size(), 2u);
    PopLog log;
    FinishOtherPop();
    s.smart->OnFixedUpdate();
    EXPECT_EQ(log.pops.size(), 1u);
    EXPECT_EQ(s.smart->_popQueue.size(), 1u);
    // No pop has finished since the last step, so this pass finds nothing reported and must leave
    // the second entry alone.
    s.smart->OnFixedUpdate();
    EXPECT_EQ(log.pops.size(), 1u) << "the second entry waits for the next finished pop";
    ASSERT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(SmartQueueTest, FallingOrUnheldTokensAndOtherControlsQueueNothing) {
    using PointSet = Quorvane::Match3::Utils::CollectionUtils::OrderedSet<GridPoint>;
    // Three cells are asked about, but only (4, 2) holds a marked token, so a count of one shows
    // that free neighbours are passed over.
    const PointSet area{{3, 2}, {4, 2}, {5, 2}};
    // A held token whose picture is a cell away is falling, not held in place.
    busy->Node().SetLocalPosition(s.scene.board->GetPosition({4, 3}));
    EXPECT_TRUE(Ctl::SmartM3Utils::GetLockedTokensByPoints(area).Empty());
    busy->ResetTokenPosition();
    EXPECT_EQ(Ctl::SmartM3Utils::GetLockedTokensByPoints(area).Count(), 1);
    // The blast's own tokens are not queued.
    Ctl::SmartM3Utils::AddTokenToPopQueue(rocket, area, {busy});
    EXPECT_TRUE(s.smart->_popQueue.empty());
    // Any other control: nothing is queued.
    s.scene.core->control = s.scene.control;
    Ctl::SmartM3Utils::AddTokenToPopQueue(rocket, area, {});
    // The smart control is put back before the check, so the rest of the fixture ends on the
    // control it was set up with.
    s.scene.core->control = s.smart;
    EXPECT_TRUE(s.smart->_popQueue.empty());
}

// ---- bomb lock -----------------------------------------------------------------------------------------------

TEST_F(SmartControlTest, SmartBombMadeBesideACollateralBombIsUnlockedWhenThePopEnds) {
    s.Load(Quiet(6, 4));
    for (int x : {0, 1, 2, 3}) {
        s.scene.board->RemoveByPoint({x, 1});
        s.Place({x, 1}, 'R');
    }
    // A match bomb caught in the run (loaded from a document of another mode) fires as a collateral bomb.
    s.scene.board->RemoveByPoint({5, 3});
    AbstractToken* collateral = s.scene.board->AddByPoint(
        {5, 3}, Platform::TemplateRegistry::FindOrLoad("Templates/BombMatch4"), std::nullopt, nullptr);
    ASSERT_NE(collateral, nullptr);
    auto context = std::make_shared<Ctl::PopContext>();
    // The four reds go in first, and the new bomb lands on the first of them, (0, 1), not on the
    // host's cell (1, 1). Changing the order would move the bomb and break the lookup below.
    for (int x : {0, 1, 2, 3}) context->tokens.Add(s.At({x, 1}));
    context->tokens.Add(collateral);
    context->host = s.At({1, 1});
    // All five tokens are locked before the pop, the collateral bomb among them, as the pop
    // expects tokens that its requester already holds.
    s.scene.board->Lock(context->tokens, "test");
    s.pop->PopTokens(context);
    auto* made = dynamic_cast<Ctl::AbstractSmartM3Bomb*>(s.At({0, 1}));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsBombLocked()) << "locked while the collateral bomb is pending";
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_FALSE(made->IsBombLocked());
    // The lock is also a named part of the bomb, so both the state and the part must be gone, or
    // the bomb would look locked while being free.
    EXPECT_FALSE(made->parts.contains("bombLock"));
}

// ---- landing jump --------------------------------------------------------------------------------------------

TEST_F(SmartControlTest, LandingSquashesThePictureInsteadOfHopping) {
    s.Load(Quiet(5, 4));
    AbstractToken* token = s.At({2, 2});
    // The picture is the token's first child. The squash scales this child, while the token's own
    // node keeps the position the board gave it.
    Platform::SceneNode& picture = token->Object().Child(0)->Node();
    const Platform::Vec3 rest = token->Node().LocalPosition();
    token->Jump();
    // One short step lands early in the jump, when the picture is wider and lower than at rest.
    s.scene.Advance(0.015f);
    EXPECT_GT(picture.LocalScale().x, 1.0f);
    EXPECT_LT(picture.LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(token->Node().LocalPosition().y, rest.y);
    s.scene.Advance(1.0f);
    EXPECT_NEAR(picture.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(picture.LocalScale().y, 1.0f, 1e-4f);
    // The sequence must end as well as look finished, because other code waits on it.
    EXPECT_FALSE(token->_jumpSeq.IsActive());
}

TEST_F(SmartControlTest, AnUnseenLandingLastsAsLongAndLeavesThePictureAlone) {
    s.Load(Quiet(5, 4));
    AbstractToken* seen = s.At({1, 2});
    AbstractToken* unseen = s.At({3, 2});
    seen->Jump();
    // The switch covers only the call to Jump and is off again before time advances. The choice
    // not to animate is therefore made when the jump starts and holds for its whole length.
    Platform::AppHost::SetNothingDrawn(true);
    unseen->Jump();
    Platform::AppHost::SetNothingDrawn(false);
    ASSERT_TRUE(unseen->_jumpSeq.IsActive());
    EXPECT_EQ(unseen->_jumpSeq.Duration(), seen->_jumpSeq.Duration()) << "fixators wait on the jump";
    Platform::SceneNode& picture = unseen->Object().Child(0)->Node();
    const Platform::Vec3 rest = picture.LocalScale();
    s.scene.Advance(0.015f);
    EXPECT_EQ(picture.LocalScale().x, rest.x);
    EXPECT_EQ(picture.LocalScale().y, rest.y);
    // The unseen jump still counts as a tween of the token, so code that asks whether the token is
    // busy gets the same answer as for a drawn one.
    EXPECT_TRUE(Platform::Engine::Instance().Tweens().IsTweening(unseen));
    s.scene.Advance(1.0f);
    EXPECT_FALSE(unseen->_jumpSeq.IsActive());
    EXPECT_FALSE(Platform::Engine::Instance().Tweens().IsTweening(unseen));
}

// ---- step activation -----------------------------------------------------------------------------------------

TEST_F(SmartControlTest, EveryCountedStepQueuesOneActivation) {
    s.Load(Quiet(5, 5));
    // Two steps are counted with no fixed step between them, so nothing drains the queue before it
    // is checked.
    s.Core().IncStep();
    s.Core().IncStep();
    EXPECT_TRUE(s.Core().ReadyToActivateTokens.Contains(s.smart));
    // The control is held once however many steps were counted, so several quick steps lead to a
    // single activation.
    EXPECT_EQ(s.Core().ReadyToActivateTokens.Count(), 1);
    EXPECT_TRUE(s.scene.Settle(5.0f)) << "drained at the first quiet fixed step";
}

}  // namespace
}  // namespace SmartTest
