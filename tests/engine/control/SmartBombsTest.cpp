// The boom bomb with its second blast, the square bomb, the rocket pack and the homing-rocket launcher they share:
// blast areas by charge, run replacement, target choice, flights and arrivals, and the two-bomb combos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/control/smart/BoomBomb.h"
#include "engine/control/smart/BoomBombFinal.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/control/smart/SmartRocketPackToken.h"
#include "engine/control/smart/SquareBomb.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/control/SmartScene.h"

namespace SmartTest {
namespace {

using Ctl::BoomBomb;
using Ctl::BoomBombFinal;
using Ctl::SmartRocketPackToken;
using Ctl::SquareBomb;
using Quorvane::Match3::PuzzleTargetType;

// A goal whose board cells are given by the test.
class PointsGoal : public Quorvane::Match3::PuzzleTargetInst {
public:
    // The colour is fixed to Red and Type to CollectTokens, which is the pair under which a test
    // must record progress for this goal.
    explicit PointsGoal(std::vector<GridPoint> points, int goalAmount = 10) : _points(std::move(points)) {
        amount = goalAmount;
        tokenColor = TokenColor::Red;
    }
    PuzzleTargetType Type() const override { return PuzzleTargetType::CollectTokens; }
    IconMaker IconGO() const override { return {}; }
    std::vector<GridPoint> GetTargetPoints() override { return _points; }
    // The count is the amount and not the number of points, so a test can change how far the goal
    // is from done without touching its cells.
    int CountTargets() override { return amount; }

private:
    std::vector<GridPoint> _points;
};

// A null entry in the token list is skipped and counts as no match.
bool HoldsKind(const Ctl::PopContext& c, std::string_view kind) {
    return std::any_of(c.tokens.begin(), c.tokens.end(), [&](AbstractToken* t) { return t && t->TypeName() == kind; });
}

class SmartBombsTest : public ::testing::Test {
protected:
    // The duration per cell is set after Load, and the rainbow test sets it again after loading
    // its own board.
    void SetUp() override {
        s.Load(ControlTest::QuietRows());
        s.Core().simulationDurationPerCell = 0.187f;
    }

    // Pops the tokens as one request without a host, as a run would.
    void PopAlone(const std::vector<AbstractToken*>& tokens) {
        // The tokens are locked before they are popped. No host, area or delay is filled in, so a
        // blast that follows comes from the popped bombs themselves.
        auto c = std::make_shared<Ctl::PopContext>();
        for (AbstractToken* t : tokens) c->tokens.Add(t);
        s.scene.board->Lock(c->tokens, "test");
        c->byPlayer = true;
        s.pop->PopTokens(c);
    }
    // Finds the requests raised by arriving rockets of one launcher. Passing null finds rockets
    // fired without a launcher token. The results point into the log, so read them before it is
    // cleared or grows.
    std::vector<const Ctl::PopContext*> HomingPops(const AbstractToken* launcher) const {
        std::vector<const Ctl::PopContext*> found;
        for (const auto& c : log.pops)
            if (c.bySmartRocket && c.smartRocketPackToken == launcher) found.push_back(&c);
        return found;
    }
    // A second blast is known by the BoomBombFinal piece among its tokens, since its host does not
    // tell it apart from the first blast.
    std::vector<const Ctl::PopContext*> SecondBlasts() const {
        std::vector<const Ctl::PopContext*> found;
        for (const auto& c : log.pops)
            if (HoldsKind(c, "BoomBombFinal")) found.push_back(&c);
        return found;
    }
    // Blasts whose host is the bomb and which start from a target point (the square bomb's arrivals).
    std::vector<const Ctl::PopContext*> ArrivalBlasts(const AbstractToken* bomb) const {
        std::vector<const Ctl::PopContext*> found;
        for (const auto& c : log.pops)
            if (c.host == bomb && c.useTargetPoint) found.push_back(&c);
        return found;
    }
    // The bomb's own blast: its first request with an area (the combo's request has none).
    const Ctl::PopContext* OwnBlast(const AbstractToken* bomb) const {
        // Requests with a target point are left out, because those are blasts around rocket
        // targets. The result is null when the bomb made no blast with an area.
        for (const auto& c : log.pops)
            if (c.host == bomb && !c.points.Empty() && !c.useTargetPoint) return &c;
        return nullptr;
    }
    // Plays the scene until the condition holds and returns false when the time runs out first, so
    // callers wrap it in an assertion.
    bool Run(const std::function<bool()>& until, float seconds) { return s.scene.engine->RunUntil(until, seconds); }

    // The log is declared after the scene, so it is destroyed first, while the scene still exists.
    SmartScene s;
    PopLog log;
};

// ---- boom bomb -------------------------------------------------------------------------------------------------

TEST(BoomBombPointsTest, AreaGrowsWithTheCharges) {
    struct Case {
        int charges;
        std::size_t size;
    };
    // One charge gives a 3 by 3 square without its centre, 9 - 1 = 8 points. Two give the full 5
    // by 5 square of 25, and a third adds nothing. Zero or a negative charge gives an empty area.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{1, 8}, Case{2, 25}, Case{3, 25}}) {
        SCOPED_TRACE(c.charges);
        BoomBomb::PointSet area;
        BoomBomb::GetBombPoints({5, 5}, area, c.charges);
        EXPECT_EQ(area.Count(), c.size);
        // The larger of the two axis distances is measured, as the area is a square: radius 1 for
        // one charge and 2 from two charges on.
        for (const GridPoint& p : area)
            EXPECT_LE(std::max(std::abs(p.x - 5), std::abs(p.y - 5)), c.charges >= 2 ? 2 : 1);
        if (c.charges == 1) EXPECT_FALSE(area.Contains({5, 5})) << "the centre is the bomb's own cell";
    }
}

struct BlastCase {
    const char* name;
    GridPoint at;
    int charges;
    int taken;   // tokens of the first blast
    int points;  // its area, points off the board included
    bool second;
};

class BoomBombBlastTest : public SmartBombsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BoomBombBlastTest, FirstBlastByChargeAndTheSecondOnceTheBoardRests) {
    const BlastCase& c = GetParam();
    auto* bomb = dynamic_cast<BoomBomb*>(s.PlaceBomb(c.at, "BoomBomb", TokenColor::Red));
    ASSERT_NE(bomb, nullptr);
    // The charge is set by hand before the pop, because the blast area is taken from it.
    bomb->SetCharges(c.charges, nullptr);
    PopAlone({bomb});
    // PopAlone raises a request without a host. The bomb answers with a request of its own, which
    // may come a little later, so the test waits for it.
    ASSERT_TRUE(Run([&] { return log.Of(bomb) != nullptr; }, 1.0f));
    const Ctl::PopContext& first = *log.Of(bomb);
    EXPECT_EQ(static_cast<int>(first.tokens.Count()), c.taken);
    EXPECT_EQ(static_cast<int>(first.points.Count()), c.points);
    // The bomb's own cell belongs to the request's area even though GetBombPoints leaves it out
    // for one charge. This is why one charge gives 8 + 1 = 9 points here.
    EXPECT_TRUE(first.points.Contains(c.at));
    EXPECT_FALSE(first.affectNeighbours);

    // The reference to the first blast is not used after this wait, during which the log goes on
    // taking pops.
    ASSERT_TRUE(s.scene.Settle(20.0f));
    const auto second = SecondBlasts();
    // A bomb without charges leaves no second blast, and the checks below would have no entry to
    // read, so the test returns early for it.
    ASSERT_EQ(second.size(), c.second ? 1u : 0u);
    if (!c.second) return;
    EXPECT_EQ(static_cast<int>(second[0]->points.Count()), c.points) << "the same area around its cell";
    EXPECT_TRUE(second[0]->useTargetPoint);
    EXPECT_TRUE(dynamic_cast<BoomBomb*>(second[0]->host)) << "delays are those of a bomb host";
    // The piece that carries the second blast must go with it and not remain on any cell.
    for (const auto& [p, t] : s.scene.board->Tokens()) EXPECT_FALSE(dynamic_cast<BoomBombFinal*>(t)) << p.ToString();
}

// The taken count leaves out the bomb and cells off the board. At the edge (0,3) one charge
// reaches x 0 to 1 and y 2 to 4, which is 6 cells, less the bomb's own: 5. Two charges reach 3 by
// 5 cells, less one: 14. In the corner the same sum gives 4 - 1 = 3 and 9 - 1 = 8. The point count
// stays at 9 or 25 wherever the bomb stands.
INSTANTIATE_TEST_SUITE_P(
    Charges, BoomBombBlastTest,
    ::testing::Values(BlastCase{"MiddlePassive", {3, 3}, 0, 0, 1, false}, BlastCase{"Middle", {3, 3}, 1, 8, 9, true},
                      BlastCase{"MiddleDouble", {3, 3}, 2, 24, 25, true},
                      BlastCase{"EdgePassive", {0, 3}, 0, 0, 1, false}, BlastCase{"Edge", {0, 3}, 1, 5, 9, true},
                      BlastCase{"EdgeDouble", {0, 3}, 2, 14, 25, true}, BlastCase{"Corner", {0, 0}, 1, 3, 9, true},
                      BlastCase{"CornerDouble", {0, 0}, 2, 8, 25, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartBombsTest, SecondBlastWaitsUntilNothingMoves) {
    auto* bomb = s.PlaceBomb({3, 3}, "BoomBomb", TokenColor::Red);
    bool othersMoving = false;
    // The check has to run inside the event, at the moment the second blast starts. Looking at the
    // board after it has settled would show nothing moving in any case.
    const auto watch = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([&](Ctl::PopContext& c) {
        if (!HoldsKind(c, "BoomBombFinal")) return;
        // The blast has just locked its own tokens; nothing else may be on the move.
        for (AbstractToken* t : s.scene.board->movingTokens)
            if (!c.tokens.Contains(t)) othersMoving = true;
    });
    PopAlone({bomb});
    ASSERT_TRUE(Run([&] { return log.Of(bomb) != nullptr; }, 1.0f));
    // The order under test is first blast, piece queued, board at rest, second blast. Catching the
    // queue while it is filled shows that the wait is real and that the blast was not merely late.
    ASSERT_TRUE(Run([&] { return !s.Core().ReadyToActivateTokens.Empty(); }, 2.0f)) << "the piece is queued";
    EXPECT_TRUE(SecondBlasts().empty()) << "not while the refill falls";
    ASSERT_TRUE(s.scene.Settle(20.0f));
    Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(watch);
    EXPECT_EQ(SecondBlasts().size(), 1u);
    EXPECT_FALSE(othersMoving);
}

TEST_F(SmartBombsTest, SecondBlastRipplesOutFromItsCell) {
    auto* bomb = s.PlaceBomb({3, 3}, "BoomBomb", TokenColor::Red);
    std::optional<GridPoint> centre;
    float blastTime = 0;
    std::map<int, float> firstPopByDistance;
    Platform::EventToken popped{};
    // Popped tokens are watched only from the start of the second blast, so pops of the first one
    // do not enter the times. The check on centre keeps the inner subscription from being made
    // twice.
    const auto watch = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([&](Ctl::PopContext& c) {
        if (centre || !HoldsKind(c, "BoomBombFinal")) return;
        centre = c.targetPoint;
        blastTime = Platform::FrameClock::Time();
        popped = AbstractToken::SubscribeTokenPopped([&](AbstractToken* t) {
            const int d = Platform::ManhattanDistance(t->Point, *centre);
            // emplace does not overwrite an existing key, so the map keeps the earliest pop at
            // each distance. Later pops, such as those of tokens further round the same ring, are
            // ignored.
            firstPopByDistance.emplace(d, Platform::FrameClock::Time() - blastTime);
        });
    });
    PopAlone({bomb});
    ASSERT_TRUE(s.scene.Settle(20.0f));
    Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(watch);
    AbstractToken::UnsubscribeTokenPopped(popped);
    ASSERT_TRUE(centre.has_value());
    ASSERT_TRUE(firstPopByDistance.count(1) && firstPopByDistance.count(2));
    // The difference between the two rings is compared, not their absolute times, so a start-up
    // delay shared by both does not matter.
    EXPECT_NEAR(firstPopByDistance[2] - firstPopByDistance[1], 0.1f, 0.02f) << "0.1 s per grid step";
}

TEST_F(SmartBombsTest, RainbowWithASquareBombFiresARocketFromEveryConvertedSquare) {
    // Three plain Red tokens become square bombs; the rainbow pops them with the swapped one.
    s.Load({"RBGPYBG", "GPYBGPY", "YBRPBGR", "BGPYGPY", "PYBGPYB", "GBYPBGP", "YPGBYPG"});
    s.Core().simulationDurationPerCell = 0.187f;
    // The cell must be emptied before the rainbow is placed on it. The square bomb then goes next
    // to it at (4,3), so that the two can be swapped.
    s.scene.board->RemoveByPoint({3, 3});
    s.scene.board->AddByPoint({3, 3}, "RainbowToken");
    auto* square = s.PlaceBomb({4, 3}, "SquareBomb", TokenColor::Red);
    // Only plain tokens are counted, so the Red square bomb itself is left out. The three are at
    // (0,6), (2,4) and (6,4).
    int reds = 0;
    for (const auto& [p, t] : s.scene.board->Tokens())
        if (t->TypeName() == "SimpleToken" && t->Color() == TokenColor::Red) ++reds;
    ASSERT_EQ(reds, 3);
    s.scene.swap->SwapTokens(GridPoint(4, 3), GridPoint(3, 3));
    ASSERT_TRUE(s.scene.Settle(30.0f));
    int homing = 0;
    std::set<const AbstractToken*> launchers;
    for (const auto& c : log.pops)
        if (c.bySmartRocket && dynamic_cast<const SquareBomb*>(c.smartRocketPackToken)) {
            ++homing;
            launchers.insert(c.smartRocketPackToken);
        }
    // Three converted squares and the swapped one make 3 + 1 = 4 rockets. The equal number of
    // distinct launchers shows that each square fired once and none fired for another.
    EXPECT_EQ(homing, reds + 1);
    EXPECT_EQ(launchers.size(), static_cast<std::size_t>(reds + 1));
    EXPECT_TRUE(launchers.count(square));
}

// One vertical run of four with the bomb at its foot. The cases vary who leads the token list and
// whether the cell above the bomb is free, and runBombAt is empty when no rocket may appear.
struct RunCase {
    const char* name;
    bool bombLeads;
    bool crateOnUpper;
    std::optional<GridPoint> runBombAt;
};

class BoomBombRunTest : public SmartBombsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(BoomBombRunTest, RunBombGoesToTheUpperNeighbour) {
    const RunCase& c = GetParam();
    auto* bomb = s.PlaceBomb({3, 0}, "BoomBomb", TokenColor::Red);
    std::vector<AbstractToken*> column;
    // The three cells above the bomb are refilled with Red, so column[0] is its upper neighbour at
    // (3,1).
    for (int y = 1; y <= 3; ++y) {
        s.scene.board->RemoveByPoint({3, y});
        column.push_back(s.Place({3, y}, 'R'));
    }
    if (c.crateOnUpper) column[0]->SetLevel("Crate", 1);
    std::vector<AbstractToken*> run{column[0], column[1], column[2]};
    // The first token of the list leads the run. The bomb goes either to the front or to second
    // place, and the set of tokens stays the same.
    run.insert(c.bombLeads ? run.begin() : run.begin() + 1, bomb);
    PopAlone(run);
    std::optional<GridPoint> rocketAt;
    bool finalPlaced = false;
    (void)Run(
        [&] {
            // The condition returns false on purpose, so the board is observed for the full 1.5 s.
            // The rocket's first cell is kept because the piece may move later, and the final
            // piece counts only when seen on (3,0).
            for (const auto& [p, t] : s.scene.board->Tokens()) {
                if (!rocketAt && t && t->TypeName() == "RocketBomb") rocketAt = p;
                if (dynamic_cast<BoomBombFinal*>(t) && p == GridPoint(3, 0)) finalPlaced = true;
            }
            return false;
        },
        1.5f);
    EXPECT_EQ(rocketAt, c.runBombAt);
    EXPECT_TRUE(finalPlaced) << "the second blast stays on the bomb's own cell";
}

// With a crate on the upper neighbour no rocket appears at all: the bomb of the run does not move
// on to the next token at (3,2).
INSTANTIATE_TEST_SUITE_P(Runs, BoomBombRunTest,
                         ::testing::Values(RunCase{"LedByTheBomb", true, false, GridPoint(3, 1)},
                                           RunCase{"UpperNotFree", true, true, std::nullopt},
                                           RunCase{"LedByAnother", false, false, GridPoint(3, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- target choice ---------------------------------------------------------------------------------------------

TEST_F(SmartBombsTest, TargetsAreDistinctVisibleCellsWithoutGoals) {
    // Five cells are visible: four with tokens and the empty one at (2,0). A request for 8 targets
    // therefore returns 5, and an empty cell may be a target.
    s.Load({"RG#", "BY."});
    for (int amount : {3, 5, 8}) {
        SCOPED_TRACE(amount);
        const auto points = SmartRocketPackToken::GetTargetPoints(amount);
        EXPECT_EQ(points.size(), static_cast<std::size_t>(std::min(amount, 5)));
        EXPECT_EQ(std::set<GridPoint>(points.begin(), points.end()).size(), points.size());
        for (const GridPoint& p : points) EXPECT_NE(p, GridPoint(2, 1)) << "never a hidden cell";
    }
}

TEST_F(SmartBombsTest, GoalCellsComeFirstThenRandomCells) {
    const std::vector<GridPoint> reds{{1, 1}, {5, 2}};
    s.Core().targets.push_back(std::make_shared<PointsGoal>(reds));
    // The choice is random, so it is repeated. The two goal cells may come in either order and are
    // compared as a set, while the third point must lie outside the goal.
    for (int round = 0; round < 10; ++round) {
        const auto points = SmartRocketPackToken::GetTargetPoints(3);
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(std::set<GridPoint>(points.begin(), points.begin() + 2),
                  std::set<GridPoint>(reds.begin(), reds.end()));
        EXPECT_EQ(std::count(reds.begin(), reds.end(), points[2]), 0);
    }
}

TEST_F(SmartBombsTest, ReachedGoalStillDrawsRocketsButOneBelowItsCountDoesNot) {
    auto goal = std::make_shared<PointsGoal>(std::vector<GridPoint>{{2, 2}}, 1);
    s.Core().targets.push_back(goal);
    // The goal's amount is 1, so this step completes it. A goal that is exactly reached still
    // attracts the rocket in each round.
    s.Core().PuzzleValues()->IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 1);
    for (int round = 0; round < 5; ++round)
        EXPECT_EQ(SmartRocketPackToken::GetTargetPoints(1).front(), GridPoint(2, 2));
    // With 1 collected and an amount of 0 the goal drops out, and the choice becomes random. The
    // cell (2,2) can still come up by chance, so one other answer in twenty rounds is enough.
    goal->amount = 0;  // lowered below what was collected
    int elsewhere = 0;
    for (int round = 0; round < 20; ++round)
        if (SmartRocketPackToken::GetTargetPoints(1).front() != GridPoint(2, 2)) ++elsewhere;
    EXPECT_GT(elsewhere, 0);
}

TEST_F(SmartBombsTest, SquareBombSkipsGoalCellsWhoseTokenMoves) {
    const GridPoint busy{1, 1};
    const GridPoint free{5, 2};
    s.Core().targets.push_back(std::make_shared<PointsGoal>(std::vector<GridPoint>{busy, free}));
    s.scene.board->MarkAsMoving(s.At(busy), "test");
    int packHitsBusy = 0;
    // The square bomb must give the free cell every time, so that check is exact. The pack chooses
    // at random between both cells, so it only has to hit the busy one at least once.
    for (int round = 0; round < 20; ++round) {
        EXPECT_EQ(SquareBomb::GetTargetPoints(1), std::vector<GridPoint>{free});
        if (SmartRocketPackToken::GetTargetPoints(1).front() == busy) ++packHitsBusy;
    }
    EXPECT_GT(packHitsBusy, 0) << "the pack's own choice does not look at moving tokens";
    // Now both goal cells are busy. The square bomb must still return the two targets asked for,
    // so that its rockets have somewhere to go.
    s.scene.board->MarkAsMoving(s.At(free), "test");
    const auto fallback = SquareBomb::GetTargetPoints(2);
    EXPECT_EQ(fallback.size(), 2u) << "a goal with only busy cells is skipped for random cells";
}

// ---- launcher --------------------------------------------------------------------------------------------------

TEST_F(SmartBombsTest, RocketsLeaveInTurnReserveTheirTargetsAndPopOnArrival) {
    for (float delay : {0.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        s.Load(ControlTest::QuietRows());
        // Both passes share one log, so arrivals of the first pass would otherwise be counted
        // again in the second.
        log.pops.clear();
        const std::vector<GridPoint> targets{{0, 0}, {6, 6}, {3, 5}};
        // Each rocket needs its own start position, so the centre is given three times, once per
        // target.
        const std::vector<Platform::Vec3> from(3, s.scene.board->GetPosition({3, 3}));
        std::vector<int> launched;
        std::vector<std::pair<int, float>> arrived;
        const float start = Platform::FrameClock::Time();
        SmartRocketPackToken::LaunchRockets(
            targets, from, nullptr, TokenColor::Blue, [&](int i) { launched.push_back(i); }, nullptr,
            [&](int i) { arrived.emplace_back(i, Platform::FrameClock::Time() - start); }, delay);
        // No time has passed since the call, so the launch callbacks and the reservations happen
        // at once, even when the flight itself is delayed by 1 s.
        EXPECT_EQ(launched, (std::vector<int>{0, 1, 2}));
        for (const GridPoint& p : targets) EXPECT_TRUE(s.At(p)->IsMoving()) << "reserved at launch " << p.ToString();
        auto* rocket = s.scene.engine->FindObjectOfType<Ctl::OneColoredRocket>();
        ASSERT_NE(rocket, nullptr);
        ASSERT_NE(rocket->Sprite, nullptr);
        EXPECT_EQ(rocket->Sprite->SpriteName(), "Rocket_Blue_One");
        EXPECT_FLOAT_EQ(rocket->Sprite->Alpha(), delay > 0 ? 0.0f : 1.0f) << "hidden until a delayed flight starts";
        // The rocket is destroyed after its flight, so it is held through a Ref whose Get can be
        // tested, not through the bare pointer.
        const Platform::Ref<Ctl::OneColoredRocket> first(rocket);
        s.scene.Advance(delay + 0.3f);
        ASSERT_TRUE(first.Get());
        EXPECT_FLOAT_EQ(first.Get()->Sprite->Alpha(), 1.0f) << "shown once its flight has started";
        ASSERT_TRUE(Run([&] { return arrived.size() == 3; }, 6.0f));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(arrived[static_cast<std::size_t>(i)].first, i);
            // Arrival times do not depend on distance, though the targets lie at different ones.
            // Each rocket lands 0.4 s after the one before: 1.5, 1.9 and 2.3 s without a delay,
            // and 2.5, 2.9 and 3.3 s with a delay of 1 s.
            EXPECT_NEAR(arrived[static_cast<std::size_t>(i)].second, delay + 1.5f + 0.4f * static_cast<float>(i),
                        0.05f);
        }
        const auto pops = HomingPops(nullptr);
        ASSERT_EQ(pops.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Each arrival is a separate request for one cell, in launch order. It has no host
            // because the launch was given no launcher token.
            EXPECT_EQ(Points(pops[i]->points), std::vector<GridPoint>{targets[i]});
            EXPECT_EQ(pops[i]->tokens.Count(), 1u);
            EXPECT_EQ(pops[i]->host, nullptr);
        }
        ASSERT_TRUE(s.scene.Settle(10.0f));
        // The board can be at rest while rocket objects still exist, so they get another half
        // second to go.
        s.scene.Advance(0.5f);
        EXPECT_EQ(s.scene.engine->FindObjectOfType<Ctl::OneColoredRocket>(), nullptr) << "rockets are destroyed";
    }
}

TEST_F(SmartBombsTest, WithoutStartPositionsNothingFlies) {
    int calls = 0;
    const Platform::Sequence seq = SmartRocketPackToken::LaunchRockets(
        {{1, 1}}, {}, nullptr, std::nullopt, [&](int) { ++calls; }, nullptr, {}, 0.0f);
    // Either result is accepted: no sequence at all or one with no duration.
    EXPECT_FALSE(seq.IsSequence() && seq.Duration() > 0);
    EXPECT_FALSE(s.At({1, 1})->IsMoving());
    // A first rocket would land after 1.5 s, so 3 s is long enough to show that none was on its
    // way.
    s.scene.Advance(3.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(HomingPops(nullptr).empty());
}

TEST_F(SmartBombsTest, ArrivalPopsWhateverStandsOnTheTargetNow) {
    struct Case {
        const char* name;
        bool refill;  // a new token takes the cell during the flight
    };
    for (const Case& c : {Case{"Replaced", true}, Case{"Emptied", false}}) {
        SCOPED_TRACE(c.name);
        s.Load(ControlTest::QuietRows());
        log.pops.clear();
        const GridPoint target{0, 6};  // top row: nothing falls into it
        SmartRocketPackToken::LaunchRockets({target}, {s.scene.board->GetPosition({3, 3})}, nullptr, std::nullopt, {},
                                            nullptr, {}, 0.0f);
        // Half a second is well inside the 1.5 s flight, so the target changes after it was
        // reserved and before the rocket lands.
        s.scene.Advance(0.5f);
        AbstractToken* reserved = s.At(target);
        // The launch marked this token as moving. The mark is cleared before the token is removed,
        // so the board does not keep an entry for a piece that is gone.
        s.scene.board->ClearMovingMark(reserved, "test");
        s.scene.board->RemoveToken(reserved);
        AbstractToken* now = c.refill ? s.Place(target, 'G') : nullptr;
        ASSERT_TRUE(Run([&] { return !HomingPops(nullptr).empty(); }, 3.0f));
        const Ctl::PopContext& pop = *HomingPops(nullptr).front();
        EXPECT_EQ(Points(pop.points), std::vector<GridPoint>{target}) << "the cell's mechanics are still reached";
        if (now) {
            ASSERT_EQ(pop.tokens.Count(), 1u);
            // The arrival looks up the cell again and pops what it finds there, not the token that
            // was reserved at launch.
            EXPECT_EQ(pop.tokens[0], now);
        } else {
            EXPECT_TRUE(pop.tokens.Empty());
        }
    }
}

// ---- rocket pack -----------------------------------------------------------------------------------------------

TEST_F(SmartBombsTest, PackCountsItsGoalAndFiresThreeRocketsAtDistinctCells) {
    s.scene.board->RemoveByPoint({3, 3});
    auto* pack = dynamic_cast<SmartRocketPackToken*>(s.scene.board->AddByPoint({3, 3}, "SmartRocketPackToken"));
    ASSERT_NE(pack, nullptr);
    const auto* setting = s.Core().Mechanics.get("SmartRocketPackToken");
    ASSERT_NE(setting, nullptr) << "the refill setting is registered on placement";
    // A level without a setting of its own gets a frequency of 0, so placing one pack by hand does
    // not make the refill produce more of them.
    EXPECT_EQ((*setting)->Values.at("tFreq"), 0);
    EXPECT_EQ((*setting)->Values.at("maxOnField"), 1);
    ASSERT_EQ(pack->Rockets.size(), 3u);
    EXPECT_EQ(pack->GetClampRange()[0], 1);

    PopAlone({pack});
    EXPECT_EQ(s.Core().PuzzleValues()->GetValue(PuzzleTargetType::SmartRockets, TokenColor::All), 1)
        << "counted when the pop is scheduled";
    // The three rockets drawn on the pack are switched off as soon as the pop is scheduled.
    for (Platform::SceneNode* rocket : pack->Rockets) EXPECT_FALSE(rocket->Object().ActiveSelf());
    ASSERT_TRUE(Run([&] { return HomingPops(pack).size() == 3; }, 5.0f));
    std::set<GridPoint> hit;
    // A homing request has its target as its first point, so three different first points mean
    // three different targets.
    for (const auto* pop : HomingPops(pack)) hit.insert(pop->points[0]);
    EXPECT_EQ(hit.size(), 3u);
}

TEST_F(SmartBombsTest, RefillLimitFollowsThePacksOnTheBoard) {
    // A level that lets packs come with the refill, one at a time.
    Quorvane::Match3::JsonIntMap values;
    values.insert_or_assign("tFreq", 5);
    values.insert_or_assign("maxOnField", 1);
    // The level's setting is added before the pack is placed, because placement registers a
    // default. The existing value of 5 must survive that.
    s.Core().AddJsonMechanic("SmartRocketPackToken", std::make_shared<Quorvane::Match3::JsonMechanic>(values));
    s.scene.board->RemoveByPoint({2, 2});
    AbstractToken* pack = s.scene.board->AddByPoint({2, 2}, "SmartRocketPackToken");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(s.Core().Mechanics.get("SmartRocketPackToken")->get()->Values.at("tFreq"), 5)
        << "the level's setting is kept";
    // The limit is 1 and one pack is on the board, so its refill weight falls to 0. Once the pack
    // is removed, the weight is the level's 5 again.
    EXPECT_EQ(Quorvane::Match3::M3Gravity::GetTokenWeight("SmartRocketPackToken"), 0);
    s.scene.board->RemoveToken(pack);
    EXPECT_EQ(Quorvane::Match3::M3Gravity::GetTokenWeight("SmartRocketPackToken"), 5);
}

TEST_F(SmartBombsTest, PackKeepsItsColourInTheLevelDocument) {
    s.scene.board->RemoveByPoint({1, 1});
    auto* pack = dynamic_cast<SmartRocketPackToken*>(s.scene.board->AddByPoint({1, 1}, "SmartRocketPackToken"));
    ASSERT_NE(pack, nullptr);
    // The colour has to reach both the sprite and the saved arguments, where it is stored as a
    // plain integer.
    pack->SetColor(TokenColor::Green);
    const auto args = pack->GetArgs();
    ASSERT_NE(args.ints.get("color"), nullptr);
    EXPECT_EQ(*args.ints.get("color"), static_cast<int>(TokenColor::Green));
    EXPECT_EQ(pack->sprite->SpriteName(), "Rocket_Green");
    Quorvane::Match3::JsonArgs blue;
    blue.ints.insert_or_assign("color", static_cast<int>(TokenColor::Blue));
    // Loading takes the opposite path: the integer from the document must replace the Green set
    // before.
    pack->LoadArgs(&blue);
    EXPECT_EQ(pack->Color(), TokenColor::Blue);
}

// ---- square bomb -----------------------------------------------------------------------------------------------

TEST_F(SmartBombsTest, SquareBombPoppedTwiceLaunchesOnce) {
    auto* square = s.PlaceBomb({3, 3}, "SquareBomb", TokenColor::Red);
    ASSERT_NE(square, nullptr);
    PopAlone({square});
    // The second request is made before any time passes, so the square bomb is popped again while
    // its first pop is still running. It must launch no second rocket and must still leave the
    // board.
    auto again = std::make_shared<Ctl::PopContext>();
    again->tokens.Add(square);
    s.pop->PopTokens(again);
    ASSERT_TRUE(s.scene.Settle(20.0f));
    EXPECT_EQ(HomingPops(square).size(), 1u);
    EXPECT_FALSE(s.scene.board->ContainsToken(square));
}

// ---- combos ----------------------------------------------------------------------------------------------------

struct ComboCase {
    const char* name;
    const char* a;
    const char* b;
    int homing;        // rockets from A
    int areaOfA;       // points of A's own blast; -1: A makes no such blast
    int arrivalArea;   // points blasted around each homing target; 0: only the rocket's own hit
    int secondBlasts;  // boom bombs' second blasts
};

class SmartComboTest : public SmartBombsTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(SmartComboTest, SwappedPairFiresTheComboAndThePartnerBlastsNothing) {
    const ComboCase& c = GetParam();
    AbstractToken* a = std::string(c.a) == "RocketBomb" ? s.PlaceRocket({3, 3}, TokenColor::Red, false)
                                                        : s.PlaceBomb({3, 3}, c.a, TokenColor::Red);
    AbstractToken* b = std::string(c.b) == "RocketBomb" ? s.PlaceRocket({4, 3}, TokenColor::Blue, false)
                                                        : s.PlaceBomb({4, 3}, c.b, TokenColor::Blue);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    s.scene.swap->SwapTokens(GridPoint(3, 3), GridPoint(4, 3));
    // The wait covers both the pair's pop and the homing arrivals, which come later because
    // rockets need time to fly. For pairs without rockets the count is already met at zero.
    ASSERT_TRUE(Run([&] { return log.Of(a) && static_cast<int>(HomingPops(a).size()) >= c.homing; }, 6.0f));
    // One request holds both bombs, so the partner is removed with the pair and is not popped
    // separately.
    EXPECT_EQ(log.Of(a)->tokens.Count(), 2u) << "the combo pops the pair together";
    ASSERT_TRUE(s.scene.Settle(20.0f));

    // The log is read only after the board has settled, so that late arrivals and unwanted extra
    // blasts are included in the counts.
    const auto homing = HomingPops(a);
    EXPECT_EQ(static_cast<int>(homing.size()), c.homing);
    std::set<GridPoint> targets;
    for (const auto* pop : homing) targets.insert(pop->points[0]);
    EXPECT_EQ(static_cast<int>(targets.size()), c.homing) << "every rocket takes its own cell";
    if (c.areaOfA >= 0) {
        const Ctl::PopContext* own = OwnBlast(a);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(static_cast<int>(own->points.Count()), c.areaOfA);
    }
    EXPECT_TRUE(HomingPops(b).empty());
    // The partner may raise a request with an area, but its token list must be empty, so the
    // damage comes from A alone.
    if (const Ctl::PopContext* own = OwnBlast(b))
        EXPECT_TRUE(own->tokens.Empty()) << "the passive partner takes nothing";

    const auto arrivals = ArrivalBlasts(a);
    EXPECT_EQ(arrivals.size(), c.arrivalArea > 0 ? homing.size() : 0u);
    for (const auto* blast : arrivals) {
        EXPECT_EQ(static_cast<int>(blast->points.Count()), c.arrivalArea);
        // A blast around a target must be centred on a cell that one of the homing rockets hit.
        EXPECT_TRUE(targets.count(blast->targetPoint));
        // With a rocket as partner the arrival clears the target's column. With a boom bomb it
        // clears the ring around the target, whose own token was already popped by the rocket's
        // hit.
        if (std::string(c.b) == "RocketBomb")
            for (const GridPoint& p : blast->points) EXPECT_EQ(p.x, blast->targetPoint.x) << "the rocket's column";
        else
            EXPECT_FALSE(blast->points.Contains(blast->targetPoint)) << "the target went with the rocket's hit";
    }
    // Two boom bombs swapped together leave one second blast between them, and the pairs of a boom
    // bomb with another kind leave none.
    EXPECT_EQ(static_cast<int>(SecondBlasts().size()), c.secondBlasts);
}

// The arrival area of 7 is a full column of the board, and 8 is the ring a boom bomb with one
// charge covers. Two boom bombs blast the 25 points of two charges. A rocket and a boom bomb are
// listed in both orders and must give the same area whichever one is A.
INSTANTIATE_TEST_SUITE_P(Pairs, SmartComboTest,
                         ::testing::Values(ComboCase{"SquareRocket", "SquareBomb", "RocketBomb", 1, -1, 7, 0},
                                           ComboCase{"SquareBoom", "SquareBomb", "BoomBomb", 1, -1, 8, 0},
                                           ComboCase{"TwoSquares", "SquareBomb", "SquareBomb", 3, -1, 0, 0},
                                           ComboCase{"TwoBooms", "BoomBomb", "BoomBomb", 0, 25, 0, 1},
                                           ComboCase{"BoomRocket", "BoomBomb", "RocketBomb", 0, 33, 0, 0},
                                           ComboCase{"RocketBoom", "RocketBomb", "BoomBomb", 0, 33, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SmartTest
