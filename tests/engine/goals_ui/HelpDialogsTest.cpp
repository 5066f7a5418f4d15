// The help dialogs: the step queue, the mini-board demos under the overlay's touch item, taps that skip a demo, and
// the close action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "engine/goals_ui/HelpDialogs.h"
#include "engine/pieces/CompassToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/i18n/Localizer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/control/ControlScene.h"

namespace {

using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Tutorials::HelpDialogOverlay;
namespace Tut = Quorvane::Match3::Tutorials;

class HelpDialogsTest : public ControlTest::ControlSceneTest {
protected:
    void SetUp() override {
        Quorvane::Match3::RegisterEngineTypes();
        Platform::Localizer::SetLanguage("Russian");
        s.scene.core->simulationDurationPerCell = 0.187f;  // the demos' pace on a device
    }
    void TearDown() override { Platform::Localizer::Reset(); }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) s.scene.engine->RunFrame(1.0f / 60.0f);
    }
    bool Open() const {
        for (HelpDialogOverlay* overlay : s.scene.engine->ActiveScene().FindObjectsOfType<HelpDialogOverlay>())
            if (!overlay->Object().IsPendingDestroy()) return true;
        return false;
    }
    // The token kinds on the mini-board, in build order.
    static std::vector<std::string> Pieces(HelpDialogOverlay& overlay) {
        std::vector<std::string> kinds;
        for (const auto& child : overlay.DemoRoot().Children()) {
            if (child->IsPendingDestroy()) continue;
            if (auto* token = child->GetComponent<AbstractToken>()) kinds.push_back(std::string(token->TypeName()));
        }
        return kinds;
    }
    static std::vector<AbstractToken*> Tokens(HelpDialogOverlay& overlay) {
        std::vector<AbstractToken*> tokens;
        for (const auto& child : overlay.DemoRoot().Children())
            if (auto* token = child->IsPendingDestroy() ? nullptr : child->GetComponent<AbstractToken>())
                tokens.push_back(token);
        return tokens;
    }
    // 1 when the token shows its part of that key, drawn and active; 0 without.
    static int Marks(const AbstractToken& token, const std::string& key) {
        Platform::SceneObject* const* part = token.parts.get(key);
        if (!part || !*part || !(*part)->ActiveInHierarchy()) return 0;
        auto* view = (*part)->GetComponentInChildren<Platform::SpriteView>();
        return view && view->Alpha() > 0.0f ? 1 : 0;
    }
    static std::size_t Cells(HelpDialogOverlay& overlay) {
        std::size_t n = 0;
        for (const auto& child : overlay.DemoRoot().Children())
            if (!child->IsPendingDestroy() && child->GetComponent<Quorvane::Match3::CellController>()) ++n;
        return n;
    }
    static std::string Shown(HelpDialogOverlay& overlay) {
        return overlay.TextMesh() && overlay.TextMesh()->Object().ActiveInHierarchy() ? overlay.TextMesh()->Text()
                                                                                      : std::string();
    }
    static std::string TextOf(const char* key) { return Platform::Localizer::Get(key).value_or("?"); }
    void Tap(HelpDialogOverlay& overlay) {
        overlay.OnClick();
        s.scene.engine->RunFrame(1.0f / 60.0f);
    }
};

TEST_F(HelpDialogsTest, TheDirtDialogShowsItsTwoTextsAndTwoDemosInOrderAndQuickTapsLeaveNoPieceBehind) {
    HelpDialogOverlay* overlay = Tut::DirtStep1::ShowTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Shown(*overlay), TextOf("Learn/learn_dirt_1"));
    EXPECT_TRUE(Pieces(*overlay).empty());

    Tap(*overlay);
    EXPECT_EQ(Shown(*overlay), "") << "the bubble hides during a demo";
    EXPECT_EQ(Pieces(*overlay), (std::vector<std::string>{"SimpleToken", "SimpleToken", "SimpleToken"}));
    EXPECT_EQ(Cells(*overlay), 3u);

    Tap(*overlay);  // skips the rest of demo 1
    EXPECT_EQ(Shown(*overlay), TextOf("Learn/learn_dirt_2"));
    EXPECT_TRUE(Pieces(*overlay).empty());
    EXPECT_EQ(Cells(*overlay), 0u);

    Tap(*overlay);
    EXPECT_EQ(Pieces(*overlay), (std::vector<std::string>{"BombMatch4", "SimpleToken"}));
    EXPECT_EQ(Cells(*overlay), 2u);
    Run(8.0f);  // demo 2 runs out and closes the dialog by itself
    EXPECT_FALSE(Open());
}

// The dirty token of both dirt demos wears the dirt mark, and the second demo's blast washes it off.
TEST_F(HelpDialogsTest, TheDirtDemosDirtyTokenWearsTheDirtMarkUntilTheBlastWashesIt) {
    HelpDialogOverlay* overlay = Tut::DirtStep1::ShowTutorial();
    ASSERT_NE(overlay, nullptr);
    Tap(*overlay);
    const std::vector<AbstractToken*> first = Tokens(*overlay);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Marks(*first[0], "dirt") + Marks(*first[1], "dirt"), 0);
    EXPECT_EQ(Marks(*first[2], "dirt"), 1) << "the token at +1 is the dirty one";

    Tap(*overlay);
    Tap(*overlay);
    const std::vector<AbstractToken*> second = Tokens(*overlay);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(Marks(*second[0], "dirt"), 0) << "the bomb";
    EXPECT_EQ(Marks(*second[1], "dirt"), 1);
    Run(1.1f);  // the wait, then the wash with the blast
    EXPECT_EQ(Marks(*second[1], "dirt"), 0);
}

// The compass demo: three plain tokens and a compass whose arrow turns to the West, toward the tokens it goes with.
TEST_F(HelpDialogsTest, TheCompassDemoTurnsItsArrowWestAndPopsItWithTheThreeTokens) {
    HelpDialogOverlay* overlay = Tut::CompassStep1::ShowTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Shown(*overlay), TextOf("Learn/learn_compass"));
    Tap(*overlay);
    ASSERT_EQ(Pieces(*overlay),
              (std::vector<std::string>{"SimpleToken", "SimpleToken", "SimpleToken", "CompassToken"}));
    EXPECT_EQ(Cells(*overlay), 4u);
    auto* compass = dynamic_cast<Quorvane::Match3::CompassToken*>(Tokens(*overlay)[3]);
    ASSERT_NE(compass, nullptr);
    ASSERT_NE(compass->arrow, nullptr);
    Run(0.6f);  // the arrow's turn takes 0.5 s
    EXPECT_EQ(compass->_direction, Platform::GridPoint::W);
    EXPECT_NEAR(compass->arrow->LocalRotationZ(), -270.0f, 0.5f);
    Run(3.0f);  // the slide, the pop of all four, the fade: the dialog ends with its last step
    EXPECT_FALSE(Open());
}

// The dog walks to its bone in demo 1; demo 2 pops a treat.
TEST_F(HelpDialogsTest, TheDogPathsSecondDemoSurvivesTheEndOfTheFirst) {
    HelpDialogOverlay* overlay = Tut::DogPathStep1::ShowTutorial();
    ASSERT_NE(overlay, nullptr);
    Tap(*overlay);
    EXPECT_EQ(Cells(*overlay), 3u);
    EXPECT_EQ(Pieces(*overlay), (std::vector<std::string>{"DogToken", "DogBoneToken"}));
    Run(2.9f);  // 2 s, the fade, 0.4 s: demo 1 ends and starts demo 2
    ASSERT_TRUE(Open());
    EXPECT_EQ(Pieces(*overlay), (std::vector<std::string>{"SimpleToken", "SimpleToken", "DogTreatToken"}));
    EXPECT_EQ(Cells(*overlay), 3u) << "demo 1's cells went, demo 2's stayed";
}

TEST_F(HelpDialogsTest, TheGloveDialogsCloseActionRunsOnceWhetherItsDemoEndsOrIsTappedAway) {
    for (const bool tapAway : {false, true}) {
        SCOPED_TRACE(tapAway ? "tapped away" : "ran out");
        std::vector<bool> closed;
        HelpDialogOverlay* overlay = Tut::GloveTweenStep::ShowGloveTutorial([&](bool ok) { closed.push_back(ok); });
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(Shown(*overlay), TextOf("Learn/learn_glove"));
        Tap(*overlay);
        EXPECT_EQ(Pieces(*overlay).size(), 2u);
        if (tapAway)
            Tap(*overlay);
        else
            Run(12.0f);
        EXPECT_FALSE(Open());
        EXPECT_EQ(closed, std::vector<bool>{true});
        Run(1.0f);
        EXPECT_EQ(closed.size(), 1u);
    }
}

TEST_F(HelpDialogsTest, TheDoubleTapDemoRepeatsFiveTimesThenFadesAndCloses) {
    HelpDialogOverlay* overlay = Tut::DoubleClickStep::ShowDoubleClickTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Shown(*overlay), TextOf("Learn/learn_double_click"));
    Tap(*overlay);
    ASSERT_FALSE(Pieces(*overlay).empty());
    EXPECT_EQ(Pieces(*overlay).front(), "BombMatch5");
    // One round: 0.15 + 0.15 + 0.15 + 0.25 + 0.5 s, after a 0.25 s start delay.
    Run(0.25f + 4.5f);
    EXPECT_TRUE(Open()) << "still in its fifth round";
    Run(2.5f);
    EXPECT_FALSE(Open());
}

}  // namespace
