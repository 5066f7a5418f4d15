// The enemy kinds: stats per kind (boss factor truncated, the chest's single hit point, the shipped kinds), the boss
// leaving out the unit it hit twice in a row, the slime's step back, the ram's push, crates on the board after a
// hit and after a death, the ore's reward, the chest's reward with no free slot, and the teleporting enemy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "game/battle/enemy/BossHandler.h"
#include "game/battle/enemy/DropTokenPostMortemSkill.h"
#include "game/battle/enemy/HitReactions.h"
#include "game/battle/enemy/TeleportSkill.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/enemy/VeskOre.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/fs/FileSystem.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

namespace Enemy = Mirelock::Battlefield::Board::Knight::Enemy;
using Enemy::BossHandler;
using Enemy::VeskChest;
using Enemy::VeskInsect;

TEST(EnemyKindStatsTest, TheBossFactorIsTruncatedAndTheChestHasOneHitPoint) {
    struct Case {
        const char* kind;
        float health, attack, bossFactor;
        bool chest;
        int maxHP, hit, souls;
    };
    const Case table[] = {
        {"plain", 5, 6, 0, false, 60, 6, 3},        {"boss 1.9", 5, 6, 1.9f, false, 60, 6, 3},
        {"boss 2.5", 5, 6, 2.5f, false, 120, 6, 3}, {"boss 3", 2, 2, 3, false, 72, 2, 1},
        {"chest", 5, 6, 0, true, 1, 6, 3},
    };
    Platform::Engine engine;
    for (const Case& c : table) {
        SCOPED_TRACE(c.kind);
        Platform::SceneObject* object = engine.CreateObject("Enemy");
        auto* unit = object->AddComponent<VeskKnight>();
        // A factor of 0 means no BossHandler at all, not a handler that multiplies by 0. Both
        // optional components go on before SetStats runs, so that the stats can take them into
        // account.
        if (c.bossFactor > 0) object->AddComponent<BossHandler>()->hpMultiplier = c.bossFactor;
        if (c.chest) object->AddComponent<VeskChest>();
        auto* enemy = object->AddComponent<VeskInsect>();
        enemy->healthVar = c.health;
        enemy->attackVar = c.attack;
        enemy->SetStats(120, 1.0f);
        EXPECT_EQ(unit->maxHP, c.maxHP);
        EXPECT_EQ(enemy->Attack, c.hit);
        EXPECT_EQ(enemy->soulsCost, c.souls);
    }
}

class EnemyStatsTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        // The expected stats of the shipped kinds are worked out for this power, so a change here
        // changes that whole table.
        SetEnemyPower(120);
    }
    // The singleton is dereferenced without a check, so this and the crate helpers need the scene
    // that LoadLab brings up in SetUp.
    static M3Core& Core() { return *M3Core::Instance(); }
    // Counts tokens, not levels: a token with a crate of any level above 0 adds one. Entries
    // without a token are passed over.
    static int Crates() {
        int n = 0;
        for (const auto& [p, token] : Core().Tokens())
            if (token && (*token)["Crate"] > 0) ++n;
        return n;
    }
    // Crates on every plain token but `keep` of them.
    static void CrateAllBut(int keep) {
        // The first `keep` free plain tokens in the board's iteration order stay as they are, so a
        // test can rely on their number but not on their places. The cast gives null for an empty
        // entry as well as for a special token, so neither gets a crate.
        for (const auto& [p, token] : Core().Tokens())
            if (dynamic_cast<Quorvane::Match3::SimpleToken*>(token) && token->IsFree()) {
                if (keep > 0) {
                    --keep;
                    continue;
                }
                token->SetLevel("Crate", 1);
            }
    }
    // Damage equal to the current HP is dealt through the unit's own routine, so the death runs as
    // it does in play. Three seconds then pass to let the effects after the death end; the nut,
    // for one, is still flying at 0.5 s and has landed by 2 s. A test that looks at a moment in
    // between has to run the damage and the clock itself.
    void Kill(VeskKnight& unit) {
        unit.StartRoutine(unit.TakeDamage(unit.hp, {}, {}));
        Engine().Advance(3.0f);
    }
};

// The numbers come from the shipped enemy templates, so a new balance there has to be carried over
// into this table. The Slime's 18 HP stand for a share of 1.5, which shows that shares need not be
// whole, and the Ogre's 96 are 4 x 12 x 2. In all rows the souls are half the hit, rounded down: a
// hit of 3 gives 1.
TEST_F(EnemyStatsTest, TheShippedKindsTakeTheirStatsFromTheEnemyPower) {
    struct Case {
        const char* name;
        GridPoint at;
        int maxHP, hit, souls;
    };
    // P = 120: health share x 12, attack share x 1, the ogre's 2.5 doubles, the chest has 1.
    const Case table[] = {{"Slime", {0, 4}, 18, 2, 1}, {"Ram", {1, 4}, 36, 3, 1},  {"OreLump", {2, 4}, 24, 0, 0},
                          {"Ogre", {3, 2}, 96, 3, 1},  {"Chest", {0, 3}, 1, 0, 0}, {"Warlock", {1, 3}, 48, 2, 1}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        VeskKnight* unit = Enemy(c.name, c.at);
        EXPECT_EQ(unit->maxHP, c.maxHP);
        EXPECT_EQ(unit->insect->Attack, c.hit);
        EXPECT_EQ(unit->insect->soulsCost, c.souls);
    }
}

TEST_F(EnemyStatsTest, TheBossLeavesOutTheUnitItHasHitTwiceInARow) {
    VeskKnight* near = Hero("Rogue", {2, 1});
    VeskKnight* far = Hero("Warrior", {0, 0});
    VeskKnight* boss = Enemy("Ogre", {2, 2});
    auto* filter = boss->Object().GetComponent<BossHandler>();
    ASSERT_NE(filter, nullptr);
    // The target is set by hand before the hit is reported, in place of the boss's own choice, so
    // the order of victims is fixed.
    auto hit = [boss](VeskKnight* victim) {
        boss->targetInstance = victim;
        boss->OnHitComplete(boss, victim);
    };
    struct Step {
        VeskKnight* victim;
        int run;
    };
    // The chain keeps one entry, the last victim with the length of its run. The hit on `far` ends
    // the first run of `near`, which is why `near` comes back at 1 and reaches 2 only with the
    // next hit in a row.
    for (const Step& s : {Step{near, 1}, Step{far, 1}, Step{near, 1}, Step{near, 2}}) {
        hit(s.victim);
        ASSERT_EQ(filter->hitChain.size(), 1u);
        EXPECT_EQ(filter->hitChain[0].first.Get(), s.victim);
        EXPECT_EQ(filter->hitChain[0].second, s.run);
    }
    // Alone, the twice-hit unit stays the target; with another candidate the other is chosen, nearer or not.
    std::vector<VeskKnight*> alone{near};
    // Filter works on the list in place. A lone candidate is neither removed nor does it end the
    // run, so the chain still has its entry for the choice that follows.
    filter->Filter(alone);
    EXPECT_EQ(alone, std::vector<VeskKnight*>{near});
    ASSERT_EQ(filter->hitChain.size(), 1u);
    // `near` is one step from the boss and `far` is four, so distance alone would pick `near`.
    // Leaving it out also empties the chain, and so the same call made again goes back to the
    // nearest.
    boss->SetAttackTarget({near, far});
    EXPECT_EQ(boss->targetInstance.Get(), far);
    EXPECT_TRUE(filter->hitChain.empty()) << "a new run starts";
    boss->SetAttackTarget({near, far});
    EXPECT_EQ(boss->targetInstance.Get(), near) << "once the chain is empty the nearest counts again";
}

TEST_F(EnemyStatsTest, TheSlimeBacksOffAfterItsHitAndTheRamPushesItsVictim) {
    VeskKnight* hero = Hero("Warrior", {2, 1});
    VeskKnight* slime = Enemy("Slime", {2, 2});
    // The weapon is turned to the victim and gets half a second before the hit is completed,
    // because the step back follows the direction of the hit. From (2, 2) to (2, 1) that is one
    // cell down, so the slime ends one cell up, at (2, 3).
    slime->targetInstance = hero;
    slime->weaponInst->RotateDamageAreaToEnemy(hero);
    Engine().Advance(0.5f);
    slime->OnHitComplete(slime, hero);
    Engine().Advance(0.5f);
    EXPECT_EQ(slime->point, GridPoint(2, 3)) << "one cell away from the way it hit";
    EXPECT_EQ(hero->point, GridPoint(2, 1));

    // The first pair now stands on (2, 1) and (2, 3), the very cells that the push and the ram
    // need, so the field is emptied first.
    ClearField();
    VeskKnight* victim = Hero("Warrior", {2, 2});
    VeskKnight* ram = Enemy("Ram", {2, 3});
    ram->targetInstance = victim;
    ram->weaponInst->RotateDamageAreaToEnemy(victim);
    Engine().Advance(0.5f);
    // The ram at (2, 3) hits downwards at (2, 2), so the victim slides on to (2, 1) while the ram
    // keeps its cell.
    ram->OnHitComplete(ram, victim);
    Engine().Advance(0.5f);
    EXPECT_EQ(victim->point, GridPoint(2, 1)) << "pushed on the way the ram hit";
    EXPECT_EQ(ram->point, GridPoint(2, 3));
}

TEST_F(EnemyStatsTest, CratesAfterAHitGoOnFreePlainTokensUpToTheMaximum) {
    VeskKnight* imp = Enemy("CrateImp", {1, 3});
    auto* drop = imp->Object().GetComponent<Enemy::DropCrateOnHitComplete>();
    ASSERT_NE(drop, nullptr);
    struct Case {
        int freeTokens, min, max, added;
    };
    // A `freeTokens` of -1 leaves the board without crates; any other value is the number of plain
    // tokens kept free. With enough room the hit adds the maximum, not a number from the range.
    // With less room it fills what there is: one free token and a range of 2..3 gives 1, below the
    // minimum, and none gives 0.
    const Case table[] = {{-1, 1, 2, 2}, {-1, 1, 3, 3}, {2, 1, 3, 2}, {1, 2, 3, 1}, {0, 1, 3, 0}};
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.freeTokens) + " free, " + std::to_string(c.min) + ".." + std::to_string(c.max));
        // Crates of the row before would use up free tokens, so every row starts from a board
        // without them.
        for (const auto& [p, token] : Core().Tokens())
            if (token) token->SetLevel("Crate", 0);
        if (c.freeTokens >= 0) CrateAllBut(c.freeTokens);
        // Taken after CrateAllBut, so that the difference holds only the crates of the hit.
        const int before = Crates();
        drop->minAmount = c.min;
        drop->maxAmount = c.max;
        // There is no victim here: the drop has to work from the attacker alone.
        imp->OnHitComplete(imp, nullptr);
        EXPECT_EQ(Crates() - before, c.added);
    }
}

TEST_F(EnemyStatsTest, ADyingNutBeetleCratesOneTokenOnceTheNutHasFlown) {
    VeskKnight* beetle = Enemy("NutBeetle", {1, 3});
    const int before = Crates();
    // Kill would run past the flight of the nut, so the clock is moved in two steps here: 0.5 s,
    // with no new crate yet, then on to 2 s, with exactly one.
    beetle->StartRoutine(beetle->TakeDamage(beetle->hp, {}, {}));
    Engine().Advance(0.5f);
    EXPECT_EQ(Crates(), before) << "the nut is still flying";
    Engine().Advance(1.5f);
    EXPECT_EQ(Crates(), before + 1);
    EXPECT_TRUE(Core().movingTokens().Empty()) << "the moving mark is gone";

    // No plain token with an interactive neighbour: nothing happens.
    CrateAllBut(0);
    // With every free plain token crated the nut has no target, and the count has to stay the same
    // through the whole death.
    const int all = Crates();
    VeskKnight* second = Enemy("NutBeetle", {2, 3});
    Kill(*second);
    EXPECT_EQ(Crates(), all);
}

TEST_F(EnemyStatsTest, AnOreLumpGivesOneOreAndCommits) {
    VeskKnight* ore = Enemy("OreLump", {1, 3});
    const int before = Save()->ValueOf(Mirelock::Json::Supplies::VeskOre);
    Kill(*ore);
    EXPECT_EQ(Save()->ValueOf(Mirelock::Json::Supplies::VeskOre), before + 1);
    using Mirelock::App::Json::Persistence;
    // The save in memory is checked above; reading the file back shows that the ore was also
    // written out and not just added to the live object.
    const auto text = Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::SaveFile));
    ASSERT_TRUE(text);
    const auto stored = Persistence::ReadSaveText(*text, Persistence::SaveFile);
    EXPECT_EQ(stored->ValueOf(Mirelock::Json::Supplies::VeskOre), before + 1);
}

TEST_F(EnemyStatsTest, AChestWithEveryChestSlotTakenCountsAndLeavesNoLot) {
    auto save = Save();
    VeskKnight* chest = Enemy("Chest", {1, 3});
    chest->Object().GetComponent<VeskChest>()->SetChestType("WoodenChest");
    // Read before the slots are filled. The total of +2 at the end therefore also shows that the
    // AddChest calls below do not count as received chests, while a chest that finds no slot does.
    const int received = save->analytics.chestsReceived;
    // Three of the four slots are filled, so the first kill takes the last one and the second
    // finds none.
    for (int i = 0; i < Mirelock::Json::VeskSaveJson::kChestSlots - 1; ++i) save->AddChest("WoodenChest", -1);
    // The lot id is static and outlives a chest and a test. It is cleared so that the value
    // checked next can only come from this kill.
    VeskChest::gotChestLotId = std::nullopt;
    Kill(*chest);
    EXPECT_EQ(VeskChest::gotChestLotId, std::optional<std::string>("WoodenChest")) << "the last free slot";
    VeskKnight* second = Enemy("Chest", {2, 3});
    second->Object().GetComponent<VeskChest>()->SetChestType("WoodenChest");
    Kill(*second);
    EXPECT_EQ(VeskChest::gotChestLotId, std::nullopt) << "all four slots taken";
    EXPECT_EQ(save->analytics.chestsReceived, received + 2);
}

TEST_F(EnemyStatsTest, ANewBattleForgetsTheLastBattlesChest) {
    VeskChest::gotChestLotId = "GoldenChest";
    // SetUp has loaded a battle already; this second load is the new battle that has to clear the
    // static id.
    LoadLab();
    EXPECT_EQ(VeskChest::gotChestLotId, std::nullopt);
}

TEST_F(EnemyStatsTest, ATeleportingEnemyJumpsNextToItsTargetWhenItCan) {
    using Enemy::TeleportSkill;
    struct Case {
        const char* what;
        GridPoint phantom;
        std::vector<GridPoint> blockers;
        bool jumps;
    };
    // The target stands at (2, 0): its neighbours are (1, 0), (3, 0) and (2, 1).
    const Case table[] = {
        {"far away", {4, 4}, {}, true},
        {"already next to it", {2, 1}, {}, false},
        {"every neighbour taken", {4, 4}, {{1, 0}, {3, 0}, {2, 1}}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        ClearField();
        VeskKnight* target = Hero("Warrior", {2, 0});
        // The slimes are kept from moving, so the neighbours they stand on stay taken while the
        // phantom chooses.
        for (const GridPoint& p : c.blockers) Enemy("Slime", p)->canMove = false;
        VeskKnight* phantom = Enemy("Phantom", c.phantom);
        phantom->Object().GetComponent<TeleportSkill>()->SelectTargetAndComeClose({target});
        // The target is set in every row, even when no jump follows.
        EXPECT_EQ(phantom->targetInstance.Get(), target);
        if (c.jumps) {
            // Any free neighbour will do, so the distance is checked and not a certain cell. The
            // lookup on the field shows that the board moved the unit along with its point.
            EXPECT_EQ(Platform::ManhattanDistance(phantom->point, target->point), 1);
            EXPECT_EQ(battle->field->UnitAt(phantom->point), phantom);
        } else {
            EXPECT_EQ(phantom->point, c.phantom);
        }
    }
    // A magnet wins over any other candidate.
    ClearField();
    VeskKnight* plain = Hero("Warrior", {0, 0});
    VeskKnight* magnet = Hero("Rogue", {4, 0});
    Platform::SceneObject* mark = Engine().CreateObject("Magnet", &magnet->Object());
    // One entry in attackMagnets makes the Rogue a magnet. It is 8 steps from the phantom's first
    // cell against 4 for the Warrior, so nearness does not explain the choice.
    magnet->attackMagnets.emplace_back(mark);
    VeskKnight* phantom = Enemy("Phantom", {0, 4});
    // Repeated because an even random pick between the two would be right once in half the cases;
    // five times in a row would take luck of 1 in 32.
    for (int i = 0; i < 5; ++i) {
        phantom->Object().GetComponent<TeleportSkill>()->SelectTargetAndComeClose({plain, magnet});
        EXPECT_EQ(phantom->targetInstance.Get(), magnet);
    }
}

}  // namespace
}  // namespace BattleTest
