// The line mode's enemies: health by level, the damage that passes down the queue, colour weakness, the queue
// made from a points budget, and the damage each popped token deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/PopContext.h"
#include "engine/core/PuzzleValues.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace LineTest {
namespace {

using Quorvane::Match3::PuzzleTargetType;
using Enemy = Ctl::EnemyController;

// Reads the level's own counter, so a kill shows here only if the damage code reported it as well
// as removing the enemy. The counter is stored per target type and colour, and TokenColor::All is
// the key used for enemies.
int Kills(LineScene& s) {
    return s.Core().PuzzleValues()->GetValue(PuzzleTargetType::Enemies, TokenColor::All);
}

int PointsCounted(LineScene& s) {
    return s.Core().PuzzleValues()->GetValue(PuzzleTargetType::Points, TokenColor::All);
}

// Lists health in queue order, the enemy on the spot first. A dead enemy has left the queue, so it
// is missing from the list, not shown as 0.
std::vector<int> Healths(const LineScene& s) {
    std::vector<int> healths;
    for (const Enemy* enemy : s.line->Enemies()) healths.push_back(enemy->Health());
    return healths;
}

// ---- health by level and kind ----------------------------------------------------------------------------------

struct HealthCase {
    int level;
    int base;
};

// Needs no scene: the base health is a static function of the level, and the kinds are built as
// bare objects just to be asked for their numbers.
class EnemyHealthTest : public ::testing::TestWithParam<HealthCase> {};

TEST_P(EnemyHealthTest, GrowsWithThePhaseAndTheKind) {
    const HealthCase c = GetParam();
    // Each kind scales the same base, so a change to the phase table moves them all. At level 20
    // the base is 1510, which gives 4530 for the large enemy, 6040 for the boxer and 3020 for the
    // colour-weak one.
    EXPECT_EQ(Enemy::BaseMaxHealth(c.level), c.base);
    EXPECT_EQ(Ctl::RegularEnemy().GetMaxHealth(c.level), c.base);
    EXPECT_EQ(Ctl::LargeEnemy().GetMaxHealth(c.level), 3 * c.base);
    EXPECT_EQ(Ctl::BoxerEnemy().GetMaxHealth(c.level), 4 * c.base);
    EXPECT_EQ(Ctl::ColorWeakEnemy().GetMaxHealth(c.level), 2 * c.base);
    // The points value is what an enemy is worth to a budget, and it can differ from its health.
    // At level 1 the large enemy counts its full 4500, while the colour-weak one has 3000 health
    // but counts 2100, since its weakness makes it easier to kill.
    EXPECT_FLOAT_EQ(Ctl::LargeEnemy().GetEstimatedPointsValue(c.level), 3.0f * static_cast<float>(c.base));
    EXPECT_FLOAT_EQ(Ctl::ColorWeakEnemy().GetEstimatedPointsValue(c.level), 0.7f * 2.0f * static_cast<float>(c.base));
}

// One level from each phase of the table, and one past it.
INSTANTIATE_TEST_SUITE_P(Phases, EnemyHealthTest,
                         ::testing::Values(HealthCase{1, 1500}, HealthCase{19, 1500}, HealthCase{20, 1510},
                                           HealthCase{50, 1550}, HealthCase{80, 1580}, HealthCase{110, 1610},
                                           HealthCase{160, 1635}, HealthCase{210, 1660}, HealthCase{260, 1700},
                                           HealthCase{335, 1740}, HealthCase{410, 1740}, HealthCase{5000, 1740}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- damage down the queue -------------------------------------------------------------------------------------

struct QueueCase {
    const char* name;
    std::vector<std::string> queue;
    std::vector<int> hits;
    // Healths of the enemies still queued after the last hit, front first; empty when all are
    // dead.
    std::vector<int> healthsLeft;
    int kills;
};

class EnemyDamageTest : public LineSceneTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(EnemyDamageTest, PassesTheExcessToTheNextEnemy) {
    const QueueCase& c = GetParam();
    s.LoadLine(QuietRows(5, 5));
    s.line->LoadEnemies(c.queue);
    s.line->UpdateEnemyView();
    std::vector<int> died;
    // Subscribes before the first hit, because a killed enemy leaves the queue and could not be
    // reached through Enemies() afterwards. The handlers hold a reference to died, and only the
    // number of entries is checked: one Died event per kill.
    for (Enemy* enemy : s.line->Enemies()) enemy->Died.Subscribe([&died](Enemy* e) { died.push_back(e->MaxHealth); });
    for (int hit : c.hits) s.line->DamageEnemy(hit);
    EXPECT_EQ(Healths(s), c.healthsLeft);
    EXPECT_EQ(Kills(s), c.kills);
    EXPECT_EQ(static_cast<int>(died.size()), c.kills);
    // Only the enemy on the spot is shown; the rest wait hidden at full health.
    for (std::size_t i = 0; i < s.line->Enemies().size(); ++i)
        EXPECT_EQ(s.line->Enemies()[i]->Object().ActiveSelf(), i == 0) << i;
}

// The numbers follow from 1500 health for a regular enemy and 4500 for a large one. In
// OneHitKillsTwo, 3500 pays 1500 twice and the last 500 leaves the large enemy at 4000. In
// SmallHitsAddUp, two hits leave 100, so the third passes on 600 and leaves 3900. With the last
// enemy dead, the excess is dropped and later hits do nothing.
INSTANTIATE_TEST_SUITE_P(
    Hits, EnemyDamageTest,
    ::testing::Values(QueueCase{"Scratch", {"RegularEnemy", "RegularEnemy"}, {100}, {1400, 1500}, 0},
                      QueueCase{
                          "ExactlyZeroKillsAndPassesNothing", {"RegularEnemy", "RegularEnemy"}, {1500}, {1500}, 1},
                      QueueCase{"ExcessGoesOn", {"RegularEnemy", "RegularEnemy"}, {2000}, {1000}, 1},
                      QueueCase{"OneHitKillsTwo", {"RegularEnemy", "RegularEnemy", "LargeEnemy"}, {3500}, {4000}, 2},
                      QueueCase{"SmallHitsAddUp", {"RegularEnemy", "LargeEnemy"}, {700, 700, 700}, {3900}, 1},
                      QueueCase{"TheLastEnemyTakesNoMore", {"RegularEnemy"}, {5000, 300}, {}, 1},
                      QueueCase{"NoEnemyNoKill", {}, {400}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSceneTest, AHitShowsTheHealthAndTheDeadEnemyLeavesAtOnce) {
    s.LoadLine(QuietRows(5, 5));
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy", "RegularEnemy"});
    s.line->UpdateEnemyView();
    Enemy* first = s.line->CurrentEnemy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->HealthText, nullptr);
    s.line->DamageEnemy(250);
    EXPECT_EQ(first->HealthText->Text(), "1250");
    // The first enemy has 1250 left, so 1300 kills it and passes 50 to the second, which ends at
    // 1450. No frame runs before the checks below: the swap on the spot must happen inside
    // DamageEnemy itself.
    s.line->DamageEnemy(1300);
    ASSERT_EQ(s.line->EnemyCount(), 1);
    EXPECT_NE(s.line->CurrentEnemy(), first);
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_EQ(s.line->CurrentEnemy()->Health(), 1450);
    EXPECT_TRUE(s.line->CurrentEnemy()->Object().ActiveSelf());
}

TEST_F(LineSceneTest, RefreshingTheSpotKeepsTheEnemyOnItAndClearsStrayChildren) {
    s.LoadLine(QuietRows(5, 5));
    // The test makes its own spot and calls PutFirstOnSpot directly, so what happens to the spot's
    // children does not depend on UpdateEnemyView.
    Platform::SceneObject* spot = s.scene.engine->CreateObject("EnemySpot", s.scene.m3);
    Platform::SceneObject* stray = s.scene.engine->CreateObject("Old", spot);
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy", "LargeEnemy"});
    Enemy* first = s.line->CurrentEnemy();
    Enemy::PutFirstOnSpot(s.line->Enemies(), 0, spot);
    // The second call finds the enemy already on the spot. Clearing the children must spare it, or
    // a refresh would destroy the enemy that is still fighting.
    Enemy::PutFirstOnSpot(s.line->Enemies(), 0, spot);
    // Destruction is deferred, so a frame has to run before the children of the spot can be
    // checked.
    s.scene.engine->RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(stray->IsPendingDestroy() || spot->FindChild("Old") == nullptr);
    ASSERT_EQ(s.line->CurrentEnemy(), first);
    EXPECT_EQ(first->Object().Parent(), spot);
    EXPECT_FALSE(first->Object().IsPendingDestroy());
    EXPECT_TRUE(first->Object().ActiveSelf());
    EXPECT_EQ(first->Health(), 1500);
    // An empty queue leaves the spot empty.
    s.line->DamageEnemy(1500);
    // The empty list is passed by hand; the line's own queue still holds the large enemy. What is
    // checked is that the dead regular enemy does not stay behind as a child of the spot.
    Enemy::PutFirstOnSpot({}, 0, spot);
    s.scene.engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(spot->FindChild("RegularEnemy(Clone)"), nullptr);
}

// ---- colour weakness -------------------------------------------------------------------------------------------

TEST_F(LineSceneTest, AColourWeakEnemyTakesTwiceFromItsColourOnly) {
    // Text rows run from the top down while y counts from the bottom, so RRRB is y = 1 and the
    // line drawn below is three red tokens.
    s.LoadLine({"RRRB", "BBBG"});
    s.AddHero(TokenColor::Red, 10);
    s.AddHero(TokenColor::Blue, 10);
    Quorvane::Match3::JsonTargetArgs args;
    args.ints["color"] = static_cast<int>(TokenColor::Red);
    s.line->LoadEnemies(std::vector<std::string>{"ColorWeakEnemy", "RegularEnemy"});
    // The arguments go to an enemy by its index in the queue, so the queue must be loaded first.
    s.line->LoadEnemyArgs(0, args);
    s.line->UpdateEnemyView();
    auto* weak = dynamic_cast<Ctl::ColorWeakEnemy*>(s.line->CurrentEnemy());
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->Color(), TokenColor::Red);
    EXPECT_FLOAT_EQ(s.line->GetColorMultiplier(TokenColor::Red), 2.0f);
    EXPECT_FLOAT_EQ(s.line->GetColorMultiplier(TokenColor::Blue), 1.0f);
    s.Draw({{0, 1}, {1, 1}, {2, 1}});
    // The weakness is already part of the attack: 10 from the red hero times 2. Three tokens at 20
    // make the 60 in the damage text, which joins the total and the multiplier with no space
    // between them.
    EXPECT_EQ(s.line->GetAttack(), 20);
    EXPECT_EQ(s.line->damageText, "60Color mp: 2");
    s.Release({2, 1});
    s.scene.Settle();
    EXPECT_EQ(weak->Health(), weak->MaxHealth - 60);
    // Hits for exactly the health left, so nothing passes on and the regular enemy comes to the
    // spot unhurt. The multiplier is asked of the enemy on the spot, so it falls back to 1 at
    // once.
    s.line->DamageEnemy(weak->Health());
    // The regular enemy behind it has no weakness.
    EXPECT_FLOAT_EQ(s.line->GetColorMultiplier(TokenColor::Red), 1.0f);
}

TEST_F(LineSceneTest, AColourWeakEnemyWithoutAColourTakesOneOfThePuzzle) {
    s.LoadLine(QuietRows(5, 5));
    Quorvane::Match3::JsonTargetArgs none;
    // A colour of 0 counts as not given. The enemy must then settle on a real colour within the
    // level's colour count, so the test checks the range and not one fixed colour.
    none.ints["color"] = 0;
    s.line->LoadEnemies(std::vector<std::string>{"ColorWeakEnemy"});
    s.line->LoadEnemyArgs(0, none);
    auto* weak = dynamic_cast<Ctl::ColorWeakEnemy*>(s.line->CurrentEnemy());
    ASSERT_NE(weak, nullptr);
    EXPECT_NE(weak->Color(), TokenColor::All);
    EXPECT_LE(static_cast<int>(weak->Color()), s.Core().colors);
    // The saved record must hold the colour the enemy settled on, not the 0 it was loaded with, or
    // loading it again could give another colour. Points are left out altogether: get returns null
    // for a missing key.
    const auto record = weak->GetArgs();
    EXPECT_EQ(*record.strings.get("type"), "ColorWeakEnemy");
    EXPECT_EQ(*record.ints.get("color"), static_cast<int>(weak->Color()));
    EXPECT_EQ(record.ints.get("points"), nullptr);
}

// ---- the boxer's crates ----------------------------------------------------------------------------------------

int Crates(const LineScene& s) {
    int crates = 0;
    for (const auto& [point, token] : s.scene.board->Tokens())
        if (token && token->GetLevel("Crate") > 0) ++crates;
    return crates;
}

struct BoxerCase {
    // Moves made after the boxer has reached the spot; the four made before that are not included.
    int moves;
    int crates;
};

class BoxerCrateTest : public LineSceneTest, public ::testing::WithParamInterface<BoxerCase> {};

TEST_P(BoxerCrateTest, EveryThirdMoveOnTheSpotPutsACrate) {
    s.LoadLine(QuietRows(5, 5));
    // The boxer waits behind a regular enemy for the first moves, hidden and not counting.
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy", "BoxerEnemy"});
    s.line->UpdateEnemyView();
    // Four moves are one more than the boxer needs, so a hidden boxer that counted them would
    // already show a crate. If it only remembered them, the case with 2 moves would fail later.
    for (int i = 0; i < 4; ++i) M3Core::OnMoveCompleted();
    EXPECT_EQ(Crates(s), 0);
    // Exactly the regular enemy's health, so the boxer steps up with no damage passed on.
    s.line->DamageEnemy(1500);
    ASSERT_NE(dynamic_cast<Ctl::BoxerEnemy*>(s.line->CurrentEnemy()), nullptr);
    for (int i = 0; i < GetParam().moves; ++i) M3Core::OnMoveCompleted();
    EXPECT_EQ(Crates(s), GetParam().crates);
}

// One crate for every three full moves: 5 moves still give one and the sixth gives the second, so
// the count starts again after each crate.
INSTANTIATE_TEST_SUITE_P(Moves, BoxerCrateTest,
                         ::testing::Values(BoxerCase{2, 0}, BoxerCase{3, 1}, BoxerCase{5, 1}, BoxerCase{6, 2},
                                           BoxerCase{9, 3}),
                         [](const auto& info) { return "Moves" + std::to_string(info.param.moves); });

// ---- the damage of one popped token ----------------------------------------------------------------------------

struct TokenDamageCase {
    const char* name;
    float multiplier;
    int atk;
    // True when the token is popped by another token, which the pop context then names as its
    // host.
    bool byBlast;
    int damage;
};

class TokenDamageTest : public LineSceneTest, public ::testing::WithParamInterface<TokenDamageCase> {};

TEST_P(TokenDamageTest, HitsTheEnemyAndCountsPoints) {
    const TokenDamageCase& c = GetParam();
    // The product is cut to a whole number before a blast doubles it: 1.5 x 7 = 10.5 becomes 10,
    // then 20. Doubling first would give 21. Likewise 1.2 x 38 = 45.6 gives 45, not 46.
    EXPECT_EQ(Ctl::LineMechanicNode::TokenDamage(c.multiplier, c.atk, c.byBlast), c.damage);
    s.LoadLine({"RGB", "GBR"});
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy"});
    s.line->UpdateEnemyView();
    AbstractToken* token = s.At({0, 0});
    auto ctx = std::make_shared<Ctl::PopContext>();
    ctx->multiplier = c.multiplier;
    ctx->atk = c.atk;
    if (c.byBlast) ctx->host = s.At({1, 0});
    token->AssignPopContext(ctx);
    auto* node = Ctl::LineMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // Calls the pop handler directly instead of popping the token, so no cascade can add damage.
    // The health lost and the points counted must both equal the one figure from TokenDamage.
    node->OnColorTokenPopped(token);
    EXPECT_EQ(s.line->CurrentEnemy()->Health(), 1500 - c.damage);
    EXPECT_EQ(PointsCounted(s), c.damage);
}

INSTANTIATE_TEST_SUITE_P(Contexts, TokenDamageTest,
                         ::testing::Values(TokenDamageCase{"PlainLine", 1.0f, 10, false, 10},
                                           TokenDamageCase{"LongLineTruncates", 1.2f, 38, false, 45},
                                           TokenDamageCase{"BlastDoubles", 1.5f, 7, true, 20},
                                           TokenDamageCase{"NotALine", 0.0f, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSceneTest, ALineReleasedDamagesTokenByToken) {
    s.LoadLine({"GBPYG", "RRRRR", "RRRRR", "RRRRR"});
    s.AddHero(TokenColor::Red, 10);
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy"});
    s.line->UpdateEnemyView();
    std::vector<int> seen;
    // Records the health after every hit, so the test can tell six hits of 12 from a single hit of
    // 72, which would leave the same health.
    s.line->CurrentEnemy()->HealthChanged.Subscribe([&seen](Enemy*, int health) { seen.push_back(health); });
    s.Draw({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}});
    s.Release({4, 1});
    s.scene.Settle();
    // Six tokens at 10 x 1.2: twelve each, one hit per token in line order.
    EXPECT_EQ(seen, (std::vector<int>{1488, 1476, 1464, 1452, 1440, 1428}));
    EXPECT_EQ(PointsCounted(s), 72);
}

// ---- the queue made from a budget ------------------------------------------------------------------------------

struct GeneratorCase {
    const char* name;
    int points;
    int level;
    // The level has no goal to reach, which narrows the kinds the generator may use.
    bool noTarget;
    bool wofx;
    std::map<std::string, int> kinds;  // how many of each kind
    const char* last;                  // the kind that fights last, none for an empty queue
};

class EnemyGeneratorTest : public LineSceneTest, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(EnemyGeneratorTest, AddsUpToTheBudgetWithTheStrongestLast) {
    const GeneratorCase& c = GetParam();
    s.LoadLine(QuietRows(5, 5));
    Ctl::LineControl::EnemyGeneratorSettings settings;
    settings.noTarget = c.noTarget;
    // The key is added only for the cases that need it; the others pass no such argument at all.
    if (c.wofx) settings.args["WOFx"] = 1;
    const auto queue = Ctl::LineControl::CreateEnemyTemplateList(c.points, c.level, settings);
    std::map<std::string, int> kinds;
    for (const Enemy* enemy : queue) ++kinds[std::string(enemy->Type().name)];
    // Compares whole maps, so a kind that should not appear fails the test just as a wrong count
    // does.
    EXPECT_EQ(kinds, c.kinds);
    // A null last marks a case that expects no enemies. It has to return here, since back() on an
    // empty vector is undefined.
    if (!c.last) {
        EXPECT_TRUE(queue.empty());
        return;
    }
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back()->Type().name, std::string(c.last));
}

// Levels 11 and 12 share the budget of 30000 and the base health of 1500, so only the level brings
// the boxers in. The budget is a ceiling and need not be used up: two regular enemies have 3000
// health against a budget of 5000, and 1000 buys nobody.
INSTANTIATE_TEST_SUITE_P(
    Budgets, EnemyGeneratorTest,
    ::testing::Values(
        GeneratorCase{"TwoRegulars", 5000, 5, false, false, {{"RegularEnemy", 2}}, "RegularEnemy"},
        GeneratorCase{"OneOfEach",
                      8100,
                      5,
                      false,
                      false,
                      {{"RegularEnemy", 1}, {"LargeEnemy", 1}, {"ColorWeakEnemy", 1}},
                      "LargeEnemy"},
        GeneratorCase{"NoGoalAtLevelOneKeepsTheWeak",
                      20000,
                      1,
                      true,
                      false,
                      {{"RegularEnemy", 4}, {"LargeEnemy", 2}, {"ColorWeakEnemy", 2}},
                      "LargeEnemy"},
        GeneratorCase{"NoGoalLaterOnlyRegularAndLarge",
                      20000,
                      2,
                      true,
                      false,
                      {{"RegularEnemy", 4}, {"LargeEnemy", 3}},
                      "LargeEnemy"},
        GeneratorCase{"NoBoxerAtLevelEleven",
                      30000,
                      11,
                      false,
                      false,
                      {{"RegularEnemy", 5}, {"LargeEnemy", 3}, {"ColorWeakEnemy", 3}},
                      "LargeEnemy"},
        GeneratorCase{"BoxersFromLevelTwelve",
                      30000,
                      12,
                      false,
                      false,
                      {{"RegularEnemy", 3}, {"LargeEnemy", 2}, {"ColorWeakEnemy", 2}, {"BoxerEnemy", 2}},
                      "BoxerEnemy"},
        GeneratorCase{"WOFxLeavesBoxersOut",
                      30000,
                      12,
                      false,
                      true,
                      {{"RegularEnemy", 5}, {"LargeEnemy", 3}, {"ColorWeakEnemy", 3}},
                      "LargeEnemy"},
        GeneratorCase{
            "NoGoalLeavesBoxersOut", 30000, 12, true, false, {{"RegularEnemy", 5}, {"LargeEnemy", 5}}, "LargeEnemy"},
        GeneratorCase{"BelowTheFirstEnemy", 1000, 1, false, false, {}, nullptr},
        GeneratorCase{"NoBudget", 0, 1, false, false, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the overload that takes the candidates itself. With none to choose from, the 5000 points
// can never be spent, so the generator must stop for lack of candidates and not wait for the
// budget to run out.
TEST(EnemyGenerator, NoCandidateMakesNoQueueAndEnds) {
    EXPECT_TRUE(Ctl::LineControl::CreateEnemyTemplateList({}, 5000, 3, {}).empty());
}

}  // namespace
}  // namespace LineTest
