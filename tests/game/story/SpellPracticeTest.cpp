// The spell guide on map 0's level 6, played through touches: the focus on the square move, the spell bomb the
// square makes and the focus that lifts it until the player's double tap pops it, the last text, and the tap step
// skipped when the square made no bomb.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "game/battle/trinket/TrinketShots.h"
#include "game/story/SpellPracticeScenario.h"

namespace StoryTest {
namespace {

using Mirelock::Battlefield::Board::Spell::TrinketBombMatch4;
using Mirelock::VeskStory::SpellPracticeScenario;

class SpellPracticeTest : public PracticeTestBase {
protected:
    SpellPracticeScenario* Scenario() { return Engine().FindObjectOfType<SpellPracticeScenario>(); }
    TrinketBombMatch4* Bomb() {
        for (const auto& [point, token] : battle->core->Tokens())
            if (auto* bomb = dynamic_cast<TrinketBombMatch4*>(token)) return bomb;
        return nullptr;
    }
    // The focus on the square move, then the hinted swipe: (6, 3) drawn West closes the square.
    void PlayTheSquare() {
        ASSERT_NE(Focus(), nullptr) << "the focus opens at the set-up";
        EXPECT_EQ(FocusText(), StoryText("match_spell"));
        ASSERT_EQ(Focus()->Holes().size(), 1u);
        ASSERT_TRUE(battle->RunUntilReady(20.0f));
        Picture("spell-practice-square");
        ASSERT_NE(Focus(), nullptr) << "the set-up's pops do not count";
        Swipe({6, 3}, {5, 3});
        ASSERT_TRUE(RunUntil([this] { return Focus() == nullptr; }, 5.0f)) << "closed at the square's pop";
    }
};

TEST_F(SpellPracticeTest, FromTheSquareToTheTappedSpellAndTheLastText) {
    // The spell the player put in the square's slot before this battle.
    Battle(6, [](VeskSaveJson& save) { EquipSpell(save, "square", "BombMatch4Health"); });
    ASSERT_NE(Scenario(), nullptr);
    PlayTheSquare();
    ASSERT_NE(Bomb(), nullptr) << "the square made the spell bomb";

    ASSERT_TRUE(RunUntil([this] { return Focus() != nullptr; }, 30.0f));
    EXPECT_EQ(Turn(), 1);
    EXPECT_EQ(FocusText(), StoryText("tap_spell"));
    TrinketBombMatch4* bomb = Bomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->Node().LocalPosition().z, FocusWindow::kLiftedZ) << "lifted in front of the shade";
    Picture("spell-practice-tap-spell");
    Engine().Advance(1.0f);
    EXPECT_NE(Focus(), nullptr) << "only a pop closes it";

    // The battle's bombs go off at a double tap.
    const GridPoint at = bomb->Point;
    Tap(CellWorld(at));
    Tap(CellWorld(at));
    ASSERT_TRUE(RunUntil([this] { return Focus() == nullptr; }, 5.0f));
    ASSERT_TRUE(RunUntil([this] { return Cloud() != nullptr; }, 5.0f));
    EXPECT_EQ(CloudText(), StoryText("keep_spell"));
    ASSERT_TRUE(CloseCloud());
    Engine().AdvanceFrames(2);
    EXPECT_EQ(Scenario(), nullptr) << "the scenario's object is gone";
}

TEST_F(SpellPracticeTest, WithoutASpellBombTheTapStepIsSkipped) {
    // No spell in the square's slot: the square makes no bomb.
    Battle(6);
    PlayTheSquare();
    EXPECT_EQ(Bomb(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return Cloud() != nullptr || Focus() != nullptr; }, 30.0f));
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_EQ(Turn(), 1);
    EXPECT_EQ(CloudText(), StoryText("keep_spell"));
    ASSERT_TRUE(CloseCloud());
    Engine().AdvanceFrames(2);
    EXPECT_EQ(Scenario(), nullptr);
}

TEST_F(SpellPracticeTest, APopAtTheSetUpDoesNotCloseTheFocus) {
    // A token's pop is heard as the set-up event goes out, just before the scenario hears that event.
    bool popped = false;
    const Platform::EventToken early = Mirelock::Battlefield::VeskKnightsWaveHandler::SetUpEvent.Subscribe([&] {
        Quorvane::Match3::AbstractToken::TokenPoppedEvent.Raise(M3Core::Instance()->Board()->GetToken({0, 0}));
        popped = true;
    });
    Battle(6, [](VeskSaveJson& save) { EquipSpell(save, "square", "BombMatch4Health"); });
    Mirelock::Battlefield::VeskKnightsWaveHandler::SetUpEvent.Unsubscribe(early);
    ASSERT_TRUE(popped);
    ASSERT_NE(Scenario(), nullptr);
    Engine().Advance(1.0f);
    EXPECT_NE(Focus(), nullptr) << "the spell practice cleared the flag first";
    EXPECT_EQ(FocusText(), StoryText("match_spell"));
}

}  // namespace
}  // namespace StoryTest
