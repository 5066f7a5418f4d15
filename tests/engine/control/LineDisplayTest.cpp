// The line mode's display on the board scene: the damage text follows the line being drawn and is cleared when
// the line ends, whether it pops or is abandoned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/M3LineUIController.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/ObjectTemplate.h"

namespace LineTest {
namespace {

class LineDisplayTest : public LineSceneTest {
protected:
    void SetUp() override {
        // The shipped display, as the line scene has it.
        auto templ = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/M3LineUI");
        ASSERT_TRUE(templ);
        display = s.scene.engine->Instantiate(templ, s.scene.m3)->GetComponent<Ctl::M3LineUIController>();
        ASSERT_NE(display, nullptr);
        ASSERT_NE(display->DamageText, nullptr);
        ASSERT_NE(display->EnemySpot, nullptr);
        ASSERT_EQ(Ctl::M3LineUIController::Instance(), display);
    }
    std::string Shown() const { return display->DamageText->Text(); }

    Ctl::M3LineUIController* display = nullptr;
};

TEST_F(LineDisplayTest, TheDamageTextFollowsTheLine) {
    s.LoadLine({"RRRRR", "RRRRR", "GBPYG"});
    s.AddHero(TokenColor::Red, 10);
    struct Step {
        GridPoint to;
        const char* shown;
    };
    // Along the top row and back along the middle one, then one step back.
    const std::vector<Step> steps{{{1, 2}, "20"},      {{2, 2}, "30"},      {{3, 2}, "40"},      {{4, 2}, "50"},
                                  {{4, 1}, "72 x1.2"}, {{3, 1}, "84 x1.2"}, {{4, 1}, "72 x1.2"}, {{4, 2}, "50"}};
    s.Press({0, 2});
    EXPECT_EQ(Shown(), "10");
    for (const Step& step : steps) {
        s.DragTo(step.to);
        EXPECT_EQ(Shown(), step.shown) << step.to.x << "," << step.to.y;
        EXPECT_EQ(Shown(), s.line->damageText);
    }
    s.Release({4, 2});
    EXPECT_EQ(Shown(), "");
}

TEST_F(LineDisplayTest, AnAbandonedLineClearsTheText) {
    s.LoadLine({"RRG", "GBP"});
    s.AddHero(TokenColor::Red, 7);
    s.Draw({{0, 1}, {1, 1}});
    EXPECT_EQ(Shown(), "14");
    s.Release({1, 1});
    EXPECT_EQ(Shown(), "");
}

TEST_F(LineDisplayTest, AGivenViewTakesTheTextInsteadOfTheScenesDisplay) {
    struct Recorder : Ctl::ILineDamageView {
        void SetText(const std::string& text) override { shown = text; }
        void ClearDamageText() override { shown = "(cleared)"; }
        std::string shown;
    } recorder;
    s.line->damageView = &recorder;
    s.LoadLine({"RRR", "GBP"});
    s.AddHero(TokenColor::Red, 5);
    s.Draw({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(recorder.shown, "15");
    EXPECT_EQ(Shown(), "");
    s.Release({2, 1});
    EXPECT_EQ(recorder.shown, "(cleared)");
    s.line->damageView = nullptr;
}

}  // namespace
}  // namespace LineTest
