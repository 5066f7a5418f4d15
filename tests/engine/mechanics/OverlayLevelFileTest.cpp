// The overlays' level-file forms: each token record and puzzle setting reads and writes back byte for byte, levels
// outside an overlay's range come back into it, and a malformed record stops the load with an error naming the
// field and puts the previous puzzle back.
#include <gtest/gtest.h>

#include <stdexcept>

#include "OverlayScene.h"
#include "engine/core/MECH.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/json/JsonRecord.h"

namespace MechanicsTest {
namespace {

using OverlayLevelFileTest = OverlaySceneTest;

// A 5 x 3 level whose colours are loaded as written, with one token record at (2, 1) and the given settings.
std::string LevelWith(const std::string& record, const std::string& mechanics = "{}") {
    // The record and the settings are pasted in as raw JSON, so both must already be valid. The
    // token list holds this one record only; the load fills the other cells itself.
    return R"({"width":5,"height":3,"maxRainbowValue":5,"colors":5,"maxSteps":20,"maxTime":0,"targets":[],)"
           R"("tokens":[)" +
           record + R"(],"cells":[],"Mechanics":)" + mechanics + "}";
}

// Each parameter is JSON text, with "{}" for none. The key order and the lack of spaces matter,
// because the round-trip test compares this text with the written record character by character.
std::string Args(const std::string& mechArgs, const std::string& tokenArgs, const std::string& ints) {
    return R"({"mechanics":[],"mechArgs":)" + mechArgs + R"(,"mechTokenArgs":)" + tokenArgs + R"(,"flags":{},"ints":)" +
           ints + "}";
}

// The position is fixed at (2, 1), where the tests look for the token and which the error messages
// must mention. The args go in unquoted, so "null" gives a record without any.
std::string Record(const std::string& name, int color, const std::string& args) {
    return R"({"x":2,"y":1,"name":")" + name + R"(","color":)" + std::to_string(color) + R"(,"args":)" + args + "}";
}

// Writes the token that was loaded at (2, 1) back to text, in the form that Record builds.
std::string Written(OverlayScene& s) {
    return Platform::ToJsonText(s.At({2, 1})->ToJson());
}

TEST_F(OverlayLevelFileTest, EveryOverlaysTokenRecordReadsAndWritesBackByteForByte) {
    // The prize is a token record nested in the duck's own, with its own position, a color of -1
    // and null args, all of which must survive unchanged.
    const std::string duckPrize =
        R"({"RubberDuck":{"jsonToken":{"x":0,"y":0,"name":"ConeToken","color":-1,"args":null}}})";
    // The levels here are all within range, so nothing is adjusted on loading. The last two cases
    // put several overlays on one token, which also checks the order in which their keys are
    // written.
    const struct Case {
        const char* name;
        std::string record;
    } cases[] = {
        {"Snow", Record("SimpleToken", 3, Args("{}", "{}", R"({"SnowLevel":2})"))},
        {"Ice", Record("SimpleToken", 1, Args("{}", "{}", R"({"IceLevel":1})"))},
        {"PlainCrate", Record("SimpleToken", 2, Args(R"({"Crate":{"color":0}})", "{}", R"({"CrateLevel":3})"))},
        {"ColouredCrate", Record("SimpleToken", 4, Args(R"({"Crate":{"color":5}})", "{}", R"({"CrateLevel":1})"))},
        {"CratedPlaceholder", Record("EmptyToken", 0, Args(R"({"Crate":{"color":0}})", "{}", R"({"CrateLevel":1})"))},
        {"Chains", Record("SimpleToken", 5, Args("{}", "{}", R"({"FixatorLevel":3})"))},
        {"Beetle", Record("SimpleToken", 3, Args(R"({"Beetle":{"level":1}})", "{}", "{}"))},
        {"Dirt", Record("SimpleToken", 1, Args(R"({"Dirt":{"level":1}})", "{}", "{}"))},
        {"Flasher", Record("SimpleToken", 2, Args("{}", "{}", R"({"FlasherLevel":1})"))},
        {"Duck", Record("GlassBlockToken", 0, Args("{}", duckPrize, R"({"RubberDuckLevel":1})"))},
        {"Honey", Record("HoneyToken", 0, Args("{}", "{}", R"({"Level":1})"))},
        {"SnowOverIce", Record("SimpleToken", 3, Args("{}", "{}", R"({"SnowLevel":1,"IceLevel":2})"))},
        {"IceAndCrateAndDirt",
         Record("SimpleToken", 3,
                Args(R"({"Crate":{"color":3},"Dirt":{"level":1}})", "{}", R"({"IceLevel":1,"CrateLevel":2})"))},
    };
    // The compared text includes the color number, so this has to be on before the first load.
    s.Core().loadColors = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.scene.LoadText("overlays-1", LevelWith(c.record)));
        EXPECT_EQ(Written(s), c.record);
    }
}

// Loads three levels in turn: one that brings its own settings, one with a beetle but no settings,
// and one with honey but no settings. Exact comparison of the whole Mechanics object also shows
// that nothing carries over from the level before.
TEST_F(OverlayLevelFileTest, PuzzleSettingsAreWrittenAsReadAndRegisteredOnlyWhenMissing) {
    const std::string beetle = Record("SimpleToken", 3, Args(R"({"Beetle":{"level":1}})", "{}", "{}"));
    // The beetle limit of 2 differs from the 3 that is registered by default, so an overwritten
    // setting would show. The Dirt entry must be kept although no token in the level has dirt.
    const std::string settings = R"({"Beetle":{"Values":{"maxOnField":2}},"Dirt":{"Values":{"freq":0}}})";
    ASSERT_TRUE(s.scene.LoadText("settings-1", LevelWith(beetle, settings)));
    // The puzzle is written out and parsed again so that single members can be compared as compact
    // text.
    auto written = Platform::ParseJson(s.Core().GetNewPuzzleJson()->ToText());
    ASSERT_TRUE(written);
    EXPECT_EQ(Platform::DumpCompact((*written)["Mechanics"]), settings) << "the beetle keeps the level's setting";

    // Without settings the beetle registers its own default, a limit of 3. The level lists no
    // targets either, so the Beetles goal of 5 expected below comes from the beetle on the board.
    ASSERT_TRUE(s.scene.LoadText("settings-2", LevelWith(beetle)));
    written = Platform::ParseJson(s.Core().GetNewPuzzleJson()->ToText());
    EXPECT_EQ(Platform::DumpCompact((*written)["Mechanics"]), R"({"Beetle":{"Values":{"maxOnField":3}}})");
    EXPECT_EQ(Platform::DumpCompact((*written)["targets"]),
              R"([{"type":"Beetles","amount":5,"tokenColor":"All","argsList":[]}])")
        << "a beetle makes its goal";

    const std::string honey = Record("HoneyToken", 0, Args("{}", "{}", R"({"Level":0})"));
    ASSERT_TRUE(s.scene.LoadText("settings-3", LevelWith(honey)));
    written = Platform::ParseJson(s.Core().GetNewPuzzleJson()->ToText());
    EXPECT_EQ(Platform::DumpCompact((*written)["Mechanics"]), R"({"HoneyToken":{"Values":{"allowEmpty":0}}})");
}

TEST_F(OverlayLevelFileTest, LevelsOutsideAnOverlaysRangeComeBackIntoItWithAWarning) {
    // The expected level is the nearest end of the range: snow 7 becomes 3 and dirt -1 becomes 0,
    // both with a warning. Snow at -3 and honey at 4 are also brought back, to 0 and 1, but
    // silently. An empty key marks a token whose level is not stored under an overlay key.
    const struct Case {
        const char* name;
        std::string record;
        std::string key;
        int level;
        bool warned;
    } cases[] = {
        {"Snow", Record("SimpleToken", 3, Args("{}", "{}", R"({"SnowLevel":7})")), "Snow", 3, true},
        {"Ice", Record("SimpleToken", 3, Args("{}", "{}", R"({"IceLevel":5})")), "Ice", 2, true},
        {"PlainCrate", Record("SimpleToken", 3, Args("{}", "{}", R"({"CrateLevel":9})")), "Crate", 3, true},
        {"ColouredCrate", Record("SimpleToken", 3, Args(R"({"Crate":{"color":2}})", "{}", R"({"CrateLevel":6})")),
         "Crate", 3, true},
        {"Chains", Record("SimpleToken", 3, Args("{}", "{}", R"({"FixatorLevel":4})")), "Fixator", 3, true},
        {"Beetle", Record("SimpleToken", 3, Args(R"({"Beetle":{"level":4}})", "{}", "{}")), "Beetle", 1, true},
        {"Dirt", Record("SimpleToken", 3, Args(R"({"Dirt":{"level":-1}})", "{}", "{}")), "Dirt", 0, true},
        {"Flasher", Record("SimpleToken", 3, Args("{}", "{}", R"({"FlasherLevel":2})")), "Flasher", 1, true},
        {"NegativeSnow", Record("SimpleToken", 3, Args("{}", "{}", R"({"SnowLevel":-3})")), "Snow", 0, false},
        {"Honey", Record("HoneyToken", 0, Args("{}", "{}", R"({"Level":4})")), "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the load so that it sees the load's messages, and anew for each case so that
        // an earlier warning does not count.
        Platform::LogCapture log;
        ASSERT_TRUE(s.scene.LoadText("range-1", LevelWith(c.record)));
        AbstractToken* token = s.At({2, 1});
        // Honey's level belongs to the token itself and is read through the level interface; the
        // others are looked up by overlay key.
        const int level =
            c.key.empty() ? dynamic_cast<M3::ICanChangeLevelMechanic*>(token)->IntValue() : (*token)[c.key];
        EXPECT_EQ(level, c.level);
        // Only a warning that contains "is outside" counts, so other log entries do not disturb
        // the result.
        bool warned = false;
        for (const auto& entry : log.Entries())
            warned |= entry.level == Platform::LogLevel::Warning && entry.text.find("is outside") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(OverlayLevelFileTest, AMalformedRecordStopsTheLoadNamingTheFieldAndPutsThePreviousPuzzleBack) {
    // Covers a missing value, an unknown one, and a bad name inside a nested record. For the crate
    // the expected field is the misspelt "colour" that was found, not the "color" that is absent.
    // The field is the full path from the args down, as in
    // mechTokenArgs.RubberDuck.jsonToken.name.
    const struct Case {
        const char* name;
        std::string record;
        std::string field;
    } cases[] = {
        {"BeetleWithoutLevel", Record("SimpleToken", 3, Args(R"({"Beetle":{}})", "{}", "{}")), "mechArgs.Beetle.level"},
        {"DirtWithAStrayValue", Record("SimpleToken", 3, Args(R"({"Dirt":{"level":1,"lvl":1}})", "{}", "{}")),
         "mechArgs.Dirt.lvl"},
        {"CrateWithoutColour", Record("SimpleToken", 3, Args(R"({"Crate":{"colour":1}})", "{}", R"({"CrateLevel":1})")),
         "mechArgs.Crate.colour"},
        {"DuckWithoutPrize",
         Record("GlassBlockToken", 0, Args("{}", R"({"RubberDuck":{}})", R"({"RubberDuckLevel":1})")),
         "mechTokenArgs.RubberDuck.jsonToken"},
        {"DuckWithAPrizeOfNoKind",
         Record("GlassBlockToken", 0,
                Args("{}", R"({"RubberDuck":{"jsonToken":{"x":0,"y":0,"name":"Unicorn","color":-1,"args":null}}})",
                     R"({"RubberDuckLevel":1})")),
         "mechTokenArgs.RubberDuck.jsonToken.name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first loads a good level, so there is a known puzzle to return to after the
        // failure.
        ASSERT_TRUE(s.scene.LoadText("good-1", LevelWith(Record("SimpleToken", 3, "null"))));
        Platform::LogCapture log;
        // Only invalid_argument is caught; an exception of another type leaves the test body and
        // fails the test.
        try {
            s.scene.LoadText("bad-1", LevelWith(c.record));
            FAIL() << "the load went through";
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the field path.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("(2, 1)"), std::string::npos) << "names the token: " << e.what();
        }
        EXPECT_EQ(s.Core().puzzleName, "good-1") << "the previous puzzle is back";
        // The full 5 x 3 board is 15 tokens, so a board left half built by the failed load would
        // be noticed.
        EXPECT_EQ(s.scene.TokenCount(), 15) << "a whole board";
    }
}

TEST_F(OverlayLevelFileTest, AnUnknownOverlayKeyIsOutOfRangeNamingTheKey) {
    s.Board({"BGP"});
    // Keys are case-sensitive, so "snow" is refused although "Snow" exists, and "Honey" is no
    // overlay key because honey is a token of its own.
    for (std::string_view key : {"Slime", "snow", "Honey"}) {
        try {
            // Has to throw; returning normally reaches the FAIL below.
            s.At({0, 0})->SetLevel(key, 1);
            FAIL() << key;
        } catch (const std::out_of_range& e) {
            // The message must start with "key".
            EXPECT_EQ(std::string(e.what()).rfind("key", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace MechanicsTest
