// `mirelock` without a level or battle option: the game starts with the data folder's save; headless it plays the
// battle of the save's location with the bot, and a location that names no battle is bad input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"
#include "tests/app/FreshProcess.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

// One argument list and the answer StartsGame() must give for it. The lists go through
// ParseCommandLine alone; no run is started from them.
struct RouteCase {
    std::vector<std::string> args;
    bool startsGame;
};

TEST(GameStartRouteTest, OnlyALevelModeAutoplayOrBattleOptionKeepsTheGameFromStarting) {
    // The first five lists, the empty one among them, leave the game starting even though some
    // carry options of their own. Each of the last four holds a single option with its value, so a
    // failure points straight at the option that changed its route.
    const RouteCase cases[] = {
        {{}, true},
        {{"--headless", "--seed", "4", "--data-dir", "d"}, true},
        {{"--game"}, true},
        {{"--screenshot", "f.png"}, true},
        {{"--page", "2"}, true},
        {{"--level", "set-63"}, false},
        {{"--mode", "smart"}, false},
        {{"--autoplay"}, false},
        {{"--battle", "map-1/level-3"}, false},
    };
    for (const RouteCase& c : cases) {
        const CommandLineOptions o = ParseCommandLine(c.args);
        // The arguments are joined again just for the failure message; for the empty list this
        // stays an empty string.
        std::string args;
        for (const auto& a : c.args) args += a + ' ';
        // The parse has to succeed as well, so that an option the parser rejects cannot pass
        // merely because StartsGame() happens to give the expected answer.
        EXPECT_TRUE(o.Ok()) << args;
        EXPECT_EQ(o.StartsGame(), c.startsGame) << args;
    }
}

// Runs the whole program in this process against one temporary data folder. The folder lives as
// long as the fixture, so a save written by PutSave or by one Start is what the next Start in the
// same test loads, while another test gets a fixture and folder of its own.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override { AppTest::ResetAsNewProcess(); }
    // The data path is process-wide and would still name this test's folder once the fixture is
    // gone, so it is cleared here.
    void TearDown() override {
        AppTest::ResetAsNewProcess();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    // The two streams are kept apart so that a test can compare the error line exactly without the
    // game's own output mixed in.
    struct Run {
        int code;
        std::string out, err;
    };
    // One start of the program: a new process each time.
    Run Start(std::vector<std::string> args) {
        AppTest::ResetAsNewProcess();
        // The fixed options go behind the caller's, so Start({}) runs `--headless --seed 3
        // --data-dir <folder>`. The fixed seed is what lets tests expect a given battle result.
        args.insert(args.end(), {"--headless", "--seed", "3", "--data-dir", data.Path()});
        std::ostringstream out, err;
        const int code = RunMirelock(args, {&out, &err});
        return {code, out.str(), err.str()};
    }
    // The new player's save moved to a location, with only the named heroes when some are given.
    void PutSave(int map, int level, const std::vector<std::string>& heroes = {}) {
        // Starts from the same resource a fresh folder gets its save from, so everything but the
        // location and the heroes is a new player's. Without the resource the save would begin as
        // an empty object instead of failing in the parse.
        nlohmann::ordered_json save =
            nlohmann::ordered_json::parse(Platform::ResourceStore::LoadText("intro-boss-save").value_or("{}"));
        // The whole location is replaced, not merged. The level is stored under the map number as
        // a string key: PutSave(1, 10) gives mapIndex 1 and levels {"1": 10}, while openedMaps
        // stays [0] whatever the map.
        save["location"] = {{"mapIndex", map}, {"levels", {{std::to_string(map), level}}}, {"openedMaps", {0}}};
        if (!heroes.empty()) {
            // An empty list keeps every hero of the save. Otherwise the named entries are copied
            // into a new object that replaces the old one; a name the save does not hold would go
            // in as null, so use names from intro-boss-save.
            nlohmann::ordered_json kept = nlohmann::ordered_json::object();
            for (const auto& hero : heroes) kept[hero] = save["knightsMap"][hero];
            save["knightsMap"] = kept;
        }
        data.Put("save.json", save.dump());
    }
    // Reads the file on disk, so it shows what the program really wrote and not what it held in
    // memory.
    nlohmann::json SavedLocation() const { return nlohmann::json::parse(data.Get("save.json"))["location"]; }
    // Trailing newlines are skipped first: for "a\nresult=x\n", end is 9 and start is 1, which
    // gives the 8 characters "result=x". With no earlier newline start is npos, start + 1 wraps to
    // 0 and the whole text comes back; an empty text gives an empty string.
    static std::string LastLine(const std::string& text) {
        const auto end = text.find_last_not_of('\n');
        const auto start = text.rfind('\n', end);
        return text.substr(start + 1, end - start);
    }
    PlatformTest::TempFolder data;
};

TEST_F(GameStartTest, AFreshFolderPlaysTheIntroBossBattleAndTheSaveMovesOnToMapZero) {
    const Run run = Start({});
    // Stops the test on a failed run, since everything below reads the output and the save of a
    // battle that was played to its end.
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("save: a new player from intro-boss-save; save.json written\n"), std::string::npos)
        << run.out;
    // The location is written as "map-" plus the number, so map -1 shows two hyphens.
    EXPECT_NE(run.out.find("game: no window; the bot plays the battle of the save's location, map--1/level-1\n"),
              std::string::npos)
        << run.out;
    // The newline in front ties the match to the start of a line.
    EXPECT_NE(run.out.find("\nturn 1: "), std::string::npos) << run.out;
    // The boss's two lines are read and tapped away; the story ends the battle on a new map-0 save, the rogue's.
    EXPECT_NE(run.out.find("window tapped away: \"Вам все равно не удастся сокрушить меня!\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("window tapped away: \"Вы за это поплатитесь!\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("story: the battle's story loaded VeskUI; the save stands on map 0 level 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(LastLine(run.out).starts_with("result=story ")) << LastLine(run.out);
    // The printed line above claims map 0 level 1; the file has to agree with it, because the next
    // start reads the file.
    const nlohmann::json location = SavedLocation();
    EXPECT_EQ(location["mapIndex"], 0) << location.dump();
    // A missing entry for map 0 counts as level 1, so both an explicit 1 and no entry pass.
    EXPECT_EQ(location["levels"].value("0", 1), 1) << location.dump();
    const nlohmann::json heroes = nlohmann::json::parse(data.Get("save.json"))["knightsMap"];
    // Exactly one hero: the story's save replaces the intro's heroes and does not add to them.
    EXPECT_EQ(heroes.size(), 1u) << heroes.dump();
    EXPECT_TRUE(heroes.contains("Rogue")) << heroes.dump();

    // The next start plays on from there.
    const Run next = Start({});
    // "loaded" instead of "a new player" shows that the second start took the file the first one
    // left behind. How its battle ends is not checked.
    EXPECT_NE(next.out.find("save: loaded save.json\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("the battle of the save's location, map-0/level-1\n"), std::string::npos) << next.out;
}

// The result texts end in a space, so the whole word has to match and not just its beginning.
struct ExitCase {
    int map, level;
    std::vector<std::string> heroes;
    int code;
    const char* result;
};

TEST_F(GameStartTest, TheSavesBattleEndsWithTheBattlePlayersCodes) {
    // Both outcomes rest on seed 3 and on how the bot plays: all heroes win level 10, the Mage
    // alone loses level 20. A change to the battle rules or the bot can tip either one.
    const ExitCase cases[] = {
        {1, 10, {}, 0, "result=victory "},
        {1, 20, {"Mage"}, 3, "result=defeat "},
    };
    for (const ExitCase& c : cases) {
        // Written anew for each case, so nothing the previous battle did to the save carries over.
        PutSave(c.map, c.level, c.heroes);
        const Run run = Start({});
        const std::string where = "map " + std::to_string(c.map) + " level " + std::to_string(c.level);
        EXPECT_EQ(run.code, c.code) << where << '\n' << run.out << run.err;
        EXPECT_NE(run.out.find("save: loaded save.json\n"), std::string::npos) << where;
        EXPECT_TRUE(LastLine(run.out).starts_with(c.result)) << where << ": " << LastLine(run.out);
    }
}

// The reason is shared by two messages: the error line of the headless run and the entry line of
// the game run.
struct BadLocation {
    int map, level;
    const char* why;
};

TEST_F(GameStartTest, ALocationThatNamesNoBattleIsOneLineAndExitTwoAndTheMenuStaysInTheGame) {
    // Map 7 and map -2 are not on the list of three. On map 0 the levels run from 1 to 10, so 0
    // and 11 are the nearest misses on both sides; map -1 has a single level, so 2 is already too
    // high.
    const BadLocation cases[] = {
        {7, 1, "map 7 is not on the map list (3 maps)"}, {-2, 1, "map -2 is not on the map list (3 maps)"},
        {0, 0, "map 0 has no level 0 (10 levels)"},      {0, 11, "map 0 has no level 11 (10 levels)"},
        {-1, 2, "map -1 has no level 2 (1 levels)"},
    };
    for (const BadLocation& c : cases) {
        PutSave(c.map, c.level);
        // Taken before the run and compared as raw text afterwards, so even a rewrite with the
        // same meaning would fail.
        const std::string before = data.Get("save.json");
        const std::string where = "map " + std::to_string(c.map) + " level " + std::to_string(c.level);
        const Run run = Start({});
        EXPECT_EQ(run.code, 2) << where << '\n' << run.out << run.err;
        // The whole stream is compared, so a second line or a different prefix fails too.
        EXPECT_EQ(run.err, "mirelock: the save's location (" + where + ") names no battle: " + c.why + "\n");
        EXPECT_EQ(run.out.find("result="), std::string::npos) << run.out;
        EXPECT_EQ(data.Get("save.json"), before) << where << ": the save is left as it was";

        // The game itself goes on to the menu, its entry saying why no story runs.
        const Run menu = Start({"--game"});
        // The same save is bad input for a headless battle but not for `--game`, which exits with
        // 0.
        EXPECT_EQ(menu.code, 0) << where << '\n' << menu.out << menu.err;
        EXPECT_NE(menu.out.find("entry: the save's location names no battle: " + std::string(c.why) +
                                "; no story, the menu stays\n"),
                  std::string::npos)
            << menu.out;
        EXPECT_NE(menu.out.find("menu: pages "), std::string::npos) << menu.out;
    }
}

// The heroes matter as much as the location here: the introduction cases put a chosen set of
// heroes into the save.
struct HandOver {
    int map, level;
    std::vector<std::string> heroes;
    const char* line;  // the line of the scene the entry handed over to; none: the menu stays
};

TEST_F(GameStartTest, TheEntryHandsOverToTheSceneTheStoryAsksFor) {
    // On map 0 levels 1 and 5 lead to an introduction while level 2 leads nowhere; map -1 goes
    // straight to the battle, with all of the save's heroes.
    const HandOver cases[] = {
        {-1, 1, {}, "scene: VeskMain, the battle (map -1 level 1)\n"},
        {0, 1, {"Rogue"}, "scene: VeskStory, a hero introduction (map 0 level 1)\n"},
        {0, 5, {"Rogue", "Mage"}, "scene: VeskStory, a hero introduction (map 0 level 5)\n"},
        {0, 2, {"Rogue"}, nullptr},
    };
    for (const HandOver& c : cases) {
        PutSave(c.map, c.level, c.heroes);
        const Run run = Start({"--game"});
        const std::string where = "map " + std::to_string(c.map) + " level " + std::to_string(c.level);
        EXPECT_EQ(run.code, 0) << where << '\n' << run.out << run.err;
        // The two outcomes exclude each other, so each branch also checks that the other's line is
        // absent. The bare "scene: " in the second branch rules out a hand-over to whatever scene.
        if (c.line) {
            EXPECT_NE(run.out.find(c.line), std::string::npos) << where << '\n' << run.out;
            EXPECT_EQ(run.out.find("menu: pages "), std::string::npos) << where;
        } else {
            EXPECT_EQ(run.out.find("scene: "), std::string::npos) << where << '\n' << run.out;
            EXPECT_NE(run.out.find("menu: pages "), std::string::npos) << where << '\n' << run.out;
        }
    }
}

TEST_F(GameStartTest, AnUnreadableSaveIsKeptAsideAndTheNewPlayersBattlePlays) {
    // The text breaks off right after a colon, so the file exists but cannot be parsed.
    data.Put("save.json", "{\"location\":{\"mapIndex\":");
    const Run run = Start({});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // The kept file's name goes on after the hyphen; that ending is left out of the check.
    EXPECT_NE(run.out.find("save: save.json was unreadable; it is kept as save.unreadable-"), std::string::npos)
        << run.out;
    // From here on the run matches one in a fresh folder, which also starts on map -1 level 1.
    EXPECT_NE(run.out.find("the battle of the save's location, map--1/level-1\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace Mirelock
