// Damage and death: the points formula, the colour wheel, an enemy's strength from the enemy power, the damage
// number slots, shields, health, the death of an enemy and of a hero, the battle's end once, halved health and the
// revive.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/StatusInterfaces.h"
#include "game/battle/unit/VeskKnightDamageDisplay.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/battle/weapon/Formulas.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Persistence.h"
#include "platform/draw/TextLabel.h"
#include "platform/resources/ValueCurve.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::IShield;
using Mirelock::Battlefield::Board::Knight::VeskKnightDamageDisplay;
using Mirelock::Battlefield::Board::Knight::VeskKnightPlayer;
using Mirelock::Battlefield::Board::Knight::Enemy::VeskInsect;
using Mirelock::Battlefield::Board::Knight::Weapon::Formulas;
using Quorvane::Match3::TokenColor;

// A shield that lets nothing through.
class WallShield : public Platform::SceneComponent, public IShield {
    PLATFORM_TYPE(WallShield, Platform::SceneComponent, "Tests.WallShield")

public:
    // The returned value is the damage that is left for the unit, so 0 means the whole hit is
    // stopped.
    int Apply(int) override { return 0; }
};

// The linear rows fit attack x (1 + curve((points - 3) / 37)), with the share held between 0 and
// 1. For 22 points it is 19 / 37 = 0.5135, so 100 becomes 151.35 and then 151. Up to 3 points give
// the plain attack, 40 or more give twice the attack.
TEST(DamageFormulaTest, PointsScaleTheAttackBetweenOnceAndTwiceThenTruncate) {
    const Platform::ValueCurve linear = Platform::ValueCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const std::tuple<int, int, int> table[] = {
        {0, 100, 100},  {3, 100, 100},  {22, 100, 151}, {30, 100, 172},  // 172.97 truncated
        {40, 100, 200}, {60, 100, 200}, {7, 97, 107},   {10, 97, 115},
    };
    for (const auto& [points, attack, damage] : table)
        EXPECT_EQ(Formulas::CalculateDamageNew(points, attack, linear), damage) << points << " points, " << attack;
    // A designer curve that holds back: half the bonus at the end of the span.
    const Platform::ValueCurve half = Platform::ValueCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    // 40 points reach the end of the curve, whose value there is 0.5: 100 x 1.5 = 150. The cap of
    // twice the attack thus comes from the curve and not from the points alone.
    EXPECT_EQ(Formulas::CalculateDamageNew(40, 100, half), 150);
}

// A hero of given colours, outside any battle.
struct Wielder {
    // The unit and the player part sit on the same object. The colours are set after both were
    // added, so BestAgainst has to read them when it is called.
    Wielder(Platform::Engine& engine, std::vector<TokenColor> colours) {
        Platform::SceneObject* object = engine.CreateObject("Hero");
        unit = object->AddComponent<VeskKnight>();
        player = object->AddComponent<VeskKnightPlayer>();
        unit->knightColors = std::move(colours);
    }
    // Both pointers refer to components on an object created by the engine; this struct does not
    // delete them.
    VeskKnight* unit = nullptr;
    VeskKnightPlayer* player = nullptr;
};

// Green beats blue, blue beats red, red beats green, and yellow and purple beat each other; orange
// is neutral to green. A strong hit is doubled, a weak one is multiplied by 0.66 and rounded to
// nearest, halves to the even number.
TEST(ColourWheelTest, TheBestColourOfTheHeroAgainstTheTargetsFirstColour) {
    Platform::Engine engine;
    using C = TokenColor;
    struct Case {
        std::vector<C> hero;
        C target;
        int damage, result;
        bool strong, weak;
    };
    // A weak 40 gives 26.4, so 26, and a weak 10 gives 6.6, so 7. With two colours the better
    // result counts, whichever place it has in the list.
    const Case table[] = {
        {{C::Green}, C::Blue, 40, 80, true, false},
        {{C::Blue}, C::Red, 40, 80, true, false},
        {{C::Red}, C::Green, 40, 80, true, false},
        {{C::Yellow}, C::Purple, 40, 80, true, false},
        {{C::Purple}, C::Yellow, 40, 80, true, false},
        {{C::Green}, C::Red, 40, 26, false, true},
        {{C::Green}, C::Green, 40, 40, false, false},
        {{C::Green}, C::Orange, 40, 40, false, false},
        {{C::Red, C::Green}, C::Blue, 40, 80, true, false},  // the second colour wins
        {{C::Blue, C::Red}, C::Green, 40, 80, true, false},
        {{C::Green, C::Yellow}, C::Red, 40, 40, false, false},  // a neutral colour beats a weak one
        {{C::Red}, C::Blue, 25, 16, false, true},               // 16.5 goes to the even 16
        {{C::Red}, C::Blue, 125, 82, false, true},              // 82.5 to 82
        {{C::Red}, C::Blue, 175, 116, false, true},             // 115.5 to 116
        {{C::Red}, C::Blue, 10, 7, false, true},
    };
    for (const Case& c : table) {
        // A new hero for each row, all in one engine, so the colours of one row do not reach the
        // next.
        Wielder hero(engine, c.hero);
        const auto best = hero.player->BestAgainst(c.damage, c.target);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + " " + std::to_string(c.damage));
        EXPECT_EQ(best.damage, c.result);
        EXPECT_EQ(best.isStrong, c.strong);
        EXPECT_EQ(best.isWeak, c.weak);
    }
    Wielder hero(engine, {TokenColor::Green});
    // Beats takes both colours as arguments and has a direction: swapping them turns true into
    // false. The All colour does not beat red.
    EXPECT_TRUE(hero.player->Beats(TokenColor::Green, TokenColor::Blue));
    EXPECT_FALSE(hero.player->Beats(TokenColor::Blue, TokenColor::Green));
    EXPECT_FALSE(hero.player->Beats(TokenColor::All, TokenColor::Red));
}

// Health fits power x health / 10 x multiplier, with the share capped at the whole power: 120 x 5
// / 10 = 60, but 12 gives 120 and not 144. The hit fits power x attack / 120: 900 x 2 / 120 = 15.
// Fractions are cut off: 187.5 becomes 187 and 20.8 becomes 20.
TEST(EnemyStrengthTest, HealthAttackAndSoulsFromTheEnemyPower) {
    struct Case {
        float health, attack;
        int power;
        // Scales the health only: with 1.5 the health goes from 60 to 90, while an attack of 5
        // still hits for 5.
        float multiplier;
        int maxHP, hit, souls;
    };
    const Case table[] = {
        {5, 6, 120, 1, 60, 6, 3},      {6, 4, 120, 1, 72, 4, 3},       {12, 6, 120, 1, 120, 6, 4},  // health share caps
        {1.5f, 2, 900, 1, 135, 15, 5}, {1.5f, 2, 1250, 1, 187, 20, 6}, {5, 5, 120, 1.5f, 90, 5, 3},
        {0, 0, 120, 1, 0, 0, 0},
    };
    Platform::Engine engine;
    for (const Case& c : table) {
        Platform::SceneObject* object = engine.CreateObject("Enemy");
        // SetStats is called on the enemy part but fills maxHP of the unit, so both must be on the
        // same object.
        auto* unit = object->AddComponent<VeskKnight>();
        auto* enemy = object->AddComponent<VeskInsect>();
        // Both shares must be set before SetStats, which works the results out from them.
        enemy->healthVar = c.health;
        enemy->attackVar = c.attack;
        enemy->SetStats(c.power, c.multiplier);
        SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.attack) + " at " + std::to_string(c.power));
        EXPECT_EQ(unit->maxHP, c.maxHP);
        EXPECT_EQ(enemy->Attack, c.hit);
        EXPECT_EQ(enemy->soulsCost, c.souls);
        // The power is kept as it was passed in, without the multiplier.
        EXPECT_EQ(enemy->Max_value, c.power);
    }
}

TEST(DamageSlotsTest, ThreeSlotsEachTakenForALittleWhile) {
    Platform::Engine engine;
    auto* display = engine.CreateObject("Unit")->AddComponent<VeskKnightDamageDisplay>();
    std::vector<int> slots;
    for (int hit = 0; hit < 4; ++hit) {
        // Asking for a slot does not take it; SetCooldown does. Without that call the loop would
        // get slot 0 each time.
        slots.push_back(display->GetFreePositionIndex());
        display->SetCooldown(slots.back());
    }
    // With all three slots taken, the fourth hit falls back to slot 0 instead of getting none.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 0}));
    // The extra 0.05 s puts the clock clearly past the end of the cooldown.
    engine.Advance(VeskKnightDamageDisplay::kCooldown + 0.05f);
    EXPECT_EQ(display->GetFreePositionIndex(), 0);
    // The offsets are checked relative to slot 0, so the test does not depend on where the unit
    // stands.
    const Platform::Vec3 origin = display->GetPositionByIndex(0);
    EXPECT_EQ(display->GetPositionByIndex(1), origin + Platform::Vec3(50.0f, 62.5f, 0.0f));
    EXPECT_EQ(display->GetPositionByIndex(2), origin + Platform::Vec3(-62.5f, 50.0f, 0.0f));
}

class DamageTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    // Only starts the damage routine on the unit; the test must advance the engine before it reads
    // the results.
    void Hit(VeskKnight& unit, int damage) { unit.StartRoutine(unit.TakeDamage(damage, {}, {})); }
    // Numbers that are inactive or have no text are left out, so only those visible at this moment
    // are returned.
    static std::vector<std::string> NumbersShown() {
        std::vector<std::string> texts;
        for (auto* number :
             Platform::Engine::Instance()
                 .ActiveScene()
                 .FindObjectsOfType<Mirelock::Battlefield::Board::Knight::Texts::CombatNumbersAnimation>())
            if (number->Object().ActiveInHierarchy() && number->textMesh) texts.push_back(number->textMesh->Text());
        return texts;
    }
};

TEST_F(DamageTest, AHitTakesHealthAndShowsItsNumberAShieldTakesItAll) {
    VeskKnight* slime = Enemy("Slime", {2, 3});
    Hero("Rogue", {2, 0});
    int before = 0;
    // The subscription ends with the test's scope. The counter is declared before it and so
    // outlives it.
    Platform::ScopedSubscription<> onBefore(slime->BeforeDamageEvent, [&before] { ++before; });
    Hit(*slime, 50);
    Engine().AdvanceFrames(1);
    EXPECT_EQ(slime->hp, slime->maxHP - 50);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(NumbersShown(), (std::vector<std::string>{"50"}));
    // Big enough to read over the battlefield: a cell is about 120 units wide.
    for (auto* number : Engine()
                            .ActiveScene()
                            .FindObjectsOfType<Mirelock::Battlefield::Board::Knight::Texts::CombatNumbersAnimation>())
        if (Platform::TextLabel* label = number->textMesh.Get())
            EXPECT_GE(label->EffectiveFontSize() / Platform::TextLabel::kPointsPerUnit * label->Node().LossyScale().y,
                      30.0f);

    Platform::SceneObject* shield = Engine().CreateObject("Shield", &slime->Object());
    shield->AddComponent<WallShield>();
    // The shield object is entered in the unit's list by hand; the hit of 70 then has to go
    // through it.
    slime->shields.emplace_back(shield);
    Hit(*slime, 70);
    Engine().AdvanceFrames(1);
    EXPECT_EQ(slime->hp, slime->maxHP - 50) << "the shield took the whole hit";
    // The count still goes up although no health is lost, so a listener cannot take this event as
    // proof of lost health.
    EXPECT_EQ(before, 2) << "the event comes after the shields, before the health";
}

TEST_F(DamageTest, TheLastEnemyWithNoWaveQueuedWinsOnceAndTheSaveMovesOn) {
    VeskKnight* slime = Enemy("Slime", {2, 3});
    VeskKnight* bat = Enemy("Bat", {4, 4});
    Hero("Rogue", {2, 0});
    auto save = Save();
    const int levelBefore = save->location->level();

    // 1000 is far more than any unit here has, so one hit kills.
    Hit(*slime, 1000);
    Engine().Advance(1.0f);
    EXPECT_EQ(battle->waves->enemies.size(), 1u);
    EXPECT_EQ(battle->waves->deadEnemies, (std::vector<std::string>{"Slime"}));
    // The dead unit must give its cell free as well as leave the list of enemies.
    EXPECT_EQ(battle->field->UnitAt({2, 3}), nullptr);
    EXPECT_EQ(victoryWindows, 0) << "another enemy lives";

    Hit(*bat, 1000);
    // Both hits start before the engine advances, so the second meets a unit that is already
    // dying. It must not lead to a second victory.
    Hit(*bat, 1000);  // a dead unit takes nothing more
    Engine().Advance(1.0f);
    EXPECT_EQ(victoryWindows, 1);
    EXPECT_TRUE(battle->waves->Won());
    EXPECT_EQ(battle->Result(), BattleScene::Outcome::Victory);
    EXPECT_EQ(save->location->level(), levelBefore + 1);
    // The level is read back from the file on disk, because the save in memory would show the new
    // level even if nothing had been written.
    const auto written = Platform::FileSystem::ReadAllText(
        Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::SaveFile));
    ASSERT_TRUE(written.has_value()) << "the victory commits the save";
    const auto stored = Mirelock::App::Json::Persistence::ReadSaveText(*written, "save");
    ASSERT_TRUE(stored && stored->location);
    EXPECT_EQ(stored->location->level(), levelBefore + 1);

    // A direct second call must change nothing: neither another window nor another level.
    battle->waves->Victory();
    EXPECT_EQ(victoryWindows, 1);
    EXPECT_EQ(save->location->level(), levelBefore + 1) << "once per battle";
}

TEST_F(DamageTest, AQueuedWaveFollowsTheLastEnemyInsteadOfTheVictory) {
    VeskKnight* slime = Enemy("Slime", {2, 3});
    Hero("Rogue", {2, 0});
    // A wave is a list of enemy names; this one holds a single bat.
    battle->waves->waveQueue.push_back({"Bat"});
    Hit(*slime, 1000);
    Engine().Advance(1.0f);
    // For a moment the field has no enemy and there is still no victory, since the queue is not
    // empty. The bat comes only after the delay that follows.
    EXPECT_EQ(victoryWindows, 0);
    EXPECT_TRUE(battle->waves->enemies.empty());
    Engine().Advance(VeskKnightsWaveHandler::kNextWaveDelay);
    ASSERT_EQ(battle->waves->enemies.size(), 1u);
    EXPECT_EQ(battle->waves->enemies[0]->knightName, "Bat");
    EXPECT_EQ(victoryWindows, 0);
}

TEST_F(DamageTest, TheLastHerosDeathOpensTheDefeatOnce) {
    Enemy("Slime", {2, 3});
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    VeskKnight* mage = Hero("Mage", {4, 0});
    Hit(*rogue, 1000);
    Engine().Advance(1.0f);
    EXPECT_EQ(battle->waves->knights.size(), 1u);
    EXPECT_EQ(battle->waves->deadKnights, (std::vector<std::string>{"Rogue"}));
    // One hero still stands, so the first death alone is no defeat.
    EXPECT_EQ(defeatWindows, 0);
    Hit(*mage, 1000);
    Engine().Advance(1.0f);
    EXPECT_EQ(defeatWindows, 1);
    EXPECT_EQ(victoryWindows, 0);
    EXPECT_EQ(battle->Result(), BattleScene::Outcome::Defeat);
    // Calling Defeat again after the battle is lost opens no second window.
    battle->waves->Defeat();
    EXPECT_EQ(defeatWindows, 1);
}

TEST_F(DamageTest, HalvedHealthUsesIntegerDivisionAndTheReviveTruncatesItsShare) {
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    // 15 / 2 gives 7, and a health of 5 stays as it is because it fits. The second time 7 / 2
    // gives 3, and the health of 7 is cut to 3.
    rogue->maxHP = 15;
    rogue->SetHP(5);
    rogue->HalfHP();
    EXPECT_EQ(rogue->maxHP, 7);
    EXPECT_EQ(rogue->hp, 5);
    rogue->SetHP(7);
    rogue->HalfHP();
    EXPECT_EQ(rogue->maxHP, 3);
    EXPECT_EQ(rogue->hp, 3);

    // Mage (150) and Warrior (250) come back at 0.33 of their health: 49.5 and 82.5 go down.
    Enemy("Slime", {2, 3});
    // Only the rogue was placed on the field, yet the revive fills the party up to three. The
    // rogue is alive and is skipped in the check below.
    battle->waves->Revive(0.33f);
    Engine().AdvanceFrames(2);
    ASSERT_EQ(battle->waves->knights.size(), 3u);
    for (const auto& ref : battle->waves->knights) {
        if (ref.Get() == rogue) continue;
        SCOPED_TRACE(ref->knightName);
        EXPECT_EQ(ref->hp, ref->knightName == "Mage" ? 49 : 82);
        EXPECT_TRUE(ref->isPlayer);
    }
}

TEST_F(DamageTest, AReviveAfterTheDefeatAllowsAnotherDefeat) {
    Enemy("Slime", {2, 3});
    VeskKnight* rogue = Hero("Rogue", {0, 0});
    Hit(*rogue, 1000);
    Engine().Advance(1.0f);
    ASSERT_EQ(defeatWindows, 1);
    // The revive also has to undo the finished state of the battle; otherwise the deaths below
    // would open no window.
    battle->waves->Revive(0.5f);
    Engine().AdvanceFrames(2);
    ASSERT_EQ(battle->waves->knights.size(), 3u);
    EXPECT_EQ(battle->waves->knights[0]->hp, battle->waves->knights[0]->maxHP / 2);
    // The loop runs over a copy of the list, because units that die are taken out of the original.
    for (const auto& ref : std::vector(battle->waves->knights)) Hit(*ref, 1000);
    Engine().Advance(1.0f);
    // Three heroes die here but only one more defeat opens: 1 + 1 = 2.
    EXPECT_EQ(defeatWindows, 2);
}

}  // namespace
}  // namespace BattleTest
