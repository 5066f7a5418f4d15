// The app's level runs through the same function main calls: results, exit codes, output and bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/LevelFolderOverlay.h"

namespace Mirelock {
namespace {

// A goal the bot reaches well within the limit: 6 blue tokens in 40 moves. The neighbouring string
// pieces join into one JSON text.
const char* const kEasyLevel = R"({"width":6,"height":6,"colors":4,"maxSteps":40,)"
                               R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}]})";
// A goal out of reach: 900 blue tokens on 36 cells in 3 moves. The run therefore ends out of moves
// whatever the seed.
const char* const kHardLevel =
    R"({"width":6,"height":6,"colors":4,"maxSteps":3,)"
    R"("targets":[{"type":"CollectTokens","amount":900,"tokenColor":"Blue","argsList":[]}]})";

// What one run left behind. The code starts at -1, which none of the tests expects, so a forgotten
// assignment cannot look like a result.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
    // A final newline adds no empty line, so back() is the last line printed. No output gives an
    // empty list, on which front() and back() must not be called.
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Calls the program's own entry function with the output streams replaced. Level documents go into
// one folder and the program's persistent data into another, so the level files are not mixed up
// with what the app saves.
class StandaloneAppTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::FileSystem::SetPersistentDataPath({}); }

    // Adds nothing but the data folder; each test states headless, seed and autoplay itself.
    // Several runs in one test share that folder, so a later run finds the settings and the
    // current load an earlier one left.
    RunResult Play(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data.Path());
        std::ostringstream out, err;
        RunResult run;
        run.code = RunMirelock(args, {&out, &err});
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    // Returns the full path, ready to follow --level. Using a name again overwrites the earlier
    // document.
    std::string LevelFile(const std::string& name, const std::string& text) {
        files.Put(name, text);
        return files / name;
    }

    PlatformTest::TempFolder data;   // the persistent folder
    PlatformTest::TempFolder files;  // level documents given by path
};

TEST_F(StandaloneAppTest, HeadlessWinPrintsEveryMoveAndExitsZero) {
    const RunResult run = Play({"--headless", "--seed", "3", "--level", LevelFile("easy-1.json", kEasyLevel)});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    const auto lines = run.OutLines();
    ASSERT_GE(lines.size(), 3u);
    // rfind with position 0 can match only at the very start, so it serves as a starts-with test
    // here and below.
    EXPECT_EQ(lines.front().rfind("level ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find("6 x 6, moves 40, seed 3"), std::string::npos) << lines.front();
    // The first line describes the level and the last one the result, so the line at index i is
    // that of move i, counted from 1.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("move " + std::to_string(i) + ": ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(", popped "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(", goals CollectTokens:Blue "), std::string::npos) << lines[i];
    }
    // The limit on this line is the level's maxSteps, 40.
    EXPECT_EQ(lines.back().rfind("result=win moves=", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(" limit=40 "), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(" sim="), std::string::npos) << lines.back();
    // CPU time varies from run to run, so it stays out of the compared output.
    EXPECT_EQ(run.out.find("cpu"), std::string::npos);
    EXPECT_NE(run.err.find("cpu="), std::string::npos);
}

TEST_F(StandaloneAppTest, RejectedArgumentsAreOneLineEachAndExitTwo) {
    // The parser goes on after the first error and reports both, in the order given. "swirl" is
    // taken as the value of --mode, so it does not show up as an unknown argument of its own.
    const RunResult run = Play({"--mode", "swirl", "--frames"});
    EXPECT_EQ(run.code, 2);
    // No level was started: nothing at all went to the normal output.
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err,
              "mirelock: --mode needs classic, smart or line, not 'swirl' (see --help)\n"
              "mirelock: unknown argument '--frames' (see --help)\n");
    const RunResult help = Play({"--help"});
    EXPECT_EQ(help.code, 0);
    // Help is not an error: it exits with 0 and prints the usage text and nothing else.
    EXPECT_EQ(help.out, UsageText("mirelock"));
}

TEST_F(StandaloneAppTest, OutOfMovesExitsThreeAndTheScreenshotShowsTheLastBoard) {
    const std::string png = files / "end.png";
    const RunResult run =
        Play({"--headless", "--autoplay", "--screenshot", png, "--level", LevelFile("hard-1.json", kHardLevel)});
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    // All three moves were the bot's. The space at the end keeps botmoves=3 from matching a longer
    // number.
    EXPECT_EQ(run.OutLines().back().rfind("result=out-of-moves moves=3 limit=3 botmoves=3 ", 0), 0u) << run.out;
    EXPECT_TRUE(Platform::FileSystem::Exists(png));
}

TEST_F(StandaloneAppTest, AWinPictureKeepsTheGameOfAPlainRun) {
    // The end picture waits for the win announcement and lets the bot's game show its texts; the game itself,
    // and so every printed line, is the one of a run without a picture.
    const std::string level = LevelFile("easy-1.json", kEasyLevel);
    const std::string png = files / "win.png";
    // The two runs differ in nothing but --screenshot, and the seed is fixed, so a difference in
    // the output could come only from taking the picture.
    const RunResult plain = Play({"--headless", "--autoplay", "--seed", "5", "--level", level});
    const RunResult pictured = Play({"--headless", "--autoplay", "--seed", "5", "--screenshot", png, "--level", level});
    EXPECT_EQ(pictured.code, 0) << pictured.out << pictured.err;
    EXPECT_EQ(pictured.OutLines().back().rfind("result=win ", 0), 0u) << pictured.out;
    // Compares every move line as well as the result. It also means that the pictured run prints
    // no line about the picture here, unlike a still screenshot.
    EXPECT_EQ(pictured.out, plain.out);
    EXPECT_TRUE(Platform::FileSystem::Exists(png));
}

TEST_F(StandaloneAppTest, SameSeedGivesByteIdenticalOutput) {
    // Both runs use the same data folder too, so the files the first one leaves must not change
    // the second.
    const std::vector<std::string> args{"--headless", "--autoplay", "--seed", "7", "--level", "set-71"};
    const RunResult first = Play(args);
    const RunResult second = Play(args);
    // Compared with each other and not with a fixed code: whether seed 7 wins or loses does not
    // matter here.
    EXPECT_EQ(first.code, second.code);
    // More than the level and result lines, so at least one move was played and two failed runs
    // cannot pass as equal.
    EXPECT_GT(first.OutLines().size(), 2u);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(StandaloneAppTest, ALevelOptionWithoutALevelPlaysTheSettingsLevelElseTheFirstSample) {
    // Without any level option the game starts instead (GameStartTest).
    const RunResult sample = Play({"--headless", "--autoplay"});
    EXPECT_EQ(sample.OutLines().front().rfind("level M3Puzzles/", 0), 0u) << sample.out << sample.err;

    // Written after the first run, which had to find no settings in the folder; from now on they
    // name the level.
    data.Put("standalone-settings.json", R"({"PuzzleName":"set-71"})");
    // --mode counts as a level option and keeps the game from starting, yet names no level. It
    // also agrees with the folder the settings' level is found in, M3Puzzles.
    const RunResult named = Play({"--headless", "--mode", "classic"});
    EXPECT_EQ(named.OutLines().front().rfind("level M3Puzzles/set-71 (classic)", 0), 0u) << named.out << named.err;
}

TEST_F(StandaloneAppTest, WithoutADisplayTheBotPlaysEvenUnasked) {
    // Hide any display for this run; restored afterwards.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // Keeps "not set" apart from "set to an empty text", so that each variable comes back exactly
    // as it was.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Copied at once, since the pointer from getenv may not outlive the unsetenv that follows.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    // Neither --headless nor --autoplay is given; the missing display alone has to bring in the
    // bot.
    const RunResult run = Play({"--level", LevelFile("easy-1.json", kEasyLevel)});
    // Restored before the checks. A variable that was not set stays unset.
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.OutLines().back().rfind("result=win ", 0), 0u) << run.out;
}

TEST_F(StandaloneAppTest, StillScreenshotOfTheLoadedLevel) {
    const std::string png = files / "shot.png";
    // --screenshot without --autoplay takes the board as loaded. No game is played, so the last
    // line names the picture instead of a result.
    const RunResult run = Play({"--screenshot", png, "--level", "set-71"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Platform::FileSystem::Exists(png));
    // The path is printed as it was given, followed by the picture's size.
    EXPECT_EQ(run.OutLines().back(), "screenshot: " + png + " (720x1280)");
}

TEST_F(StandaloneAppTest, ALevelGivenByPathIsThatFileAlone) {
    // A copy of the shipped set-63 elsewhere does not take the shipped set-63-1 as its second part (20 + 12 moves).
    const std::string copy =
        LevelFile("set-63.json", Platform::ResourceStore::LoadText("M3Puzzles/set-63").value_or("shipped set-63"));
    // If the shipped level could not be read, the copy holds plain words that are not JSON; the
    // run then prints nothing and the next check shows the error.
    const RunResult first = Play({"--headless", "--seed", "3", "--level", copy});
    ASSERT_FALSE(first.OutLines().empty()) << first.err;
    // The moves of the first part alone: neither the 12 of set-63-1 nor the sum of 32.
    EXPECT_NE(first.OutLines().front().find(", moves 20, "), std::string::npos) << first.OutLines().front();
    // The newline in front looks for a line that starts with "part ", which would announce a
    // second part.
    EXPECT_EQ(first.out.find("\npart "), std::string::npos) << first.out;

    // A file named like a second part is a level of its own: its moves and goals, not a part's carried-over ones.
    const RunResult second = Play({"--headless", "--seed", "3", "--level", LevelFile("my-level-2.json", kEasyLevel)});
    EXPECT_EQ(second.code, 0) << second.out << second.err;
    ASSERT_FALSE(second.OutLines().empty()) << second.err;
    // 40 is the file's own maxSteps.
    EXPECT_NE(second.OutLines().front().find(", moves 40, "), std::string::npos) << second.OutLines().front();
    EXPECT_NE(second.OutLines().back().find("goals=CollectTokens:Blue "), std::string::npos) << second.out;
}

TEST_F(StandaloneAppTest, RecordsOutsideTheBoardPlayWithAWarningLineEach) {
    // On a 6 x 6 board coordinates run from 0 to 5, so x 6 is just outside and y 9 well outside.
    // The cell also names the mechanic 'Lava', which is bad input on a cell of the board; outside
    // it, the record is skipped along with its mechanic.
    const std::string level = R"({"width":6,"height":6,"colors":4,"maxSteps":40,)"
                              R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}],)"
                              R"("tokens":[{"x":6,"y":0}],"cells":[{"x":0,"y":9,"args":{"mechArgs":{"Lava":{}}}}]})";
    const RunResult run = Play({"--headless", "--seed", "3", "--level", LevelFile("wide-1.json", level)});
    // Warnings do not change the outcome: they go to the error stream and the level is still won.
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.OutLines().back().rfind("result=win ", 0), 0u) << run.out;
    const std::string name = files / "wide-1.json";
    // The level is named by its full path, as it was given on the command line.
    EXPECT_NE(run.err.find("mirelock: warning: level '" + name +
                           "' has a token at (6, 0) outside the 6 x 6 board is skipped\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("mirelock: warning: level '" + name +
                           "' has a cell at (0, 9) outside the 6 x 6 board is skipped\n"),
              std::string::npos)
        << run.err;
}

using ShippedLevels = std::vector<std::pair<std::string, std::string>>;

// One bad input and a part of the error it must cause. Only a part is compared, because some
// messages hold the path of a temporary file.
struct BadInput {
    // Written out so that most cases can leave the shipped levels away.
    BadInput(std::string name, std::vector<std::string> args, std::string file, std::string errorPart,
             ShippedLevels shipped = {})
        : name(std::move(name)),
          args(std::move(args)),
          file(std::move(file)),
          errorPart(std::move(errorPart)),
          shipped(std::move(shipped)) {}

    std::string name;
    std::vector<std::string> args;  // "@" is replaced by the test's level file
    std::string file;               // written to the level file when not empty
    std::string errorPart;
    ShippedLevels shipped;  // the only classic levels shipped, when not empty
};
// GoogleTest finds this by its name and the argument's namespace and prints the case name in
// reports instead of the object's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// Takes Play and LevelFile from the plain fixture and adds one BadInput per test.
class StandaloneAppBadInputTest : public StandaloneAppTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(StandaloneAppBadInputTest, OneLineExitTwoAndTheCurrentLoadKept) {
    // A good level is played first so that a current load exists. Each bad input must then leave
    // that file as it was, even one that fails after loading has begun.
    ASSERT_EQ(Play({"--headless", "--level", LevelFile("hard-1.json", kHardLevel)}).code, 3);
    const std::string before = data.Get("current-load.json");
    ASSERT_FALSE(before.empty());

    // Set up after the good run and only for cases that bring their own shipped levels; it stays
    // in force until the test ends.
    std::optional<Tools::LevelFolderOverlay> overlay;
    if (!GetParam().shipped.empty()) overlay.emplace(GetParam().shipped);
    std::vector<std::string> args = GetParam().args;
    // Stays empty for cases without a document of their own, and those do not use "@".
    const std::string file = GetParam().file.empty() ? std::string() : LevelFile("bad-1.json", GetParam().file);
    for (auto& a : args)
        if (a == "@") a = file;
    // Put in front, so a case such as an unknown level cannot open a window.
    args.insert(args.begin(), "--headless");
    const RunResult run = Play(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    ASSERT_FALSE(run.err.empty());
    // The first newline is also the last character, so the error is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("mirelock: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().errorPart), std::string::npos) << run.err;
    // Compared as raw text, which covers both ways out: the load was never touched, or it was
    // replaced and put back.
    EXPECT_EQ(data.Get("current-load.json"), before);
}

// The cases run from a level that cannot be found, through documents that cannot be read or hold
// wrong values, to levels that fail while loading. Those with a "duo-1" pair have a good first
// part and a bad second one: the empty output shows that the second part is checked before the
// first is played. The last argument turns each case's name into its test name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandaloneAppBadInputTest,
    ::testing::Values(
        BadInput{"UnknownLevel", {"--level", "no-such-4"}, "", "no level named 'no-such-4'"},
        BadInput{"MissingFile", {"--level", "/no/such/dir/level-1.json"}, "", "no level file"},
        BadInput{"MalformedFile", {"--level", "@"}, R"({"width":5,"height")", "is not valid JSON"},
        BadInput{"UnknownKeys", {"--level", "@"}, R"({"width":5,"height":5,"wind":2})", "unknown key 'wind'"},
        BadInput{"UnplayableBoard", {"--level", "@"}, R"({"width":5,"height":-2})", "a board of"},
        BadInput{"ModeAgainstFolder",
                 {"--mode", "smart", "--level", "M3Puzzles/set-71"},
                 "",
                 "is a classic level, not smart"},
        BadInput{"SecondPart", {"--level", "set-63-1"}, "", "second part of 'set-63'"},
        BadInput{"GoalOfAnUnknownKindNumber",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"targets":[{"type":39,"amount":3}]})",
                 "type: expected a member name, got 39"},
        BadInput{"NegativeGoalAmount",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"targets":[{"type":"Cones","amount":-1}]})",
                 "a goal amount -1 (0 or more) of Cones (targets[0])"},
        BadInput{
            "GoalArgumentOfTheWrongType",
            {"--level", "@"},
            R"({"width":5,"height":5,"targets":[{"type":"Enemies","amount":1,"argsList":[{"strings":{"type":5}}]}]})",
            "strings: expected a string, got 5"},
        BadInput{"UnknownMechanic",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"cells":[{"x":1,"y":1,"args":{"mechArgs":{"Lava":{"level":1}}}}]})",
                 "unknown mechanic 'Lava'"},
        // Passes the checks, then stops the load half-way: the copy of the last level is put back.
        BadInput{"MechanicWithoutItsLevel",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"cells":[{"x":1,"y":1,"args":{"mechArgs":{"TileCell":{}}}}]})",
                 "cannot be loaded"},
        // Used to end "stuck" (exit 4) once the bot found nothing to play.
        BadInput{"EveryCellHidden",
                 {"--level", "@"},
                 R"({"width":1,"height":1,"cells":[{"x":0,"y":0,"args":{"flags":{"hidden":true}}}]})",
                 "no cell a token can stand on"},
        // Used to end "hang" (exit 4): every refill matched again.
        BadInput{"OneColour", {"--level", "@"}, R"({"width":5,"height":5,"colors":1})", "colors 1 (3 to 6)"},
        BadInput{"RainbowZero", {"--level", "@"}, R"({"width":5,"height":5,"maxRainbowValue":0})", "maxRainbowValue 0"},
        BadInput{"NestedTooDeep",
                 {"--level", "@"},
                 "{\"width\":" + std::string(300'000, '[') + std::string(300'000, ']') + "}",
                 "nested deeper than 64 levels"},
        BadInput{"HugeSecondPart",
                 {"--level", "duo-1"},
                 "",
                 "level 'M3Puzzles/duo-1-1' has a board of 90000 x 90000 cells",
                 ShippedLevels{{"duo-1", kEasyLevel}, {"duo-1-1", R"({"width":90000,"height":90000})"}}},
        BadInput{"SecondPartWithAnUnknownMechanic",
                 {"--level", "duo-1"},
                 "",
                 "with the unknown mechanic 'Lava' (the second part of 'duo-1')",
                 ShippedLevels{{"duo-1", kEasyLevel},
                               {"duo-1-1", R"({"cells":[{"x":1,"y":1,"args":{"mechArgs":{"Lava":{"level":1}}}}]})"}}},
        BadInput{"OverlayRecordWithoutItsLevel",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"args":{"mechArgs":{"Beetle":{}}}}]})",
                 "cannot be loaded: mechArgs.Beetle.level: missing (token at (1, 1))"},
        BadInput{"DuckPrizeOfNoKind",
                 {"--level", "@"},
                 R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"name":"GlassBlockToken","args":{"ints":)"
                 R"({"RubberDuckLevel":1},"mechTokenArgs":{"RubberDuck":{"jsonToken":{"name":"Unicorn"}}}}}]})",
                 "no token kind 'Unicorn'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Mirelock
