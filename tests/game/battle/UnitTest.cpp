// The battle unit: its health, mana and points with their bars, the full-mana blink, the mana each game turn brings,
// and the small moves of the grid model (a step that leads off the grid or into a unit is ignored).
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "platform/draw/SpriteDrawer.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::VeskKnightProgressBar;

class UnitTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    // Gives a reference so that checks can be written in one line; a unit without a bar block ends
    // the test with its name in the message.
    static VeskKnightProgressBar& Bar(VeskKnight* unit) {
        VeskKnightProgressBar* bar = unit->progressBar.Get();
        if (!bar) throw std::runtime_error("no bar block on " + unit->knightName);
        return *bar;
    }
    // The bar block of a unit with a skill, mana bar included, in place of the unit's own.
    static void GiveManaBar(VeskKnight* unit) {
        // The old block is destroyed at once and not at the end of the frame, so two bar blocks do
        // not sit under the unit together.
        if (VeskKnightProgressBar* old = unit->progressBar.Get())
            Platform::Engine::Instance().DestroyNow(&old->Object());
        Platform::SceneObject* block = Platform::Engine::Instance().Instantiate(
            Mirelock::App::Node::Nodes::Knight()->progressBar, &unit->Object());
        // The unit draws its values through this link, so it has to point to the new block before
        // the next change of mana.
        unit->progressBar = block->GetComponent<VeskKnightProgressBar>();
    }
};

TEST_F(UnitTest, ManaComesOneAGameTurnAndTheFullBarBlinksWhileTheUnitLives) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    ASSERT_TRUE(rogue->weaponInst);
    EXPECT_EQ(rogue->mp, 0.0f) << "a unit with a weapon starts with empty mana";
    ASSERT_FALSE(rogue->HasSpecialSkill());
    EXPECT_EQ(Bar(rogue).ManaBlinkSprite(), nullptr) << "without a skill the bar block has no mana bar";
    EXPECT_EQ(rogue->maxMP, 7) << "and the unit keeps the mana of a new unit";
    GiveManaBar(rogue);
    const int full = rogue->maxMP;
    ASSERT_GT(full, 1);
    // Starts at 1 and so raises one turn fewer than the maximum: with a maximum of 7, six turns
    // give 6 mana and a bar filled to 6 / 7.
    for (int turn = 1; turn < full; ++turn) PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();
    EXPECT_EQ(rogue->mp, static_cast<float>(full - 1));
    EXPECT_FALSE(rogue->isSpecialSkillChargedViewActive);
    EXPECT_FLOAT_EQ(Bar(rogue).MP(), static_cast<float>(full - 1) / static_cast<float>(full));

    PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();
    PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();  // no further than full
    EXPECT_EQ(rogue->mp, static_cast<float>(full));
    EXPECT_TRUE(rogue->IsSkillReady());
    EXPECT_TRUE(rogue->isSpecialSkillChargedViewActive);
    Platform::SpriteDrawer* blink = Bar(rogue).ManaBlinkSprite();
    ASSERT_NE(blink, nullptr);
    // The blink changes the alpha over time, so both colours are compared with the alpha set to 1.
    EXPECT_EQ(blink->Color().WithAlpha(1.0f), Platform::ColorRgba::Yellow.WithAlpha(1.0f));
    Engine().Advance(0.3f);
    EXPECT_LT(blink->Alpha(), 1.0f) << "the full bar blinks";

    // Emptying the mana switches the blink off, so the last check starts from a state in which it
    // would have to be switched on again.
    rogue->SetMP(0);
    EXPECT_FALSE(rogue->isSpecialSkillChargedViewActive);
    // The unit dies before the mana is filled. In the other order the blink would start while it
    // is still alive.
    rogue->SetHP(0);
    rogue->SetMP(static_cast<float>(full));
    EXPECT_FALSE(rogue->isSpecialSkillChargedViewActive) << "a dead unit does not blink";
}

TEST_F(UnitTest, HealthAndPointsAreClampedOnTheirBarsAndPointsFillTheBarAtForty) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    // Health above the maximum is cut to the maximum, and below zero to 0, in the stored number as
    // well as on the bar.
    rogue->SetHP(rogue->maxHP + 50);
    EXPECT_EQ(rogue->hp, rogue->maxHP);
    EXPECT_FLOAT_EQ(Bar(rogue).HP(), 1.0f);
    rogue->SetHP(-5);
    EXPECT_EQ(rogue->hp, 0);
    EXPECT_FLOAT_EQ(Bar(rogue).HP(), 0.0f);

    // The fill is points / 40 with 1 as its limit: 10 gives 0.25, and 57 gives a full bar. Unlike
    // health, the points themselves are not cut, so 57 stays 57.
    const std::tuple<int, float> table[] = {{0, 0.0f}, {10, 0.25f}, {20, 0.5f}, {40, 1.0f}, {57, 1.0f}};
    for (const auto& [points, fill] : table) {
        rogue->SetPoints(points);
        EXPECT_EQ(rogue->points, points) << "the exact number is kept";
        EXPECT_FLOAT_EQ(Bar(rogue).Points(), fill) << points;
    }
}

TEST_F(UnitTest, AStepOffTheGridOrIntoAUnitIsIgnored) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    Enemy("Slime", {1, 0});
    const GridPoint north(0, 1), east(1, 0), west(-1, 0);
    // An ignored step leaves the unit on its cell without an error, so callers that need to know
    // whether it moved have to compare the cell.
    rogue->StepInDirection(west);
    EXPECT_EQ(rogue->point, GridPoint(0, 0)) << "off the grid";
    rogue->StepInDirection(east);
    EXPECT_EQ(rogue->point, GridPoint(0, 0)) << "into the slime";
    rogue->StepInDirection(north);
    EXPECT_EQ(rogue->point, GridPoint(0, 1));
    // A step changes two things that must agree: the unit's own point and the field's record. The
    // old cell has to be freed as well, or it would go on blocking other units.
    EXPECT_EQ(battle->field->UnitAt({0, 1}), rogue);
    EXPECT_EQ(battle->field->UnitAt({0, 0}), nullptr);
    // MoveTo is given a cell that is not a neighbour, and has to keep the field's record in the
    // same order as a single step does.
    rogue->MoveTo({3, 3});
    EXPECT_EQ(battle->field->UnitAt({3, 3}), rogue);
    EXPECT_EQ(battle->field->UnitAt({0, 1}), nullptr);
}

}  // namespace
}  // namespace BattleTest
