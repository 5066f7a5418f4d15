/*
 * Checks two things: how a goal list keeps its icons in step with its elements, and how a template
 * is copied under an item as a bare picture. The list tests share a fixture that wires a goal list
 * to an icon controller inside a live engine; each one calls UpdateItems, often twice, and
 * compares the icon pointers before and after to tell a refresh from a rebuild. The picture tests
 * call the copying and stripping functions directly on objects they create. A counting component
 * shows whether a copied script ever got to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/MySimpleWrappedItems.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"
#include "tests/engine/goals_ui/WindowTemplates.h"

namespace {

using Quorvane::Match3::UI::MySimpleWrappedItems;
using Quorvane::Match3::UI::SetPrettyPicture;
using Quorvane::Match3::UI::StripAllGameScripts;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemButtonHandler;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController;

// Plays the part of a game script that a picture must not carry along. Awake only counts, so a
// copy that was stripped too late leaves a trace.
class Behaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(Behaviour, Platform::SceneComponent, "Tests.Behaviour")

public:
    // Shared by all tests in the process, so a test that reads it has to set it to zero first.
    static inline int awakenings = 0;

protected:
    void Awake() override { ++awakenings; }
};

struct Goal {
    int amount = 0;
    int achieved = 0;
};

Platform::ObjectTemplate IconTemplate() {
    return WindowTest::ValueIconTemplate("Icon", 50, true);
}

// Behaviours and touch items sit on both the root and the child, so stripping has to reach both
// levels, while the sprite and the label are the drawings that must survive.
Platform::ObjectTemplate PictureTemplate() {
    return Platform::ObjectTemplate("Picture", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::SpriteView>();
        o.AddComponent<Behaviour>();
        o.AddComponent<Platform::TouchItem>();
        Platform::SceneObject* child = o.CreateChild("Caption");
        child->AddComponent<Platform::TextLabel>();
        child->AddComponent<Platform::TouchItem>();
        child->AddComponent<Behaviour>();
    });
}

class GoalIcons : public MySimpleWrappedItems<Goal> {
public:
    // A member because GetGOByTarget hands out its address, which has to stay valid between
    // updates.
    Platform::ObjectTemplate picture = PictureTemplate();
    std::vector<Goal*> clicked;

    // The achieved count is not capped at the amount: 12 achieved of 10 reads "12/10".
    std::string GetTextByTarget(Goal* g) override {
        return std::to_string(g->achieved) + "/" + std::to_string(g->amount);
    }
    const Platform::ObjectTemplate* GetGOByTarget(Goal*) override { return &picture; }
    // Passing the amount counts as well as meeting it: 12 of 10 is checked, 1 of 5 is not.
    bool IsChecked(Goal* g) override { return g->achieved >= g->amount; }
    void OnClick(ValueItemIconController*, const Platform::ObjectTemplate*, Goal* g) override { clicked.push_back(g); }
};

class WrappedItemsTest : public ::testing::Test {
protected:
    // The icon template is set before any test calls UpdateItems. The goals are written amount
    // first, so they read 12/10, 1/5 and 0/3, and only the first starts out checked.
    WrappedItemsTest() {
        auto* list = engine.CreateObject("Goals")->AddComponent<ValueItemIconsController>();
        list->Item = IconTemplate();
        icons.itemsController = Platform::Ref<ValueItemIconsController>(list);
        goals = {std::make_shared<Goal>(Goal{10, 12}), std::make_shared<Goal>(Goal{5, 1}),
                 std::make_shared<Goal>(Goal{3, 0})};
    }

    std::vector<ValueItemIconController*> Icons() { return icons.itemsController->Items(); }
    static std::string Text(ValueItemIconController* icon) { return icon->Value(); }
    // The picture is the first child of the icon's Sprite object; null means there is no Sprite or
    // nothing hangs under it.
    static Platform::SceneObject* PictureOf(ValueItemIconController* icon) {
        Platform::SceneObject* sprite = icon->Object().FindChild("Sprite");
        return sprite && sprite->ChildCount() ? sprite->Child(0) : nullptr;
    }

    // Declared first so that it is built before the list and destroyed after it, as the list
    // refers to a component in this engine.
    Platform::Engine engine;
    GoalIcons icons;
    std::vector<std::shared_ptr<Goal>> goals;
};

TEST_F(WrappedItemsTest, IconShowsTextCheckedMarksAndPicture) {
    icons.UpdateItems(goals);
    auto list = Icons();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Text(list[0]), "12/10");
    EXPECT_TRUE(list[0]->IsChecked());
    EXPECT_TRUE(list[0]->Object().FindChild("Check")->ActiveSelf());
    EXPECT_FALSE(list[0]->Object().FindChild("Open")->ActiveSelf());
    EXPECT_FALSE(list[1]->IsChecked());
    EXPECT_FALSE(list[1]->Object().FindChild("Check")->ActiveSelf());
    ASSERT_NE(PictureOf(list[0]), nullptr);
    EXPECT_FLOAT_EQ(PictureOf(list[0])->Node().LocalScale().x, 0.6f);
    // The lookup returns the Sprite object that holds the picture, not the picture itself.
    EXPECT_EQ(icons.GetGOByPuzzleTargetType(goals[1].get()), list[1]->Object().FindChild("Sprite"));
    // An element that was never passed to UpdateItems has no icon, so its lookup gives null.
    Goal stranger;
    EXPECT_EQ(icons.GetGOByPuzzleTargetType(&stranger), nullptr);
}

TEST_F(WrappedItemsTest, SecondUpdateOnlyRefreshesTextsAndMarks) {
    icons.UpdateItems(goals);
    auto before = Icons();
    Platform::SceneObject* picture = PictureOf(before[1]);
    // Takes the second goal from 1/5 to 5/5, which changes both its text and its mark.
    goals[1]->achieved = 5;
    icons.UpdateItems(goals);
    EXPECT_EQ(Icons(), before);
    EXPECT_EQ(Text(before[1]), "5/5");
    EXPECT_TRUE(before[1]->IsChecked());
    EXPECT_EQ(PictureOf(before[1]), picture);  // not rebuilt
}

TEST_F(WrappedItemsTest, LostElementsIconGoesAndTheOthersCloseTheGap) {
    icons.UpdateItems(goals);
    auto before = Icons();
    Platform::SceneObject* lastPicture = PictureOf(before[2]);
    // Leaves out the middle goal, so the last icon has to move up one place without being
    // recreated.
    icons.UpdateItems(std::vector<Goal*>{goals[0].get(), goals[2].get()});
    auto after = Icons();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[2]);
    // Icons are 50 units wide, so the second place is at x = 50.
    EXPECT_FLOAT_EQ(after[1]->Node().LocalPosition().x, 50.0f);
    EXPECT_EQ(PictureOf(after[1]), lastPicture);
    EXPECT_EQ(icons._itemBindings.size(), 2u);
}

TEST_F(WrappedItemsTest, NewElementsAppendAndOrderChangesKeepPlaces) {
    icons.UpdateItems(std::vector<Goal*>{goals[0].get(), goals[1].get()});
    auto first = Icons();
    // The two known goals come in reverse order behind a new one, yet they keep places 0 and 1 and
    // the new goal's icon goes to the end.
    icons.UpdateItems(std::vector<Goal*>{goals[2].get(), goals[1].get(), goals[0].get()});
    auto after = Icons();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], first[0]);
    EXPECT_EQ(after[1], first[1]);
    EXPECT_EQ(Text(after[2]), "0/3");
}

TEST_F(WrappedItemsTest, IconDestroyedOutsideTheListIsSkipped) {
    icons.UpdateItems(goals);
    ValueItemIconController* gone = Icons()[1];
    // Destroys the icon behind the list's back; the pointer must not be used after this.
    engine.DestroyNow(&gone->Object());
    icons.UpdateItems(goals);
    EXPECT_EQ(Icons().size(), 2u);
    // The binding of the destroyed icon stays, and no replacement icon is made while its goal is
    // still passed in.
    EXPECT_EQ(icons._itemBindings.size(), 3u);
    icons.UpdateItems(std::vector<Goal*>{goals[0].get()});
    EXPECT_EQ(Icons().size(), 1u);
}

TEST_F(WrappedItemsTest, ClickReachesTheListWithItsElement) {
    icons.UpdateItems(goals);
    // The click goes in at the icon's touch item and has to come out in OnClick with the third
    // goal.
    Icons()[2]->Object().GetComponent<Platform::TouchItem>()->SimulateClick();
    ASSERT_EQ(icons.clicked.size(), 1u);
    EXPECT_EQ(icons.clicked[0], goals[2].get());
}

TEST_F(WrappedItemsTest, ClearForgetsBindingsAndRemovesIcons) {
    icons.UpdateItems(goals);
    icons.Clear();
    EXPECT_TRUE(icons._itemBindings.empty());
    EXPECT_TRUE(Icons().empty());
}

// ---------------------------------------------------------------- template pictures

TEST(TemplatePicturesTest, PictureKeepsDrawingsAndLosesBehavioursAndTouches) {
    Platform::Engine engine;
    // Other tests use the same picture template, so the count starts afresh here.
    Behaviour::awakenings = 0;
    Platform::SceneObject* item = engine.CreateObject("Item");
    item->CreateChild("Sprite");
    Platform::ObjectTemplate picture = PictureTemplate();
    Platform::SceneObject* copy = SetPrettyPicture(*item, &picture, 0.6f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), item->FindChild("Sprite"));
    EXPECT_NE(copy->GetComponent<Platform::SpriteView>(), nullptr);
    EXPECT_NE(copy->FindChild("Caption")->GetComponent<Platform::TextLabel>(), nullptr);
    EXPECT_TRUE(copy->GetComponentsInChildren<Behaviour>(true).empty());
    EXPECT_TRUE(copy->GetComponentsInChildren<Platform::TouchItem>(true).empty());
    EXPECT_EQ(Behaviour::awakenings, 0);  // stripped before it could run
    // The picture sits one unit along negative z from its parent, and the 0.6 scale applies to x
    // and y but leaves z at 1.
    EXPECT_FLOAT_EQ(copy->Node().LocalPosition().z, -1.0f);
    EXPECT_FLOAT_EQ(copy->Node().LocalScale().y, 0.6f);
    EXPECT_FLOAT_EQ(copy->Node().LocalScale().z, 1.0f);
}

TEST(TemplatePicturesTest, NoTemplateLeavesTheItemUnchanged) {
    Platform::Engine engine;
    Platform::SceneObject* item = engine.CreateObject("Item");
    Platform::SceneObject* sprite = item->CreateChild("Sprite");
    // Counted beforehand so that a stray copy left at the scene root would show up.
    const auto roots = engine.ActiveScene().Roots().size();
    EXPECT_EQ(SetPrettyPicture(*item, nullptr, 0.6f), nullptr);
    EXPECT_EQ(sprite->ChildCount(), 0u);
    EXPECT_EQ(engine.ActiveScene().Roots().size(), roots);
}

TEST(TemplatePicturesTest, StripRemovesTheRootsOwnBehaviourToo) {
    Platform::Engine engine;
    Platform::SceneObject* obj = engine.CreateObject("Live");
    obj->AddComponent<Behaviour>();
    obj->AddComponent<Platform::SpriteView>();
    obj->CreateChild("Inactive")->AddComponent<Behaviour>();
    // Switched off before the strip, so inactive children have to be covered too.
    obj->FindChild("Inactive")->SetActive(false);
    StripAllGameScripts(*obj);
    EXPECT_TRUE(obj->GetComponentsInChildren<Behaviour>(true).empty());
    EXPECT_NE(obj->GetComponent<Platform::SpriteView>(), nullptr);
}

}  // namespace
