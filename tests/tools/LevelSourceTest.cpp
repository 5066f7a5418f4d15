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
#include "tools/standalone/LevelSource.h"

namespace Mirelock::Tools {
namespace {

TEST(LevelSourceTest, ShippedLevelsOpenByNameOrWithTheirFolder) {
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

struct MissCase {
    std::string text;
    std::optional<BoardMode> mode;
    std::string errorPart;
};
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

INSTANTIATE_TEST_SUITE_P(
    Misses, LevelMissTest,
    ::testing::Values(MissCase{"no-such-level", std::nullopt,
                               "no level named 'no-such-level' in M3Puzzles or M3SmartPuzzles"},
                      MissCase{"set-71", BoardMode::Smart, "no level named 'set-71' in M3SmartPuzzles"},
                      MissCase{"M3Puzzles/set-71", BoardMode::Smart, "is a classic level, not smart"},
                      MissCase{"Levels/set-71", std::nullopt, "unknown level folder 'Levels'"},
                      MissCase{"set-63-1", std::nullopt, "second part of 'set-63'"},
                      MissCase{"/nowhere/level-1.json", std::nullopt, "no level file '/nowhere/level-1.json'"},
                      MissCase{"", std::nullopt, "no level given"}));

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
    EXPECT_EQ(CheckLevelText(GetParam().text, "bad-1", error), nullptr);
    EXPECT_NE(error.find("level 'bad-1'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(
        BadDocument{"NotJson", R"({"width":9,)", "is not valid JSON"},
        BadDocument{"NotAnObject", "[1,2]", "is not a JSON object"},
        BadDocument{"WrongType", R"({"width":"nine"})", "does not fit a level document"},
        BadDocument{"UnknownGoal", R"({"targets":[{"type":"Gold","amount":3}]})", "does not fit a level document"},
        BadDocument{"UnknownTopKey", R"({"width":5,"height":5,"speed":2})", "unknown key 'speed'"},
        BadDocument{"UnknownNestedKey", R"({"width":5,"height":5,"tokens":[{"x":1,"y":1},{"x":2,"y":1,"colour":3}]})",
                    "unknown key 'tokens[1].colour'"},
        BadDocument{"SeveralUnknown", R"({"a":1,"b":2,"c":3})", "unknown key 'a' (and 2 more)"},
        BadDocument{"EmptyBoard", R"({"width":0,"height":9})", "a board of 0 x 9 cells"},
        BadDocument{"HugeBoard", R"({"width":9,"height":400})", "a board of 9 x 400 cells"},
        BadDocument{"NoColours", R"({"width":5,"height":5,"colors":0})", "0 colours"},
        BadDocument{"TokenOutside", R"({"width":5,"height":5,"tokens":[{"x":5,"y":0}]})",
                    "a token at (5,0) outside the 5 x 5 board"},
        BadDocument{"CellOutside", R"({"width":5,"height":5,"cells":[{"x":0,"y":-1,"args":null}]})",
                    "a cell at (0,-1) outside"},
        BadDocument{"NegativeMoves", R"({"width":5,"height":5,"maxSteps":-1})", "a negative move limit"},
        BadDocument{"GoalKindNumber", R"({"width":5,"height":5,"targets":[{"type":45,"amount":3}]})",
                    "type: expected a member name, got 45"},
        BadDocument{
            "NegativeGoal",
            R"({"width":5,"height":5,"targets":[{"type":"Nuts","amount":2},{"type":"CollectTokens","amount":-3}]})",
            "a goal of -3 CollectTokens (targets[1].amount)"},
        BadDocument{"GoalArgumentsNotAList", R"({"width":5,"height":5,"targets":[{"type":"Enemies","argsList":{}}]})",
                    "argsList: expected an array"},
        BadDocument{
            "GoalArgumentOfTheWrongType",
            R"({"width":5,"height":5,"targets":[{"type":"Enemies","amount":1,"argsList":[{"ints":{"points":"x"}}]}]})",
            "ints: expected an integer, got \"x\""},
        BadDocument{"UnknownCellMechanic",
                    R"({"width":5,"height":5,"cells":[{"x":1,"y":2,"args":{"mechArgs":{"Lava":{"level":1}}}}]})",
                    "a cell at (1,2) with the unknown mechanic 'Lava'"},
        BadDocument{"TokenMechanicOnACell",
                    R"({"width":5,"height":5,"cells":[{"x":0,"y":0,"args":{"mechanics":["Ice"]}}]})",
                    "a cell at (0,0) with the unknown mechanic 'Ice'"},
        BadDocument{"CellMechanicOnAToken",
                    R"({"width":5,"height":5,"tokens":[{"x":3,"y":3,"args":{"mechArgs":{"TileCell":{"level":1}}}}]})",
                    "a token at (3,3) with the unknown mechanic 'TileCell'"}));

TEST(LevelSourceTest, UnknownKeysAreFoundAtEveryDepthButMapsKeepTheirOwnKeys) {
    const std::string text = R"({"width":5,"wide":1,"Mechanics":{"Dirt":{"Values":{"freq":5}}},)"
                             R"("cells":[{"x":0,"y":0,"args":{"mechArgs":{"TileCell":{"level":1}},"extra":true}}]})";
    EXPECT_EQ(UnknownLevelKeys(text), (std::vector<std::string>{"wide", "cells[0].args.extra"}));
}

TEST(LevelSourceTest, EveryShippedLevelPassesTheCheck) {
    int checked = 0;
    for (const char* folder : {"M3Puzzles", "M3SmartPuzzles"})
        for (const auto& name : Platform::ResourceStore::List(folder)) {
            const auto text = Platform::ResourceStore::LoadText(std::string(folder) + "/" + name);
            ASSERT_TRUE(text) << name;
            std::string error;
            EXPECT_NE(CheckLevelText(*text, name, error), nullptr) << folder << "/" << name << ": " << error;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

TEST(LevelSourceTest, DocumentsOnDiskTakeTheirModeFromTheirFolder) {
    PlatformTest::TempFolder temp;
    const std::string level = R"({"width":5,"height":5,"maxSteps":3})";
    temp.Put("M3SmartPuzzles/mine-1.json", level);
    temp.Put("elsewhere/mine-2.json", level);

    const LevelLookup smart = FindLevel(temp / "M3SmartPuzzles/mine-1.json");
    ASSERT_TRUE(smart.level) << smart.error;
    EXPECT_EQ(smart.level->name, "mine-1");
    EXPECT_EQ(smart.level->mode, BoardMode::Smart);
    EXPECT_FALSE(smart.level->IsShipped());

    const LevelLookup plain = FindLevel(temp / "elsewhere/mine-2.json");
    ASSERT_TRUE(plain.level) << plain.error;
    EXPECT_EQ(plain.level->mode, BoardMode::Classic);
    const LevelLookup forced = FindLevel(temp / "elsewhere/mine-2.json", BoardMode::Smart);
    ASSERT_TRUE(forced.level);
    EXPECT_EQ(forced.level->mode, BoardMode::Smart);
}

TEST(LevelSourceTest, LevelNamesOrderTheirNumbersAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    for (const Case& c : {Case{"set-9", "set-10", true}, Case{"set-10", "set-9", false},
                          Case{"set-63", "set-63", false}, Case{"puzzle-2", "set-1", true},
                          Case{"set-07", "set-8", true}, Case{"set", "set-1", true}, Case{"set-1", "set-1-1", true}})
        EXPECT_EQ(LevelNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(LevelSourceTest, FirstSampleLevelIsTheFirstByNumberAndSkipsSecondParts) {
    const auto names = SampleLevels("M3Puzzles");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(FirstSampleLevel(), "M3Puzzles/" + names.front());
    for (const auto& name : names) EXPECT_NE(name, "set-63-1");
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name); };
    ASSERT_NE(at("set-63"), names.end());
    ASSERT_NE(at("set-71"), names.end());
    EXPECT_LT(at("set-63"), at("set-71"));
}

}  // namespace
}  // namespace Mirelock::Tools
