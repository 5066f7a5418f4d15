// Puzzle state and settings of the core: move counting, taps, weights, mechanic settings, goal recount, names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3StartBoosters.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::JsonMechanic;
using Quorvane::Match3::PuzzleTargetType;

class PuzzleStateTest : public BoardSceneTest {};

TEST_F(PuzzleStateTest, IncStepCountsOnlyWhileActionsRemainOrTheBotPlays) {
    struct Case {
        const char* name;
        bool complete;
        bool autoPlay;
        int step, maxSteps, maxTime;
        float time;
        // One flag gives the expected result for the step counter, the event, the control's call
        // and the display, as these four must agree.
        bool counted;
    };
    // With maxTime 0 the step limit decides, so step 20 of 20 is refused unless the bot plays.
    // With maxTime 60 the clock decides instead: step 50 of 20 still counts at 59.0, while step 0
    // of 20 is refused at 60.5. A completed puzzle refuses the step in either mode, bot or not.
    const Case cases[] = {
        {"moves left", false, false, 3, 20, 0, 0.0f, true},
        {"limit used up", false, false, 20, 20, 0, 0.0f, false},
        {"limit used up, bot plays", false, true, 20, 20, 0, 0.0f, true},
        {"complete", false, false, 3, 20, 0, 0.0f, true},
        {"complete blocks even the bot", true, true, 3, 20, 0, 0.0f, false},
        {"clock within limit", false, false, 50, 20, 60, 59.0f, true},
        {"clock past limit", false, false, 0, 20, 60, 60.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* core = scene.core;
        // A new values object for each case keeps the completed state of one case out of the next.
        core->SetPuzzleValues(std::make_shared<Quorvane::Match3::PuzzleValues>());
        core->PuzzleValues()->IsComplete = c.complete;
        core->autoPlay = c.autoPlay;
        core->currentStep = c.step;
        core->maxSteps = c.maxSteps;
        core->maxTime = c.maxTime;
        core->currentTime = c.time;
        // The control's record runs on through all cases, so the calls are counted as a
        // difference.
        const int incBefore = scene.control->Count("OnIncStep");
        int raised = 0;
        // The listener refers to a variable of this loop pass and must be removed before the pass
        // ends. Left in place, it would write to a variable that no longer exists when the next
        // case raises the event.
        const auto token = M3Core::IncStepEvent.Subscribe([&] { ++raised; });
        core->IncStep();
        M3Core::IncStepEvent.Unsubscribe(token);
        EXPECT_EQ(core->currentStep, c.step + (c.counted ? 1 : 0));
        EXPECT_EQ(raised, c.counted ? 1 : 0);
        EXPECT_EQ(scene.control->Count("OnIncStep") - incBefore, c.counted ? 1 : 0);
        if (c.counted) {
            EXPECT_EQ(scene.display.lastSteps, c.step + 1);
        }
    }
}

TEST_F(PuzzleStateTest, TokenWeightFollowsColoursAndPuzzleSettings) {
    auto* core = scene.core;
    core->colors = 5;
    // The weight is 10 for each colour, here 5 x 10 = 50.
    EXPECT_EQ(core->GetTokenWeight("SimpleToken"), 50);
    EXPECT_EQ(core->GetTokenWeight("ConeToken"), 0) << "a kind without a setting";

    core->Mechanics["DogTreatToken"] = std::make_shared<JsonMechanic>();
    core->Mechanics["DogTreatToken"]->Values["tFreq"] = 10;
    core->Mechanics["DogTreatToken"]->Values["maxOnField"] = 3;
    EXPECT_EQ(core->GetTokenWeight("DogTreatToken"), 10) << "below its limit the weight is tFreq";

    // Three pieces of a limited kind on the board reach a limit of 3.
    ASSERT_TRUE(scene.LoadText(
        "w-1",
        PlainLevel(
            3, 1, 20, 0,
            R"("tokens":[{"x":0,"y":0,"name":"EmptyToken"},{"x":1,"y":0,"name":"EmptyToken"},{"x":2,"y":0,"name":"EmptyToken"}])")));
    ASSERT_EQ(scene.TokenCount(), 3);
    auto limit = std::make_shared<JsonMechanic>();
    limit->Values["tFreq"] = 7;
    limit->Values["maxOnField"] = 3;
    // The core's table shares this object with the test, so the change of maxOnField below takes
    // effect without another assignment. With 3 pieces on the board a limit of 3 is reached and
    // the weight is 0; with a limit of 4 there is room for one more and the weight is tFreq, 7.
    core->Mechanics["EmptyToken"] = limit;
    EXPECT_EQ(core->GetTokenWeight("EmptyToken"), 0);
    limit->Values["maxOnField"] = 4;
    EXPECT_EQ(core->GetTokenWeight("EmptyToken"), 7);
}

TEST_F(PuzzleStateTest, AddJsonMechanicRaisesOnlyForANewKey) {
    int dirty = 0, listChanged = 0;
    M3Core::MarkEditorDirtyEvent.Subscribe([&] { ++dirty; });
    M3Core::MechanicListChangedEvent.Subscribe([&] { ++listChanged; });
    auto first = std::make_shared<JsonMechanic>();
    first->Values["tFreq"] = 10;
    scene.core->AddJsonMechanic("DogTreatToken", first);
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(listChanged, 1);

    auto second = std::make_shared<JsonMechanic>();
    second->Values["tFreq"] = 99;
    // The first setting stays. The 99 offered for a key already present is dropped without an
    // error, so a caller that wants to change a value has to do it on the stored object.
    scene.core->AddJsonMechanic("DogTreatToken", second);
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(listChanged, 1);
    EXPECT_EQ(scene.core->GetMechanicValue("DogTreatToken", "tFreq"), 10);
    EXPECT_EQ(Quorvane::Match3::M3Gravity::GetTokenWeight("DogTreatToken"), 10) << "gravity saw the new setting";
    // A missing value and a missing mechanic both read as 0, so the result alone does not tell
    // them from a stored 0.
    EXPECT_EQ(scene.core->GetMechanicValue("DogTreatToken", "maxOnField"), 0);
    EXPECT_EQ(scene.core->GetMechanicValue("Missing", "tFreq"), 0);
}

TEST_F(PuzzleStateTest, LevelNumberAndLabel) {
    struct Case {
        const char* name;
        int number;
        const char* label;
    };
    // In "set-63-1" the 63 counts and not the 1 at the end. The label is filled up with zeros to
    // five digits, and a longer number such as 123456 is kept whole.
    const Case cases[] = {
        {"set-63", 63, "00063"},
        {"set-63-1", 63, "00063"},
        {"puzzle-2638", 2638, "02638"},
        {"set-123456", 123456, "123456"},
    };
    for (const auto& c : cases) {
        scene.core->puzzleName = c.name;
        EXPECT_EQ(scene.core->GetLevelNumber(), c.number) << c.name;
        EXPECT_EQ(scene.core->GetLevelLabel(), c.label) << c.name;
    }
    // A name without a number throws instead of giving 0, so the level number may not be asked for
    // until a numbered puzzle name is set.
    scene.core->puzzleName = "nonumber";
    EXPECT_THROW(scene.core->GetLevelNumber(), std::invalid_argument);
}

TEST_F(PuzzleStateTest, SecondTapSwapsOnlyWithASideNeighbour) {
    ASSERT_TRUE(scene.LoadText("tap-1", PlainLevel(4, 4)));
    auto* core = scene.core;
    auto* swap = scene.coreObject->AddComponent<RecordingSwap>();
    core->swapTokensHandler = swap;
    struct Case {
        const char* name;
        Platform::GridPoint second;
        bool swaps;
    };
    // A side neighbour of 1, 1 differs from it by one in a single coordinate. The cell 2, 2
    // differs in both and 3, 1 differs by two, so neither of them swaps.
    const Case cases[] = {
        {"east neighbour", {2, 1}, true},
        {"north neighbour", {1, 2}, true},
        {"diagonal", {2, 2}, false},
        {"two cells away", {3, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case left a token selected. Without this step the tap on 1, 1 would count as a
        // second tap and not as a first.
        core->ClearSelection();
        core->Select({1, 1});
        ASSERT_TRUE(core->selected);
        AbstractToken* first = core->selected.Get();
        // The requests pile up over the cases, so what matters is how many this second tap adds.
        const std::size_t before = swap->requests.size();
        core->Select(c.second);
        EXPECT_EQ(swap->requests.size() - before, c.swaps ? 1u : 0u);
        if (c.swaps) {
            EXPECT_EQ(swap->requests.back().first, (Platform::GridPoint{1, 1}));
            EXPECT_EQ(swap->requests.back().second, c.second);
            EXPECT_EQ(core->selected.Get(), first) << "the selection stays";
        } else {
            // A tap on any other cell starts a new choice: the selection moves there and the first
            // token loses its mark.
            ASSERT_TRUE(core->selected);
            EXPECT_EQ(core->selected->Point, c.second);
            EXPECT_FALSE(first->IsSelected());
            EXPECT_TRUE(core->selected->IsSelected());
        }
    }
}

TEST_F(PuzzleStateTest, TouchFiltersAndDownListeners) {
    auto* core = scene.core;
    EXPECT_TRUE(core->IsAllowedPoint({5, 5})) << "no filter allows every point";
    // The first point added switches the filter on; from then on a point not in the list is
    // refused.
    core->AllowedPoints.Add({1, 2});
    EXPECT_TRUE(core->IsAllowedPoint({1, 2}));
    EXPECT_FALSE(core->IsAllowedPoint({5, 5}));

    int calls = 0;
    // A listener that removes every listener still lets the rest of this round run.
    core->OnDownListeners.push_back([&] {
        ++calls;
        core->OnDownListeners.clear();
    });
    core->OnDownListeners.push_back([&] { ++calls; });
    // The round must not walk the live list, since the first listener empties it halfway through.
    // Both listeners run, which makes 2 calls; the second round finds the list empty and adds
    // none.
    core->CallOnDownEvent();
    EXPECT_EQ(calls, 2);
    core->CallOnDownEvent();
    EXPECT_EQ(calls, 2);
}

TEST_F(PuzzleStateTest, UpdateTargetWithNothingOnTheBoardAddsNoGoal) {
    ASSERT_TRUE(scene.LoadText("ut-1", PlainLevel(3, 3, 20, 0, R"("targets":[{"type":"Honey","amount":5}])")));
    auto* core = scene.core;
    // Goals are kept twice, in the running core and in the puzzle document. Emptying the running
    // list shows that a recount of 0 does not put the goal back there, while the entry in the
    // document goes from 5 to 0.
    core->targets.clear();
    M3Core::UpdateTarget(PuzzleTargetType::Honey, true, false, false);
    EXPECT_TRUE(core->targets.empty());
    ASSERT_EQ(core->Puzzle()->targets.size(), 1u);
    EXPECT_EQ(core->Puzzle()->targets[0].amount, 0) << "a one-value goal records the recount";

    // Nuts was not a goal of this level, and finding none on the board does not make it one.
    M3Core::UpdateTarget(PuzzleTargetType::Nuts, true, false, false);
    EXPECT_TRUE(core->targets.empty());
}

TEST_F(PuzzleStateTest, ClearEventIsNeverRaised) {
    int calls = 0;
    scene.core->ClearEvent.Subscribe([&] { ++calls; });
    // The puzzle is cleared twice here, once within the load and once directly, and neither raises
    // the event. Code that has to react to a clear cannot wait for it.
    ASSERT_TRUE(scene.LoadText("ce-1", PlainLevel(3, 3)));
    scene.core->Clear();
    EXPECT_EQ(calls, 0);
}

TEST_F(PuzzleStateTest, SetBoostersAnnouncesOnlyChosenBoosters) {
    int used = 0;
    M3Core::UsedAnyStartBoosterEvent.Subscribe([&] { ++used; });
    // An empty choice is valid and stays silent. With one key the event comes from SetBoosters
    // itself, before any puzzle is loaded.
    scene.core->SetBoosters({});
    EXPECT_EQ(used, 0);
    scene.core->SetBoosters({"Rainbow"});
    EXPECT_EQ(used, 1);
}

TEST_F(PuzzleStateTest, ControlThatIsNotAControlIsABadCast) {
    // The core's reference accepts the base behaviour, and the type is checked when Control is
    // called. A wrong type throws there, while an empty reference gives null.
    auto* plain = scene.coreObject->AddComponent<Quorvane::Match3::Control::ControlBehaviour>();
    scene.core->control = plain;
    EXPECT_THROW(scene.core->Control(), std::bad_cast);
    scene.core->control.Reset();
    EXPECT_EQ(scene.core->Control(), nullptr);
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

TEST_F(PuzzleStateTest, BoosterByNameReplacesOnePlainToken) {
    ASSERT_TRUE(scene.LoadText("boost-1", PlainLevel(2, 1)));
    auto* core = scene.core;
    core->AddBoosterByName("EmptyToken");
    int empties = 0, plain = 0;
    // A token that is not an EmptyToken counts as plain. The booster takes the place of one of the
    // two, so the total stays 2.
    for (const auto& [p, t] : scene.board->Tokens()) (t->TypeName() == "EmptyToken" ? empties : plain)++;
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(scene.TokenCount(), 2);

    // No plain token left for a second one: it is logged and nothing changes.
    core->AddBoosterByName("EmptyToken");
    // The call above used up the last plain token, 2 - 1 - 1 = 0. The capture starts after it, so
    // the message can come from the next call alone.
    Platform::LogCapture log;
    core->AddBoosterByName("EmptyToken");
    EXPECT_TRUE(log.Contains("No more space for booster: EmptyToken"));
    EXPECT_EQ(scene.TokenCount(), 2);
}

TEST_F(PuzzleStateTest, StartBoostersArePlacedByOneLoadOnly) {
    // The key stands for no known booster, yet the load still uses it up: the list is empty
    // afterwards although nothing was spent.
    scene.core->SetBoosters({"Unlisted"});
    ASSERT_TRUE(scene.LoadText("boost-2", PlainLevel(3, 3)));
    EXPECT_TRUE(scene.core->_startBoosters->boosters.empty()) << "the chosen keys are used once";
    EXPECT_EQ(scene.display.Count("SpendByKey Unlisted"), 0) << "a key outside the table is ignored";
}

}  // namespace
}  // namespace CoreTest
