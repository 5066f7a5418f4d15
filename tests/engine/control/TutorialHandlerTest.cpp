// The help dialogs that particular levels open on load, the goal lookup by kind and colour, and the control
// component types that JSON templates may name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/GloveBooster.h"
#include "engine/control/PickaxeController.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/control/TutorialHandler.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/engine/core/BoardSceneFixture.h"
#include "tests/engine/goals_ui/WindowTemplates.h"

namespace {

using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::UI::MessageViewLite;
namespace Ctl = Quorvane::Match3::Control;

using WindowTest::MessageTemplate;

class TutorialHandlerTest : public CoreTest::BoardSceneTest {
protected:
    void SetUp() override {
        auto* node = scene.engine->CreateObject("Windows")->AddComponent<Quorvane::Match3::UI::M3WindowNode>();
        node->messageViewLite = MessageTemplate();
        handler = scene.coreObject->AddComponent<Ctl::TutorialHandler>();
        handler->m3Core = Platform::Ref<M3Core>(scene.core);
    }

    void LoadNamed(const std::string& name) { ASSERT_TRUE(scene.LoadText(name, CoreTest::PlainLevel(3, 3))); }

    // Texts of the message windows still open, oldest first.
    std::vector<std::string> OpenTexts() const {
        std::vector<std::string> texts;
        for (MessageViewLite* view : scene.engine->ActiveScene().FindObjectsOfType<MessageViewLite>())
            if (!view->Object().IsPendingDestroy()) texts.push_back(view->MessageText());
        return texts;
    }

    Ctl::TutorialHandler* handler = nullptr;
};

TEST_F(TutorialHandlerTest, EachHelpLevelOpensItsOwnDialog) {
    struct Case {
        const char* puzzle;
        const char* text;  // the board's table lacks these keys, so the key itself shows
    };
    const Case cases[] = {
        {"puzzle-59", "Learn/learn_double_click"}, {"puzzle-2638", "Learn/learn_dog_path"},
        {"puzzle-3291", "Learn/learn_dirt_1"},     {"puzzle-4189", "Learn/learn_compass"},
        {"puzzle-643", "Learn/learn_countdown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        LoadNamed(c.puzzle);
        EXPECT_EQ(OpenTexts(), std::vector<std::string>{c.text});
        for (MessageViewLite* view : scene.engine->ActiveScene().FindObjectsOfType<MessageViewLite>())
            scene.engine->DestroyNow(&view->Object());
    }
}

TEST_F(TutorialHandlerTest, OtherNamesOpenNothing) {
    for (const char* name : {"puzzle-590", "puzzle-5", "Puzzle-59", "puzzle-59-1", "set-71"}) {
        SCOPED_TRACE(name);
        LoadNamed(name);
        EXPECT_TRUE(OpenTexts().empty());
    }
}

TEST_F(TutorialHandlerTest, DirtHelpShowsItsSecondTextAfterOk) {
    LoadNamed("puzzle-3291");
    auto views = scene.engine->ActiveScene().FindObjectsOfType<MessageViewLite>();
    ASSERT_EQ(views.size(), 1u);
    views[0]->HandleOKClick();
    scene.Advance(1.0f);
    EXPECT_EQ(OpenTexts(), std::vector<std::string>{"Learn/learn_dirt_2"});
}

TEST_F(TutorialHandlerTest, LoadingTwiceOpensTwiceAndADisabledHandlerOpensNothing) {
    LoadNamed("puzzle-59");
    LoadNamed("puzzle-59");
    EXPECT_EQ(OpenTexts().size(), 2u) << "no memory of shown dialogs";
    handler->SetEnabled(false);
    LoadNamed("puzzle-59");
    EXPECT_EQ(OpenTexts().size(), 2u);
}

// ---- goal lookup -----------------------------------------------------------------------------------------------

class GoalLookupTest : public CoreTest::BoardSceneTest {
protected:
    std::shared_ptr<PuzzleTargetInst> AddGoal(PuzzleTargetType type, TokenColor color) {
        auto goal = PuzzleTargetInst::NewByType(type, 5);
        goal->tokenColor = color;
        scene.core->targets.push_back(goal);
        return goal;
    }
};

TEST_F(GoalLookupTest, AllMatchesAnyColourAndAColourOnlyItself) {
    auto blue = AddGoal(PuzzleTargetType::CollectTokens, TokenColor::Blue);
    auto red = AddGoal(PuzzleTargetType::CollectTokens, TokenColor::Red);
    auto nuts = AddGoal(PuzzleTargetType::Nuts, TokenColor::All);
    struct Case {
        PuzzleTargetType type;
        TokenColor color;
        std::shared_ptr<PuzzleTargetInst> expected;
    };
    const Case cases[] = {
        {PuzzleTargetType::CollectTokens, TokenColor::All, blue},
        {PuzzleTargetType::CollectTokens, TokenColor::Red, red},
        {PuzzleTargetType::CollectTokens, TokenColor::Green, nullptr},
        {PuzzleTargetType::Nuts, TokenColor::All, nuts},
        {PuzzleTargetType::Nuts, TokenColor::Red, nullptr},  // a colourless goal is not a red one
        {PuzzleTargetType::Eggs, TokenColor::All, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::EnumName(c.type)) + " " + std::to_string(static_cast<int>(c.color)));
        EXPECT_EQ(scene.targetHandler->GetPuzzleTargetInstByType(c.type, c.color), c.expected);
    }
    EXPECT_EQ(scene.targetHandler->GetFlightTarget(PuzzleTargetType::CollectTokens, TokenColor::Green),
              Platform::Vec3(0, 0, 0));
}

TEST_F(GoalLookupTest, UnwiredHandlerTakesTheCoreOfItsObject) {
    auto* handler = scene.coreObject->AddComponent<Ctl::PuzzleTargetHandler>();
    EXPECT_EQ(handler->m3Core.Get(), scene.core);
}

// ---- component types -------------------------------------------------------------------------------------------

TEST(ControlComponentTypesTest, JsonTemplatesNameTheBoosterToolsAndHandlers) {
    Platform::Engine engine;
    Ctl::RegisterControlComponentTypes();
    const auto description = Platform::Json::parse(R"({"name": "Tools", "children": [
        {"name": "Pickaxe", "components": [{"type": "PickaxeController"}], "children": [{"name": "Center"}]},
        {"name": "Glove", "components": [{"type": "GloveController"}]},
        {"name": "Handlers", "components": [{"type": "TutorialHandler"}, {"type": "PuzzleTargetHandler"}]}]})");
    Platform::SceneObject* tools = engine.Instantiate(Platform::ObjectTemplate::FromJson(description));
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(tools->FindChild("Pickaxe")->GetComponent<Ctl::PickaxeController>(), nullptr);
    EXPECT_NE(tools->FindChild("Glove")->GetComponent<Ctl::GloveController>(), nullptr);
    EXPECT_NE(tools->FindChild("Handlers")->GetComponent<Ctl::TutorialHandler>(), nullptr);
    EXPECT_NE(tools->FindChild("Handlers")->GetComponent<Ctl::PuzzleTargetHandler>(), nullptr);
}

}  // namespace
