/*
 * Checks how goals are made from a kind or a saved record, how they read live amounts from the
 * running core, and how counters add up towards them. Goals come from the PuzzleTargetInst
 * factory, and a scene test puts them into the core's target list, where the cap on a count looks
 * them up. The core is reached through a global instance, so tests that need it absent assert that
 * first. Counters live in PuzzleValues, which some tests build on their own and one takes from a
 * loaded level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "BoardSceneFixture.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/PuzzleTargets.h"

namespace {

using namespace Quorvane::Match3;
using namespace Quorvane::Match3::Code::Puzzle::PuzzleTargets;
using namespace Quorvane::Match3::Puzzle::PuzzleTargets;

// Casts without a range check, on purpose: the factory tests also need values that are not kinds.
PuzzleTargetType Kind(int value) {
    return static_cast<PuzzleTargetType>(value);
}

// A headless board scene with a small level loaded; each test sets the core's live goals itself.
class GoalSceneTest : public ::testing::Test {
protected:
    // The target list is emptied after loading, so a test's goals are the only ones and their
    // order is the order of its AddGoal calls. The last check matters because goals find the core
    // through the global instance, not through this fixture.
    void SetUp() override {
        ASSERT_TRUE(scene.LoadText("goals-1", R"({"width":3,"height":3})"));
        core = scene.core;
        core->targets.clear();
        ASSERT_EQ(M3Core::Instance(), core);
    }

    // The list and the caller share one goal object, so a later change through the returned
    // pointer is seen by the core as well. Order counts: lookups by type take the first match.
    std::shared_ptr<PuzzleTargetInst> AddGoal(PuzzleTargetType type, int amount, TokenColor color) {
        auto goal = PuzzleTargetInst::NewByType(type, amount);
        goal->tokenColor = color;
        core->targets.push_back(goal);
        return goal;
    }

    CoreTest::BoardScene scene;
    // Borrowed from the scene and null until SetUp has loaded the level.
    M3Core* core = nullptr;
};

// ---------------------------------------------------------------- factory

// The goal kinds are given to the factory by the goals subsystem.
class PuzzleTargetInstTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGoalKinds(); }
};

TEST_F(PuzzleTargetInstTest, NewByTypeMakesEveryKind) {
    // With no amount given, a new goal must start at 0, for any colour and without arguments,
    // whatever its kind.
    for (int i = 0; i < PuzzleTargetTypeCount; ++i) {
        auto goal = PuzzleTargetInst::NewByType(Kind(i));
        ASSERT_NE(goal, nullptr) << i;
        EXPECT_EQ(goal->Type(), Kind(i)) << i;
        EXPECT_EQ(goal->amount, 0);
        EXPECT_EQ(goal->tokenColor, TokenColor::All);
        EXPECT_TRUE(goal->argsList.empty());
    }
    // Ties kind numbers to their classes, so reordering the enumeration or registering a class
    // under the wrong kind fails here.
    EXPECT_NE(dynamic_cast<IceCubeTarget*>(PuzzleTargetInst::NewByType(Kind(24)).get()), nullptr);
    EXPECT_NE(dynamic_cast<IceTarget*>(PuzzleTargetInst::NewByType(Kind(33)).get()), nullptr);
    EXPECT_NE(dynamic_cast<TilesTarget*>(PuzzleTargetInst::NewByType(Kind(0)).get()), nullptr);
    EXPECT_NE(dynamic_cast<ColorfulCupcakesTarget*>(PuzzleTargetInst::NewByType(Kind(38)).get()), nullptr);
}

TEST_F(PuzzleTargetInstTest, NewByTypeOutsideTheEnumerationNamesTheArgument) {
    // 38 is the last kind, so 39 is the first value past the end; -1 and 1000 cover below and far
    // above.
    for (int value : {39, -1, 1000}) {
        try {
            PuzzleTargetInst::NewByType(Kind(value));
            ADD_FAILURE() << value << " accepted";
        } catch (const std::out_of_range& e) {
            // rfind with position 0 can only match at the start, so this is a prefix test: the
            // message must begin with the argument's name.
            EXPECT_EQ(std::string(e.what()).rfind("targetType", 0), 0u) << e.what();
        }
    }
    PuzzleTarget record;
    record.type = Kind(39);
    EXPECT_THROW(PuzzleTargetInst::NewByJson(record), std::out_of_range);
}

TEST_F(PuzzleTargetInstTest, RecordRoundTrip) {
    PuzzleTarget record;
    record.type = PuzzleTargetType::Enemies;
    record.amount = 4;
    record.tokenColor = TokenColor::Yellow;
    record.argsList.push_back(JsonTargetArgs{{{"hp", 2}}, {{"type", "Slime"}}});

    auto goal = PuzzleTargetInst::NewByJson(record);
    EXPECT_EQ(goal->Type(), PuzzleTargetType::Enemies);
    EXPECT_EQ(goal->amount, 4);
    EXPECT_EQ(goal->tokenColor, TokenColor::Yellow);
    EXPECT_EQ(goal->argsList, record.argsList);
    record.argsList.clear();
    // Clearing the record must leave the goal's own list with its one entry.
    EXPECT_EQ(goal->argsList.size(), 1u);  // a copy, not a view

    const PuzzleTarget back = goal->ToPuzzleTarget();
    EXPECT_EQ(back.type, PuzzleTargetType::Enemies);
    EXPECT_EQ(back.amount, 4);
    EXPECT_EQ(back.tokenColor, TokenColor::Yellow);
    EXPECT_TRUE(back.argsList.empty());  // the base kind saves no extra arguments

    EXPECT_EQ(PuzzleTargetInst::NewByType(PuzzleTargetType::Nuts, 12)->amount, 12);
}

TEST_F(PuzzleTargetInstTest, OneValueKindsAreHoneyCarpetAndIvy) {
    // Running over the whole enumeration also catches a kind that wrongly reports true, not just
    // the three expected ones.
    for (int i = 0; i < PuzzleTargetTypeCount; ++i) {
        const auto type = Kind(i);
        const bool expected =
            type == PuzzleTargetType::Honey || type == PuzzleTargetType::Carpet || type == PuzzleTargetType::Ivy;
        EXPECT_EQ(PuzzleTargetInst::NewByType(type)->IsOneValueTargetType(), expected) << i;
    }
}

TEST_F(PuzzleTargetInstTest, WithoutACoreGoalsCountNothing) {
    // Precondition: no scene from an earlier test may still be alive, or the zeros below would not
    // show the case without a core.
    ASSERT_EQ(M3Core::Instance(), nullptr);
    auto goal = PuzzleTargetInst::NewByType(PuzzleTargetType::Cones, 5);
    EXPECT_EQ(goal->GetFromCoreTargets(PuzzleTargetType::Cones), 0);
    EXPECT_EQ(goal->CountTargets(), 0);
    EXPECT_TRUE(goal->GetTargetPoints().empty());
    EXPECT_TRUE(static_cast<bool>(goal->IconGO())) << "every kind has its icon getter";
}

TEST_F(GoalSceneTest, CoreTargetsGiveTheFirstLiveAmountOfTheType) {
    AddGoal(PuzzleTargetType::Tiles, 9, TokenColor::All);
    AddGoal(PuzzleTargetType::CollectTokens, 7, TokenColor::Red);
    AddGoal(PuzzleTargetType::CollectTokens, 3, TokenColor::Blue);
    // The probe is an Eggs goal that is not in the core's list, which shows that the lookup
    // follows the type passed in and not the probe's own.
    auto probe = PuzzleTargetInst::NewByType(PuzzleTargetType::Eggs);
    EXPECT_EQ(probe->Core(), core);
    EXPECT_EQ(probe->GetFromCoreTargets(PuzzleTargetType::CollectTokens), 7);
    EXPECT_EQ(probe->GetFromCoreTargets(PuzzleTargetType::Tiles), 9);
    EXPECT_EQ(probe->GetFromCoreTargets(PuzzleTargetType::Eggs), 0);
    // targets[1] is the red goal of 7, the first of its type, so its own count agrees with the
    // lookup above.
    EXPECT_EQ(core->targets[1]->CountTargets(), 7);
}

// ---------------------------------------------------------------- counters

TEST_F(GoalSceneTest, IncTargetNeverPassesAPositiveLiveGoal) {
    struct Case {
        const char* label;
        int liveAmount;  // -1: no live goal
        TokenColor liveColor;
        int expected;
    };
    // Two counts of 3 make 6 in each case. Only a positive goal of the same type and colour cuts
    // that down, as with the red goal of 5; the other rows each break one of those conditions and
    // keep 6.
    const Case cases[] = {
        {"capped at the goal", 5, TokenColor::Red, 5},
        {"a goal of 0 does not cap", 0, TokenColor::Red, 6},
        {"no goal, no cap", -1, TokenColor::Red, 6},
        {"a goal of another colour does not cap", 4, TokenColor::Green, 6},
        {"an any-colour goal is not found for a coloured count", 2, TokenColor::All, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        core->targets.clear();
        if (c.liveAmount >= 0) AddGoal(PuzzleTargetType::CollectTokens, c.liveAmount, c.liveColor);
        PuzzleValues values;
        // Loading and earlier cases may have recorded display calls; clearing them makes the total
        // below belong to the two counts alone.
        scene.display.calls.clear();
        values.IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 3);
        values.IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 3);
        EXPECT_EQ(values.GetValue(PuzzleTargetType::CollectTokens, TokenColor::Red), c.expected);
        // The second count must find the first one's counter rather than add another.
        EXPECT_EQ(values.List().size(), 1u);
        EXPECT_EQ(scene.display.Count("SetTargetText"), 2);  // the goals view refreshes after every count
    }
}

TEST_F(GoalSceneTest, AnyColourCountIsCappedByTheFirstGoalOfTheType) {
    AddGoal(PuzzleTargetType::Nuts, 4, TokenColor::All);
    PuzzleValues values;
    // An uncoloured count does find the goal, so 10 stops at 4 in a single step.
    values.IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 10);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::Nuts, TokenColor::All), 4);
}

TEST(PuzzleValuesTest, CountingTheLastItemRunsTheWinTest) {
    // Builds its own scene instead of using the fixture, which would empty the target list; here
    // the goal has to come from the level text.
    CoreTest::BoardScene scene;
    ASSERT_TRUE(scene.LoadText("goals-2", R"({"width":3,"height":3,
        "targets":[{"type":"CollectTokens","amount":4,"tokenColor":"Red","argsList":[]}]})"));
    PuzzleValues* values = scene.core->PuzzleValues();
    ASSERT_NE(values, nullptr);
    values->IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 3);
    EXPECT_FALSE(values->IsComplete);
    // 3 of 4 leaves the level open; the next 3 would make 6, is capped at 4, and meeting the goal
    // sets IsComplete.
    values->IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 3);
    EXPECT_EQ(values->GetValue(PuzzleTargetType::CollectTokens, TokenColor::Red), 4);
    EXPECT_TRUE(values->IsComplete);
}

TEST(PuzzleValuesTest, CountersAreFoundByTypeAndColour) {
    // Without a core there are no live goals, so nothing caps the sums below.
    ASSERT_EQ(M3Core::Instance(), nullptr);
    PuzzleValues values;
    values.IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 2);
    values.IncTarget(PuzzleTargetType::Cones, TokenColor::All, 1);
    values.IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Green, 5);
    // All finds the first counter of the type, whatever its colour, and adds there.
    values.IncTarget(PuzzleTargetType::CollectTokens, TokenColor::All, 1);

    // Red was counted first, so both the count and the read with All land on it: 2 + 1 = 3, while
    // Green keeps its 5. The read gives that one counter, not the sum over colours.
    EXPECT_EQ(values.GetValue(PuzzleTargetType::CollectTokens, TokenColor::All), 3);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::CollectTokens, TokenColor::Red), 3);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::CollectTokens, TokenColor::Green), 5);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::CollectTokens, TokenColor::Blue), 0);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::Eggs, TokenColor::All), 0);
    // Three counters from four counts, kept in the order they were first used.
    ASSERT_EQ(values.List().size(), 3u);
    EXPECT_EQ(values.List()[1].type, PuzzleTargetType::Cones);
    EXPECT_EQ(values.List()[2].tokenColor, TokenColor::Green);

    // A coloured count of a type counted so far only as All starts its own counter.
    values.IncTarget(PuzzleTargetType::Cones, TokenColor::Blue, 4);
    EXPECT_EQ(values.GetValue(PuzzleTargetType::Cones, TokenColor::Blue), 4);
    // The uncoloured Cones counter was made first, so All still reads it and the 4 blue ones leave
    // it at 1.
    EXPECT_EQ(values.GetValue(PuzzleTargetType::Cones, TokenColor::All), 1);
}

TEST(PuzzleValuesTest, EndFlags) {
    PuzzleValues values;
    EXPECT_FALSE(values.IsComplete || values.IsFailed || values.AllBombsCleared);
    EXPECT_FALSE(values.IsCompleteOrFailed());
    values.SetFailed();
    EXPECT_TRUE(values.IsFailed);
    EXPECT_TRUE(values.IsCompleteOrFailed());
    // A second object is needed because the first is already failed and could not show that
    // completion alone ends the level.
    PuzzleValues won;
    won.IsComplete = true;
    EXPECT_TRUE(won.IsCompleteOrFailed());
}

}  // namespace
