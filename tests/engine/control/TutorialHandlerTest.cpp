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
#include "engine/goals_ui/EngineRegistry.h"
#include "engine/goals_ui/HelpDialogs.h"
#include "platform/draw/TextLabel.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/engine/core/BoardSceneFixture.h"

namespace {

using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Tutorials::HelpDialogOverlay;
namespace Ctl = Quorvane::Match3::Control;

// Loads the same plain 3 by 3 level under different names, so the name alone decides whether the
// handler opens a dialog. The overlays are then looked up in the active scene, since the handler
// is not asked what it opened.
class TutorialHandlerTest : public CoreTest::BoardSceneTest {
protected:
    void SetUp() override {
        Quorvane::Match3::RegisterEngineTypes();
        Platform::Localizer::SetLanguage("Russian");
        handler = scene.coreObject->AddComponent<Ctl::TutorialHandler>();
        handler->m3Core = Platform::Ref<M3Core>(scene.core);
    }
    // The language is set through static calls and outlives the fixture, so it is reset for the
    // tests that follow.
    void TearDown() override { Platform::Localizer::Reset(); }

    // Returns void because the fatal gtest assertions cannot be used in a function that returns a
    // value.
    void LoadNamed(const std::string& name) { ASSERT_TRUE(scene.LoadText(name, CoreTest::PlainLevel(3, 3))); }

    // Leaves out overlays already marked for destruction, so a dialog closed by a tap stops
    // counting at once, without a frame in between.
    std::vector<HelpDialogOverlay*> Overlays() const {
        std::vector<HelpDialogOverlay*> live;
        for (HelpDialogOverlay* overlay : scene.engine->ActiveScene().FindObjectsOfType<HelpDialogOverlay>())
            if (!overlay->Object().IsPendingDestroy()) live.push_back(overlay);
        return live;
    }
    // Gives an empty string both when there is no label and when the label is inactive in the
    // hierarchy, so only text on an active label counts as shown.
    static std::string Shown(HelpDialogOverlay& overlay) {
        return overlay.TextMesh() && overlay.TextMesh()->Object().ActiveInHierarchy() ? overlay.TextMesh()->Text()
                                                                                      : std::string();
    }
    // A missing key gives "?" and not an empty string, so it cannot equal the empty result of
    // Shown for a hidden label.
    static std::string TextOf(const char* key) { return Platform::Localizer::Get(key).value_or("?"); }

    Ctl::TutorialHandler* handler = nullptr;
};

TEST_F(TutorialHandlerTest, EachHelpLevelOpensItsOwnDialog) {
    struct Case {
        const char* puzzle;
        const char* text;
        // Steps still queued while the text is on screen. With 0, as for puzzle-643, the text is
        // the last step and the next tap closes the dialog.
        std::size_t stepsAfterTheText;
    };
    const Case cases[] = {
        {"puzzle-59", "Learn/learn_double_click", 1}, {"puzzle-2638", "Learn/learn_dog_path", 3},
        {"puzzle-3291", "Learn/learn_dirt_1", 3},     {"puzzle-4189", "Learn/learn_compass", 1},
        {"puzzle-643", "Learn/learn_countdown", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        LoadNamed(c.puzzle);
        const auto overlays = Overlays();
        ASSERT_EQ(overlays.size(), 1u);
        EXPECT_EQ(Shown(*overlays[0]), TextOf(c.text));
        EXPECT_FALSE(Shown(*overlays[0]).empty());
        EXPECT_EQ(overlays[0]->QueuedSteps(), c.stepsAfterTheText);
        // Loading another level does not remove overlays, so each case has to destroy its own.
        // Otherwise the second case would find two and fail the size check.
        scene.engine->DestroyNow(&overlays[0]->Object());
    }
}

// The names sit close to puzzle-59: one character longer, one shorter, a capital letter, an added
// suffix. Matching by prefix or ignoring case would open a dialog here. Overlays are not cleared
// between names, so the first name reported in a failure is the one to look at.
TEST_F(TutorialHandlerTest, OtherNamesOpenNothing) {
    for (const char* name : {"puzzle-590", "puzzle-5", "Puzzle-59", "puzzle-59-1", "set-71"}) {
        SCOPED_TRACE(name);
        LoadNamed(name);
        EXPECT_TRUE(Overlays().empty());
    }
}

TEST_F(TutorialHandlerTest, TheCountdownDialogClosesAtTheFirstTap) {
    LoadNamed("puzzle-643");
    ASSERT_EQ(Overlays().size(), 1u);
    // Nothing is queued behind this text, so one click is enough. The click handler is called
    // directly, without any pointer input.
    Overlays()[0]->OnClick();
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(TutorialHandlerTest, LoadingTwiceOpensTwiceAndADisabledHandlerOpensNothing) {
    LoadNamed("puzzle-59");
    LoadNamed("puzzle-59");
    EXPECT_EQ(Overlays().size(), 2u) << "no memory of shown dialogs, and the core's clear leaves overlays alone";
    // Only the handler is disabled. The level must still load, as LoadNamed asserts, and the count
    // stays at the two overlays opened before.
    handler->SetEnabled(false);
    LoadNamed("puzzle-59");
    EXPECT_EQ(Overlays().size(), 2u);
}

// ---- goal lookup -----------------------------------------------------------------------------------------------

class GoalLookupTest : public CoreTest::BoardSceneTest {
protected:
    // The core's list and the test share the same goal object, so the lookup can be checked by
    // comparing pointers.
    std::shared_ptr<PuzzleTargetInst> AddGoal(PuzzleTargetType type, TokenColor color) {
        auto goal = PuzzleTargetInst::NewByType(type, 5);
        goal->tokenColor = color;
        scene.core->targets.push_back(goal);
        return goal;
    }
};

// The order of adding matters: a search with All returns the first goal of that type, which is
// blue because it was added before red. All is a wildcard only in the request, so the nuts goal
// stored with All is not found when Red is asked for.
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
    // No green goal exists, so the flight target falls back to the zero vector.
    EXPECT_EQ(scene.targetHandler->GetFlightTarget(PuzzleTargetType::CollectTokens, TokenColor::Green),
              Platform::Vec3(0, 0, 0));
}

// No frame runs between adding the component and the check, so the core must already be available
// from the handler at that point.
TEST_F(GoalLookupTest, UnwiredHandlerTakesTheCoreOfItsObject) {
    auto* handler = scene.coreObject->AddComponent<Ctl::PuzzleTargetHandler>();
    EXPECT_EQ(handler->m3Core.Get(), scene.core);
}

// ---- component types -------------------------------------------------------------------------------------------

TEST(ControlComponentTypesTest, JsonTemplatesNameTheBoosterToolsAndHandlers) {
    Platform::Engine engine;
    // The template names its components by string, so the types must be registered before
    // Instantiate has to create them.
    Ctl::RegisterControlComponentTypes();
    const auto description = Platform::Json::parse(R"({"name": "Tools", "children": [
        {"name": "Pickaxe", "components": [{"type": "PickaxeController"}], "children": [{"name": "Center"}]},
        {"name": "Glove", "components": [{"type": "GloveController"}]},
        {"name": "Handlers", "components": [{"type": "TutorialHandler"}, {"type": "PuzzleTargetHandler"}]}]})");
    // The tree holds no core, so both handlers must be creatable without one.
    Platform::SceneObject* tools = engine.Instantiate(Platform::ObjectTemplate::FromJson(description));
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(tools->FindChild("Pickaxe")->GetComponent<Ctl::PickaxeController>(), nullptr);
    EXPECT_NE(tools->FindChild("Glove")->GetComponent<Ctl::GloveController>(), nullptr);
    // Both handlers sit on the same object, which shows that every entry of a components list is
    // created, not just the first.
    EXPECT_NE(tools->FindChild("Handlers")->GetComponent<Ctl::TutorialHandler>(), nullptr);
    EXPECT_NE(tools->FindChild("Handlers")->GetComponent<Ctl::PuzzleTargetHandler>(), nullptr);
}

}  // namespace
