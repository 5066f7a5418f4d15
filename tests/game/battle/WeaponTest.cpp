// Weapons in battle: the damage-area mask turning towards the target, the melee area hit, the reach of a ranged shot,
// where a ranged attacker chooses to stand, and the points and mana a popped token earns.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "BattleFixture.h"
#include "game/battle/weapon/AttackPositionHandlers.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::Weapon::VeskWeapon;
using Mirelock::Battlefield::Board::Knight::Weapon::HitHandler::AbstractHitHandler;
using Mirelock::Battlefield::Board::Knight::Weapon::HitHandler::RangedHitHandler;
using Quorvane::Match3::TokenColor;

// Each test begins on the loaded lab field. Units are put on chosen cells, and the weapon's own
// parts are then called directly, without playing a move.
class WeaponTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    // A set makes the comparison independent of the order in which the weapon lists its cells.
    static std::set<GridPoint> Markers(const VeskKnight& unit) {
        const auto points = unit.weaponInst->MarkerPoints();
        return {points.begin(), points.end()};
    }
    // Turns the unit's damage area towards the target and lets the turn finish.
    void Face(VeskKnight& unit, VeskKnight& target) {
        // The new direction can be trusted only after the turn has run, so 0.4 s are played before
        // the caller looks.
        unit.weaponInst->RotateDamageAreaToEnemy(&target);
        Engine().Advance(0.4f);
    }
};

TEST_F(WeaponTest, TheMaskTurnsTowardsATargetInLineAndStaysForADiagonalOne) {
    VeskKnight* warrior = Hero("Warrior", {2, 2});  // Sword_1: the three cells in front
    VeskKnight* east = Enemy("Slime", {4, 2});
    VeskKnight* north = Enemy("Slime", {2, 4});
    VeskKnight* west = Enemy("Slime", {0, 2});
    VeskKnight* south = Enemy("Slime", {2, 0});
    VeskKnight* diagonal = Enemy("Slime", {4, 4});
    EXPECT_EQ(warrior->weaponInst->CurrentDamageAreaDirection(), GridPoint::E) << "a new weapon faces East";
    // The unit stands at (2, 2), so facing East gives the column x = 3 with one cell on either
    // side of its own row.
    EXPECT_EQ(Markers(*warrior), (std::set<GridPoint>{{3, 1}, {3, 2}, {3, 3}}));

    // The rows depend on each other, as every turn starts from the facing that the row before
    // left. The diagonal target comes last, after East, so an unchanged East shows that no turn
    // took place.
    const std::tuple<VeskKnight*, GridPoint, std::set<GridPoint>> table[] = {
        {north, GridPoint::N, {{1, 3}, {2, 3}, {3, 3}}},    {west, GridPoint::W, {{1, 1}, {1, 2}, {1, 3}}},
        {south, GridPoint::S, {{1, 1}, {2, 1}, {3, 1}}},    {east, GridPoint::E, {{3, 1}, {3, 2}, {3, 3}}},
        {diagonal, GridPoint::E, {{3, 1}, {3, 2}, {3, 3}}},  // not along a row or column: no turn
    };
    for (const auto& [target, facing, cells] : table) {
        SCOPED_TRACE(target->point.ToString());
        Face(*warrior, *target);
        EXPECT_EQ(warrior->weaponInst->CurrentDamageAreaDirection(), facing);
        EXPECT_EQ(Markers(*warrior), cells);
    }
    // Facing the target already takes no time.
    EXPECT_FLOAT_EQ(warrior->weaponInst->RotateDamageAreaToEnemy(east).Duration(), 0.0f);
    // The call right above finds the warrior already facing East and costs nothing. A real change
    // of direction takes time, which the attack has to wait for.
    EXPECT_GT(warrior->weaponInst->RotateDamageAreaToEnemy(north).Duration(), 0.0f);
}

TEST_F(WeaponTest, AMeleeAreaHitsEachOpponentUnderItOnceAndSparesAllies) {
    // The golem is under two of the three cells, the ally is under the third, and the slime is
    // behind. One hit therefore checks single damage, sparing of allies, and the limit of the
    // area.
    VeskKnight* warrior = Hero("Warrior", {1, 2});  // facing East: (2, 1), (2, 2), (2, 3)
    VeskKnight* golem = Enemy("Golem", {2, 2});     // (2..3, 2..3): under two of the cells
    VeskKnight* rogue = Hero("Rogue", {2, 1});
    VeskKnight* slime = Enemy("Slime", {0, 2});  // behind the warrior
    const int golemHP = golem->hp;
    auto& hits = *warrior->weaponInst->hitHandler;
    EXPECT_TRUE(hits.IsReachableForHit(*golem));
    EXPECT_FALSE(hits.IsReachableForHit(*slime));
    // The handler's damage cells are passed in as they are, so the two cells on the golem both
    // reach the hit code and have to be merged there.
    AbstractHitHandler::HitByDamagePoints(*warrior->weaponInst, 50, hits.GetDamagePoints(), false);
    Engine().Advance(0.1f);
    // A loss of 100 here would mean the golem was hit once for each of its cells.
    EXPECT_EQ(golem->hp, golemHP - 50);
    EXPECT_EQ(rogue->hp, rogue->maxHP);
    EXPECT_EQ(slime->hp, slime->maxHP);
}

TEST_F(WeaponTest, EmptyCellsUnderTheAreaShowASwingThatFadesAway) {
    VeskKnight* warrior = Hero("Warrior", {1, 2});  // facing East: (2, 1), (2, 2), (2, 3), all empty
    // The swings are found by the start of their object's name among the sprites in the scene, so
    // renaming them would turn this count into zero.
    auto swings = [this] {
        int count = 0;
        for (auto* view : Engine().ActiveScene().FindObjectsOfType<Platform::SpriteView>())
            if (view->Object().Name().starts_with("SwingHit")) ++count;
        return count;
    };
    AbstractHitHandler::HitByDamagePoints(*warrior->weaponInst, 50, warrior->weaponInst->hitHandler->GetDamagePoints(),
                                          false);
    Engine().AdvanceFrames(1);
    // Each of the three empty cells shows its own swing.
    EXPECT_EQ(swings(), 3);
    Engine().Advance(1.0f);
    EXPECT_EQ(swings(), 0) << "a swing is gone before the next turn";
}

TEST_F(WeaponTest, ARangedShotReachesByStraightLineBetweenTheNearestCells) {
    VeskKnight* mage = Hero("Mage", {0, 0});
    auto* shot = dynamic_cast<RangedHitHandler*>(mage->weaponInst->hitHandler.Get());
    ASSERT_NE(shot, nullptr);
    // With a reach of 5, a target at (3, 4) is exactly 5 away and still counts, while (4, 4) is
    // about 5.66 away and does not. The limit is inclusive.
    shot->range = 5;
    const std::tuple<GridPoint, bool> table[] = {
        {{0, 4}, true}, {{3, 4}, true}, {{4, 3}, true}, {{4, 4}, false}, {{4, 0}, true},
    };
    for (const auto& [at, reachable] : table) {
        VeskKnight* slime = Enemy("Slime", at);
        EXPECT_EQ(shot->IsReachableForHit(*slime), reachable) << at.ToString();
        // The slime is taken off the model so that the next row starts with a free field.
        battle->field->RemoveFromModel(slime);
    }
    // A block is reached through its nearest cell: (3, 3) of a golem at (3, 3) is 4.24 away, beyond a reach of 4.
    shot->range = 4;
    VeskKnight* golem = Enemy("Golem", {3, 3});
    EXPECT_FALSE(shot->IsReachableForHit(*golem));
    battle->field->RemoveFromModel(golem);
    // One column to the left brings the nearest cell to (2, 3), at the root of 4 + 9, about 3.6,
    // and within the reach of 4.
    battle->field->PutOnBoard({2, 3}, golem, false);
    EXPECT_TRUE(shot->IsReachableForHit(*golem)) << "(2, 3) is 3.6 away";
}

TEST_F(WeaponTest, ARangedAttackerStandsOnTheNearestFreeCellInLineWithTheTarget) {
    VeskKnight* mage = Hero("Mage", {0, 0});  // MageStuff stands 1 or 2 cells off
    // Cells two steps from (3, 3) towards the North and East would be at 5, outside the field, so
    // only (3, 1) and (1, 3) remain at that distance.
    VeskKnight* slime = Enemy("Slime", {3, 3});
    auto& position = *mage->weaponInst->attackPositionHandler;
    // Candidates by distance from (0, 0): (3, 1) and (1, 3) are both 3.16 away; the South one is tried first.
    EXPECT_EQ(position.GetClosestAttackPosition(slime->point), GridPoint(3, 1));
    EXPECT_EQ(mage->weaponInst->GetBestAttackPosition(*slime), GridPoint(3, 1));
    // A cell with a unit on it is no longer a candidate, so the choice passes to the equally near
    // one.
    Hero("Rogue", {3, 1});
    EXPECT_EQ(position.GetClosestAttackPosition(slime->point), GridPoint(1, 3));
    Hero("Warrior", {1, 3});
    // The cells next to the target are used only after the farther ones are taken. (3, 2) and (2,
    // 3) are equally near to the mage, and South wins the tie again.
    EXPECT_EQ(position.GetClosestAttackPosition(slime->point), GridPoint(3, 2)) << "then the tier-1 cells";
    // The four bats fill the remaining neighbours of the slime, so no cell in line with it is
    // free.
    for (const GridPoint p : {GridPoint(3, 2), GridPoint(2, 3), GridPoint(3, 4), GridPoint(4, 3)}) Enemy("Bat", p);
    EXPECT_EQ(position.GetClosestAttackPosition(slime->point), GridPoint(0, 0)) << "no candidate: stay";
}

// The weapons are plain objects without a unit or a field, because the scoring depends only on
// their colours and on neutralColor.
TEST(WeaponPointsTest, ATokenEarnsPointsAndManaByTheWeaponsColours) {
    VeskWeapon twoColours;
    twoColours.weaponColors = {TokenColor::Green, TokenColor::Yellow};
    twoColours.neutralColor = true;
    VeskWeapon strict;
    strict.weaponColors = {TokenColor::Red};
    strict.neutralColor = false;
    // A weapon colour earns 2 points. The first colour gives 0.6 mana and the second 0.3. Any
    // other colour earns 1 point if neutralColor is set and 0 if it is not, and no mana in either
    // case.
    const std::tuple<const VeskWeapon*, TokenColor, int, float> table[] = {
        {&twoColours, TokenColor::Green, 2, 0.6f}, {&twoColours, TokenColor::Yellow, 2, 0.3f},
        {&twoColours, TokenColor::Red, 1, 0.0f},   {&twoColours, TokenColor::Blue, 1, 0.0f},
        {&strict, TokenColor::Red, 2, 0.6f},       {&strict, TokenColor::Green, 0, 0.0f},
    };
    for (const auto& [weapon, color, points, mana] : table) {
        SCOPED_TRACE(static_cast<int>(color));
        EXPECT_EQ(weapon->PointsFor(color), points);
        EXPECT_FLOAT_EQ(weapon->ManaFor(color), mana);
    }
}

TEST_F(WeaponTest, EveryHeroScoresEachPoppedTokenIntoItsOwnEntries) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});  // Dagger_1: Green, others 1
    VeskKnight* mage = Hero("Mage", {4, 0});    // MageStuff: Blue, others 1
    KnightValues points, mana;
    // Both heroes score the same four tokens. The rogue gets 2 + 2 + 1 + 1 = 6 points and two lots
    // of 0.6 mana; the mage gets 1 + 1 + 2 + 1 = 5 points and one lot.
    for (TokenColor c : {TokenColor::Green, TokenColor::Green, TokenColor::Blue, TokenColor::Red}) {
        rogue->weaponInst->ScorePointsByTokenColor(c, points, mana);
        mage->weaponInst->ScorePointsByTokenColor(c, points, mana);
    }
    EXPECT_FLOAT_EQ(points[rogue], 6.0f);
    EXPECT_FLOAT_EQ(points[mage], 5.0f);
    EXPECT_FLOAT_EQ(mana[rogue], 1.2f);
    EXPECT_FLOAT_EQ(mana[mage], 0.6f);
    // The order is that of first scoring and not of pointer value, so it stays the same from run
    // to run.
    EXPECT_EQ(points.begin()->first, rogue) << "entries in the order first scored";
}

}  // namespace
}  // namespace BattleTest
