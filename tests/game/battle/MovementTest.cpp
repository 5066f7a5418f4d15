// Targeting, movement and attack: how far a unit walks on its points, when it attacks and for how much, the
// keep-distance step of the archers, stunned units, the magnet target, an enemy's cast at full mana, the step rule
// and the path search, and an attack that lands only at its animation's hit moment.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/unit/AStarPathFinder.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::SpecialSkill::AbstractSpecialSkill;

// An enemy's skill that only counts its casts and takes a moment.
class CountingSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(CountingSkill, AbstractSpecialSkill, "Tests.CountingSkill")

public:
    int casts = 0;
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight>, std::vector<Platform::Ref<VeskKnight>>,
                                        float) override {
        ++casts;
        co_await Platform::WaitSeconds(0.2f);
    }
};

class MovementTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    static VeskKnight* Still(VeskKnight* unit) {
        unit->canMove = false;
        return unit;
    }
    // Without the damage booster its template brings, so its hits show the weapon's own damage.
    VeskKnight* Unboosted(VeskKnight* unit) {
        for (const auto& booster : std::vector(unit->damageBoosters))
            if (Platform::SceneObject* status = booster.Get()) Engine().DestroyNow(status);
        return unit;
    }
    bool Turn(VeskKnight* hero, int points) {
        KnightValues map;
        if (hero) map[hero] = static_cast<float>(points);
        return UnitsTurn(map);
    }
};

TEST_F(MovementTest, AHeroWalksOneCellPerThreePointsAndAttacksWithWhatIsLeft) {
    struct Case {
        GridPoint start;
        int points;
        GridPoint end;
        int damage;  // Dagger_1 hits for 97 at 3 points, twice that at 40
    };
    // A skeleton (neither beats nor is beaten by the dagger's green) stands at (0, 4); the dagger reaches the cell in
    // front.
    const Case table[] = {
        {{0, 0}, 8, {0, 2}, 0},     // two steps, 2 points left: no attack
        {{0, 0}, 9, {0, 3}, 97},    // three steps, nothing left: once in reach it attacks all the same
        {{0, 2}, 10, {0, 3}, 107},  // one step, 7 points: 107
        {{0, 3}, 3, {0, 3}, 97},    // already there
        {{0, 3}, 40, {0, 3}, 194}, {{0, 0}, 2, {0, 0}, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.start.ToString() + " with " + std::to_string(c.points));
        ClearField();
        VeskKnight* rogue = Unboosted(Hero("Rogue", c.start));
        VeskKnight* skeleton = Still(Enemy("Skeleton", {0, 4}));
        ASSERT_TRUE(Turn(rogue, c.points));
        EXPECT_EQ(rogue->point, c.end);
        EXPECT_EQ(skeleton->maxHP - skeleton->hp, c.damage);
        EXPECT_EQ(rogue->points, 0) << "the points are spent in the turn";
    }
}

TEST_F(MovementTest, AnEnemyWalksAtMostThreeCellsOnItsTenPoints) {
    VeskKnight* rogue = Still(Hero("Rogue", {4, 0}));
    VeskKnight* zombie = Enemy("Zombie", {0, 4});
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_EQ(Platform::ManhattanDistance(zombie->point, GridPoint(0, 4)), 3);
    EXPECT_EQ(rogue->hp, rogue->maxHP);
    ASSERT_TRUE(Turn(nullptr, 0));
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_LT(rogue->hp, rogue->maxHP) << "next to the hero it hits";
}

TEST_F(MovementTest, AnArcherStepsAwayFromAnOpponentNextToItThenShoots) {
    VeskKnight* rogue = Still(Hero("Rogue", {2, 1}));
    VeskKnight* archer = Enemy("Archer", {2, 2});
    ASSERT_TRUE(Turn(nullptr, 0));
    // East first: (3, 2) is two steps from the rogue.
    EXPECT_EQ(archer->point, GridPoint(3, 2));
    EXPECT_EQ(rogue->maxHP - rogue->hp, archer->insect->Attack);
}

TEST_F(MovementTest, TheMageKeepsItsDistanceTooButAMeleeHeroDoesNot) {
    VeskKnight* mage = Hero("Mage", {2, 1});
    VeskKnight* slime = Still(Enemy("Slime", {2, 2}));
    ASSERT_TRUE(Turn(mage, 6));
    EXPECT_EQ(mage->point, GridPoint(3, 1));
    EXPECT_LT(slime->hp, slime->maxHP);

    ClearField();
    VeskKnight* rogue = Hero("Rogue", {2, 1});
    Still(Enemy("Slime", {2, 2}));
    ASSERT_TRUE(Turn(rogue, 6));
    EXPECT_EQ(rogue->point, GridPoint(2, 1));
}

TEST_F(MovementTest, AStunnedUnitChoosesButNeitherWalksNorAttacks) {
    VeskKnight* rogue = Hero("Rogue", {0, 2});
    VeskKnight* slime = Still(Enemy("Slime", {0, 4}));
    rogue->stunners.emplace_back(Engine().CreateObject("Stun", &rogue->Object()));
    ASSERT_TRUE(Turn(rogue, 20));
    EXPECT_EQ(rogue->point, GridPoint(0, 2));
    EXPECT_EQ(slime->hp, slime->maxHP);
    EXPECT_EQ(rogue->targetInstance.Get(), slime);
}

TEST_F(MovementTest, TheNearestTargetByStepsUnlessAMagnetDrawsTheAttack) {
    VeskKnight* zombie = Still(Enemy("Zombie", {2, 2}));
    VeskKnight* near = Still(Hero("Rogue", {2, 0}));
    VeskKnight* far = Still(Hero("Mage", {4, 4}));
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_EQ(zombie->targetInstance.Get(), near);
    far->attackMagnets.emplace_back(Engine().CreateObject("Magnet", &far->Object()));
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_EQ(zombie->targetInstance.Get(), far);
}

TEST_F(MovementTest, AnEnemyAtFullManaCastsInsteadOfWalkingAndEmptiesItsMana) {
    VeskKnight* rogue = Still(Hero("Rogue", {0, 0}));
    VeskKnight* zombie = Enemy("Zombie", {0, 4});
    auto* skill = zombie->Object().AddComponent<CountingSkill>();
    skill->targetTeam = Mirelock::Battlefield::Board::Knight::SpecialSkill::SpecialSkillTargetTeam::Enemies;
    zombie->SetMP(static_cast<float>(zombie->maxMP));
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_EQ(skill->casts, 1);
    EXPECT_EQ(zombie->point, GridPoint(0, 4));
    EXPECT_FLOAT_EQ(zombie->mp, 1.0f) << "emptied by the cast, then one for the new game turn";
    EXPECT_EQ(rogue->hp, rogue->maxHP);
    ASSERT_TRUE(Turn(nullptr, 0));
    EXPECT_EQ(skill->casts, 1) << "no mana, no cast: it walks";
    EXPECT_NE(zombie->point, GridPoint(0, 4));
}

TEST_F(MovementTest, TheStepRuleOnlyTakesAStepThatFitsAndGetsCloser) {
    VeskKnight* rogue = Hero("Rogue", {2, 2});
    Still(Enemy("Slime", {3, 2}));
    Still(Enemy("Slime", {2, 3}));
    const std::tuple<GridPoint, GridPoint> table[] = {
        {{4, 2}, GridPoint::Zero},  // East is taken: nothing else gets closer
        {{4, 4}, GridPoint::Zero},  // East and North taken
        {{2, 0}, GridPoint::S},    {{0, 2}, GridPoint::W}, {{2, 2}, GridPoint::Zero},
    };
    for (const auto& [goal, step] : table)
        for (int draw = 0; draw < 8; ++draw)  // the directions are tried in a random order
            EXPECT_EQ(rogue->FindNextPoint(rogue->point, goal), step) << goal.ToString();
    for (int draw = 0; draw < 8; ++draw) {
        const GridPoint step = rogue->FindNextPoint({0, 0}, {3, 3});
        EXPECT_TRUE(step == GridPoint::N || step == GridPoint::E) << step.ToString();
    }
}

TEST_F(MovementTest, ThePathSearchGoesAroundUnitsAndFindsNoPathToAnOccupiedGoal) {
    VeskKnight* archer = Still(Enemy("Archer", {0, 2}));  // the archer template finds paths
    auto* finder = archer->Object().GetComponent<Mirelock::AStarPathFinder>();
    ASSERT_NE(finder, nullptr);
    Still(Hero("Rogue", {1, 2}));
    Still(Hero("Mage", {1, 1}));
    Still(Hero("Warrior", {1, 3}));
    const auto& path = finder->MakePathTo({2, 2});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->front(), GridPoint(0, 2));
    EXPECT_EQ(path->back(), GridPoint(2, 2));
    EXPECT_EQ(path->size(), 7u) << "around the wall of three: 6 steps";
    for (std::size_t i = 1; i < path->size(); ++i) {
        EXPECT_EQ(Platform::ManhattanDistance((*path)[i - 1], (*path)[i]), 1);
        EXPECT_TRUE(battle->field->IsEmpty((*path)[i])) << (*path)[i].ToString();
    }
    const GridPoint first = finder->FindNextPointTo({2, 2});
    EXPECT_TRUE(first == GridPoint::N || first == GridPoint::S) << first.ToString();
    EXPECT_FALSE(finder->MakePathTo({1, 2}).has_value());
    EXPECT_EQ(finder->FindNextPointTo({1, 2}), GridPoint::Zero);
}

TEST_F(MovementTest, AnAttackLandsAtTheAnimationsHitMomentAndOnlyThenTheTurnEnds) {
    VeskKnight* rogue = Unboosted(Hero("Rogue", {0, 3}));
    VeskKnight* slime = Still(Enemy("Slime", {0, 4}));
    KnightValues points, mana;
    points[rogue] = 3;
    battle->waves->ActivateThis(points, mana);
    // The area turns North (0.3 s), then the attack clip's hit comes 0.35 s into it.
    Engine().Advance(0.5f);
    EXPECT_EQ(slime->hp, slime->maxHP);
    EXPECT_TRUE(battle->turns->MoveInProgress());
    Engine().Advance(0.3f);
    EXPECT_EQ(slime->hp, slime->maxHP - 97);
    EXPECT_TRUE(battle->turns->MoveInProgress()) << "a pause after the hit";
    EXPECT_TRUE(Engine().RunUntil([this] { return !battle->turns->MoveInProgress(); }, 1.0f));
}

}  // namespace
}  // namespace BattleTest
