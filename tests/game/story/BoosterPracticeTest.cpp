// The booster and skill guide on map 0's level 9, played through touches: with a heal potion owned and in booster
// slot 0 the slot stays locked until game turn 2, then a focus on it lasts until its target picker opens; in every
// case game turn 3 fills one hero's mana and two texts follow, and the object stays.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterDragHandler.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/story/BoosterPracticeScenario.h"
#include "platform/input/TouchItem.h"

namespace StoryTest {
namespace {

using Mirelock::Battlefield::Board::Booster::BoosterDragHandler;
using Mirelock::UI::BoosterWindow;
using Mirelock::VeskStory::BoosterPracticeScenario;

struct SlotCase {
    const char* name;
    const char* slot0;  // the booster in slot "0", none when empty
    const char* owned;  // the booster the save holds one of, none for nothing
    bool locked;
};

const SlotCase kSlotCases[] = {
    {"HealPotionInSlot0", "HealPotionBooster", "HealPotionBooster", true},
    {"Slot0Empty", nullptr, "HealPotionBooster", false},
    {"AnotherBoosterInSlot0", "DamageBooster", "DamageBooster", false},
    {"PotionInSlot0ButNoneOwned", "HealPotionBooster", nullptr, false},
};

class BoosterPracticeTest : public PracticeTestBase, public ::testing::WithParamInterface<SlotCase> {
protected:
    void Load() {
        const SlotCase& c = GetParam();
        Battle(9, [&c](VeskSaveJson& save) {
            if (c.owned) save.resources.insert_or_assign(c.owned, 1);
            save.boosterMap.insert_or_assign("0", c.slot0 ? std::optional<std::string>(c.slot0) : std::nullopt);
        });
    }
    BoosterPracticeScenario* Scenario() { return Engine().FindObjectOfType<BoosterPracticeScenario>(); }
    BoosterWindow* Picker() { return Engine().FindObjectOfType<BoosterWindow>(); }
    BoosterDragHandler* FirstSlotCard() {
        Platform::TouchItem* touch = BoosterPracticeScenario::FirstSlotTouch();
        return touch ? touch->Object().GetComponentInParent<BoosterDragHandler>() : nullptr;
    }
    // Plays on until the turn, closing nothing: false when a window of the story stood in the way.
    bool PlayToTurn(int turn) {
        return PlayUntil([this, turn] { return Turn() == turn || Cloud() || Focus(); }) && Turn() == turn;
    }
    // Every hero of the battle, by the scene's search.
    std::vector<Mirelock::Battlefield::Board::Knight::VeskKnightPlayer*> Heroes() {
        return Engine().ActiveScene().FindObjectsOfType<Mirelock::Battlefield::Board::Knight::VeskKnightPlayer>();
    }
};

TEST_P(BoosterPracticeTest, TheSlotLockAndTheSkillTextsAtGameTurnThree) {
    const SlotCase& c = GetParam();
    Load();
    ASSERT_NE(Scenario(), nullptr);
    ASSERT_TRUE(battle->RunUntilReady(20.0f));
    Engine().AdvanceFrames(2);  // the bar fills its slots when it starts; the lock follows in the next frame
    Platform::TouchItem* touch = BoosterPracticeScenario::FirstSlotTouch();
    if (c.slot0) {
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(touch->Enabled(), !c.locked);
        if (c.locked) {
            Tap(touch->Object().Node().Position());
            Engine().AdvanceFrames(2);
            EXPECT_EQ(Picker(), nullptr) << "a tap on the locked slot opens nothing";
        }
    } else {
        EXPECT_EQ(touch, nullptr);
    }

    ASSERT_TRUE(PlayToTurn(2));
    if (c.locked) {
        ASSERT_TRUE(RunUntil([this] { return Focus() != nullptr; }, 2.0f));
        EXPECT_TRUE(touch->Enabled()) << "unlocked at game turn 2";
        EXPECT_EQ(FocusText(), StoryText("booster_help"));
        Picture("booster-practice-slot");
        const Platform::Ref<Platform::SceneObject> focus(&Focus()->Object());
        Tap(touch->Object().Node().Position());
        ASSERT_TRUE(RunUntil([this] { return Picker() != nullptr; }, 2.0f)) << "the tap opens the picker";
        // The picker brings a focus shade of its own.
        ASSERT_TRUE(RunUntil([&focus] { return !focus; }, 2.0f)) << "and the story's focus goes";
        Picker()->Close();
        ASSERT_TRUE(RunUntil([this] { return Picker() == nullptr; }, 3.0f));
    } else {
        Engine().Advance(0.5f);
        EXPECT_EQ(Focus(), nullptr) << "no booster step";
    }

    for (auto* hero : Heroes()) EXPECT_FALSE(hero->veskKnight->IsSkillReady());
    ASSERT_TRUE(PlayUntil([this] { return Cloud() != nullptr; }));
    EXPECT_EQ(Turn(), 3);
    EXPECT_EQ(CloudText(), StoryText("skill_help"));
    const auto heroes = Heroes();
    ASSERT_FALSE(heroes.empty());
    EXPECT_TRUE(heroes.front()->veskKnight->IsSkillReady()) << "the first hero the search finds is filled";
    EXPECT_FLOAT_EQ(heroes.front()->veskKnight->MP(), static_cast<float>(heroes.front()->veskKnight->maxMP));
    ASSERT_TRUE(CloseCloud());
    ASSERT_TRUE(RunUntil([this] { return Cloud() != nullptr; }, 2.0f));
    EXPECT_EQ(CloudText(), StoryText("tap_skill"));
    ASSERT_TRUE(CloseCloud());
    Engine().Advance(1.0f);
    EXPECT_EQ(Cloud(), nullptr);
    ASSERT_NE(Scenario(), nullptr) << "the object stays";
    EXPECT_FALSE(Scenario()->IsScriptRunning());
    EXPECT_FALSE(Scenario()->isPopped) << "it hears no pops";
}

INSTANTIATE_TEST_SUITE_P(FirstSlot, BoosterPracticeTest, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace StoryTest
