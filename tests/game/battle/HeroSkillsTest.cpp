// Special skills: the value from the enemy power or the weapon, halves rounded to even; the title and description;
// the strike's area; the chain that halves its damage; a cast that waits for the animation's explosion; heal,
// poison, stun and the two shields; a status template that is no status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/skill/HeroSkills.h"
#include "game/battle/status/UnitStatuses.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

namespace SK = Mirelock::Battlefield::Board::Knight::SpecialSkill;
namespace UM = Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics;

// A test sets the skill's fields directly, plays the cast to its end through RunOn and then reads
// the damage with Lost. The save must name the weapon before Hero makes the unit, because the
// skill a hero carries follows from its weapon.
class SkillTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    // A unit with so much health that no strike of the test kills it.
    VeskKnight* Sturdy(VeskKnight* unit) {
        // Both numbers are set to the same value, so Lost reads 0 until the first strike.
        unit->maxHP = 100000;
        unit->SetHP(unit->maxHP);
        return unit;
    }
    // Measured against the maximum and not against the health at some earlier moment, so it only
    // means damage for a unit that started full. Between two casts a test has to set the health
    // back to maxHP.
    static int Lost(const VeskKnight& unit) { return unit.maxHP - unit.hp; }
    // Runs the routine on the unit until it ends (false when it does not in time).
    bool RunOn(VeskKnight& unit, Platform::FrameRoutine routine, float seconds = 10.0f) {
        // The flag is shared because the routine can outlive this call: when the time runs out,
        // RunOn returns while the routine may still be going, and it would then write to a local
        // that is gone.
        auto done = std::make_shared<bool>(false);
        unit.StartRoutine(Track(std::move(routine), done));
        return Engine().RunUntil([done] { return *done; }, seconds);
    }
    // Static and with parameters taken by value, so that the coroutine keeps its own copies for as
    // long as it is suspended. The flag is raised only after the inner routine has finished.
    static Platform::FrameRoutine Track(Platform::FrameRoutine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }
    // The Rogue with the poisoner's dagger.
    VeskKnight* Poisoner() {
        // The dagger goes into the save first; the Rogue made afterwards then carries a
        // PoisonAllSkill, which the poison tests ask for through SkillOf.
        auto save = Mirelock::App::Json::Persistence::Save();
        save->EquipWeaponSilently("Rogue", *save->AddWeapon("Dagger_5"));
        return Hero("Rogue", {2, 0});
    }
    // Throws instead of using ASSERT, which needs a function that returns void. A hero with no
    // special skill at all ends here too, since the cast of a null pointer gives null.
    template <typename T>
    static T* SkillOf(VeskKnight& hero) {
        auto* skill = dynamic_cast<T*>(hero.SpecialSkill());
        if (!skill) throw std::runtime_error(hero.knightName + " does not carry that skill");
        return skill;
    }
};

TEST_F(SkillTest, AnEnemysSkillValueIsTheEnemyPowerOverTwelveTimesThePercentHalvesToEven) {
    *Mirelock::App::Json::Persistence::Save()->location =
        Mirelock::App::Json::VeskKnightLocation::FromLevelNumber(1, 0);  // enemy power 900: base value 75
    VeskKnight* golem = Enemy("Golem", {2, 3});
    // The skill is added by hand, so the value is tested for a unit that holds no hero's weapon:
    // 900 / 12 = 75.
    auto* skill = golem->Object().AddComponent<SK::HealSpecialSkill>();
    EXPECT_FLOAT_EQ(skill->BaseValue(), 75.0f);
    // Four rows fall exactly on a half: 7.5 gives 8, 22.5 gives 22, 37.5 gives 38 and 52.5 gives
    // 52. Rounding halves up would give 23 and 53, cutting the fraction off would give 7 and 37,
    // so the rows together pin the rule down.
    const std::pair<float, int> table[] = {{10, 8}, {30, 22}, {50, 38}, {70, 52}, {20, 15}, {0, 0}};
    for (const auto& [percent, value] : table) {
        // The same component is used for all rows, so Value has to work from the current percent
        // and must not keep an earlier result.
        skill->percent = percent;
        EXPECT_EQ(skill->Value(), value) << percent << " %";
    }
}

TEST_F(SkillTest, AHerosSkillValueComesFromItsWeaponsDamage) {
    VeskKnight* mage = Hero("Mage", {2, 0});
    auto* skill = SkillOf<SK::DamagePlus2HorSpecialSkill>(*mage);
    // The same instance, not an equal one: the skill reads the level value of the very weapon the
    // hero holds.
    ASSERT_EQ(skill->veskWeapon.Get(), mage->weaponInst.Get());
    const int damage = mage->weaponInst->GetValueAtLevel();
    // With a damage of 0 the equalities below would hold for a skill that returns nothing at all.
    ASSERT_GT(damage, 0);
    EXPECT_FLOAT_EQ(skill->BaseValue(), static_cast<float>(damage));
    skill->percent = 100;
    EXPECT_EQ(skill->Value(), damage);
    EXPECT_EQ(mage->maxMP, skill->cooldown) << "the hero's mana fills in the skill's cooldown";
}

TEST_F(SkillTest, TheTitleComesFromTheSkillsTableAndTheDescriptionShowsThePercent) {
    VeskKnight* mage = Hero("Mage", {2, 0});
    SK::AbstractSpecialSkill* skill = mage->SpecialSkill();
    // The skill's object is an instance of a template and carries the suffix in its name, yet the
    // title is found. The lookup therefore has to cope with "(Clone)".
    ASSERT_NE(skill->Object().Name().find("(Clone)"), std::string::npos);
    EXPECT_EQ(skill->title(), "Цепная молния");
    // A text of the test's own with the placeholder twice, to show that each {0} is replaced and
    // not just the first.
    skill->description = "{0} урона, ещё раз {0}";
    // A whole percent is written without a decimal part, a fraction keeps its digits.
    const std::pair<float, std::string> table[] = {{25, "25% урона, ещё раз 25%"},
                                                   {12.5f, "12.5% урона, ещё раз 12.5%"}};
    for (const auto& [percent, text] : table) {
        skill->percent = percent;
        EXPECT_EQ(skill->descriptionFormatted(), text);
    }
    // The name is the key to the title, so an unknown one leads to an empty text and not to an
    // exception.
    skill->Object().SetName("NoSuchSkill");
    EXPECT_EQ(skill->title(), "");
}

TEST_F(SkillTest, TheStrikesAreaIsTheMaskAroundTheCentreOnTheGridAndTheFillRow) {
    VeskKnight* mage = Hero("Mage", {4, 4});
    auto* skill = SkillOf<SK::DamagePlus2HorSpecialSkill>(*mage);
    using P = GridPoint;
    // Turns the digits into the 5 x 5 mask and skips everything else, so the blanks between the
    // groups of five are only for reading. The text may hold at most 25 digits, as the index is
    // not checked; the middle digit, index 12, is the centre itself.
    const auto mask = [](const std::string& digits) {
        std::array<bool, 25> m{};
        std::size_t i = 0;
        for (char ch : digits)
            if (ch == '0' || ch == '1') m[i++] = ch == '1';
        return m;
    };
    struct Case {
        std::string boxes, fill;
        P centre;
        std::vector<P> area;
    };
    // The centre is left out even when its own box is set (first row). Boxes off the grid are
    // dropped: around (0, 0) the cross keeps only (0, 1) and (1, 0). The fill takes the centre's
    // whole row across the grid, and all five entries set give that same single row as the middle
    // one alone. In the fifth row (1, 1) and (3, 1) come from both the mask and the fill but are
    // listed once.
    const Case table[] = {
        {"00000 00000 00100 00000 00000", "00000", {2, 2}, {}},
        {"00000 00100 01010 00100 00000", "00000", {2, 2}, {{2, 3}, {1, 2}, {3, 2}, {2, 1}}},
        {"00000 00100 01010 00100 00000", "00000", {0, 0}, {{0, 1}, {1, 0}}},
        {"00000 00000 00000 00000 00000", "00100", {2, 1}, {{0, 1}, {1, 1}, {3, 1}, {4, 1}}},
        {"00000 00000 01010 00000 00000", "11111", {2, 1}, {{1, 1}, {3, 1}, {0, 1}, {4, 1}}},
        {"10001 00000 00000 00000 10001", "00000", {2, 2}, {{0, 4}, {4, 4}, {0, 0}, {4, 0}}},
    };
    for (const Case& c : table) {
        skill->damageAreaBoxes = mask(c.boxes);
        // Twenty zeros bring the five fill digits up to the 25 of a mask, of which only the first
        // five are copied on.
        const auto fill = mask(c.fill + "00000000000000000000");
        std::copy_n(fill.begin(), 5, skill->fillLines.begin());
        std::vector<P> area = skill->GetPointsAround(c.centre);
        std::vector<P> expected = c.area;
        // The order of the cells is left open, but a cell listed twice would still fail, since the
        // sorted lists are compared element by element.
        std::sort(area.begin(), area.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(area, expected) << c.boxes << " fill " << c.fill << " at " << c.centre.ToString();
    }
}

TEST_F(SkillTest, AChainOfThreeHitsFourUnitsEachWithHalfTheDamageOfTheOneBefore) {
    VeskKnight* mage = Hero("Mage", {2, 0});
    auto* skill = SkillOf<SK::DamagePlus2HorSpecialSkill>(*mage);
    // With no area and no fill row, damage on the units that were not picked can only come from
    // the chain.
    skill->damageAreaBoxes.fill(false);
    skill->fillLines.fill(false);
    skill->chain = true;
    skill->chainLength = 3;
    // Chosen so that the value is 40 whatever the weapon's damage is: at a damage of 80 the
    // percent would be 50. 40 halves three times without a remainder, to 20, 10 and 5, so rounding
    // plays no part.
    skill->percent = 4000.0f / static_cast<float>(mage->weaponInst->GetValueAtLevel());  // Value 40
    ASSERT_EQ(skill->Value(), 40);
    std::vector<VeskKnight*> enemies;
    // Five units for four hits, so one has to stay unhurt and the end of the chain shows.
    for (GridPoint p : {GridPoint{0, 4}, GridPoint{4, 4}, GridPoint{0, 2}, GridPoint{4, 2}, GridPoint{2, 4}})
        enemies.push_back(Sturdy(Enemy("Slime", p)));
    mage->FillMp();
    ASSERT_TRUE(RunOn(*mage, mage->ActivateWithTarget(Platform::Ref<VeskKnight>(enemies[0]))));
    Engine().AdvanceFrames(2);
    EXPECT_EQ(mage->MP(), 0.0f);
    std::vector<int> lost;
    for (VeskKnight* e : enemies) lost.push_back(Lost(*e));
    EXPECT_EQ(lost[0], 40) << "the picked unit takes the full value";
    // Which unit the chain jumps to is left open, so only the picked one is checked by its place
    // and the others by amount. A unit struck twice would show a sum such as 50 or 25 in the list.
    std::sort(lost.begin(), lost.end(), std::greater<>());
    EXPECT_EQ(lost, (std::vector<int>{40, 20, 10, 5, 0})) << "three jumps to distinct units, then the chain ends";
    // Three entries as in chainLength, one fewer than the four units struck.
    EXPECT_EQ(skill->usedTargets.size(), 3u);

    // The next cast starts a fresh chain.
    for (VeskKnight* e : enemies) e->SetHP(e->maxHP);
    // There is no FillMp this time, though the first cast left the mana at 0: ActivateWithTarget
    // does not itself ask for full mana. Were the used targets of the first cast kept, the chain
    // would find too few units and the list would fall short.
    ASSERT_TRUE(RunOn(*mage, mage->ActivateWithTarget(Platform::Ref<VeskKnight>(enemies[1]))));
    Engine().AdvanceFrames(2);
    lost.clear();
    for (VeskKnight* e : enemies) lost.push_back(Lost(*e));
    std::sort(lost.begin(), lost.end(), std::greater<>());
    EXPECT_EQ(lost, (std::vector<int>{40, 20, 10, 5, 0}));
}

TEST_F(SkillTest, AChainEndsEarlyWhenNoUnitIsLeftToJumpTo) {
    VeskKnight* mage = Hero("Mage", {2, 0});
    auto* skill = SkillOf<SK::DamagePlus2HorSpecialSkill>(*mage);
    skill->damageAreaBoxes.fill(false);
    skill->chain = true;
    skill->chainLength = 3;
    skill->percent = 4000.0f / static_cast<float>(mage->weaponInst->GetValueAtLevel());
    VeskKnight* a = Sturdy(Enemy("Slime", {0, 4}));
    VeskKnight* b = Sturdy(Enemy("Slime", {4, 4}));
    ASSERT_TRUE(RunOn(*mage, mage->ActivateWithTarget(Platform::Ref<VeskKnight>(a))));
    Engine().AdvanceFrames(2);
    // After b only a is left, and it has been struck already. A jump back to it would bring its
    // loss to 40 + 10 = 50.
    EXPECT_EQ(Lost(*a), 40);
    EXPECT_EQ(Lost(*b), 20);
}

TEST_F(SkillTest, ThePlayersCastWaitsForTheCastAnimationsExplosion) {
    VeskKnight* mage = Hero("Mage", {2, 0});
    auto* skill = SkillOf<SK::DamagePlus2HorSpecialSkill>(*mage);
    // One plain strike, so the loss at the end is exactly Value.
    skill->chain = false;
    VeskKnight* slime = Sturdy(Enemy("Slime", {2, 4}));
    auto* handler = mage->specialSkillHandler.Get();
    ASSERT_NE(handler, nullptr) << "the hero's rig carries the cast effects";
    auto done = std::make_shared<bool>(false);
    // Started by hand and not through RunOn, because the test has to look at the field in the
    // middle of the cast.
    mage->StartRoutine(Track(mage->ActivateWithTarget(Platform::Ref<VeskKnight>(slime)), done));
    Engine().Advance(0.5f);
    EXPECT_FALSE(handler->isExploded);
    EXPECT_EQ(Lost(*slime), 0) << "nothing lands before the explosion";
    EXPECT_FALSE(handler->_arcaneLines.empty()) << "the line to the target is drawn";
    ASSERT_TRUE(Engine().RunUntil([done] { return *done; }, 5.0f));
    Engine().AdvanceFrames(2);
    EXPECT_TRUE(handler->isExploded);
    EXPECT_TRUE(handler->_arcaneLines.empty());
    EXPECT_EQ(Lost(*slime), skill->Value());
}

TEST_F(SkillTest, HealAddsThePercentOfEachMaximumRoundedHalvesToEven) {
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    struct Case {
        int maxHP;
        float percent;
        int healed;
    };
    // 35 at 30 % is 10.5 and heals 10, 45 at 30 % is 13.5 and heals 14, and 5 at 10 % is 0.5 and
    // heals nothing.
    for (const Case c : {Case{35, 30, 10}, Case{45, 30, 14}, Case{100, 25, 25}, Case{5, 10, 0}}) {
        rogue->maxHP = c.maxHP;
        // From 1 health no row gets near its maximum (at most 26 of 100), so the expected number
        // is the plain sum.
        rogue->SetHP(1);
        SK::HealSpecialSkill::Apply(*rogue, c.percent);
        EXPECT_EQ(rogue->hp, 1 + c.healed) << c.maxHP << " at " << c.percent << " %";
    }
}

TEST_F(SkillTest, TheHealSkillOfTheDaggerHealsTheWholeTeamOfThePickedHero) {
    auto save = Mirelock::App::Json::Persistence::Save();
    save->EquipWeaponSilently("Rogue", *save->AddWeapon("Dagger_17"));
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    VeskKnight* mage = Hero("Mage", {0, 0});
    auto* heal = SkillOf<SK::HealSpecialSkill>(*rogue);
    for (VeskKnight* k : {rogue, mage}) k->SetHP(1);
    // Only the mage is picked, yet the caster is healed as well, each by the percent of its own
    // maximum.
    ASSERT_TRUE(RunOn(*rogue, rogue->ActivateWithTarget(Platform::Ref<VeskKnight>(mage))));
    for (VeskKnight* k : {rogue, mage})
        EXPECT_EQ(k->hp, 1 + Platform::RoundHalfEven(static_cast<float>(k->maxHP) * heal->percent / 100.0f));
}

TEST_F(SkillTest, APoisonSkillSpreadsItsTotalOverTheFirstTickAndItsTurns) {
    VeskKnight* rogue = Poisoner();
    auto* poison = SkillOf<SK::PoisonAllSkill>(*rogue);
    VeskKnight* golem = Sturdy(Enemy("Golem", {2, 3}));
    struct Case {
        float total;
        int turns, tick;
    };
    // The total is split into turns + 1 equal parts, the extra one for the first tick, and the
    // fraction is cut off, not rounded: 10 / 3 gives 3, 7 / 2 = 3.5 gives 3 and 2 / 3 gives 0.
    // With 0 turns the first tick takes all 10. A tick of 0 still attaches a status.
    for (const Case c : {Case{10, 2, 3}, Case{9, 2, 3}, Case{10, 0, 10}, Case{7, 1, 3}, Case{2, 2, 0}}) {
        poison->turns = c.turns;
        poison->ApplyPoison(*golem, c.total);
        Engine().AdvanceFrames(2);
        auto* status = golem->Object().GetComponentInChildren<UM::Poison>();
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->poisonValue, c.tick) << c.total << " over " << c.turns << " turns";
    }
    EXPECT_EQ(golem->Object().GetComponentsInChildren<UM::Poison>().size(), 1u) << "each new poison replaced the last";
}

TEST_F(SkillTest, TheStunSkillStunsTheFirstTargetAndStrikesWithItsLinkedSkill) {
    VeskKnight* warrior = Hero("Warrior", {2, 0});
    auto* stun = SkillOf<SK::StunSkill>(*warrior);
    ASSERT_TRUE(stun->damageSkill);
    // The widest target list, to show that the stun ignores all but its first entry while the
    // linked damage uses the whole list.
    stun->targetType = SK::SpecialSkillTargetType::All;
    stun->damageSkill->percent = 100;
    VeskKnight* picked = Sturdy(Enemy("Slime", {1, 3}));
    // Shares y = 3 with the picked unit and so lies in its fill row; the next one, at y = 4, does
    // not.
    VeskKnight* sameRow = Sturdy(Enemy("Slime", {4, 3}));
    VeskKnight* otherRow = Sturdy(Enemy("Slime", {3, 4}));
    ASSERT_TRUE(RunOn(*warrior, warrior->ActivateWithTarget(Platform::Ref<VeskKnight>(picked))));
    Engine().AdvanceFrames(2);
    EXPECT_EQ(picked->stunners.size(), 1u);
    EXPECT_TRUE(sameRow->stunners.empty()) << "a whole-side stun still stuns only the first";
    EXPECT_TRUE(otherRow->stunners.empty());
    const int value = stun->damageSkill->Value();
    EXPECT_EQ(stun->damageSkill->veskWeapon.Get(), warrior->weaponInst.Get());
    // The linked strike: every unit of the list takes the value, the fill row once more around the picked one.
    EXPECT_EQ(Lost(*picked), value);
    // Once as a member of the target list and once more through the fill row around the picked
    // unit. The picked unit is the centre, which the fill leaves out, so it is struck only once.
    EXPECT_EQ(Lost(*sameRow), 2 * value);
    EXPECT_EQ(Lost(*otherRow), value);
}

TEST_F(SkillTest, TheShieldSkillsPutTheirStatusOnTheFirstTarget) {
    auto save = Mirelock::App::Json::Persistence::Save();
    save->EquipWeaponSilently("Warrior", *save->AddWeapon("Spear_16"));
    VeskKnight* warrior = Hero("Warrior", {2, 0});
    VeskKnight* mage = Hero("Mage", {0, 0});
    auto* stone = SkillOf<SK::AbsorbingShieldSkill>(*warrior);
    ASSERT_TRUE(RunOn(*warrior, warrior->ActivateWithTarget(Platform::Ref<VeskKnight>(mage))));
    auto* shield = mage->Object().GetComponentInChildren<UM::AbsorbingShield>();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->shieldValue, stone->Value());
    // The shield belongs to the target; the caster gets none.
    EXPECT_TRUE(warrior->shields.empty());

    // The save is changed while the first Warrior still stands. The second one, made after it,
    // carries the new sword's skill.
    save->EquipWeaponSilently("Warrior", *save->AddWeapon("Sword_9"));
    VeskKnight* second = Hero("Warrior", {4, 0});
    ASSERT_NE(dynamic_cast<SK::BubbleShieldSkill*>(second->SpecialSkill()), nullptr);
    // The caster picks itself, so here the status is looked for on the unit that cast it.
    ASSERT_TRUE(RunOn(*second, second->ActivateWithTarget(Platform::Ref<VeskKnight>(second))));
    EXPECT_NE(second->Object().GetComponentInChildren<UM::BubbleShield>(), nullptr);
    EXPECT_EQ(second->shields.size(), 1u);
}

TEST_F(SkillTest, AStatusTemplateThatIsNoStatusIsReportedAndNothingIsAttached) {
    VeskKnight* rogue = Poisoner();
    auto* poison = SkillOf<SK::PoisonAllSkill>(*rogue);
    VeskKnight* golem = Enemy("Golem", {2, 3});
    const int hp = golem->hp;
    // Has to exist before the first ApplyPoison, as the messages below are looked up in what it
    // captured.
    const Platform::LogCapture log;
    // First a template whose only component type is unknown, so that its object holds no Poison,
    // then an empty template. Both calls have to return normally and leave the golem's health and
    // children as they were.
    poison->poison = Platform::ObjectTemplate::FromJson(
        *Platform::ParseJson(R"({"name": "Frost", "components": [{"type": "Frostbite"}]})"));
    poison->ApplyPoison(*golem, 30.0f);
    poison->poison = {};
    poison->ApplyPoison(*golem, 30.0f);
    Engine().AdvanceFrames(2);
    EXPECT_TRUE(log.Contains("'Frostbite' is not registered"));
    EXPECT_TRUE(log.Contains("is not a Poison"));
    EXPECT_TRUE(log.Contains("has no status template"));
    EXPECT_EQ(golem->hp, hp);
    EXPECT_EQ(golem->Object().GetComponentInChildren<UM::Poison>(), nullptr);
}

TEST_F(SkillTest, AOneTargetSkillOfAnEnemyDrawsARandomUnitOfItsSide) {
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    VeskKnight* mage = Hero("Mage", {0, 0});
    VeskKnight* golem = Enemy("Golem", {2, 3});
    auto* skill = golem->Object().AddComponent<SK::HealSpecialSkill>();
    // Enemies is meant from the caster's side: for the golem these are the heroes.
    skill->targetTeam = SK::SpecialSkillTargetTeam::Enemies;
    skill->targetType = SK::SpecialSkillTargetType::One;
    int rogues = 0, mages = 0;
    for (int draw = 0; draw < 40; ++draw) {
        const auto targets = skill->GetTargetsAsEnemy(*golem);
        ASSERT_EQ(targets.size(), 1u);
        // The comparison counts as 0 or 1. The two sums together must reach 40, so a draw of the
        // golem itself would show.
        rogues += targets[0] == rogue;
        mages += targets[0] == mage;
    }
    EXPECT_EQ(rogues + mages, 40);
    // If both heroes are equally likely, the chance that 40 draws miss one of them is about 2 in
    // 2^40, so the test does not fail by luck.
    EXPECT_GT(rogues, 0);
    EXPECT_GT(mages, 0);
}

}  // namespace
}  // namespace BattleTest
