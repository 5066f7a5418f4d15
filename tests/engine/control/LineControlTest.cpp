// Drawing, back-tracking and releasing lines, the feedback while drawing and the line control's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/Board.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleValues.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "platform/draw/SpriteView.h"
#include "tests/engine/control/SmartScene.h"

namespace LineTest {
namespace {

using Dividers = Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;

// 5x5 with no two neighbours (in eight directions) of one colour, and no red at all.
std::vector<std::string> Filler() {
    // The index x + 2y shifts by 1 for a step sideways, by 2 for a step up or down and by 1 or 3
    // for a diagonal, none of which is 0 modulo 4, so a neighbour can't repeat the colour. Row 0
    // reads GBPYG and row 1 PYGBP.
    const std::string colours = "GBPY";
    std::vector<std::string> rows;
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 4)];
        rows.push_back(row);
    }
    return rows;
}

// Puts red tokens on the cells.
void PlaceRed(LineScene& s, std::initializer_list<GridPoint> points) {
    // The old token is removed first, so the cell is replaced rather than filled twice. A pointer
    // fetched with At before this call would refer to the removed token, so the tests fetch theirs
    // afterwards.
    for (GridPoint p : points) {
        s.scene.board->RemoveByPoint(p);
        s.Place(p, 'R');
    }
}

// Starts from a board without two touching tokens of one colour and without red, so the reds a
// test places with Red are the only tokens it can join into a line.
class LineDrawTest : public LineSceneTest {
protected:
    void SetUp() override { s.LoadLine(Filler()); }
    void Red(std::initializer_list<GridPoint> points) { PlaceRed(s, points); }
};

// ---- eight directions ------------------------------------------------------------------------------------------

struct DirectionCase {
    const char* name;
    GridPoint step;
};

class LineDirectionTest : public LineDrawTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(LineDirectionTest, ThreeInARowPopAsOneRequestAndOneMove) {
    // From the centre of the 5x5 board there are exactly two more cells in each direction, enough
    // for three tokens: SW runs (2,2), (1,1), (0,0).
    const GridPoint c{2, 2};
    const GridPoint d = GetParam().step;
    Red({c, c + d, c + d + d});
    // Noted before the release because the pop has to carry these same objects in the order they
    // were drawn.
    std::vector<AbstractToken*> tokens{s.At(c), s.At(c + d), s.At(c + d + d)};
    SmartTest::PopLog log;
    s.Draw({c, c + d, c + d + d});
    EXPECT_EQ(s.LinePoints(), (std::vector<GridPoint>{c, c + d, c + d + d}));
    s.Release(c + d + d);
    ASSERT_EQ(log.pops.size(), 1u);
    const auto& pop = log.pops[0];
    EXPECT_EQ(std::vector<AbstractToken*>(pop.tokens.begin(), pop.tokens.end()), tokens);
    EXPECT_TRUE(pop.byPlayer);
    EXPECT_FLOAT_EQ(pop.multiplier, 1.0f);
    EXPECT_EQ(pop.host, nullptr);
    // A move is counted per line, not per token: three tokens raise the step from 0 to 1.
    EXPECT_EQ(s.Core().currentStep, 1);
    EXPECT_TRUE(s.line->Line().Empty());
}

INSTANTIATE_TEST_SUITE_P(Eight, LineDirectionTest,
                         ::testing::Values(DirectionCase{"N", {0, 1}}, DirectionCase{"NE", {1, 1}},
                                           DirectionCase{"E", {1, 0}}, DirectionCase{"SE", {1, -1}},
                                           DirectionCase{"S", {0, -1}}, DirectionCase{"SW", {-1, -1}},
                                           DirectionCase{"W", {-1, 0}}, DirectionCase{"NW", {-1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- refused steps ---------------------------------------------------------------------------------------------

struct RefusedStepCase {
    const char* name;
    // Runs after the two reds are placed but before the line is drawn, so it may replace cells or
    // add borders but can't rely on a line being there.
    std::function<void(LineScene&)> arrange;  // (0,0) and (1,0) red; the step to `to` must be refused
    GridPoint to;
    // Shifts the pointer while it drags to the target. Only PointerNearTheCellsEdge sets it, on a
    // red neighbour that could otherwise be joined, so the offset alone causes the refusal.
    Vec3 offset;
};

class LineRefusedStepTest : public LineDrawTest, public ::testing::WithParamInterface<RefusedStepCase> {};

TEST_P(LineRefusedStepTest, LeavesTheLineAsItWas) {
    Red({{0, 0}, {1, 0}});
    GetParam().arrange(s);
    s.Draw({{0, 0}, {1, 0}});
    s.DragTo(GetParam().to, GetParam().offset);
    EXPECT_EQ(s.LinePoints(), (std::vector<GridPoint>{{0, 0}, {1, 0}}));
    // The keys are static and outlive the scene, so the borders of the wall cases are removed
    // here. The check above is an EXPECT, so this line is reached even when it fails.
    Dividers::DividerKeys.clear();
}

// The cases about distance, pointer position and borders put a red token on the target, so that a
// wrong colour can't be what refuses the step.
INSTANTIATE_TEST_SUITE_P(Steps, LineRefusedStepTest,
                         ::testing::Values(RefusedStepCase{"OtherColour", [](LineScene&) {}, {2, 0}, {}},
                                           RefusedStepCase{"TwoCellsAway",
                                                           [](LineScene& t) {
                                                               PlaceRed(t, {{3, 0}});
                                                           },
                                                           {3, 0},
                                                           {}},
                                           RefusedStepCase{"PointerNearTheCellsEdge",
                                                           [](LineScene& t) {
                                                               PlaceRed(t, {{2, 0}});
                                                           },
                                                           {2, 0},
                                                           {50, 30, 0}},
                                           RefusedStepCase{"OffTheBoard", [](LineScene&) {}, {2, -1}, {}},
                                           RefusedStepCase{"HiddenCell",
                                                           [](LineScene& t) {
                                                               t.scene.board->RemoveByPoint({2, 0});
                                                               t.Place({2, 0}, '#');
                                                           },
                                                           {2, 0},
                                                           {}},
                                           RefusedStepCase{"Wall",
                                                           [](LineScene& t) {
                                                               PlaceRed(t, {{2, 0}});
                                                               Dividers::AddBorder({1, 0}, {2, 0});
                                                           },
                                                           {2, 0},
                                                           {}},
                                           RefusedStepCase{"DiagonalPastAClosedCorner",
                                                           [](LineScene& t) {
                                                               PlaceRed(t, {{2, 1}});
                                                               // The diagonal from (1,0) to (2,1) can be rounded by
                                                               // way of (2,0) or of (1,1). Each border closes one
                                                               // of these ways, and with both closed the step is
                                                               // refused although neither border names (2,1).
                                                               Dividers::AddBorder({1, 0}, {2, 0});
                                                               Dividers::AddBorder({1, 0}, {1, 1});
                                                           },
                                                           {2, 1},
                                                           {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineDrawTest, ALineGoesOnPastACellItCouldNotEnter) {
    Red({{0, 0}, {1, 0}, {1, 1}});
    s.scene.board->RemoveByPoint({2, 0});
    s.Place({2, 0}, '#');
    // The two refused cells don't become the end of the line. Its last token is still (1,0) when
    // the pointer reaches (1,1), which is a neighbour of (1,0) and so joins as the third token.
    s.Draw({{0, 0}, {1, 0}, {2, 0}, {2, -1}, {1, 1}});
    EXPECT_EQ(s.LinePoints(), (std::vector<GridPoint>{{0, 0}, {1, 0}, {1, 1}}));
    SmartTest::PopLog log;
    s.Release({1, 1});
    EXPECT_EQ(log.pops.size(), 1u);
}

TEST_F(LineDrawTest, ALineNeverStartsOnAColourlessToken) {
    s.scene.board->RemoveByPoint({0, 0});
    s.Place({0, 0}, '*');
    s.Press({0, 0});
    EXPECT_TRUE(s.line->Line().Empty());
}

TEST_F(LineDrawTest, NoLineStartsOnceTheMovesAreSpent) {
    // These three reds would make a line long enough to pop, so the spent moves are the only thing
    // that stops it. The line stays empty from the press on, before any release.
    Red({{0, 0}, {1, 0}, {2, 0}});
    s.Core().currentStep = s.Core().maxSteps;
    s.Draw({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(s.line->Line().Empty());
}

// ---- back-tracking ---------------------------------------------------------------------------------------------

TEST_F(LineDrawTest, StepsBackOntoTheTokenBeforeTheLastOnly) {
    Red({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    s.Draw({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_EQ(s.line->Line().Count(), 4);
    // A ray links two consecutive tokens, so there is one ray fewer than tokens: 3 for four
    // tokens, 2 after one step back and none when a single token is left.
    ASSERT_EQ(s.line->_rays.size(), 3u);
    // (0,0) is in the line but not the one before the last: the line never crosses itself.
    s.DragTo({0, 0});
    EXPECT_EQ(s.line->Line().Count(), 4);
    AbstractToken* dropped = s.At({0, 1});
    s.DragTo({1, 1});
    EXPECT_EQ(s.LinePoints(), (std::vector<GridPoint>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_FALSE(dropped->IsSelected());
    EXPECT_EQ(s.line->_rays.size(), 2u);
    // One call in total, after three joins, one refused step and one step back: joining tokens
    // doesn't add to this count.
    EXPECT_EQ(s.scene.display.Count("ChangePitch"), 1);
    s.DragTo({1, 0});
    s.DragTo({0, 0});
    // Stepping back takes off one token at a time and stops at the pressed one. The line is still
    // open with (0,0) in it; only a release empties it.
    EXPECT_EQ(s.LinePoints(), (std::vector<GridPoint>{{0, 0}}));
    EXPECT_TRUE(s.line->_rays.empty());
}

// ---- release ---------------------------------------------------------------------------------------------------

TEST_F(LineDrawTest, ATwoTokenLineIsAbandoned) {
    // Two tokens are one short of a line that pops. The release then has to undo the selection,
    // the rays and the pitch, cost no move and leave the same token objects in their cells.
    Red({{0, 0}, {1, 0}});
    AbstractToken* a = s.At({0, 0});
    AbstractToken* b = s.At({1, 0});
    SmartTest::PopLog log;
    s.Draw({{0, 0}, {1, 0}});
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    s.Release({1, 0});
    EXPECT_TRUE(log.pops.empty());
    EXPECT_EQ(s.Core().currentStep, 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(s.At({0, 0}), a);
    EXPECT_EQ(s.At({1, 0}), b);
    EXPECT_TRUE(s.line->Line().Empty());
    EXPECT_TRUE(s.line->_rays.empty());
    EXPECT_TRUE(s.line->_swaps.empty());
    EXPECT_EQ(s.scene.display.Count("ResetPitch"), 1);
}

TEST_F(LineDrawTest, TheReleasedLineLeavesTheBoard) {
    Red({{0, 0}, {1, 0}, {2, 0}});
    std::vector<AbstractToken*> tokens{s.At({0, 0}), s.At({1, 0}), s.At({2, 0})};
    s.Draw({{0, 0}, {1, 0}, {2, 0}});
    s.Release({2, 0});
    // Straight after the release the tokens are still on their way, so their absence from the
    // board is checked only once the scene has settled.
    for (AbstractToken* token : tokens) EXPECT_TRUE(token->IsMoving());
    ASSERT_TRUE(s.scene.Settle());
    for (AbstractToken* token : tokens) EXPECT_FALSE(s.scene.board->ContainsTokenV2(token));
    EXPECT_TRUE(s.line->_rays.empty());
    EXPECT_EQ(s.scene.display.Count("ResetPitch"), 1);
}

// ---- feedback --------------------------------------------------------------------------------------------------

TEST_F(LineDrawTest, OtherColoursFadeWhileALineIsDrawn) {
    Red({{0, 0}, {1, 0}});
    s.Press({0, 0});
    for (const auto& [p, token] : s.scene.board->Tokens()) {
        // The filler has no red, so just the two placed tokens keep full alpha, including (1,0),
        // which isn't in the line yet: the fade goes by colour, not by membership.
        const float expected = token->Color() == TokenColor::Red ? 1.0f : Ctl::LineControl::FadedAlpha;
        EXPECT_FLOAT_EQ(token->sprite->Alpha(), expected) << p.x << "," << p.y;
    }
    s.Release({0, 0});
    for (const auto& [p, token] : s.scene.board->Tokens()) EXPECT_FLOAT_EQ(token->sprite->Alpha(), 1.0f);
    EXPECT_TRUE(s.line->_fadeList.empty());
}

TEST_F(LineDrawTest, EachJoinedTokenPlaysTheConnectSoundOnePitchStepUp) {
    Red({{0, 0}, {1, 0}, {2, 0}});
    // Drops sounds recorded during the set-up, so that the count below covers the drawing alone.
    s.scene.audio.shots.clear();
    s.Draw({{0, 0}, {1, 0}, {2, 0}});
    // Three tokens give two sounds because the pressed token plays none. Both carry the same pitch
    // step, not a growing one.
    ASSERT_EQ(s.scene.audio.shots.size(), 2u);
    for (const auto& shot : s.scene.audio.shots) {
        EXPECT_FLOAT_EQ(shot.volume, 0.3f);
        EXPECT_FLOAT_EQ(shot.extra, Ctl::LineControl::PinchDelta);
    }
}

struct DamageCase {
    int length;
    // The total is attack times length times the length multiplier, and the multiplier is written
    // out only when it isn't 1. Five tokens give 10 * 5 = "50"; six give 10 * 6 * 1.2 = "72 x1.2".
    const char* text;  // with a hero of attack 10
};

// Builds on the plain scene fixture rather than the drawing one, since the test loads an all-red
// board of its own instead of the filler.
class LineDamageTest : public LineSceneTest, public ::testing::WithParamInterface<DamageCase> {};

// A snake through a 5x4 red board: 20 cells, each the eight-neighbour of the one before.
std::vector<GridPoint> Snake() {
    // Even rows run left to right and odd rows right to left, so the end of one row lies directly
    // below the start of the next: (4,0) is followed by (4,1). No cell comes twice, which matters
    // because a line can't cross itself.
    std::vector<GridPoint> path;
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 5; ++i) path.push_back({y % 2 == 0 ? i : 4 - i, y});
    return path;
}

TEST_P(LineDamageTest, TheTextShowsTheTotalAndTheLengthMultiplier) {
    s.LoadLine({"RRRRR", "RRRRR", "RRRRR", "RRRRR"});
    s.AddHero(TokenColor::Red, 10);
    auto path = Snake();
    path.resize(static_cast<std::size_t>(GetParam().length));
    s.Draw(path);
    ASSERT_EQ(s.line->Line().Count(), GetParam().length);
    EXPECT_EQ(s.line->damageText, GetParam().text);
    SmartTest::PopLog log;
    s.Release(path.back());
    ASSERT_EQ(log.pops.size(), 1u);
    // The pop carries the hero's plain attack and the multiplier separately. For six tokens that
    // is 10 and 1.2, while only the text shows the product 72.
    EXPECT_EQ(log.pops[0].atk, 10);
    EXPECT_FLOAT_EQ(log.pops[0].multiplier, Ctl::LineControl::GetMpForLength(GetParam().length));
    EXPECT_TRUE(s.line->damageText.empty());
}

// The lengths sit on both sides of each change of multiplier: 5 and 6 for 1.2, 9 and 10 for 1.5,
// 14 and 15 for 2. Twenty is the whole board and still gives 2.
INSTANTIATE_TEST_SUITE_P(Lengths, LineDamageTest,
                         ::testing::Values(DamageCase{3, "30"}, DamageCase{5, "50"}, DamageCase{6, "72 x1.2"},
                                           DamageCase{9, "108 x1.2"}, DamageCase{10, "150 x1.5"},
                                           DamageCase{14, "210 x1.5"}, DamageCase{15, "300 x2"},
                                           DamageCase{20, "400 x2"}),
                         [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST_F(LineSceneTest, AColourWithoutAHeroFightsWithTheEmptyHero) {
    s.LoadLine({"OOO", "GBP"});
    s.AddHero(TokenColor::Red, 10);
    // The line node's empty hero, unless the control is given its own.
    const Ctl::HeroController* nodeEmpty = Ctl::LineMechanicNode::Instance()->EmptyHero();
    ASSERT_NE(nodeEmpty, nullptr);
    EXPECT_EQ(s.line->GetHeroByColor(TokenColor::Orange), nodeEmpty);
    s.Draw({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(s.line->GetAttack(), nodeEmpty->GetAttack());
    // Three tokens have multiplier 1, so the text is the bare product without a suffix.
    EXPECT_EQ(s.line->damageText, std::to_string(3 * nodeEmpty->GetAttack()));
    auto* object = s.scene.engine->CreateObject("EmptyHero", s.scene.m3);
    s.line->emptyHero = object->AddComponent<Ctl::HeroController>();
    s.line->emptyHero->BaseAttack = 4;
    // The orange line is still held, and GetAttack now answers from the control's own empty hero,
    // which goes before the node's. The attack is therefore looked up on each call, not fixed when
    // the line starts.
    EXPECT_EQ(s.line->GetAttack(), 4);
}

// ---- idle hint -------------------------------------------------------------------------------------------------

TEST_F(LineSceneTest, AQuietBoardShakesTheLongestLine) {
    s.LoadLine({"RRRGB", "BGPYP", "YPGBR"});
    // The hint's wait runs only with this flag off, so it is cleared after the board is loaded and
    // before time advances.
    s.Core().disableWaitingForShake = false;
    s.scene.Advance(0.5f);
    // The search for a line is finished within the first half second, but the shaking has to wait:
    // it is still off at 0.5 s and on at 5.5 s.
    EXPECT_TRUE(s.line->_doneScanForLineCheck);
    EXPECT_FALSE(s.line->_shakingSeq.IsActive());
    s.scene.Advance(5.0f);
    ASSERT_TRUE(s.line->_shakingSeq.IsActive());
    std::vector<GridPoint> shaken;
    for (AbstractToken* token : s.line->_shakingList) shaken.push_back(token->Point);
    // Sorted because only the set of shaken tokens matters, not their order in the list. The first
    // string is the top row, so RRR lies at y = 2.
    std::sort(shaken.begin(), shaken.end());
    EXPECT_EQ(shaken, (std::vector<GridPoint>{{0, 2}, {1, 2}, {2, 2}}));
    // The pressed token is a blue one outside the hint: a press anywhere on the board, not just on
    // the shaken line, ends the shaking.
    s.Press({4, 2});
    EXPECT_FALSE(s.line->_shakingSeq.IsActive());
    EXPECT_TRUE(s.line->_shakingList.empty());
}

TEST_F(LineSceneTest, NoHintWhileALineIsDrawn) {
    s.LoadLine({"RRRGB", "BGPYP", "YPGBR"});
    s.Press({0, 2});
    s.Core().disableWaitingForShake = false;
    // Longer than the 5.5 s after which the same board shakes in the test above, so the held line
    // is what keeps the hint away.
    s.scene.Advance(6.0f);
    EXPECT_FALSE(s.line->_waitingForShakeSeq.IsActive());
    EXPECT_FALSE(s.line->_shakingSeq.IsActive());
}

// ---- answers ---------------------------------------------------------------------------------------------------

TEST_F(LineSceneTest, AnswersOfTheMode) {
    s.LoadLine({"RRRGB", "BGPYP"});
    auto& c = *s.line;
    EXPECT_EQ(c.FolderName(), "M3LinePuzzles");
    EXPECT_EQ(c.NodesFolder(), "M3LineMechanics");
    EXPECT_EQ(c.GetTileNames(), (std::array<std::string, 2>{"Chocolate2", "ChocolateGold_2"}));
    auto empty = c.CreateEmptyPuzzle();
    EXPECT_EQ(empty->width, 7);
    EXPECT_EQ(empty->height, 7);
    // The line mode can't name a next move, so a caller that asks gets an exception rather than an
    // empty answer.
    EXPECT_THROW(c.NextMove(), std::logic_error);
    Ctl::PopContext pop;
    EXPECT_FALSE(c.IsCreatesBomb(pop, {}, nullptr));
    EXPECT_EQ(c.CreateBomb({}, nullptr, {}, pop), nullptr);
    EXPECT_TRUE(c.IsGoodBoard());
    // A token queued by hand, to show that Update_Pop empties the queue even though no line was
    // released.
    s.Core().GoingToPopAttempt.Add(s.At({0, 0}));
    c.Update_Pop();
    EXPECT_TRUE(s.Core().GoingToPopAttempt.Empty());
    EXPECT_TRUE(c.CanAffectOnPop({0, 0}, {1, 0}));
    // The same pair of cells answers differently once a border stands between them. The key is
    // static, so it is cleared again right after the check.
    Dividers::AddBorder({0, 0}, {1, 0});
    EXPECT_FALSE(c.CanAffectOnPop({0, 0}, {1, 0}));
    Dividers::DividerKeys.clear();
    c.ClearBombsOnWin();
    EXPECT_TRUE(s.Core().PuzzleValues()->AllBombsCleared);
    EXPECT_EQ(s.scene.display.Count("OnWin"), 1);
    s.AddHero(TokenColor::Red, 10);
    // A hero was added just before, so the empty list and the attack of 0 below are the work of
    // Clear.
    c.Clear();
    EXPECT_FLOAT_EQ(s.Core().Node().LocalPosition().y, -410.0f);
    EXPECT_TRUE(c._heroes.empty());
    EXPECT_EQ(c.GetAttack(), 0);
}

TEST_F(LineSceneTest, NoLineLeftMeansABadBoard) {
    // No colour appears more than twice, and the pairs lie two rows apart, so not even two equal
    // tokens touch.
    s.LoadLine({"RGB", "PYO", "RGB"});
    EXPECT_FALSE(s.line->IsGoodBoard());
}

TEST_F(LineSceneTest, TheLinePopsFromItsFirstTokenOnward) {
    s.LoadLine({"RRRR", "GBPY"});
    s.Draw({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    // The delay between two neighbouring tokens of the line. It scales with the simulation's time
    // per cell and is 0.05 when that is 0.187.
    const float unit = s.Core().simulationDurationPerCell / 0.187f * 0.05f;
    EXPECT_FLOAT_EQ(s.line->GetDelayToToken(nullptr, s.At({0, 1}), nullptr), 0.0f);
    EXPECT_FLOAT_EQ(s.line->GetDelayToToken(nullptr, s.At({3, 1}), nullptr), 3.0f * unit);
    EXPECT_FLOAT_EQ(s.line->GetDelayToToken(nullptr, s.At({0, 0}), nullptr), 0.0f);
    // (1,0) isn't in the line. Without a first argument such a token has no delay, as (0,0) shows;
    // with a line token given it waits 4 units, one more than the line's last token at 3.
    EXPECT_FLOAT_EQ(s.line->GetDelayToToken(s.At({0, 1}), s.At({1, 0}), nullptr), 4.0f * unit);
}

TEST(LineSpriteNames, FollowTheArtNotTheColourNames) {
    // Only Green and Yellow match their sprite's name. Orange uses "Purple" while Purple uses
    // "Pink", so building the name from the enum would fetch another colour's art.
    const std::vector<std::pair<TokenColor, std::string>> table{
        {TokenColor::Red, "Blue"},    {TokenColor::Green, "Green"},   {TokenColor::Blue, "White"},
        {TokenColor::Purple, "Pink"}, {TokenColor::Yellow, "Yellow"}, {TokenColor::Orange, "Purple"},
        {TokenColor::All, ""}};
    for (const auto& [color, name] : table)
        EXPECT_EQ(Ctl::LineControl::GetSpriteNameByColor(color), name) << static_cast<int>(color);
}

}  // namespace
}  // namespace LineTest
