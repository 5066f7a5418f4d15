// `mirelock --battle`: whole battles played by the bot, their turn lines and results, and what bad input gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/app/AppHost.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/ResourceStore.h"
#include "tests/app/FreshProcess.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

class BattleAppTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    // Each run is a new process: nothing of the last one stays in memory, and the data folder starts empty.
    static void Reset() { AppTest::ResetAsNewProcess(); }
    struct Run {
        int code;
        std::string out, err;
    };
    Run Battle(std::vector<std::string> args) {
        Reset();
        args.insert(args.end(), {"--headless", "--data-dir", data.Path()});
        std::ostringstream out, err;
        const int code = RunMirelock(args, {&out, &err});
        return {code, out.str(), err.str()};
    }
    static std::string LastLine(const std::string& text) {
        const auto end = text.find_last_not_of('\n');
        const auto start = text.rfind('\n', end);
        return text.substr(start == std::string::npos ? 0 : start + 1,
                           end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    PlatformTest::TempFolder data;
};

TEST_F(BattleAppTest, TheBotUsesTheSavesBoostersOnSetTurnsAndEachUseIsSpent) {
    // The shipped save of map 1's level 17: two each of a blow, a heal and a mana potion.
    const auto text = Platform::ResourceStore::LoadText("BattleSaves/map-1/level-17");
    ASSERT_TRUE(text);
    data.Put("save.json", *text);
    const Run run = Battle({"--battle", "map-1/level-17", "--seed", "7"});
    ASSERT_TRUE(run.code == 0 || run.code == 3) << run.out << run.err;
    const int used = Count(run.out, "\nbooster ");
    EXPECT_GE(used, 3) << run.out;
    EXPECT_NE(run.out.find("booster DamageBooster on "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" at turn 2\n"), std::string::npos) << "the first use comes at game turn 2";
    EXPECT_NE(LastLine(run.out).find(" boosters=" + std::to_string(used)), std::string::npos) << LastLine(run.out);
    // Each use spent one booster of the six, after its action.
    const auto after = Platform::FileSystem::ReadAllText(data.Path() + "/save.json");
    ASSERT_TRUE(after);
    const auto saved = App::Json::Persistence::ReadSaveText(*after, "save.json");
    int left = 0;
    for (const char* name : {"DamageBooster", "HealPotionBooster", "FillMPPotion"}) left += saved->ValueOf(name);
    EXPECT_EQ(left, 6 - used);
}

TEST_F(BattleAppTest, AShippedBattleIsWonTurnByTurnAndTheSameSeedPrintsTheSame) {
    const Run first = Battle({"--battle", "map-1/level-3", "--seed", "7"});
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    const std::string last = LastLine(first.out);
    EXPECT_EQ(last.rfind("result=victory turns=", 0), 0u) << last;
    EXPECT_NE(last.find(" sim="), std::string::npos);
    EXPECT_NE(first.out.find("turn 1: points red="), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("; heroes Rogue("), std::string::npos);
    EXPECT_NE(first.out.find("enemies left 0, wave 3 of 3"), std::string::npos);
    // One line per game turn, numbered on.
    const int turns = std::stoi(last.substr(last.find("turns=") + 6));
    EXPECT_EQ(Count(first.out, "\nturn "), turns);

    std::filesystem::remove_all(data.Path());
    std::filesystem::create_directories(data.Path());
    const Run again = Battle({"--battle", "map-1/level-3", "--seed", "7"});
    EXPECT_EQ(again.out, first.out);
    const Run other = Battle({"--battle", "map-1/level-3", "--seed", "11"});
    EXPECT_EQ(other.code, 0);
    EXPECT_NE(other.out, first.out);
}

// Map 0's level 4 runs the arrow practice, whose object stays after its script: the run ends with the battle, as
// the battle player waits past a battle's end only for a story script still running (the intro boss's).
TEST_F(BattleAppTest, ABattleWhosePracticeHasEndedStopsWithTheBattle) {
    const Run run = Battle({"--battle", "map-0/level-4", "--seed", "7"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    const std::string last = LastLine(run.out);
    const std::size_t at = last.find("sim=");
    ASSERT_NE(at, std::string::npos) << last;
    // A wait for the scenario object would add the battle player's 120 s bound to the fight's few seconds.
    EXPECT_LT(std::stof(last.substr(at + 4)), 100.0f) << last;
}

TEST_F(BattleAppTest, BadBattleInputIsOneLineAndExitTwo) {
    data.Put("wrong-types.json", R"({"puzzleName": 5, "waves": []})");
    data.Put("unknown-enemy.json", R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Slime", "Nobody"]}]})");
    data.Put("unknown-puzzle.json", R"({"puzzleName": "no-such-puzzle", "waves": []})");
    data.Put("not-json.json", R"({"waves": [)");
    struct Case {
        std::string level;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"map-9/level-99", "unknown battle level 'map-9/level-99'"},
        {"level-3", "unknown battle level 'level-3'"},
        {data / "missing.json", "cannot read the battle level file"},
        {data / "wrong-types.json", "puzzleName"},
        {data / "unknown-enemy.json", "enemies the game does not have: Nobody"},
        {data / "unknown-puzzle.json", "no-such-puzzle"},
        {data / "not-json.json", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Run run = Battle({"--battle", c.level});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(Count(run.err, "\n"), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A save of one hero against golems: the defeat; a save that lost its heroes gets the default one and fights.
TEST_F(BattleAppTest, TheDataFoldersSaveFightsAndASaveWithoutHeroesGetsTheDefaultHero) {
    data.Put("golems.json",
             R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Golem", "Golem", "Golem", "Golem"]}]})");
    std::string oneHero, noHero;
    {
        const Platform::Engine engine;  // the developer saves read the game's nodes
        oneHero = Platform::ToJsonText(*App::Json::DevSaveFactory::Get(0, 1));
        auto bare = App::Json::DevSaveFactory::Get(1, 1);
        bare->knightsMap.clear();
        bare->knights.clear();
        noHero = Platform::ToJsonText(*bare);
    }
    data.Put("save.json", oneHero);
    const Run lost = Battle({"--battle", data / "golems.json", "--seed", "3"});
    EXPECT_EQ(lost.code, 3) << lost.out << lost.err;
    EXPECT_EQ(LastLine(lost.out).rfind("result=defeat turns=", 0), 0u) << lost.out;
    EXPECT_NE(lost.out.find("save: the data folder's save.json, 1 heroes"), std::string::npos) << lost.out;

    data.Put("save.json", noHero);
    const Run fought = Battle({"--battle", "map-1/level-1", "--seed", "3"});
    EXPECT_TRUE(fought.code == 0 || fought.code == 3) << fought.out << fought.err;
    EXPECT_NE(fought.out.find("1 heroes"), std::string::npos) << fought.out;
    EXPECT_NE(LastLine(fought.out).find("result="), std::string::npos);
}

TEST_F(BattleAppTest, TheFightsPictureIsWritten) {
    const std::string picture = data / "fight.png";
    const Run run = Battle({"--battle", "map-1/level-3", "--seed", "7", "--screenshot", picture});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(Platform::FileSystem::Exists(picture));
    EXPECT_NE(run.out.find("screenshot: " + picture), std::string::npos) << run.out;
    // With a unit's info cloud in the picture.
    const std::string clouded = data / "cloud.png";
    const Run withCloud =
        Battle({"--battle", "map-1/level-3", "--seed", "7", "--screenshot", clouded, "--unit-cloud", "0"});
    EXPECT_EQ(withCloud.code, 0) << withCloud.out << withCloud.err;
    EXPECT_TRUE(Platform::FileSystem::Exists(clouded));
    EXPECT_EQ(withCloud.err.find("no living unit"), std::string::npos) << withCloud.err;
}

}  // namespace
}  // namespace Mirelock
