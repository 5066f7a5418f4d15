// A line level's goals at load and in the editor: a Points goal becomes an Enemies goal with a queue made from
// its budget and back, a stored queue loads as written, a level with neither goal still fights a queue, and
// levels whose enemies can't be made.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTargetInst.h"

namespace LineTest {
namespace {

using Quorvane::Match3::JsonMechanic;
using Quorvane::Match3::PuzzleTargetInst;

// Gives a bare "targets" member with no braces round it, because the text is spliced into a level
// document by Open. An amount of 0 is written out like the rest, so the goal is present but empty.
std::string PointsGoal(int amount) {
    return R"("targets":[{"type":"Points","amount":)" + std::to_string(amount) +
           R"(,"tokenColor":"All","argsList":[]}])";
}

// Names come in queue order, the enemy being fought first, so comparing the result with a list
// checks the kinds, their order and their count at once.
std::vector<std::string> Kinds(const LineScene& s) {
    std::vector<std::string> kinds;
    for (const auto* enemy : s.line->Enemies()) kinds.emplace_back(enemy->Type().name);
    return kinds;
}

// Each test opens a level and then reads the goal and the queue from the line control. No tokens
// are drawn here: damage goes straight into DamageEnemy and edits go through the setting.
class LineGoalTest : public LineSceneTest {
protected:
    // Uses LoadLineWithUnits and not LoadLine, since LoadLine clears the enemies after loading and
    // the queue is what these tests look at.
    void Open(std::string_view extra, const std::string& name = "goals-5") {
        s.LoadLineWithUnits(QuietRows(5, 5), 20, extra, name);
    }
    Ctl::LineControl& line() { return *s.line; }
};

TEST_F(LineGoalTest, APointsGoalBecomesAnEnemiesGoalAndBackKeepingTheQueue) {
    Open(PointsGoal(5000));
    // The goal has already been switched by the time the load returns; the test has made no toggle
    // yet.
    EXPECT_EQ(line().FindPointsTarget(), nullptr);
    PuzzleTargetInst* enemies = line().FindEnemiesTarget();
    ASSERT_NE(enemies, nullptr);
    // 5000 at level 5: two regular enemies; the first carries the budget.
    EXPECT_EQ(Kinds(s), (std::vector<std::string>{"RegularEnemy", "RegularEnemy"}));
    // An Enemies goal counts kills, so its amount is the length of the queue, while the old budget
    // of 5000 moves onto the first enemy as its points.
    EXPECT_EQ(enemies->amount, 2);
    EXPECT_EQ(line().CurrentEnemy()->Points(), 5000);

    line().ToggleEnemies_Points(std::nullopt);
    EXPECT_EQ(line().FindEnemiesTarget(), nullptr);
    PuzzleTargetInst* points = line().FindPointsTarget();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->amount, 5000);
    // The Points goal keeps the enemy records in its argsList. They are what lets the next toggle
    // rebuild the same queue.
    ASSERT_EQ(points->argsList.size(), 2u);
    EXPECT_EQ(*points->argsList[0].strings.get("type"), "RegularEnemy");
    EXPECT_EQ(*points->argsList[0].ints.get("points"), 5000);
    // A null from get means the key is absent: the second enemy carries no points of its own, so
    // the budget is not counted twice.
    EXPECT_EQ(points->argsList[1].ints.get("points"), nullptr);
    EXPECT_EQ(line().EnemyCount(), 0);
    // The editor's setting has to follow the toggle, or it would show another amount than the
    // goal.
    EXPECT_EQ(s.Core().GetMechanicValue("Points", "amount"), 5000);

    // Forward again: the stored list comes back, not a new draw.
    line().ToggleEnemies_Points(std::nullopt);
    ASSERT_NE(line().FindEnemiesTarget(), nullptr);
    EXPECT_EQ(line().FindEnemiesTarget()->amount, 2);
    EXPECT_EQ(Kinds(s), (std::vector<std::string>{"RegularEnemy", "RegularEnemy"}));
    EXPECT_EQ(line().CurrentEnemy()->Points(), 5000);
}

// Both enemies have 1500 health, 3000 in all. The first hit of 1400 leaves the front enemy 100, so
// nothing is killed and the goal stays open.
TEST_F(LineGoalTest, KillingTheWholeQueueMeetsTheGoal) {
    Open(PointsGoal(5000));
    line().DamageEnemy(1400);
    EXPECT_FALSE(s.Core().PuzzleValues()->IsComplete);
    line().DamageEnemy(1700);  // 100 to finish the first, 1500 to the second, 100 lost
    EXPECT_EQ(line().EnemyCount(), 0);
    EXPECT_TRUE(s.Core().PuzzleValues()->IsComplete);
}

// With an amount of 0 there is no budget to turn into an Enemies goal, yet a queue is still made,
// reckoned from the moves.
TEST_F(LineGoalTest, APointsGoalOfNothingIsNotSwitchedAndTheLevelFightsAQueueWithoutAGoal) {
    Open(PointsGoal(0), "goals-2");
    EXPECT_EQ(line().FindEnemiesTarget(), nullptr);
    ASSERT_GT(line().EnemyCount(), 0);
    int health = 0;
    // The kinds are not fixed here, so the test bounds the total health: above 15500 and at most
    // 20000. The queue may fall short of the budget, by less than 4500, but may not pass it.
    for (const auto* enemy : line().Enemies()) {
        health += enemy->MaxHealth;
        EXPECT_TRUE(dynamic_cast<const Ctl::RegularEnemy*>(enemy) || dynamic_cast<const Ctl::LargeEnemy*>(enemy));
    }
    // A budget of 20 moves x 1000 points.
    EXPECT_LE(health, 20000);
    EXPECT_GT(health, 20000 - 4500);
}

TEST_F(LineGoalTest, AStoredQueueLoadsAsWritten) {
    Open(R"("targets":[{"type":"Enemies","amount":2,"tokenColor":"All","argsList":[
           {"ints":{"color":3},"strings":{"type":"ColorWeakEnemy"}},
           {"ints":{"points":4000},"strings":{"type":"LargeEnemy"}}]}])");
    EXPECT_EQ(Kinds(s), (std::vector<std::string>{"ColorWeakEnemy", "LargeEnemy"}));
    // The front of a stored queue is its first record, so the current enemy must be the weak one.
    // Its stored color 3 reads back as Blue.
    auto* weak = dynamic_cast<Ctl::ColorWeakEnemy*>(line().CurrentEnemy());
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->Color(), TokenColor::Blue);
    EXPECT_EQ(line().Enemies()[1]->Points(), 4000);
    EXPECT_EQ(weak->Health(), 3000);
    // The document written back holds the same queue.
    const auto document = s.Core().GetNewPuzzleJson();
    ASSERT_EQ(document->targets.size(), 1u);
    const auto& records = document->targets[0].argsList;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(*records[0].ints.get("color"), 3);
    EXPECT_EQ(*records[1].strings.get("type"), "LargeEnemy");
    EXPECT_EQ(*records[1].ints.get("points"), 4000);
}

// The stored amount is 2 but only one record can be made. Left at 2, the goal would ask for more
// kills than the queue can give, so it drops to 1.
TEST_F(LineGoalTest, AnUnknownEnemyIsLeftOutAndTheGoalAsksOnlyForTheOthers) {
    Open(R"("targets":[{"type":"Enemies","amount":2,"tokenColor":"All","argsList":[
           {"ints":{},"strings":{"type":"RegularEnemy"}},{"ints":{},"strings":{"type":"DragonEnemy"}}]}])");
    EXPECT_EQ(Kinds(s), (std::vector<std::string>{"RegularEnemy"}));
    ASSERT_NE(line().FindEnemiesTarget(), nullptr);
    EXPECT_EQ(line().FindEnemiesTarget()->amount, 1);
}

// The goal asks for one kill and its argsList is empty, so there is no record to build a queue
// from. The load throws and does not open a level with that goal.
TEST_F(LineGoalTest, AnEnemiesGoalWithNoEnemyToMakeIsALoadError) {
    const std::string level = CoreTest::PlainLevel(
        5, 5, 20, 0, R"("targets":[{"type":"Enemies","amount":1,"tokenColor":"All","argsList":[]}])");
    EXPECT_THROW(s.scene.LoadText("goals-5", level), std::runtime_error);
}

// 1000 is too little for an enemy, so the goal stays as Points with its amount unchanged and the
// queue is empty.
TEST_F(LineGoalTest, ABudgetBelowEveryEnemyKeepsThePointsGoal) {
    Open(PointsGoal(1000));
    ASSERT_NE(line().FindPointsTarget(), nullptr);
    EXPECT_EQ(line().FindPointsTarget()->amount, 1000);
    EXPECT_EQ(line().FindEnemiesTarget(), nullptr);
    EXPECT_EQ(line().EnemyCount(), 0);
    // Pops still count points with no enemy to hit.
    line().DamageEnemy(300);
}

TEST_F(LineGoalTest, ThePointsSettingFollowsTheEditor) {
    Open({}, "goals-1");
    auto setting = s.Core().Mechanics["Points"];
    ASSERT_NE(setting, nullptr);
    std::string offered;
    std::function<void(const std::string&)> answer;
    // AmountDialog is a static hook shared by the whole program, so the one in place is kept and
    // put back at the end. The replacement captures this test's locals by reference and must not
    // outlive them.
    const auto sceneDialog = Ctl::LineMechanicNode::AmountDialog;
    Ctl::LineMechanicNode::AmountDialog = [&](const std::string& text, std::function<void(const std::string&)> act) {
        offered = text;
        answer = std::move(act);
    };
    // Writing the value alone tells nobody; OnMechanicChanged carries it to the goal and then
    // opens the dialog with the same amount as text.
    setting->Values["amount"] = 3000;
    s.Core().OnMechanicChanged("Points", setting);
    ASSERT_NE(line().FindPointsTarget(), nullptr);
    EXPECT_EQ(line().FindPointsTarget()->amount, 3000);
    EXPECT_EQ(offered, "3000");
    ASSERT_TRUE(answer);
    answer("4200");
    EXPECT_EQ(line().FindPointsTarget()->amount, 4200);
    EXPECT_EQ(s.Core().GetMechanicValue("Points", "amount"), 4200);
    // Text that is not a number is ignored, so the goal keeps the 4200 from the answer before it.
    answer("many");
    EXPECT_EQ(line().FindPointsTarget()->amount, 4200);
    // Zero removes the Points goal altogether; it does not leave one with an amount of 0.
    setting->Values["amount"] = 0;
    s.Core().OnMechanicChanged("Points", setting);
    EXPECT_EQ(line().FindPointsTarget(), nullptr);
    Ctl::LineMechanicNode::AmountDialog = sceneDialog;
}

}  // namespace
}  // namespace LineTest
