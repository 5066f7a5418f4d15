/*
 * Drives the goals panel with a real M3Core and checks the items it shows. A test puts goals into
 * the core's list and calls UpdateItems, which creates, keeps or drops one item per goal. Progress
 * goes through the core's puzzle values, which the panel reads back by kind and colour on the next
 * refresh, so a change is visible only after UpdateItems. The last test adds a PuzzleTargetHandler
 * to the core's object and asks it where collected pieces should fly, which depends on the items
 * the panel has built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/control/PuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/PuzzleTargets.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextSprite.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"
#include "tests/engine/goals_ui/WindowTemplates.h"

namespace {

using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::PuzzleValues;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Control::PuzzleTargetHandler;
using Quorvane::Match3::UI::TargetSimpleWrappedItems;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController;

Platform::ObjectTemplate GoalItemTemplate() {
    return WindowTest::ValueIconTemplate("GoalItem", 60, false);
}

class GoalsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quorvane::Match3::RegisterGoalKinds();
        Platform::SceneObject* m3 = engine.CreateObject("M3");
        core = m3->AddComponent<M3Core>();
        core->allowChecks = false;
        core->SetPuzzleValues(std::make_shared<PuzzleValues>());
        auto* list = engine.CreateObject("Goals")->AddComponent<ValueItemIconsController>();
        // The list builds its items from this template, so it has to be set before the first
        // UpdateItems.
        list->Item = GoalItemTemplate();
        panel.itemsController = Platform::Ref<ValueItemIconsController>(list);
        core->SetUITargets(&panel);
    }
    // The core holds a plain pointer to the panel, which is declared after the engine and
    // therefore destroyed before it. Taking the pointer back here keeps the core from outliving
    // what it points to.
    void TearDown() override { core->SetUITargets(nullptr); }

    std::shared_ptr<PuzzleTargetInst> AddGoal(PuzzleTargetType type, TokenColor color, int amount) {
        auto goal = PuzzleTargetInst::NewByType(type, amount);
        goal->tokenColor = color;
        core->targets.push_back(goal);
        return goal;
    }
    // Adds to the running total for that kind and colour, then refreshes by hand, because the
    // panel is brought up to date in these tests only by UpdateItems.
    void Count(PuzzleTargetType type, TokenColor color, int value) {
        core->PuzzleValues()->IncTarget(type, color, value);
        panel.UpdateItems(core->targets);
    }
    ValueItemIconController* Icon(const std::shared_ptr<PuzzleTargetInst>& goal) { return panel.IconOf(goal.get()); }
    // Needs a goal that already has an item, as Icon() gives null for the others.
    float X(const std::shared_ptr<PuzzleTargetInst>& goal) { return Icon(goal)->Node().LocalPosition().x; }

    Platform::Engine engine;
    M3Core* core = nullptr;
    TargetSimpleWrappedItems panel;
};

TEST_F(GoalsPanelTest, TextIsCounterOverAmountAndTheMarkShowsOnceMet) {
    auto goal = AddGoal(PuzzleTargetType::Nuts, TokenColor::All, 10);
    panel.UpdateItems(core->targets);
    ValueItemIconController* icon = Icon(goal);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Value(), "0/10");
    struct Step {
        int add;
        const char* text;
        bool checked;
    };
    // The steps add up: 4, then 4 + 5 = 9, then 9 + 1 = 10. The mark must stay off at 9/10 and
    // appear at exactly 10/10, with "Check" and "Open" always opposite.
    for (const Step& s : {Step{4, "4/10", false}, Step{5, "9/10", false}, Step{1, "10/10", true}}) {
        Count(PuzzleTargetType::Nuts, TokenColor::All, s.add);
        EXPECT_EQ(icon->Value(), s.text);
        EXPECT_EQ(icon->IsChecked(), s.checked) << s.text;
        EXPECT_EQ(icon->Object().FindChild("Check")->ActiveSelf(), s.checked) << s.text;
        EXPECT_EQ(icon->Object().FindChild("Open")->ActiveSelf(), !s.checked) << s.text;
    }
    EXPECT_EQ(panel.IconOf(goal.get()), icon) << "a refresh keeps the item";
}

TEST_F(GoalsPanelTest, OneValueGoalIsCheckedWhenWhatIsLeftReachesZero) {
    auto honey = AddGoal(PuzzleTargetType::Honey, TokenColor::All, 3);
    panel.UpdateItems(core->targets);
    EXPECT_EQ(Icon(honey)->Value(), "0/3");
    EXPECT_FALSE(Icon(honey)->IsChecked());
    // Here progress lowers the goal's own amount while the counter stays at 0, so the goal is met
    // at "0/0" and not by the counter climbing to 3.
    honey->amount = 0;
    panel.UpdateItems(core->targets);
    EXPECT_EQ(Icon(honey)->Value(), "0/0");
    EXPECT_TRUE(Icon(honey)->IsChecked());
}

TEST_F(GoalsPanelTest, RemovedMiddleGoalClosesTheGapAndLaterGoalsAppend) {
    auto a = AddGoal(PuzzleTargetType::Nuts, TokenColor::All, 5);
    auto b = AddGoal(PuzzleTargetType::Crates, TokenColor::All, 5);
    auto c = AddGoal(PuzzleTargetType::Eggs, TokenColor::All, 5);
    panel.UpdateItems(core->targets);
    const float first = X(a), second = X(b);
    ASSERT_LT(first, second);
    EXPECT_LT(second, X(c));

    // Drops the middle goal b. Its item has to go, a stays in place and c moves to the position b
    // had.
    core->targets.erase(core->targets.begin() + 1);
    panel.UpdateItems(core->targets);
    EXPECT_EQ(panel.IconOf(b.get()), nullptr);
    EXPECT_EQ(panel.itemsController->Count(), 2);
    EXPECT_FLOAT_EQ(X(a), first);
    EXPECT_FLOAT_EQ(X(c), second);

    // A later goal goes after the existing ones even when listed first.
    auto d = AddGoal(PuzzleTargetType::Cones, TokenColor::All, 1);
    // Rotating the reversed range by one brings the last goal to the front, turning a, c, d into
    // d, a, c.
    std::rotate(core->targets.rbegin(), core->targets.rbegin() + 1, core->targets.rend());
    panel.UpdateItems(core->targets);
    EXPECT_GT(X(d), X(c));
}

TEST_F(GoalsPanelTest, SameKindAndColourGetTwoItemsSharingOneCounter) {
    auto red = AddGoal(PuzzleTargetType::CollectTokens, TokenColor::Red, 8);
    auto twin = AddGoal(PuzzleTargetType::CollectTokens, TokenColor::Red, 8);
    auto green = AddGoal(PuzzleTargetType::CollectTokens, TokenColor::Green, 8);
    // Different totals for green and red show that colour is part of the counter's key, while the
    // two red goals have separate items reading the same 2.
    Count(PuzzleTargetType::CollectTokens, TokenColor::Green, 3);
    Count(PuzzleTargetType::CollectTokens, TokenColor::Red, 2);
    EXPECT_NE(Icon(red), Icon(twin));
    EXPECT_EQ(Icon(red)->Value(), "2/8");
    EXPECT_EQ(Icon(twin)->Value(), "2/8");
    EXPECT_EQ(Icon(green)->Value(), "3/8");
}

TEST_F(GoalsPanelTest, EveryItemGetsAStillIconUnderItsSprite) {
    auto goal = AddGoal(PuzzleTargetType::Nuts, TokenColor::All, 1);
    panel.UpdateItems(core->targets);
    Platform::SceneObject* sprite = Icon(goal)->Object().FindChild("Sprite");
    // Fatal, because the next line takes the first child.
    ASSERT_EQ(sprite->Children().size(), 1u);
    const Platform::SceneNode& picture = sprite->Children().front()->Node();
    EXPECT_FLOAT_EQ(picture.LocalPosition().z, -1.0f);
    EXPECT_FLOAT_EQ(picture.LocalScale().x, 0.6f);
    panel.UpdateItems(core->targets);
    EXPECT_EQ(sprite->Children().size(), 1u) << "a refresh does not redraw the picture";
}

TEST_F(GoalsPanelTest, ClearDropsItemsAndTheNextUpdateBuildsFreshOnes) {
    auto goal = AddGoal(PuzzleTargetType::Nuts, TokenColor::All, 1);
    panel.UpdateItems(core->targets);
    // The reference turns false once its object is gone, so it can be tested after the item is
    // dropped, where a plain pointer could not.
    Platform::Ref<ValueItemIconController> old(Icon(goal));
    panel.Clear();
    engine.AdvanceFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(panel.IconOf(goal.get()), nullptr);
    panel.UpdateItems(core->targets);
    EXPECT_NE(Icon(goal), nullptr);
}

TEST_F(GoalsPanelTest, PiecesFlyToTheGoalsSpriteLiftedTowardTheViewerOrToTheOrigin) {
    auto* handler = core->Object().AddComponent<PuzzleTargetHandler>();
    handler->m3Core = Platform::Ref<M3Core>(core);
    auto nuts = AddGoal(PuzzleTargetType::Nuts, TokenColor::All, 3);
    EXPECT_EQ(handler->GetFlightTarget(PuzzleTargetType::Nuts, TokenColor::All), Platform::Vec3(0, 0, 0))
        << "no item yet";
    // Moves the list away from the origin, so that a real sprite position cannot be confused with
    // the (0, 0, 0) returned when a goal has no item.
    panel.itemsController->Node().SetPosition({100, 50, 0});
    panel.UpdateItems(core->targets);
    const Platform::Vec3 sprite = Icon(nuts)->Object().FindChild("Sprite")->Node().Position();
    EXPECT_EQ(handler->GetFlightTarget(PuzzleTargetType::Nuts, TokenColor::All),
              Platform::Vec3(sprite.x, sprite.y, sprite.z - 5));
    EXPECT_EQ(handler->GetFlightTarget(PuzzleTargetType::Eggs, TokenColor::All), Platform::Vec3(0, 0, 0))
        << "no such goal";
}

}  // namespace
