// The enemy skills at enemy power 120 (and 36): damage to every knight, the blade ring and its blades, the heal of
// the own side, the poison on knights, the resurrection, and a full enemy's cast in its turn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/enemy/BladeRing.h"
#include "game/battle/enemy/EnemyCasts.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

namespace Skills = Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill;
using Mirelock::Battlefield::Board::Knight::SpecialSkill::SpecialSkillTargetType;
using Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver::IPoisonByContact;

// A poison skill that records what it was asked to give.
class RecordingPoisonSkill : public Platform::SceneComponent, public IPoisonByContact {
    PLATFORM_TYPE(RecordingPoisonSkill, Platform::SceneComponent, "Tests.RecordingPoisonSkill")

public:
    // Static because the skill is created from a template during the cast, so the test holds no
    // pointer to it. The list therefore outlives a test and has to be cleared in SetUp.
    static inline std::vector<std::pair<VeskKnight*, int>> given;
    Platform::FrameRoutine ApplyPoison(Platform::Ref<VeskKnight> unit, int value) override {
        // Recorded before the wait, so the entry is there even if nobody lets the routine finish.
        given.emplace_back(unit.Get(), value);
        co_await Platform::WaitNextFrame();
    }
};

class EnemyCastsTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        SetEnemyPower(120);
        RecordingPoisonSkill::given.clear();
    }
    template <class Skill>
    Skill* SkillOf(VeskKnight* unit) {
        // Looks on the unit's own object. A missing skill throws with the unit's name, which ends
        // the test before a null pointer is used.
        auto* skill = unit->Object().GetComponent<Skill>();
        if (!skill) throw std::runtime_error(unit->knightName + " has no such skill");
        return skill;
    }
    // Runs the skill's work to its end.
    bool Cast(Mirelock::Battlefield::Board::Knight::SpecialSkill::AbstractSpecialSkill& skill, VeskKnight* caster,
              float seconds = 5.0f) {
        // The target list is empty on purpose: these skills find their own targets on the field.
        // The routine runs on the caster, as it would in a turn.
        Platform::RoutineHandle run = caster->StartRoutine(skill.ActivateImpl(caster, {}, 1.0f));
        // False means that the skill was still running when the seconds were over, so callers wrap
        // this in ASSERT_TRUE.
        return Engine().RunUntil([&run] { return !run.IsRunning(); }, seconds);
    }
};

// Value fits power / 12 x percent, rounded to nearest with halves to even: 10 x 0.25 = 2.5 gives
// 2, and 3 x 0.5 = 1.5 gives 2. The share takes the whole power: 36 x 0.5 = 18. A blade does half
// of power / 12 whatever the percent is: 5 at 120, and 1.5 rounded to 2 at 36.
TEST_F(EnemyCastsTest, TheSkillValuesFollowTheEnemyPower) {
    struct Case {
        int power;
        float percent;
        int value, share, blade;
    };
    const Case table[] = {{120, 20, 2, 24, 5}, {120, 50, 5, 60, 5}, {36, 50, 2, 18, 2}, {120, 25, 2, 30, 5}};
    auto* skill = SkillOf<Skills::HealEnemySpecialSkill>(Enemy("Shaman", {2, 4}));
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.power) + " " + std::to_string(c.percent));
        // The power changes while the shaman already exists, so the skill must work its value out
        // on each call and not keep one from its creation.
        SetEnemyPower(c.power);
        skill->percent = c.percent;
        EXPECT_EQ(skill->Value(), c.value);
        EXPECT_EQ(Skills::EnemySkillValues::ShareOfPower(c.percent), c.share);
        EXPECT_EQ(Skills::RoundProjectile::Damage(), c.blade);
    }
}

TEST_F(EnemyCastsTest, DamageAllHitsEveryKnightWithAShareOfTheWholePower) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    VeskKnight* mage = Hero("Mage", {4, 0});
    VeskKnight* warlock = Enemy("Warlock", {2, 4});
    auto* skill = SkillOf<Skills::DamageAllEnemySpecialSkill>(warlock);
    skill->percent = 20;
    const int rogueHp = rogue->hp, mageHp = mage->hp;
    // Started by hand and not through Cast, because the test has to look at the health in the
    // middle of the run.
    Platform::RoutineHandle run = warlock->StartRoutine(skill->ActivateImpl(warlock, {}, 1.0f));
    Engine().Advance(0.5f);
    EXPECT_EQ(rogue->hp, rogueHp) << "the plasma lines show first";
    ASSERT_TRUE(Engine().RunUntil([&run] { return !run.IsRunning(); }, 3.0f));
    // The hits may still be running when the skill itself has ended, so they get a little more
    // time.
    Engine().Advance(0.5f);
    // 20% of 120 is 24. Each knight takes all of it; it is not divided between them.
    EXPECT_EQ(rogueHp - rogue->hp, 24);
    EXPECT_EQ(mageHp - mage->hp, 24);
}

TEST_F(EnemyCastsTest, TheBladeRingTurnsOnceAroundTheCasterAndEachBladeHurtsKnights) {
    VeskKnight* dancer = Enemy("BladeDancer", {2, 3});
    auto* skill = SkillOf<Skills::DamageAroundEnemySpecialSkill>(dancer);
    // Only the routine ends within 0.1 s. The ring lives on as a child of the caster and turns by
    // itself.
    ASSERT_TRUE(Cast(*skill, dancer, 0.1f)) << "the cast returns at once";
    auto* ring = dancer->Object().GetComponentInChildren<Skills::RoundProjectileRotator>();
    ASSERT_NE(ring, nullptr);
    // The life is counted in degrees turned and not in seconds.
    ring->lifeTime = 360;  // the default: one whole turn (the shipped ring makes half of one)
    Engine().AdvanceFrames(2);
    EXPECT_FLOAT_EQ(ring->Node().LocalPosition().y, Skills::RoundProjectileRotator::kRaise);
    // The reference turns empty when the object is destroyed, while the raw ring pointer could not
    // be tested after that.
    Platform::Ref<Platform::SceneObject> alive(&ring->Object());
    Engine().Advance(1.2f);
    ASSERT_TRUE(alive.Get()) << "half a turn in";
    // 1.2 s of the 2.4 s for a turn is 180 degrees; the tolerance takes up the extra frames run
    // before.
    EXPECT_NEAR(ring->anglePassed, 180.0f, 10.0f);
    Engine().Advance(1.4f);
    EXPECT_FALSE(alive.Get()) << "gone after one whole turn (2.4 s)";

    // A blade meets a knight's hit area: 5 each time, the blade stays; an enemy's area is left alone.
    VeskKnight* hero = Hero("Warrior", {0, 0});
    VeskKnight* other = Enemy("Slime", {4, 4});
    // The first ring is gone, so a new cast is needed to get a blade.
    ASSERT_TRUE(Cast(*skill, dancer, 0.1f));
    auto* blade = dancer->Object().GetComponentInChildren<Skills::RoundProjectile>();
    ASSERT_NE(blade, nullptr);
    const int heroHp = hero->hp, otherHp = other->hp;
    // The contact is called directly, without waiting for the ring to reach anyone. Two contacts
    // with the same knight cost 2 x 5 = 10, so a blade does not remember whom it has hit.
    blade->OnTriggerEnter2D(*hero->hitArea);
    blade->OnTriggerEnter2D(*hero->hitArea);
    blade->OnTriggerEnter2D(*other->hitArea);
    Engine().Advance(0.5f);
    EXPECT_EQ(heroHp - hero->hp, 10);
    EXPECT_EQ(other->hp, otherHp);
}

TEST_F(EnemyCastsTest, TheHealerHealsItsOwnSideByTheSkillValue) {
    VeskKnight* shaman = Enemy("Shaman", {2, 4});
    VeskKnight* zombie = Enemy("Zombie", {0, 4});
    auto* skill = SkillOf<Skills::HealEnemySpecialSkill>(shaman);
    skill->percent = 20;
    for (const SpecialSkillTargetType type : {SpecialSkillTargetType::All, SpecialSkillTargetType::One}) {
        skill->targetType = type;
        // Both start low again for each type, so the heal is not cut off by the maximum and the
        // first round does not count in the second.
        shaman->SetHP(5);
        zombie->SetHP(5);
        ASSERT_TRUE(Cast(*skill, shaman));
        // The gains are added up because with One either of the two may be healed. The sum is 4
        // for both and 2 for one.
        const int healed = (shaman->hp - 5) + (zombie->hp - 5);
        EXPECT_EQ(healed, type == SpecialSkillTargetType::All ? 4 : 2) << "nearest(10 x 0.2) = 2 each";
    }
}

TEST_F(EnemyCastsTest, ThePoisonerGivesThreeTimesItsValueToOneOrEveryKnight) {
    // The type must be registered under its name before the template below can create it.
    Platform::ComponentRegistry::Register<RecordingPoisonSkill>();
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    VeskKnight* mage = Hero("Mage", {4, 0});
    VeskKnight* viper = Enemy("Viper", {2, 4});
    auto* skill = SkillOf<Skills::PoisonOneEnemySpecialSkill>(viper);
    skill->percent = 20;
    skill->poisonAllSkill = Platform::ObjectTemplate::FromJson(
        nlohmann::ordered_json::parse(R"({"name": "Poison", "components": [{"type": "RecordingPoisonSkill"}]})"));
    skill->targetType = SpecialSkillTargetType::One;
    ASSERT_TRUE(Cast(*skill, viper));
    ASSERT_EQ(RecordingPoisonSkill::given.size(), 1u);
    EXPECT_EQ(RecordingPoisonSkill::given[0].second, 6) << "3 x nearest(10 x 0.2)";
    // The choice of the single knight is left open, so either one is accepted.
    EXPECT_TRUE(RecordingPoisonSkill::given[0].first == rogue || RecordingPoisonSkill::given[0].first == mage);
    RecordingPoisonSkill::given.clear();
    skill->targetType = SpecialSkillTargetType::All;
    ASSERT_TRUE(Cast(*skill, viper));
    // With All each knight gets the full 6, in the order in which they were placed.
    EXPECT_EQ(RecordingPoisonSkill::given, (std::vector<std::pair<VeskKnight*, int>>{{rogue, 6}, {mage, 6}}));
}

TEST_F(EnemyCastsTest, TheNecromancerBringsBackOneFallenEnemyOfItsName) {
    VeskKnight* necro = Enemy("Necromancer", {2, 4});
    auto* skill = SkillOf<Skills::ResurrectOneEnemySpecialSkill>(necro);
    auto& waves = *battle->waves;
    waves.deadEnemies = {"Slime"};
    // The enemy counted on the next line is the necromancer itself.
    ASSERT_TRUE(Cast(*skill, necro)) << "nothing of its name fell: the cast ends all the same";
    EXPECT_EQ(waves.enemies.size(), 1u);
    // Two zombies and one slime have fallen. A single cast takes one "Zombie" entry out and leaves
    // the rest for another cast.
    waves.deadEnemies = {"Zombie", "Slime", "Zombie"};
    ASSERT_TRUE(Cast(*skill, necro));
    Engine().Advance(1.5f);
    ASSERT_EQ(waves.enemies.size(), 2u);
    EXPECT_EQ(waves.enemies[1]->knightName, "Zombie");
    EXPECT_EQ(waves.deadEnemies, (std::vector<std::string>{"Slime", "Zombie"})) << "one entry stays for later";
}

TEST_F(EnemyCastsTest, AnEnemyWithFullManaCastsItsSkillInsteadOfMoving) {
    Hero("Warrior", {2, 0});
    VeskKnight* shaman = Enemy("Shaman", {2, 4});
    // Low health makes the cast visible: the shaman's skill heals its own side, so more than 3
    // afterwards means that it ran.
    shaman->SetHP(3);
    shaman->SetMP(static_cast<float>(shaman->maxMP));
    ASSERT_TRUE(UnitsTurn({}));
    EXPECT_EQ(shaman->point, GridPoint(2, 4));
    EXPECT_GT(shaman->hp, 3);
    EXPECT_FLOAT_EQ(shaman->mp, 1.0f) << "emptied by the cast, then one for the new game turn";
}

TEST_F(EnemyCastsTest, AnEnemyNamingAnUnknownSkillIsToldAndFightsWithoutIt) {
    VeskKnight* hero = Hero("Warrior", {2, 0});
    // The capture must exist before the template is read and the unit made, or the message about
    // the unknown type could be missed.
    const Platform::LogCapture log;
    const Platform::ObjectTemplate templ = Platform::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(R"({
        "name": "Mystery", "components": [
            {"type": "VeskKnight", "weapon": "Weapons/BoneSword", "maxMP": 1},
            {"type": "VeskInsect", "healthVar": 2, "attackVar": 2, "color": "Red"},
            {"type": "FireBreathEnemySpecialSkill", "percent": 50}],
        "children": [{"name": "Anim", "components": [{"type": "AnimController"}, {"type": "AnimationPlayer", "clips": [
            {"name": "Attack", "duration": 0.3, "events": [{"time": 0.1, "function": "AttackAnimEvent"}]}]}]}]})"));
    VeskKnight* mystery = battle->factory->CreateKnight({2, 2}, templ);
    ASSERT_NE(mystery, nullptr);
    // The unit is made straight from the factory, so the test enters it in the wave's list itself
    // to give it a turn.
    battle->waves->enemies.emplace_back(mystery);
    Engine().AdvanceFrames(2);
    EXPECT_TRUE(log.Contains("FireBreathEnemySpecialSkill")) << "the unknown type is named";
    EXPECT_EQ(mystery->SpecialSkill(), nullptr);
    // maxMP is 1, so the mana is full and a cast would be due if the unit had a skill.
    mystery->SetMP(5);
    ASSERT_TRUE(UnitsTurn({}));
    // It starts two cells from the hero and must end next to it, so the full mana without a skill
    // does not cost it its move.
    EXPECT_EQ(Platform::ManhattanDistance(mystery->point, hero->point), 1) << "it walks and fights as a plain enemy";
}

}  // namespace
}  // namespace BattleTest
