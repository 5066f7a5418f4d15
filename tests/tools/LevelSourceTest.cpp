// Finding the level to open by name or path, and refusing documents that cannot be played before they load.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/LevelFolderOverlay.h"
#include "tools/standalone/LevelSource.h"

namespace Mirelock::Tools {
namespace {

// Checks how a name or path becomes a level and which documents are turned away before they load.
// FindLevel takes a text and an optional board mode and gives a level or an error; CheckLevelText
// judges the text of one document and fills in an error or a list of warnings. Three tables of
// parameters hold the failed lookups, the refused documents and the documents that load with
// records skipped. The tests after them build levels in temporary folders, put an overlay over the
// classic level folder, or read the shipped levels.
TEST(LevelSourceTest, ShippedLevelsOpenByNameOrWithTheirFolder) {
    // A bare name is searched for, while the second form names its folder. Both must give the same
    // level, and its name comes back without the folder.
    for (const char* text : {"set-71", "M3Puzzles/set-71"}) {
        const LevelLookup lookup = FindLevel(text);
        ASSERT_TRUE(lookup.level) << text << ": " << lookup.error;
        EXPECT_EQ(lookup.level->name, "set-71");
        EXPECT_EQ(lookup.level->mode, BoardMode::Classic);
        EXPECT_TRUE(lookup.level->IsShipped());
        ASSERT_NE(lookup.level->document, nullptr);
        EXPECT_EQ(lookup.level->document->width, 9);
    }
}

// One lookup that has to fail. Without a mode the lookup searches the level folders by itself;
// errorPart is a piece of the expected message, so a row can give just the telling part.
struct MissCase {
    std::string text;
    std::optional<BoardMode> mode;
    std::string errorPart;
};
// GoogleTest finds this overload through the argument type and uses it to show the parameter in
// its output instead of the raw bytes of the struct.
void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.text;
}

class LevelMissTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(LevelMissTest, GivesOneClearLine) {
    Platform::LogCapture quiet;
    const LevelLookup lookup = FindLevel(GetParam().text, GetParam().mode);
    EXPECT_FALSE(lookup.level);
    EXPECT_NE(lookup.error.find(GetParam().errorPart), std::string::npos) << lookup.error;
    EXPECT_EQ(lookup.error.find('\n'), std::string::npos);
}

// The same level can be missed in different ways. Asking for set-71 in the smart mode searches the
// smart folder alone, while M3Puzzles/set-71 in that mode contradicts the folder it names. A
// second part such as set-63-1 is not opened by itself, and its error names the first part
// instead.
INSTANTIATE_TEST_SUITE_P(
    Misses, LevelMissTest,
    ::testing::Values(MissCase{"no-such-level", std::nullopt,
                               "no level named 'no-such-level' in M3Puzzles or M3SmartPuzzles or M3LinePuzzles"},
                      MissCase{"set-71", BoardMode::Smart, "no level named 'set-71' in M3SmartPuzzles"},
                      MissCase{"M3Puzzles/set-71", BoardMode::Smart, "is a classic level, not smart"},
                      MissCase{"Levels/set-71", std::nullopt, "unknown level folder 'Levels'"},
                      MissCase{"set-63-1", std::nullopt, "second part of 'set-63'"},
                      MissCase{"/nowhere/level-1.json", std::nullopt, "no level file '/nowhere/level-1.json'"},
                      MissCase{"", std::nullopt, "no level given"}));

// One document that has to be refused. The name becomes part of the test's name through the
// function at the end of the table, so it must be unique and consist of letters, digits and
// underscores.
struct BadDocument {
    std::string name;
    std::string text;
    std::string errorPart;
};
void PrintTo(const BadDocument& c, std::ostream* os) {
    *os << c.name;
}

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadDocumentTest, IsRefusedWithItsReason) {
    Platform::LogCapture quiet;
    std::string error;
    // The level name is passed in beside the text and belongs to no file; it has to turn up in the
    // error so that the reader knows which level is meant.
    EXPECT_EQ(CheckLevelText(GetParam().text, "bad-1", error), nullptr);
    EXPECT_NE(error.find("level 'bad-1'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// Ranges in the messages include both ends, and several rows sit on the first value outside:
// colors 2 and 7 for 3 to 6, maxSteps 0 and 1000 for 1 to 999, maxRainbowValue 0 and 100 for 1 to
// 99. Records are counted from 0, so a stray key in the second token is reported as
// tokens[1].colour. With several unknown keys the first is named and the rest are counted: a, b
// and c give 'a' and 2 more. A new row should be wrong in one place, or another check may answer
// first.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(
        BadDocument{"NotJson", R"({"width":9,)", "is not valid JSON"},
        BadDocument{"NotAnObject", "[1,2]", "is not a JSON object"},
        // Found by the fuzzer: the parser's own range error escaped the checks and ended the process.
        BadDocument{"NumberBeyondADouble", R"({"width":1e400})", "is not valid JSON: number overflow parsing '1e400'"},
        BadDocument{"WrongType", R"({"width":"nine"})", "does not fit a level document"},
        BadDocument{"UnknownGoal", R"({"targets":[{"type":"Gold","amount":3}]})", "does not fit a level document"},
        BadDocument{"UnknownTopKey", R"({"width":5,"height":5,"speed":2})", "unknown key 'speed'"},
        BadDocument{"UnknownNestedKey", R"({"width":5,"height":5,"tokens":[{"x":1,"y":1},{"x":2,"y":1,"colour":3}]})",
                    "unknown key 'tokens[1].colour'"},
        BadDocument{"SeveralUnknown", R"({"a":1,"b":2,"c":3})", "unknown key 'a' (and 2 more)"},
        BadDocument{"EmptyBoard", R"({"width":0,"height":9})", "a board of 0 x 9 cells"},
        BadDocument{"HugeBoard", R"({"width":9,"height":400})", "a board of 9 x 400 cells"},
        BadDocument{"NoColours", R"({"width":5,"height":5,"colors":0})", "colors 0 (3 to 6)"},
        // Too few colours to settle: every refill matches again.
        BadDocument{"OneColour", R"({"width":5,"height":5,"colors":1})", "colors 1 (3 to 6)"},
        BadDocument{"TwoColours", R"({"width":5,"height":5,"colors":2})", "colors 2 (3 to 6)"},
        BadDocument{"SevenColours", R"({"width":5,"height":5,"colors":7})", "colors 7 (3 to 6)"},
        BadDocument{"NegativeMoves", R"({"width":5,"height":5,"maxSteps":-1})", "maxSteps -1 (1 to 999)"},
        BadDocument{"NoMoves", R"({"width":5,"height":5,"maxSteps":0})", "maxSteps 0 (1 to 999)"},
        BadDocument{"TooManyMoves", R"({"width":5,"height":5,"maxSteps":1000})", "maxSteps 1000 (1 to 999)"},
        BadDocument{"NegativeTime", R"({"width":5,"height":5,"maxTime":-5})", "maxTime -5 (0 or more)"},
        // A threshold of 0 hands out a rainbow after every pop; the lowest int once overflowed the meter.
        BadDocument{"RainbowZero", R"({"width":5,"height":5,"maxRainbowValue":0})", "maxRainbowValue 0 (1 to 99)"},
        BadDocument{"RainbowLowest", R"({"width":5,"height":5,"maxRainbowValue":-2147483648})",
                    "maxRainbowValue -2147483648 (1 to 99)"},
        BadDocument{"RainbowTooHigh", R"({"width":5,"height":5,"maxRainbowValue":100})", "maxRainbowValue 100"},
        BadDocument{"NegativeGoal", R"({"targets":[{"type":"CollectTokens","amount":-3}]})", "a goal amount -3"},
        BadDocument{"TokenColourBelowNone", R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"color":-2}]})",
                    "a token at (1, 1) of colour -2 (-1 to 6)"},
        BadDocument{"TokenColourAboveAll", R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"color":7}]})",
                    "a token at (1, 1) of colour 7 (-1 to 6)"},
        // The summed cover level of these once overflowed.
        BadDocument{"IceAtTheLargestInt",
                    R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"args":{"ints":{"IceLevel":2147483647,)"
                    R"("SnowLevel":1}}}]})",
                    "a token at (1, 1) with IceLevel 2147483647 (0 to 2)"},
        BadDocument{"SnowTooDeep", R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"args":{"ints":{"SnowLevel":4}}}]})",
                    "SnowLevel 4 (0 to 3)"},
        BadDocument{"DirtTwice",
                    R"({"width":5,"height":5,"tokens":[{"x":0,"y":0,"args":{"mechArgs":{"Dirt":{"level":2}}}}]})",
                    "a token at (0, 0) with Dirt.level 2 (0 to 1)"},
        BadDocument{"NegativeCover",
                    R"({"width":5,"height":5,"cells":[{"x":2,"y":2,"args":{"mechArgs":{"CoverCell":{"level":-1}}}}]})",
                    "a cell at (2, 2) with CoverCell.level -1 (0 to 2)"},
        BadDocument{"ArrowOffTheSides",
                    R"({"width":5,"height":5,"cells":[{"x":2,"y":2,"args":{"mechArgs":{"ArrowCell":{"level":1,)"
                    R"("arrowDirection":4}}}}]})",
                    "a cell at (2, 2) with ArrowCell.arrowDirection 4 (0 to 3)"},
        BadDocument{"HugeTopCover",
                    R"({"width":5,"height":5,"cells":[{"x":0,"y":0,"args":{"mechArgs":{"TopCoverCell":{"level":1,)"
                    R"("width":1000000,"height":1}}}}]})",
                    "TopCoverCell.width 1000000 (1 to 29)"},
        BadDocument{"HeldTokenColour",
                    R"({"width":5,"height":5,"cells":[{"x":0,"y":4,"args":{"mechArgs":{"Generator":{"level":1}},)"
                    R"("mechTokenArgs":{"Generator":{"jsonToken":{"color":-9}}}}}]})",
                    "a cell at (0, 4) holding (Generator.jsonToken) a token of colour -9"},
        BadDocument{"LegacyTiles", R"({"width":5,"height":5,"tiledCells":[{"x":1,"y":1,"tiles":7}]})",
                    "a tiledCells record at (1, 1) with tiles 7 (0 to 2)"},
        BadDocument{"LegacyWallSide", R"({"width":5,"height":5,"borderCells":[{"x":1,"y":1,"indexes":[0,9]}]})",
                    "a borderCells record at (1, 1) with a wall on side 9 (0 to 3)"},
        BadDocument{"NegativeWeight",
                    R"({"width":5,"height":5,"Mechanics":{"CountdownToken":{"Values":{"tFreq":-4}}}})",
                    "the setting CountdownToken.tFreq -4 (0 or more)"},
        // Nothing could ever stand on these boards: the bot would only find no move.
        BadDocument{"EveryCellHidden",
                    R"({"width":2,"height":1,"cells":[{"x":0,"y":0,"args":{"flags":{"hidden":true}}},)"
                    R"({"x":1,"y":0,"args":{"flags":{"hidden":true}}}]})",
                    "no cell a token can stand on"},
        BadDocument{"EveryCellEmptyInTheOldForm",
                    R"({"width":1,"height":2,"emptyCells":[{"x":0,"y":0},{"x":0,"y":1}]})",
                    "no cell a token can stand on"},
        BadDocument{"NestedTooDeep", "{\"width\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
                    "is not valid JSON: arrays and objects nested deeper than 64 levels"},
        BadDocument{"GoalKindNumber", R"({"width":5,"height":5,"targets":[{"type":45,"amount":3}]})",
                    "type: expected a member name, got 45"},
        BadDocument{
            "NegativeLaterGoal",
            R"({"width":5,"height":5,"targets":[{"type":"Nuts","amount":2},{"type":"CollectTokens","amount":-3}]})",
            "a goal amount -3 (0 or more) of CollectTokens (targets[1])"},
        BadDocument{"GoalArgumentsNotAList", R"({"width":5,"height":5,"targets":[{"type":"Enemies","argsList":{}}]})",
                    "argsList: expected an array"},
        BadDocument{
            "GoalArgumentOfTheWrongType",
            R"({"width":5,"height":5,"targets":[{"type":"Enemies","amount":1,"argsList":[{"ints":{"points":"x"}}]}]})",
            "ints: expected an integer, got \"x\""},
        BadDocument{"UnknownCellMechanic",
                    R"({"width":5,"height":5,"cells":[{"x":1,"y":2,"args":{"mechArgs":{"Lava":{"level":1}}}}]})",
                    "a cell at (1, 2) with the unknown mechanic 'Lava'"},
        BadDocument{"TokenMechanicOnACell",
                    R"({"width":5,"height":5,"cells":[{"x":0,"y":0,"args":{"mechanics":["Ice"]}}]})",
                    "a cell at (0, 0) with the unknown mechanic 'Ice'"},
        BadDocument{"CellMechanicOnAToken",
                    R"({"width":5,"height":5,"tokens":[{"x":3,"y":3,"args":{"mechArgs":{"TileCell":{"level":1}}}}]})",
                    "a token at (3, 3) with the unknown mechanic 'TileCell'"},
        // The empty key is a key the registry does not know, not the absence of one.
        BadDocument{"EmptyCellMechanicKey",
                    R"({"width":5,"height":5,"cells":[{"x":1,"y":1,"args":{"mechArgs":{"":{"level":1}}}}]})",
                    "a cell at (1, 1) with the unknown mechanic ''"},
        BadDocument{"EmptyTokenMechanicKey",
                    R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"args":{"mechArgs":{"":{}}}}]})",
                    "a token at (1, 1) with the unknown mechanic ''"},
        BadDocument{"OverlappingBlocks",
                    R"({"width":5,"height":5,"tokens":[{"x":1,"y":1,"name":"BoomBox"},)"
                    R"({"x":2,"y":2,"name":"TrayToken"}]})",
                    "a TrayToken at (2, 2) whose 2 by 2 block overlaps the block of a BoomBox at (1, 1) in the cell "
                    "(2, 2)"},
        BadDocument{"EmptyLegacyMechanicKey",
                    R"({"width":5,"height":5,"cells":[{"x":1,"y":1,"args":{"mechanics":[""]}}]})",
                    "a cell at (1, 1) with the unknown mechanic ''"}),
    [](const auto& info) { return info.param.name; });

// A document that loads although some of its records do not fit the board. The warnings are whole
// lines in their expected order, unlike errorPart above, so an extra or missing one fails the
// test.
struct SkippedRecords {
    std::string name;
    std::string text;
    std::vector<std::string> warnings;
};
void PrintTo(const SkippedRecords& c, std::ostream* os) {
    *os << c.name;
}

class SkippedRecordsTest : public ::testing::TestWithParam<SkippedRecords> {};

TEST_P(SkippedRecordsTest, LoadAsTheEngineDoesWithAWarningEach) {
    std::string error;
    std::vector<std::string> warnings;
    // The result must be a document: a record outside the board is left out and is no reason to
    // refuse the level.
    EXPECT_NE(CheckLevelText(GetParam().text, "wide-1", error, &warnings), nullptr) << error;
    EXPECT_EQ(warnings, GetParam().warnings);
}

// On a 5 x 5 board x and y run from 0 to 4, so x = 5 and y = -1 are outside. A legacy list ends at
// its first record outside: of four tiledCells the second is at (7, 7), and the two after it go
// too, although they lie on the board, so the 99 tiles of the last one raise no error. A Cooler at
// (4, 2) stays with fewer cells and a warning, while the one at (0, 0) fits and gives none.
// Warnings about tokens come before those about cells.
INSTANTIATE_TEST_SUITE_P(
    Documents, SkippedRecordsTest,
    ::testing::Values(
        SkippedRecords{"TokenOutside",
                       R"({"width":5,"height":5,"tokens":[{"x":5,"y":0},{"x":1,"y":1}]})",
                       {"level 'wide-1' has a token at (5, 0) outside the 5 x 5 board is skipped"}},
        // Whatever a skipped record holds never reaches the loader.
        SkippedRecords{"CellOutsideWithAnUnknownMechanic",
                       R"({"width":5,"height":5,"cells":[{"x":0,"y":-1,"args":{"mechArgs":{"Lava":{"level":9}}}}]})",
                       {"level 'wide-1' has a cell at (0, -1) outside the 5 x 5 board is skipped"}},
        SkippedRecords{"LegacyListStopsAtItsFirstRecordOutside",
                       R"({"width":5,"height":5,"tiledCells":[{"x":1,"y":1,"tiles":1},{"x":7,"y":7,"tiles":1},)"
                       R"({"x":2,"y":2,"tiles":1},{"x":3,"y":3,"tiles":99}]})",
                       {"level 'wide-1' has a tiledCells record at (7, 7) outside the 5 x 5 board is skipped with the "
                        "2 after it"}},
        SkippedRecords{
            "BlockPastTheEdge",
            R"({"width":5,"height":5,"tokens":[{"x":4,"y":2,"name":"Cooler"},{"x":0,"y":0,"name":"Cooler"}]})",
            {"level 'wide-1' has a Cooler at (4, 2) whose block reaches past the 5 x 5 board and covers "
             "fewer cells"}},
        SkippedRecords{"Several",
                       R"({"width":3,"height":3,"tokens":[{"x":0,"y":3}],"cells":[{"x":-1,"y":0,"args":null}]})",
                       {"level 'wide-1' has a token at (0, 3) outside the 3 x 3 board is skipped",
                        "level 'wide-1' has a cell at (-1, 0) outside the 3 x 3 board is skipped"}}),
    [](const auto& info) { return info.param.name; });

TEST(LevelSourceTest, UnknownKeysAreFoundAtEveryDepthButMapsKeepTheirOwnKeys) {
    const std::string text = R"({"width":5,"wide":1,"Mechanics":{"Dirt":{"Values":{"freq":5}}},)"
                             R"("cells":[{"x":0,"y":0,"args":{"mechArgs":{"TileCell":{"level":1}},"extra":true}}]})";
    // Dirt, freq and TileCell are keys of maps, so they count as data and are not reported here.
    // The names wide and extra stand where a fixed set of members is expected; the second is given
    // with its full path, including the index 0 of its cell.
    EXPECT_EQ(UnknownLevelKeys(text), (std::vector<std::string>{"wide", "cells[0].args.extra"}));
}

TEST(LevelSourceTest, EveryShippedLevelPassesTheCheck) {
    int checked = 0;
    for (const char* folder : {"M3Puzzles", "M3SmartPuzzles"})
        for (const auto& name : Platform::ResourceStore::List(folder)) {
            const auto text = Platform::ResourceStore::LoadText(std::string(folder) + "/" + name);
            ASSERT_TRUE(text) << name;
            std::string error;
            // No list for warnings is passed, so this test looks at refusals alone.
            EXPECT_NE(CheckLevelText(*text, name, error), nullptr) << folder << "/" << name << ": " << error;
            ++checked;
        }
    // Guards against an empty listing, which would check nothing and still pass.
    EXPECT_GT(checked, 0);
}

TEST(LevelSourceTest, DocumentsOnDiskTakeTheirModeFromTheirFolder) {
    PlatformTest::TempFolder temp;
    // Both files get the same text, so a difference in mode can come from the folder alone.
    const std::string level = R"({"width":5,"height":5,"maxSteps":3})";
    temp.Put("M3SmartPuzzles/mine-1.json", level);
    temp.Put("elsewhere/mine-2.json", level);

    const LevelLookup smart = FindLevel(temp / "M3SmartPuzzles/mine-1.json");
    ASSERT_TRUE(smart.level) << smart.error;
    EXPECT_EQ(smart.level->name, "mine-1");
    EXPECT_EQ(smart.level->mode, BoardMode::Smart);
    // A file opened by its path does not count as shipped, even when its folder is named like a
    // shipped one.
    EXPECT_FALSE(smart.level->IsShipped());

    const LevelLookup plain = FindLevel(temp / "elsewhere/mine-2.json");
    ASSERT_TRUE(plain.level) << plain.error;
    EXPECT_EQ(plain.level->mode, BoardMode::Classic);
    // The folder elsewhere says nothing about the mode. Without a request the level above became a
    // classic one; with a request the requested mode is taken.
    const LevelLookup forced = FindLevel(temp / "elsewhere/mine-2.json", BoardMode::Smart);
    ASSERT_TRUE(forced.level);
    EXPECT_EQ(forced.level->mode, BoardMode::Smart);
}

// A 4-colour 9 x 10 smart board refilled with 3 colours once cascaded for good after the bot's first move.
TEST(LevelSourceTest, ASmartLevelNeedsFourRefillColours) {
    // Puts the colour count and the token records into a level of 9 x 10 cells. The records come
    // joined by commas, and an empty string leaves an empty token list.
    const auto level = [](int colors, const std::string& duplicators) {
        return R"({"width":9,"height":10,"maxSteps":9,"colors":)" + std::to_string(colors) + R"(,"tokens":[)" +
               duplicators + "]}";
    };
    // The row is fixed at 8, inside the height of 10, so x alone decides whether a duplicator is
    // on the board: 3 and 5 are, 9 is not.
    const auto duplicator = [](int x, const std::string& ints) {
        return R"({"x":)" + std::to_string(x) + R"(,"y":8,"name":"DuplicatorToken","args":{"ints":)" + ints + "}}";
    };
    struct Case {
        const char* name;
        std::string level;
        std::string smartError;  // empty: opens in the smart mode too
    };
    // What counts is colors less the different colours held back by duplicators on the board. Four
    // colours with a red duplicator leave 3 and are refused; five with two duplicators of one
    // colour leave 4 and open. A dupColor of 0 counts as red. A duplicator without a dupColor is
    // orange, which four colours do not include, so nothing is taken away.
    const Case cases[] = {
        {"four colours", level(4, ""), ""},
        {"three colours", level(3, ""), "refills with 3 colours; the smart mode needs 4 or more"},
        {"a red duplicator among four colours", level(4, duplicator(3, R"({"dupColor":1})")),
         "refills with 3 colours (1 held back by duplicators)"},
        {"a colour 0 duplicator loads red", level(4, duplicator(3, R"({"dupColor":0})")), "refills with 3 colours"},
        {"two of one colour hold back one",
         level(5, duplicator(3, R"({"dupColor":2})") + "," + duplicator(5, R"({"dupColor":2})")), ""},
        {"an orange duplicator is outside four colours", level(4, duplicator(3, "{}")), ""},
        {"a duplicator outside the board holds back nothing", level(4, duplicator(9, R"({"dupColor":1})")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTest::TempFolder temp;
        temp.Put("mine-1.json", c.level);
        // Each document opens in the classic mode first, so a refusal after that comes from the
        // smart mode's own rule and not from a broken level.
        const LevelLookup classic = FindLevel(temp / "mine-1.json", BoardMode::Classic);
        EXPECT_TRUE(classic.level) << classic.error;
        const LevelLookup smart = FindLevel(temp / "mine-1.json", BoardMode::Smart);
        EXPECT_EQ(smart.level.has_value(), c.smartError.empty());
        if (!c.smartError.empty()) EXPECT_NE(smart.error.find(c.smartError), std::string::npos) << smart.error;
    }
}

TEST(LevelSourceTest, ASecondPartIsCheckedWithItsFirstBeforePlay) {
    // The first part is sound in each case, so an error must come from the second. A second part
    // carries the name of the first with -1 added, here duo-1-1.
    const std::string good = R"({"width":6,"height":6,"colors":4,"maxSteps":9})";
    struct Case {
        std::string second;
        std::string errorPart;  // empty: the level opens
    };
    for (const Case& c : {
             Case{good, ""},
             // Once asked the board for some 80 GB when the first part was won.
             Case{R"({"width":90000,"height":90000})", "level 'M3Puzzles/duo-1-1' has a board of 90000 x 90000"},
             // Once stopped the game half-way with the unknown mechanic.
             Case{R"({"cells":[{"x":1,"y":1,"args":{"mechArgs":{"Lava":{"level":1}}}}]})",
                  "level 'M3Puzzles/duo-1-1' has a cell at (1, 1) with the unknown mechanic 'Lava' (the second part "
                  "of 'duo-1')"},
             Case{R"({"width":6,)", "level 'M3Puzzles/duo-1-1' is not valid JSON"},
         }) {
        // The overlay reads the current resource root when it is made and resets it when it goes.
        // Each pass therefore needs its own: one built while another still stood would link into
        // that one's temporary folder.
        LevelFolderOverlay overlay({{"duo-1", good}, {"duo-1-1", c.second}});
        // Asking for the first part has to report the second already, before a win leads on to it.
        const LevelLookup lookup = FindLevel("duo-1");
        EXPECT_EQ(lookup.level.has_value(), c.errorPart.empty()) << c.second;
        if (!c.errorPart.empty()) {
            EXPECT_NE(lookup.error.find(c.errorPart), std::string::npos) << lookup.error;
            EXPECT_EQ(lookup.error.find('\n'), std::string::npos);
        }
    }
}

TEST(LevelSourceTest, ASecondPartsSkippedRecordsWarnToo) {
    // Indexes on a 6 x 6 board end at 5, so the token at (6, 6) is just outside. It belongs to the
    // second part, yet its warning must come back from the lookup of the first.
    LevelFolderOverlay overlay(
        {{"duo-1", R"({"width":6,"height":6})"}, {"duo-1-1", R"({"width":6,"height":6,"tokens":[{"x":6,"y":6}]})"}});
    const LevelLookup lookup = FindLevel("duo-1");
    ASSERT_TRUE(lookup.level) << lookup.error;
    EXPECT_EQ(lookup.warnings, std::vector<std::string>{"level 'M3Puzzles/duo-1-1' has a token at (6, 6) outside the "
                                                        "6 x 6 board is skipped"});
}

TEST(LevelSourceTest, LevelNamesOrderTheirNumbersAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Numbers inside a name compare by value: 9 comes before 10, and 07 before 8, where a
    // comparison by characters would put set-10 before set-9. A name that is the beginning of
    // another comes first. Equal names give false, as a sorting order needs.
    for (const Case& c : {Case{"set-9", "set-10", true}, Case{"set-10", "set-9", false},
                          Case{"set-63", "set-63", false}, Case{"puzzle-2", "set-1", true},
                          Case{"set-07", "set-8", true}, Case{"set", "set-1", true}, Case{"set-1", "set-1-1", true}})
        EXPECT_EQ(LevelNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(LevelSourceTest, FirstSampleLevelIsTheFirstByNumberAndSkipsSecondParts) {
    const auto names = SampleLevels("M3Puzzles");
    ASSERT_FALSE(names.empty());
    // Called without a folder, it takes the classic one and returns the name with that folder in
    // front, in a form that FindLevel accepts.
    EXPECT_EQ(FirstSampleLevel(), "M3Puzzles/" + names.front());
    // A second part is reached through its first part, so the list leaves it out.
    for (const auto& name : names) EXPECT_NE(name, "set-63-1");
    // Returns a place in the list, so comparing two results compares the order of the names. Both
    // are checked against the end first, because a missing name would otherwise count as the last
    // one.
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name); };
    ASSERT_NE(at("set-63"), names.end());
    ASSERT_NE(at("set-71"), names.end());
    EXPECT_LT(at("set-63"), at("set-71"));
}

}  // namespace
}  // namespace Mirelock::Tools
