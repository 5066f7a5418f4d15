/*
 * Checks the level document on its own, without a board: reading from text, writing back,
 * defaults, rejected input and the small records inside it. Most document tests send a text
 * through Load, then look at the fields or compare ToText with the expected text after Canon has
 * removed the layout. Bad input takes two paths: malformed JSON or a value of the wrong type is
 * logged and gives no document, while an unknown enum value throws std::out_of_range. The last
 * group tests JsonArgs, NewJsonCell and PuzzleTarget directly, with no JSON involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace {

using namespace Quorvane::Match3;

// The writer's compact form of a hand-written document.
std::string Canon(std::string_view text) {
    // Both sides of a comparison go through this function, so line breaks and indentation in the
    // fixtures do not count.
    auto parsed = Platform::ParseJson(text, "fixture");
    // A gtest ASSERT can only be used in a function that returns void, so a failed parse is
    // recorded here and the function goes on to return an empty string.
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? Platform::DumpCompact(*parsed) : std::string();
}

// Reads a text that is expected to be valid. If it is not, the failure is recorded and the caller
// goes on with a default document, so later checks in the same test may fail as a consequence.
NewPuzzleJson Load(std::string_view text) {
    auto document = NewPuzzleJson::FromText(text, "fixture");
    EXPECT_TRUE(document.has_value()) << text;
    return document.value_or(NewPuzzleJson{});
}

// The written form of a JsonArgs that holds nothing: all five maps and lists are present, in the
// writer's order and without spaces, because it is searched for in raw ToText output.
constexpr std::string_view kEmptyArgs = R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{},"ints":{}})";

// Every record and every key of the document, with values away from the defaults.
constexpr std::string_view kEveryKey = R"({
  "width": 7, "height": 8, "maxRainbowValue": 6, "colors": 4, "maxSteps": 25, "maxTime": 90,
  "targets": [
    {"type": "CollectTokens", "amount": 20, "tokenColor": "Red", "argsList": []},
    {"type": "Enemies", "amount": 2, "tokenColor": "All",
     "argsList": [{"ints": {"hp": 3, "atk": 1}, "strings": {"type": "Slime", "aura": ""}}, {"ints": {}, "strings": {}}]}
  ],
  "emptyCells": [{"x": 6, "y": 7, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                  "coverLevel": 0, "treasureLevel": 0}],
  "tiledCells": [{"x": 1, "y": 1, "tiles": 2, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                  "coverLevel": 0, "treasureLevel": 0}],
  "productiveCells": [{"x": 2, "y": 7, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                       "coverLevel": 0, "treasureLevel": 0}],
  "fixedColorCells": [{"x": 3, "y": 3, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                       "coverLevel": 0, "treasureLevel": 0}],
  "teleportEntryCells": [{"x": 4, "y": 2, "tiles": 0, "teleportNumber": 3, "indexes": [], "arrowDirection": 0,
                          "coverLevel": 0, "treasureLevel": 0}],
  "teleportExitCells": [{"x": 4, "y": 6, "tiles": 0, "teleportNumber": 3, "indexes": [], "arrowDirection": 0,
                         "coverLevel": 0, "treasureLevel": 0}],
  "eggExitCells": [{"x": 5, "y": 0, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                    "coverLevel": 0, "treasureLevel": 0}],
  "borderCells": [{"x": 1, "y": 4, "tiles": 0, "teleportNumber": 0, "indexes": [2, 0, 3], "arrowDirection": 0,
                   "coverLevel": 0, "treasureLevel": 0}],
  "arrowCells": [{"x": 0, "y": 5, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 2,
                  "coverLevel": 0, "treasureLevel": 0}],
  "treasureCells": [{"x": 2, "y": 2, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 1,
                     "coverLevel": 0, "treasureLevel": 2}],
  "coveredCells": [{"x": 6, "y": 1, "tiles": 0, "teleportNumber": 0, "indexes": [], "arrowDirection": 0,
                    "coverLevel": 3, "treasureLevel": 0}],
  "tokens": [
    {"x": 3, "y": 0, "name": "SimpleToken", "color": 1,
     "args": {"mechanics": [], "mechArgs": {}, "mechTokenArgs": {}, "flags": {}, "ints": {"IceLevel": 2}}},
    {"x": 0, "y": 1, "name": null, "color": -1, "args": null},
    {"x": 1, "y": 2, "name": "", "color": 6, "args": null},
    {"x": 2, "y": 3, "name": "SnowToken", "color": 0,
     "args": {"mechanics": [], "mechArgs": {"Crate": {"color": 3}, "Dirt": {"level": 1}},
              "mechTokenArgs": {"RubberDuck": {"jsonToken": {"x": 0, "y": 0, "name": "NutToken", "color": -1,
                                                             "args": null}}},
              "flags": {"HasBlackie": true}, "ints": {"SnowLevel": 2, "CrateLevel": 0, "Level": 1}}}
  ],
  "cells": [
    {"x": 0, "y": 0, "args": {"mechanics": ["PathCell"],
      "mechArgs": {"CoverCell": {"level": 1}, "CellDividers": {"border_0": 1, "lifeOf_0": 2}},
      "mechTokenArgs": {"Generator": {"jsonToken": {"x": 0, "y": 0, "name": "BombMatch4", "color": 2,
        "args": {"mechanics": [], "mechArgs": {}, "mechTokenArgs": {}, "flags": {}, "ints": {"FixatorLevel": 1}}}}},
      "flags": {"hidden": false}, "ints": {"2": 2}}},
    {"x": 6, "y": 7, "args": {"mechanics": [], "mechArgs": {}, "mechTokenArgs": {}, "flags": {"hidden": true},
      "ints": {}}}
  ],
  "Mechanics": {"CountdownToken": {"Values": {"tFreq": 5, "newValue": 10}}, "Dirt": {"Values": {"freq": 3}},
                "ConeToken": {"Values": {}}}
})";

TEST(LevelDocumentTest, RoundTripKeepsKeysOrderAndValues) {
    struct Case {
        const char* label;
        // Only a view, so the strings behind it must outlive the table. That is why the two local
        // texts are declared before the cases.
        std::string_view text;
    };
    // The writer puts out every key even when its list is empty. A fixture compared with written
    // text must therefore spell out all of them, since a key left out here would show up as a
    // difference.
    const std::string defaults = R"({"width":9,"height":9,"maxRainbowValue":5,"colors":5,"maxSteps":30,"maxTime":0,
        "targets":[],"emptyCells":[],"tiledCells":[],"productiveCells":[],"fixedColorCells":[],
        "teleportEntryCells":[],"teleportExitCells":[],"eggExitCells":[],"borderCells":[],"arrowCells":[],
        "treasureCells":[],"coveredCells":[],"tokens":[],"cells":[],"Mechanics":{}})";
    // Map keys out of alphabetical order must stay where they were written.
    const std::string unsorted = R"({"width":3,"height":2,"maxRainbowValue":5,"colors":3,"maxSteps":1,"maxTime":0,
        "targets":[{"type":"Tiles","amount":0,"tokenColor":"Orange","argsList":[{"ints":{"z":1,"a":2},
        "strings":{"y":"1","b":"2"}}]}],"emptyCells":[],"tiledCells":[],"productiveCells":[],"fixedColorCells":[],
        "teleportEntryCells":[],"teleportExitCells":[],"eggExitCells":[],"borderCells":[],"arrowCells":[],
        "treasureCells":[],"coveredCells":[],"tokens":[{"x":2,"y":1,"name":"StoneToken","color":-1,"args":
        {"mechanics":[],"mechArgs":{"Zeta":{"b":1,"a":0},"Alpha":{"level":4}},"mechTokenArgs":{},
        "flags":{"zz":true,"aa":false},"ints":{"Moves":5,"Counter":0}}}],"cells":[],
        "Mechanics":{"Zed":{"Values":{"tFreq":1}},"Able":{"Values":{"maxOnField":2,"allowEmpty":1,"amount":7}}}})";
    const Case cases[] = {
        {"every key", kEveryKey},
        {"defaults", defaults},
        {"unsorted maps", unsorted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const NewPuzzleJson document = Load(c.text);
        EXPECT_EQ(Canon(document.ToText()), Canon(c.text));
        // Reading the written text again gives the same records.
        const NewPuzzleJson again = Load(document.ToText());
        // This comparison is on the raw text without Canon, so a second pass through reader and
        // writer must give the same characters. The record comparisons after it do not depend on
        // the writer at all.
        EXPECT_EQ(again.ToText(), document.ToText());
        EXPECT_EQ(again.tokens, document.tokens);
        EXPECT_EQ(again.cells, document.cells);
        EXPECT_EQ(again.targets, document.targets);
    }
}

// A round trip would still pass if reader and writer mixed up two keys in the same way. Here the
// values are read from their fields, so such a swap is noticed.
TEST(LevelDocumentTest, EveryKeyReachesItsField) {
    const NewPuzzleJson d = Load(kEveryKey);
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 8);
    EXPECT_EQ(d.maxRainbowValue, 6);
    EXPECT_EQ(d.colors, 4);
    EXPECT_EQ(d.maxSteps, 25);
    EXPECT_EQ(d.maxTime, 90);

    // The sizes are checked with ASSERT, which ends the test before an index could run past the
    // end of a shorter vector.
    ASSERT_EQ(d.targets.size(), 2u);
    EXPECT_EQ(d.targets[0].type, PuzzleTargetType::CollectTokens);
    EXPECT_EQ(d.targets[0].tokenColor, TokenColor::Red);
    EXPECT_EQ(d.targets[1].type, PuzzleTargetType::Enemies);
    ASSERT_EQ(d.targets[1].argsList.size(), 2u);
    EXPECT_EQ(d.targets[1].argsList[0].ints.at("hp"), 3);
    EXPECT_EQ(d.targets[1].argsList[0].strings.at("type"), "Slime");

    // One filled per-feature list is a legacy cell list, and this document fills all eleven.
    ASSERT_TRUE(d.HasLegacyCells());
    EXPECT_EQ(d.tiledCells.at(0).tiles, 2);
    EXPECT_EQ(d.teleportEntryCells.at(0).teleportNumber, 3);
    EXPECT_EQ(d.borderCells.at(0).indexes, (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(d.arrowCells.at(0).arrowDirection, 2);
    EXPECT_EQ(d.treasureCells.at(0).treasureLevel, 2);
    EXPECT_EQ(d.coveredCells.at(0).coverLevel, 3);

    ASSERT_EQ(d.tokens.size(), 4u);
    EXPECT_EQ(d.tokens[0].KindName(), "SimpleToken");
    EXPECT_EQ(d.tokens[0].GetColorObj(), TokenColor::Red);
    EXPECT_EQ(d.tokens[0].args->ints.at("IceLevel"), 2);
    // A null name and an empty name stay different in the record, the first as no value and the
    // second as an empty string, so each can be written back as it was. KindName treats both as
    // SimpleToken.
    EXPECT_FALSE(d.tokens[1].name.has_value());
    EXPECT_EQ(d.tokens[1].KindName(), "SimpleToken");
    // Colour -1 stands for no colour and gives an empty optional, while 1 above gives Red.
    EXPECT_EQ(d.tokens[1].GetColorObj(), std::nullopt);
    EXPECT_FALSE(d.tokens[1].args.has_value());
    EXPECT_EQ(d.tokens[2].name, std::string());
    EXPECT_EQ(d.tokens[2].KindName(), "SimpleToken");
    const JsonArgs& snow = *d.tokens[3].args;
    EXPECT_EQ(snow.mechArgs.at("Crate").at("color"), 3);
    EXPECT_EQ(snow.mechTokenArgs.at("RubberDuck").at("jsonToken").KindName(), "NutToken");
    EXPECT_TRUE(snow.flags.at("HasBlackie"));

    ASSERT_EQ(d.cells.size(), 2u);
    const JsonArgs& corner = d.cells[0].args;
    EXPECT_EQ(corner.mechanics, (std::vector<std::string>{"PathCell"}));
    // keys() returns the names in the order of the text: CoverCell comes before CellDividers,
    // although sorting would put it second.
    EXPECT_EQ(corner.mechArgs.keys(), (std::vector<std::string>{"CoverCell", "CellDividers"}));
    EXPECT_EQ(corner.mechTokenArgs.at("Generator").at("jsonToken").args->ints.at("FixatorLevel"), 1);
    EXPECT_TRUE(corner.HasHiddenFlag());  // presence counts, not the value
    EXPECT_TRUE(d.cells[1].args.HasHiddenFlag());

    EXPECT_EQ(d.Mechanics.keys(), (std::vector<std::string>{"CountdownToken", "Dirt", "ConeToken"}));
    EXPECT_EQ(d.Mechanics.at("CountdownToken")->Values.at("newValue"), 10);
    EXPECT_TRUE(d.Mechanics.at("ConeToken")->Values.empty());
}

TEST(LevelDocumentTest, EmptyObjectLoadsTheDefaults) {
    const NewPuzzleJson d = Load("{}");
    EXPECT_EQ(d.width, 9);
    EXPECT_EQ(d.height, 9);
    EXPECT_EQ(d.colors, 5);
    EXPECT_EQ(d.maxSteps, 30);
    EXPECT_EQ(d.maxTime, 0);
    EXPECT_EQ(d.maxRainbowValue, 5);
    EXPECT_TRUE(d.targets.empty());
    EXPECT_TRUE(d.tokens.empty());
    EXPECT_TRUE(d.cells.empty());
    EXPECT_TRUE(d.Mechanics.empty());
    EXPECT_FALSE(d.HasLegacyCells());
    // Comparing the whole text also covers the fields that are not checked one by one above.
    EXPECT_EQ(d.ToText(), NewPuzzleJson{}.ToText());
}

TEST(LevelDocumentTest, MissingKeysKeepRecordDefaults) {
    // Covers three kinds of gap at once: keys that are absent, an args that is null, and a key the
    // document does not know. None of them makes the load fail.
    const NewPuzzleJson d = Load(R"({"targets":[{}],"tokens":[{"x":4}],"cells":[{"y":2},{"x":1,"args":null}],
        "borderCells":[{"x":1}],"Mechanics":{"Dirt":{}},"unknownKey":[1,2]})");
    ASSERT_EQ(d.targets.size(), 1u);
    EXPECT_EQ(d.targets[0], PuzzleTarget{});
    ASSERT_EQ(d.tokens.size(), 1u);
    EXPECT_EQ(d.tokens[0].x, 4);
    EXPECT_EQ(d.tokens[0].color, -1);
    EXPECT_FALSE(d.tokens[0].name.has_value());
    EXPECT_FALSE(d.tokens[0].args.has_value());
    ASSERT_EQ(d.cells.size(), 2u);
    EXPECT_EQ(d.cells[0].y, 2);
    // For a cell, absent args and null args both end as an empty JsonArgs. A token differs,
    // because its args are optional and stay without a value.
    EXPECT_TRUE(d.cells[0].args.IsTotallyEmpty());
    EXPECT_TRUE(d.cells[1].args.IsTotallyEmpty());
    EXPECT_TRUE(d.borderCells.at(0).indexes.empty());
    // A mechanic without a Values key still gets its own object with an empty map, so the stored
    // pointer is not null.
    ASSERT_NE(d.Mechanics.at("Dirt"), nullptr);
    EXPECT_TRUE(d.Mechanics.at("Dirt")->Values.empty());
    // Absent token args are written as null; a cell's args always as an object.
    const std::string written = d.ToText();
    EXPECT_NE(written.find(R"({"x":4,"y":0,"name":null,"color":-1,"args":null})"), std::string::npos) << written;
    EXPECT_NE(written.find(std::string(R"({"x":1,"y":0,"args":)") + std::string(kEmptyArgs)), std::string::npos)
        << written;
}

// The example level of the format notes, built in code and compared with its text.
TEST(LevelDocumentTest, WrittenExampleLevelMatchesItsText) {
    // Fields not set here keep their defaults and must appear in the text as such: maxRainbowValue
    // 5, maxTime 0 and the token's y 0.
    NewPuzzleJson d;
    d.width = 7;
    d.height = 8;
    d.colors = 4;
    d.maxSteps = 25;
    PuzzleTarget goal;
    goal.type = PuzzleTargetType::CollectTokens;
    goal.amount = 20;
    goal.tokenColor = TokenColor::Red;
    d.targets.push_back(goal);
    JsonToken token;
    token.x = 3;
    token.name = "SimpleToken";
    // A token stores its colour as a number, so Red is written as 1. The target above stores the
    // enum itself, which is written by its name.
    token.color = static_cast<int>(TokenColor::Red);
    // args starts without a value, so it has to be created before its maps can be filled.
    token.args.emplace();
    // LevelKeyOf joins the mechanic and the suffix, so the key in the text is IceLevel.
    token.args->ints.insert_or_assign(JsonArgs::LevelKeyOf("Ice"), 2);
    d.tokens.push_back(token);
    d.cells.push_back({0, 0, JsonArgs("CoverCell", {{"level", 1}})});
    NewJsonCell hidden{6, 7, {}};
    hidden.args.flags.insert_or_assign("hidden", true);
    d.cells.push_back(hidden);
    d.Mechanics.insert_or_assign("CountdownToken",
                                 std::make_shared<JsonMechanic>(JsonIntMap{{"tFreq", 5}, {"newValue", 10}}));

    const std::string expected = R"({"width":7,"height":8,"maxRainbowValue":5,"colors":4,"maxSteps":25,"maxTime":0,
        "targets":[{"type":"CollectTokens","amount":20,"tokenColor":"Red","argsList":[]}],
        "emptyCells":[],"tiledCells":[],"productiveCells":[],"fixedColorCells":[],"teleportEntryCells":[],
        "teleportExitCells":[],"eggExitCells":[],"borderCells":[],"arrowCells":[],"treasureCells":[],
        "coveredCells":[],
        "tokens":[{"x":3,"y":0,"name":"SimpleToken","color":1,"args":{"mechanics":[],"mechArgs":{},
            "mechTokenArgs":{},"flags":{},"ints":{"IceLevel":2}}}],
        "cells":[{"x":0,"y":0,"args":{"mechanics":[],"mechArgs":{"CoverCell":{"level":1}},"mechTokenArgs":{},
            "flags":{},"ints":{}}},
          {"x":6,"y":7,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}}],
        "Mechanics":{"CountdownToken":{"Values":{"tFreq":5,"newValue":10}}}})";
    EXPECT_EQ(Canon(d.ToText()), Canon(expected));
}

// ---------------------------------------------------------------- bad input

TEST(LevelDocumentTest, MalformedDocumentsAreLoggedAndGiveNothing) {
    // The first three texts are not complete JSON. The next three parse but are not objects. The
    // last four are objects with a value of the wrong type, such as the number 1 where the hidden
    // flag needs a boolean.
    const char* cases[] = {
        "",
        "{\"width\": 9,",
        "not json",
        "[]",
        "null",
        "5",
        R"({"width":"wide"})",
        R"({"tokens":{"x":1}})",
        R"({"cells":[{"args":{"flags":{"hidden":1}}}]})",
        R"({"Mechanics":{"Dirt":{"Values":{"freq":"often"}}}})",
    };
    for (const char* text : cases) {
        // A new capture for each text, so the count of one error belongs to that text alone.
        Platform::LogCapture log;
        EXPECT_FALSE(NewPuzzleJson::FromText(text, "broken-level").has_value()) << text;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << text;
        // The name passed to FromText has to be in the message, so that a log reader can tell
        // which level failed.
        EXPECT_TRUE(log.Contains("broken-level")) << text;
    }
}

TEST(LevelDocumentTest, UnknownEnumValuesNameTheArgument) {
    struct Case {
        const char* text;
        const char* argument;
    };
    // Enum values are matched by exact name: the number 4 is refused for a type, and the
    // lower-case red is refused although Red exists.
    const Case cases[] = {
        {R"({"targets":[{"type":"Dragons"}]})", "type"},
        {R"({"targets":[{"type":4}]})", "type"},
        {R"({"targets":[{"type":"CollectTokens","tokenColor":"Pink"}]})", "tokenColor"},
        {R"({"targets":[{"tokenColor":"red"}]})", "tokenColor"},
    };
    for (const Case& c : cases) {
        try {
            NewPuzzleJson::FromText(c.text);
            // Reached only when the call did not throw. Without it a text that was wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::out_of_range& e) {
            // rfind with start position 0 can only match at the very beginning, so a result of 0
            // means that the message starts with the argument's name. A name found further on
            // gives npos and fails.
            EXPECT_EQ(std::string(e.what()).rfind(c.argument, 0), 0u) << e.what();
        }
    }
}

TEST(LevelDocumentTest, TokenColourNumbers) {
    struct Case {
        int color;
        std::optional<TokenColor> expected;
    };
    // Any negative number means no colour, not just -1. From 0 on the number is the value of the
    // enum member, with 0 as All and 6 as Orange, the last one.
    const Case cases[] = {
        {-1, std::nullopt}, {-7, std::nullopt}, {0, TokenColor::All}, {3, TokenColor::Blue}, {6, TokenColor::Orange}};
    for (const Case& c : cases) {
        JsonToken token;
        token.color = c.color;
        EXPECT_EQ(token.GetColorObj(), c.expected) << c.color;
    }
    // 7 is the first number past the last member. It is an error and does not fall back to no
    // colour as negative numbers do.
    JsonToken bad;
    bad.color = 7;
    try {
        (void)bad.GetColorObj();
        ADD_FAILURE() << "colour 7 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()).rfind("color", 0), 0u) << e.what();
    }
}

// ---------------------------------------------------------------- records

TEST(JsonArgsTest, EmptinessIgnoresLegacyAndTokenMaps) {
    JsonArgs args;
    EXPECT_TRUE(args.IsEmpty());
    EXPECT_TRUE(args.IsTotallyEmpty());
    // Tokens nested under a mechanic count for neither check, so args that hold nothing but such a
    // token are still reported as empty.
    args.mechTokenArgs["Generator"].insert_or_assign("jsonToken", JsonToken{});
    EXPECT_TRUE(args.IsEmpty());
    EXPECT_TRUE(args.IsTotallyEmpty());
    // The mechanics list is what separates the two checks: IsEmpty passes over it, IsTotallyEmpty
    // does not.
    args.mechanics.push_back("PathCell");
    EXPECT_TRUE(args.IsEmpty());
    EXPECT_FALSE(args.IsTotallyEmpty());

    // The plus turns each lambda into a plain function pointer. Lambdas have distinct types, and
    // the loop's list needs one common type. Each function fills a different map, and the values
    // false and 0 show that an entry counts by its presence.
    for (auto fill : {+[](JsonArgs& a) { a.flags.insert_or_assign("hidden", false); },
                      +[](JsonArgs& a) { a.ints.insert_or_assign("IceLevel", 0); },
                      +[](JsonArgs& a) { a.mechArgs["CoverCell"]; }}) {
        JsonArgs filled;
        fill(filled);
        EXPECT_FALSE(filled.IsEmpty());
        EXPECT_FALSE(filled.IsTotallyEmpty());
    }

    // The constructor fills mechArgs and nothing else, and a level of 0 is stored like any other
    // value.
    const JsonArgs one("TileCell", {{"level", 0}});
    EXPECT_EQ(one.mechArgs.keys(), (std::vector<std::string>{"TileCell"}));
    EXPECT_EQ(one.mechArgs.at("TileCell").at("level"), 0);
    EXPECT_TRUE(one.ints.empty() && one.flags.empty() && one.mechanics.empty() && one.mechTokenArgs.empty());
}

TEST(JsonArgsTest, LevelKeysSplitAtTheLastLevel) {
    struct Case {
        const char* key;
        std::optional<std::string> mechanic;
    };
    // The key is cut at the last occurrence of Level and the rest is dropped: LevelLevel gives
    // Level, and IceLevelX gives Ice. Level alone gives an empty name, which is not the same as no
    // result. Keys without the word, or with it in lower case, give no value.
    const Case cases[] = {
        {"IceLevel", "Ice"},         {"RubberDuckLevel", "RubberDuck"},
        {"NutLevel", "Nut"},         {"Level", ""},
        {"LevelLevel", "Level"},     {"IceLevelX", "Ice"},
        {"bugsCount", std::nullopt}, {"icelevel", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonArgs::MechanicKeyOfLevelKey(c.key), c.mechanic) << c.key;
    EXPECT_EQ(JsonArgs::LevelKeyOf("Fixator"), "FixatorLevel");
}

TEST(JsonArgsTest, CellPasteNeedsAVisibleCellOrAHollowCell) {
    // The bool argument says whether the target cell is visible. A record with HollowCell ignores
    // it, while other arguments, such as CoverCell here, need it to be true.
    NewJsonCell plain{1, 1, JsonArgs("CoverCell", {{"level", 1}})};
    NewJsonCell hollow{1, 1, JsonArgs("HollowCell", {{"level", 1}})};
    EXPECT_TRUE(plain.CanBeInsertedHere(true));
    EXPECT_FALSE(plain.CanBeInsertedHere(false));
    EXPECT_TRUE(hollow.CanBeInsertedHere(false));
    EXPECT_TRUE(hollow.CanBeInsertedHere(true));
}

TEST(PuzzleTargetTest, AddSumsAmountsAndKeepsTheFirstRecordsKind) {
    PuzzleTarget first;
    first.type = PuzzleTargetType::Nuts;
    first.amount = 10;
    first.tokenColor = TokenColor::Green;
    first.argsList.push_back(JsonTargetArgs{{{"a", 1}}, {}});
    PuzzleTarget second;
    second.type = PuzzleTargetType::Nuts;
    second.amount = 15;
    second.tokenColor = TokenColor::Blue;
    // These arguments differ from the first record's on purpose, so a merged or replaced list
    // would show in the sum.
    second.argsList.push_back(JsonTargetArgs{{{"b", 2}}, {{"s", "x"}}});

    // Only the amounts are combined, 10 + 15 = 25. Colour and argsList come from the record Add is
    // called on, so Blue and the second list are dropped. Calling it the other way round would
    // give Blue.
    const PuzzleTarget sum = first.Add(second);
    EXPECT_EQ(sum.type, PuzzleTargetType::Nuts);
    EXPECT_EQ(sum.amount, 25);
    EXPECT_EQ(sum.tokenColor, TokenColor::Green);
    EXPECT_EQ(sum.argsList, first.argsList);
    EXPECT_EQ(first.amount, 10);  // neither input changes
    EXPECT_EQ(second.amount, 15);
}

TEST(PuzzleTargetTest, EnumNamesCoverEveryMember) {
    // The size check and the loop work together: with as many entries as members, and entry i
    // holding the value i, the table has no gap, duplicate or change of order. A new enum member
    // needs its name added at the same position.
    EXPECT_EQ(Platform::EnumTableOf<PuzzleTargetType>().Entries().size(),
              static_cast<std::size_t>(PuzzleTargetTypeCount));
    for (int i = 0; i < PuzzleTargetTypeCount; ++i)
        EXPECT_EQ(static_cast<int>(Platform::EnumTableOf<PuzzleTargetType>().Entries()[i].value), i);
    EXPECT_EQ(Platform::EnumName(PuzzleTargetType::IceCubes), "IceCubes");
    EXPECT_EQ(Platform::EnumName(PuzzleTargetType::ColorfulCupcakes), "ColorfulCupcakes");
    EXPECT_EQ(Platform::EnumName(TokenColor::Purple), "Purple");
    // Seven entries match the colour numbers 0 to 6 that a token accepts.
    EXPECT_EQ(Platform::EnumTableOf<TokenColor>().Entries().size(), 7u);
}

}  // namespace
