// Waves and the level record: the heroes' start cells, the waves in order with their captions and the chest last,
// the rows a first wave keeps free, the crates of map 1's late levels, and what becomes of a level record that names
// an unknown enemy or puzzle, has no waves, does not fit the field, or is missing with its properties.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"

namespace BattleTest {
namespace {

// The pieces are joined as raw text without escaping, so the caller passes valid JSON objects
// separated by commas. An empty string gives an empty list of waves.
std::string Level(const std::string& puzzle, const std::string& waves) {
    return R"({"puzzleName": ")" + puzzle + R"(", "waves": [)" + waves + "]}";
}

// These tests drive whole battles by simulated time: a record is loaded, the first wave is given
// time to appear, and each later wave is reached by killing the one before it.
class WaveTest : public BattleTestBase {
protected:
    BattleScene& Load(const std::string& record) {
        battle = &LoadLevelRecord(record);
        Engine().Advance(2.0f);  // the first wave has appeared
        return *battle;
    }
    // Empty references are skipped, so the list holds the units still present, in the order in
    // which they joined the wave.
    std::vector<std::string> EnemyNames() const {
        std::vector<std::string> names;
        for (const auto& e : battle->waves->enemies)
            if (e) names.push_back(e->knightName);
        return names;
    }
    // Every enemy on the field dies; the next wave, if any, is given time to appear.
    void DefeatWave() {
        // The loop runs over a copy, because a dying enemy can leave the wave's own list. The
        // damage is far above any health used here, so one hit is enough.
        for (const auto& e : std::vector(battle->waves->enemies))
            if (VeskKnight* unit = e.Get()) unit->StartRoutine(unit->TakeDamage(100000, {}, {}));
        // The wait has three parts: a second for the deaths, the handler's own delay, and a second
        // for the newcomers. Using the handler's constant keeps this right if the delay changes.
        Engine().Advance(1.0f + VeskKnightsWaveHandler::kNextWaveDelay + 1.0f);
    }
    // A missing label gives "?", which keeps it apart from a label with empty text. The versus
    // test depends on that difference.
    std::string Caption() const { return battle->waves->waveText ? battle->waves->waveText->Text() : "?"; }

    BattleScene* battle = nullptr;
};

TEST_F(WaveTest, WavesComeInOrderWithTheirCaptionsAndTheChestLast) {
    Load(Level("battle-1", R"({"enemyNames": ["Slime", "Slime"]}, {"enemyNames": ["Bat"]})"));
    // Two waves are in the record and the chest counts as a third. The captions leave it out and
    // say "1/2".
    EXPECT_EQ(battle->waves->totalWaves, 3);
    EXPECT_EQ(battle->waves->waveNumber(), 1);
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Slime", "Slime"}));
    EXPECT_EQ(Caption(), "Волна 1/2");
    // The size is converted from points to world units before it is compared with 30.
    EXPECT_GE(battle->waves->waveText->EffectiveFontSize() / Platform::TextLabel::kPointsPerUnit, 30.0f) << "legible";

    DefeatWave();
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Bat"}));
    EXPECT_EQ(Caption(), "Волна 2/2");
    // Beating the last wave of the record does not win the battle. The window comes only once the
    // chest has fallen too.
    EXPECT_EQ(victoryWindows, 0);

    DefeatWave();
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Chest"}));
    EXPECT_EQ(Caption(), "Волна 2/2") << "the chest has no caption";
    VeskKnight* chest = battle->waves->enemies[0].Get();
    // One point of health and no movement: the chest falls to any hit and takes no turn of its
    // own.
    EXPECT_EQ(chest->maxHP, 1);
    EXPECT_FALSE(chest->canMove);
    EXPECT_EQ(victoryWindows, 0);

    DefeatWave();
    // The dead are kept in the order in which they fell across the waves, with the chest among
    // them.
    EXPECT_EQ(battle->waves->deadEnemies, (std::vector<std::string>{"Slime", "Slime", "Bat", "Chest"}));
    EXPECT_EQ(victoryWindows, 1);
}

TEST_F(WaveTest, AnEmptyWaveListLeavesOnlyTheChest) {
    Load(Level("battle-2", ""));
    // With no waves in the record the chest is the only one, so the total is 1 and opening it wins
    // the battle.
    EXPECT_EQ(battle->waves->totalWaves, 1);
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Chest"}));
    DefeatWave();
    EXPECT_EQ(victoryWindows, 1);
}

TEST_F(WaveTest, TheHeroesStartOnTheBottomRowAndTheFirstWaveLeavesItFree) {
    // Seven enemies with two archers among them make the placing meet both limits: row 1 and up
    // for most, row 3 and up for the archers.
    Load(Level("battle-1", R"({"enemyNames": ["Slime", "Slime", "Zombie", "Bat", "Skeleton", "Archer", "Archer"]},
                              {"enemyNames": ["Slime"]})"));
    std::set<GridPoint> heroCells;
    for (const auto& k : battle->waves->knights) heroCells.insert(k->point);
    // The three heroes take every other column, 0, 2 and 4, of row 0.
    EXPECT_EQ(heroCells, (std::set<GridPoint>{{0, 0}, {2, 0}, {4, 0}}));
    ASSERT_EQ(battle->waves->enemies.size(), 7u);
    for (const auto& e : battle->waves->enemies) {
        SCOPED_TRACE(e->knightName + " at " + e->point.ToString());
        EXPECT_GE(e->point.y, e->knightName == "Archer" ? 3 : 1) << "archers shoot further than 3: rows 3 and 4";
    }
}

TEST_F(WaveTest, AnUnknownEnemyIsLeftOutAndAWaveOfNoneGoesOnToTheNext) {
    Platform::LogCapture log;
    // Two cases in one record: the first wave has only an unknown name and ends up empty, while
    // the second mixes a known name with an unknown one. An empty wave has nobody to kill, so the
    // handler has to move on by itself.
    Load(Level("battle-1", R"({"enemyNames": ["Dragon"]}, {"enemyNames": ["Slime", "Wyvern"]})"));
    Engine().Advance(1.0f);  // the second wave came 1.5 s after the first and has appeared
    EXPECT_TRUE(log.Contains("No enemy template Dragon"));
    EXPECT_TRUE(log.Contains("Wave 1 put no enemy on the battlefield"));
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Slime"})) << "the second wave followed";
    EXPECT_TRUE(log.Contains("No enemy template Wyvern"));
    DefeatWave();
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Chest"}));
}

TEST_F(WaveTest, AWaveTooLargeForTheFieldFillsItAndReportsTheRest) {
    std::string names;
    // The separator is left out before the first name, so the list is valid JSON. With 24 names it
    // is four more than the field takes.
    for (int i = 0; i < 24; ++i) names += std::string(i ? ", " : "") + "\"Slime\"";
    Platform::LogCapture log;
    Load(Level("battle-1", "{\"enemyNames\": [" + names + "]}"));
    // Five columns by four rows give 20 cells; row 0 stays with the heroes.
    EXPECT_EQ(battle->waves->enemies.size(), 20u) << "rows 1 to 4";
    EXPECT_TRUE(log.Contains("the wave does not fit on the battlefield"));
    EXPECT_TRUE(log.Contains("The enemy Slime does not join the wave: no free place"));
    // Enemies that found no place do not count as a defeat or a win, and the battle goes on.
    EXPECT_EQ(battle->Result(), BattleScene::Outcome::Playing);
}

TEST_F(WaveTest, ASecondBossStandsBesideTheFirstAndAThirdFindsNoPlace) {
    Platform::LogCapture log;
    Load(Level("battle-1", R"({"enemyNames": ["IntroBoss", "IntroBoss", "IntroBoss"]})"));
    ASSERT_EQ(EnemyNames(), (std::vector<std::string>{"IntroBoss", "IntroBoss"}));
    // A boss covers a block whose lowest cell is its point. The one at (1, 1) also owns (2, 3),
    // and the one at (3, 1) owns (4, 3). Only column 0 and the top row are then left, too narrow
    // for a third.
    EXPECT_EQ(battle->waves->enemies[0]->point, GridPoint(1, 1));
    EXPECT_EQ(battle->field->UnitAt({2, 3}), battle->waves->enemies[0].Get());
    EXPECT_EQ(battle->waves->enemies[1]->point, GridPoint(3, 1));
    EXPECT_EQ(battle->field->UnitAt({4, 3}), battle->waves->enemies[1].Get());
    EXPECT_TRUE(log.Contains("The enemy IntroBoss does not join the wave: no free place"));
}

TEST_F(WaveTest, AnUnknownPuzzleIsAClearErrorWithoutABattlefield) {
    Platform::LogCapture log;
    // The record is put in place and the scene loaded by hand, because this load is expected to
    // stop before a battlefield is built. The save has to be set first, as it points the battle to
    // this level.
    overlay.Put("NewLevels/map-1/level-1", Level("no-such-board", R"({"enemyNames": ["Slime"]})"));
    Mirelock::App::Json::Persistence::SetSave(Mirelock::App::Json::DevSaveFactory::Get(1, 1));
    Engine().Scenes().LoadScene(BattleScene::kSceneName);
    Engine().Advance(1.0f);
    // The scene object itself exists even though the build failed, so callers must ask IsBuilt and
    // not rely on a null check.
    ASSERT_NE(BattleScene::Current(), nullptr);
    EXPECT_FALSE(BattleScene::Current()->IsBuilt());
    EXPECT_TRUE(log.Contains("The battle's puzzle no-such-board does not load"));
    EXPECT_FALSE(BattleScene::Current()->CanMove());
}

TEST_F(WaveTest, AMissingLevelRecordPlaysTheDefaultPuzzleWithoutWaves) {
    // The record has to go before the scene loads, since it is read during the load.
    overlay.Remove("NewLevels/map-1/level-1");
    Platform::LogCapture log;
    battle = &LoadPreset(1, 1);
    Engine().Advance(2.0f);
    EXPECT_TRUE(log.Contains("No level: NewLevels/map-1/level-1"));
    EXPECT_TRUE(log.Contains("The battle has no level record"));
    EXPECT_EQ(battle->core->puzzleName, "set-71");
    EXPECT_TRUE(battle->waves->enemies.empty());
    // A missing record differs from an empty list of waves: here the total is 0 and not even the
    // chest comes.
    EXPECT_EQ(battle->waves->totalWaves, 0);
}

TEST_F(WaveTest, MissingLevelPropertiesGiveTheDefaults) {
    // Only the properties are removed. The level record is still there, so the wave appears as
    // usual with an empty property list.
    overlay.Remove("LevelsProps/map-1/props");
    Load(Level("battle-1", R"({"enemyNames": ["Slime"]})"));
    EXPECT_TRUE(battle->IsBuilt());
    EXPECT_TRUE(battle->waves->propsList.dictionary.empty());
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Slime"}));
    EXPECT_EQ(battle->Result(), BattleScene::Outcome::Playing);
}

TEST_F(WaveTest, AVersusMatchIsOneWaveOfTheOpponentsHeroesWithoutCaptionOrChest) {
    // An opponent who has got as far as map 1: all three heroes.
    ASSERT_TRUE(Platform::FileSystem::WriteAllText(
        Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::PvpFile),
        Mirelock::App::Utils::FileUtils::Serialize(*Mirelock::App::Json::DevSaveFactory::Get(1, 1))));
    std::vector<bool> matchEnds;
    // The hook takes the place of the real end of a match and keeps each result, so the test sees
    // both how often it is called and with what value.
    Mirelock::Battlefield::BattleWindows::EndPVPMatchHook = [&matchEnds](bool isDefeat) {
        matchEnds.push_back(isDefeat);
    };
    // The flag is static and has to be set before the load for the battle to be built as a match.
    // It is put back at the end so that later tests play ordinary battles.
    VeskKnightsWaveHandler::isPVPMatch = true;
    const int levelBefore = Mirelock::App::Json::DevSaveFactory::Get(1, 1)->location->level();
    Load(Level("battle-1", R"({"enemyNames": ["Slime"]})"));

    EXPECT_EQ(battle->waves->totalWaves, 1);
    // The record names a Slime, yet none appears: in a match the opponent's heroes replace the
    // record's waves.
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Rogue", "Warrior", "Mage"}));
    EXPECT_EQ(Caption(), "") << "the one wave has no caption";
    for (const auto& e : battle->waves->enemies) {
        SCOPED_TRACE(e->knightName);
        EXPECT_FALSE(e->isPlayer);
        EXPECT_GE(e->point.y, 1) << "the opponents keep off the heroes' row";
        EXPECT_GT(e->maxHP, 0) << "a hero's health from the opponent's save";
    }

    DefeatWave();
    EXPECT_EQ(victoryWindows, 1) << "no chest follows";
    // Exactly one call, with false for "not a defeat".
    EXPECT_EQ(matchEnds, (std::vector<bool>{false}));
    EXPECT_EQ(Save()->location->level(), levelBefore) << "a versus win does not move the location";
    VeskKnightsWaveHandler::isPVPMatch = false;
}

TEST_F(WaveTest, AHeroTheOpponentLacksOrAWaveNamesIsLeftOutRatherThanStandingWithoutHealth) {
    // A new player's save has the Rogue only.
    Mirelock::Json::VeskSaveJson opponent;
    opponent.Init();
    ASSERT_TRUE(Platform::FileSystem::WriteAllText(
        Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::PvpFile),
        Mirelock::App::Utils::FileUtils::Serialize(opponent)));
    Mirelock::Battlefield::BattleWindows::EndPVPMatchHook = [](bool) {};
    VeskKnightsWaveHandler::isPVPMatch = true;
    Platform::LogCapture log;
    // The list of waves is empty, and still there is an opponent to beat, since the wave comes
    // from the opponent's save.
    Load(Level("battle-1", ""));
    VeskKnightsWaveHandler::isPVPMatch = false;
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Rogue"}));
    EXPECT_TRUE(log.Contains("The hero Warrior has no record to fight with: it does not join the wave"));
    DefeatWave();
    // The heroes left out are not waited for: beating the Rogue alone ends the match.
    EXPECT_EQ(victoryWindows, 1);
}

TEST_F(WaveTest, AHeroNamedInAnOrdinaryWaveDoesNotHoldUpTheNextWave) {
    Platform::LogCapture log;
    // The Mage is a hero's name and has no health record among ordinary enemies. If it were still
    // counted as alive, killing the Slime would not bring on the Bat.
    Load(Level("battle-1", R"({"enemyNames": ["Slime", "Mage"]}, {"enemyNames": ["Bat"]})"));
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Slime"}));
    EXPECT_TRUE(log.Contains("The hero Mage has no record to fight with"));
    DefeatWave();
    EXPECT_EQ(EnemyNames(), (std::vector<std::string>{"Bat"}));
}

class CrateTest : public BattleTestBase {
protected:
    // Empty cells are skipped, and a token counts once however high its crate level is. The count
    // is taken from the current scene, so it follows the latest load.
    int Crates() {
        int crates = 0;
        for (const auto& [point, token] : BattleScene::Current()->core->Tokens())
            if (token && token->GetLevel("Crate") > 0) ++crates;
        return crates;
    }
};

TEST_F(CrateTest, MapOnesLevelsFromSixteenStartWithSevenCrates) {
    // Levels 15 and 16 are the two sides of the boundary: the first has no crates and the second
    // has the full number.
    LoadPreset(1, 15);
    EXPECT_EQ(Crates(), 0);
    LoadPreset(1, 16);
    EXPECT_EQ(Crates(), VeskKnightsWaveHandler::kCratesOnLateLevels);
}

}  // namespace
}  // namespace BattleTest
