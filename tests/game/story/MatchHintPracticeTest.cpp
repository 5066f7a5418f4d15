// The arrow and weapon guides on their map-0 levels, played through touches: the board focus at the set-up, closed by
// the hinted swipe's pop, then game turn 1 ends the script and the object stays; the arrow guide's run fires its
// arrow, since nothing switches arrows off there.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/story/MatchHintScenarios.h"
#include "platform/input/TouchItem.h"

namespace StoryTest {
namespace {

using Mirelock::VeskStory::ArrowPracticeScenario;
using Mirelock::VeskStory::MatchHintScenario;
using Mirelock::VeskStory::WeaponPracticeScenario;
using Quorvane::Match3::TokenColor;

struct HintCase {
    const char* name;
    int level;
    const char* textKey;
    TokenColor runColor;  // the colour the level pins on the hinted run
    bool arrowEquipped;   // a red arrow, fired by the hinted run (the only shot a level of slimes and bats has)
    bool (*isScenario)(const MatchHintScenario&);
};

const HintCase kHintCases[] = {
    {"Arrow", 4, "match_arrow", TokenColor::Red, true,
     [](const MatchHintScenario& s) { return dynamic_cast<const ArrowPracticeScenario*>(&s) != nullptr; }},
    {"Weapon", 8, "yellow_advantage", TokenColor::Purple, false,
     [](const MatchHintScenario& s) { return dynamic_cast<const WeaponPracticeScenario*>(&s) != nullptr; }},
};

class MatchHintPracticeTest : public PracticeTestBase, public ::testing::WithParamInterface<HintCase> {
protected:
    // The arrow the player got for red tokens (the arrow guide's level), the new weapon of the weapon guide's level.
    void Load() {
        Battle(GetParam().level, [](VeskSaveJson& save) {
            if (GetParam().arrowEquipped) EquipArrow(save, TokenColor::Red);
            save.EquipWeaponSilently("Rogue", *save.AddWeapon("Spear_16"));
        });
    }
    MatchHintScenario* Scenario() { return Engine().FindObjectOfType<MatchHintScenario>(); }
};

TEST_P(MatchHintPracticeTest, TheHintedSwipeClosesTheFocusAndGameTurnOneEndsTheScript) {
    const HintCase& c = GetParam();
    Load();
    ASSERT_NE(Scenario(), nullptr);
    EXPECT_TRUE(c.isScenario(*Scenario()));
    EXPECT_TRUE(battle->backButton->uiItem->Object().ActiveSelf()) << "only the attack practice hides it";
    ASSERT_NE(Focus(), nullptr) << "the focus opens at the set-up";
    EXPECT_TRUE(Scenario()->IsScriptRunning());
    EXPECT_EQ(FocusText(), StoryText(c.textKey));
    for (GridPoint p : {GridPoint{3, 3}, GridPoint{4, 3}, GridPoint{6, 3}})
        EXPECT_EQ(battle->board->GetToken(p)->Color(), c.runColor);

    ASSERT_TRUE(battle->RunUntilReady(20.0f));
    ASSERT_NE(Focus(), nullptr) << "nothing popped before the move";
    Swipe({6, 3}, {5, 3});
    ASSERT_TRUE(RunUntil([this] { return Focus() == nullptr; }, 5.0f));
    ASSERT_TRUE(RunUntil([] { return Turn() == 1; }, 30.0f));
    if (c.arrowEquipped) EXPECT_TRUE(shotSeen) << "nothing switches arrows off";

    // The script is over: later turns show nothing, and the object stays with the scene.
    ASSERT_TRUE(PlayUntil([this] { return Turn() >= 3 || Cloud() || Focus(); }));
    EXPECT_EQ(Cloud(), nullptr);
    EXPECT_EQ(Focus(), nullptr);
    ASSERT_NE(Scenario(), nullptr);
    EXPECT_FALSE(Scenario()->IsScriptRunning());
}

INSTANTIATE_TEST_SUITE_P(Guides, MatchHintPracticeTest, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace StoryTest
