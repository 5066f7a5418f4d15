// Loading and clearing a puzzle through the core, and writing the board back as a level document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TimeLimitFeature.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::NewPuzzleJson;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;

class PuzzleLoadTest : public BoardSceneTest {
protected:
    // A missing PuzzleFeatures node counts as zero features, so the tests need not know whether
    // the node has been created yet.
    int FeatureCount() {
        auto* features = scene.engine->Find("PuzzleFeatures");
        return features ? static_cast<int>(features->ChildCount()) : 0;
    }
    // Reads the file at the moment of the call, so a callback can sample it in the middle of a
    // load.
    std::string CurrentLoadText() const { return scene.temp.Get("current-load.json"); }
};

TEST_F(PuzzleLoadTest, LoadWritesTheCopyBeforeClearingAndAnnouncesLast) {
    const std::string text = PlainLevel(4, 3, 17);
    std::string copyAtClear;
    // Runs inside the load while the control is being cleared, which is the one moment that shows
    // whether the copy was written first. A check after the load could not tell the two orders
    // apart.
    scene.control->onClear = [&] { copyAtClear = CurrentLoadText(); };
    // Both events write into one list, so the test sees their order and also that neither is
    // raised twice.
    std::vector<std::string> order;
    M3Core::PuzzleLoadedEvent.Subscribe([&] { order.push_back("loaded"); });
    M3Core::VisualBordersUpdateEvent.Subscribe([&] { order.push_back("borders"); });

    ASSERT_TRUE(scene.LoadText("order-1", text));
    // The saved copy is the parsed document written out again, not the raw text, so the expected
    // value takes the same way through FromText and ToText.
    const auto expected = NewPuzzleJson::FromText(text);
    ASSERT_TRUE(expected);
    EXPECT_EQ(copyAtClear, expected->ToText()) << "the copy exists when the previous puzzle is cleared";
    EXPECT_EQ(CurrentLoadText(), expected->ToText());
    EXPECT_EQ(order, (std::vector<std::string>{"borders", "loaded"}));

    const auto& c = scene.control->calls;
    const int clear = scene.control->IndexOf("Clear");
    const int removeMatches = scene.control->IndexOf("RemoveMatchesBy3");
    const int ensure = scene.control->IndexOf("EnsureMoveAvailable");
    const int shake = scene.control->IndexOf("SetUpWaitingForShake");
    const int loaded = scene.control->IndexOf("OnPuzzleLoaded");
    // Testing the first index for >= 0 is enough: the strict comparisons keep each later index
    // above it, so a negative one further along breaks the chain too.
    EXPECT_TRUE(clear >= 0 && clear < removeMatches && removeMatches < ensure && ensure < shake && shake < loaded)
        << testing::PrintToString(c);

    const auto& d = scene.display;
    EXPECT_LT(d.IndexOf("Clear"), d.IndexOf("OnPrepareToKillTwins"));
    EXPECT_LT(d.IndexOf("OnPrepareToKillTwins"), d.IndexOf("UpdateTimeView"));
    EXPECT_LT(d.IndexOf("UpdateTimeView"), d.IndexOf("OnLoad"));
    // The counter starts at 0 of 17, the 17 being the third argument of PlainLevel above.
    EXPECT_EQ(d.lastSteps, 0);
    EXPECT_EQ(d.lastMaxSteps, 17);
}

TEST_F(PuzzleLoadTest, TheRainbowThresholdAndColourCountKeepToTheHudsRanges) {
    struct Case {
        int rainbow, colors;
        int expectedRainbow, expectedColors;
    };
    // The threshold is held to 1..99 and the colour count to 1..6. So 5 and 4 pass unchanged, 0
    // and 0 become 1 and 1, and 100 and 7 become 99 and 6. The lowest int is written as a
    // subtraction because the literal 2147483648 does not fit an int.
    for (const Case& c : {Case{5, 4, 5, 4}, Case{0, 0, 1, 1}, Case{-2147483647 - 1, -3, 1, 1}, Case{100, 7, 99, 6},
                          Case{2147483647, 2147483647, 99, 6}}) {
        const std::string text = "{\"width\":4,\"height\":4,\"maxRainbowValue\":" + std::to_string(c.rainbow) +
                                 ",\"colors\":" + std::to_string(c.colors) + "}";
        ASSERT_TRUE(scene.LoadText("ranges-1", text)) << text;
        EXPECT_EQ(scene.core->maxRainbowValue, c.expectedRainbow) << text;
        EXPECT_EQ(scene.core->colors, c.expectedColors) << text;
    }
    // The meter takes the threshold off what it collected; the lowest int once made that overflow.
    ASSERT_TRUE(scene.LoadText("ranges-2", R"({"width":4,"height":4,"maxRainbowValue":-2147483648})"));
    // The threshold was raised to 1 on loading. Since 3 is a whole multiple of 1, taking it off
    // the 3 collected leaves no remainder, and the meter must end at 0.
    scene.core->currentRainbowValue = 3;
    scene.Advance(0.5f);
    EXPECT_EQ(scene.core->currentRainbowValue, 0);
}

TEST_F(PuzzleLoadTest, LoadFillsTheBoardFromTheDocument) {
    // The last argument of PlainLevel holds members that are set into the level object, so it has
    // no outer braces. The arguments before it are width, height, step limit and time limit.
    const std::string text =
        PlainLevel(6, 5, 20, 0,
                   R"("colors":4,"maxRainbowValue":7,"targets":[{"type":"CollectTokens","amount":9,"tokenColor":"Red"}],
           "Mechanics":{"DogTreatToken":{"Values":{"tFreq":10,"maxOnField":3}}})");
    ASSERT_TRUE(scene.LoadText("fill-1", text));
    auto* core = scene.core;
    EXPECT_EQ(core->puzzleName, "fill-1");
    // The board is full: 6 x 5 = 30 cells.
    EXPECT_EQ(scene.CellCount(), 30);
    EXPECT_EQ(scene.TokenCount(), 30) << "every reachable empty cell got a plain token";
    EXPECT_EQ(core->colors, 4);
    EXPECT_EQ(core->maxRainbowValue, 7);
    EXPECT_EQ(core->maxSteps, 20);
    ASSERT_EQ(core->targets.size(), 1u);
    EXPECT_EQ(core->targets[0]->Type(), PuzzleTargetType::CollectTokens);
    EXPECT_EQ(core->targets[0]->amount, 9);
    EXPECT_EQ(core->GetMechanicValue("DogTreatToken", "maxOnField"), 3);
    // The tFreq of the document becomes the weight of its kind. A plain token weighs 10 for each
    // colour in play, so 4 colours give 40.
    EXPECT_EQ(Quorvane::Match3::M3Gravity::GetTokenWeight("DogTreatToken"), 10);
    EXPECT_EQ(Quorvane::Match3::M3Gravity::GetTokenWeight("SimpleToken"), 40);
}

TEST_F(PuzzleLoadTest, ABoardWithoutReachableCellsIsLeftToGravity) {
    // Every cell hidden: nothing is reachable, so the board stays empty and every column falls.
    std::string cells = R"("cells":[)";
    // Writes one record for each of the 3 x 2 = 6 cells. A cell left out would be reachable and
    // get a token, which would spoil the case. The comma goes before every record except the one
    // at 0, 0.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            if (x || y) cells += ",";
            cells += "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                     R"(,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}})";
        }
    cells += "]";
    ASSERT_TRUE(scene.LoadText("hidden-1", PlainLevel(3, 2, 20, 0, cells)));
    EXPECT_EQ(scene.TokenCount(), 0);
    // With no token on the board there is nothing to match or shake, so the load skips both steps
    // and marks the columns for falling instead.
    EXPECT_EQ(scene.control->Count("RemoveMatchesBy3"), 0);
    EXPECT_EQ(scene.control->Count("SetUpWaitingForShake"), 0);
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(scene.gravity->IsColumnMarkedForFallDown(x)) << x;
}

TEST_F(PuzzleLoadTest, TimeLimitFeatureExistsOnlyForTimedLevels) {
    ASSERT_TRUE(scene.LoadText("plain-1", PlainLevel(3, 3, 20, 0)));
    EXPECT_EQ(FeatureCount(), 0);
    ASSERT_TRUE(scene.LoadText("timed-1", PlainLevel(3, 3, 20, 60)));
    EXPECT_EQ(FeatureCount(), 1);
    // Two timed loads in a row are the case that could pile up: a feature kept from the first
    // would make the count 2.
    ASSERT_TRUE(scene.LoadText("timed-2", PlainLevel(3, 3, 20, 60)));
    EXPECT_EQ(FeatureCount(), 1) << "the next load destroyed the previous feature first";
    // The count is read straight after Clear with no frame in between, so the feature has to be
    // gone when Clear returns.
    scene.core->Clear();
    EXPECT_EQ(FeatureCount(), 0);
}

TEST_F(PuzzleLoadTest, ClearResetsTheRunAndReturnsPooledObjects) {
    ASSERT_TRUE(scene.LoadText("clear-1", PlainLevel(5, 5)));
    auto* core = scene.core;
    // The values set from here on all differ from what Clear resets them to. A field that Clear
    // left out would therefore fail its check below, so a new field added here needs a value
    // unlike its default as well.
    core->currentRainbowValue = 4;
    core->currentTime = 12.0f;
    core->currentStep = 3;
    core->ZenMode = true;
    core->SetEggCounter(2);
    core->Collectables["Barrel"] = 1;
    core->SetColorWeight(TokenColor::Blue, 0);
    core->AllowedPoints.Add({1, 1});
    core->simulationDurationPerCell = 1.0f;

    // The load made calls of its own. Dropping them leaves just those of Clear, so the control's
    // list can be compared as a whole and an extra call fails too.
    scene.control->calls.clear();
    scene.display.calls.clear();
    core->Clear();
    EXPECT_EQ(scene.control->calls, (std::vector<std::string>{"StopWaitingForHint", "StopHintAnimation", "Clear"}));
    EXPECT_LT(scene.display.IndexOf("Clear"), scene.display.IndexOf("OnPrepareToKillTwins"));
    EXPECT_LT(scene.display.IndexOf("OnPrepareToKillTwins"), scene.display.IndexOf("SetSteps"))
        << "the move counter is shown again after the display was cleared";
    EXPECT_EQ(core->currentRainbowValue, 0);
    EXPECT_FLOAT_EQ(core->currentTime, 0.0f);
    EXPECT_EQ(core->currentStep, 0);
    EXPECT_FALSE(core->ZenMode);
    EXPECT_EQ(core->EggCounter(), 0);
    EXPECT_TRUE(core->Collectables.empty());
    // The default weight is 100. The 0 set above would otherwise keep Blue out of the levels that
    // follow.
    EXPECT_EQ(core->GetColorWeight(TokenColor::Blue), 100);
    EXPECT_TRUE(core->AllowedPoints.Empty());
    EXPECT_TRUE(core->targets.empty());
    EXPECT_FLOAT_EQ(core->simulationDurationPerCell, 0.187f) << "a device resets the speed";
    EXPECT_EQ(scene.TokenCount(), 0);
    EXPECT_FALSE(scene.board->HasCells());
    // An active child under the pool would be an object that was spawned and not taken back.
    EXPECT_TRUE(scene.pool->Transform()->ActiveChildren().empty()) << "every pooled object went back";
}

TEST_F(PuzzleLoadTest, ClearInTheEditorKeepsTheSpeedAndAllowsChecks) {
    // The editor flag is static, so it would carry over into later tests. It is switched off again
    // before the checks.
    M3Core::SetEditor(true);
    // Any value other than the 0.187 that Clear sets on a device will do. Were it equal, the check
    // could not tell keeping from resetting.
    scene.core->simulationDurationPerCell = 0.5f;
    // Starts as false, so the true below can come from nothing but Clear.
    scene.core->allowChecks = false;
    scene.core->Clear();
    M3Core::SetEditor(false);
    EXPECT_FLOAT_EQ(scene.core->simulationDurationPerCell, 0.5f);
    EXPECT_TRUE(scene.core->allowChecks);
}

TEST_F(PuzzleLoadTest, ClearDestroysTheMechanicNodes) {
    ASSERT_TRUE(scene.LoadText("nodes-1", PlainLevel(3, 3)));
    // Guards the check after Clear: with no node created, a count of 0 would prove nothing. Since
    // Clear destroys the nodes, a pointer to one must not be kept across it.
    ASSERT_GT(scene.mechanics->ChildCount(), 0u) << "loading created the cell node";
    scene.core->Clear();
    EXPECT_EQ(scene.mechanics->ChildCount(), 0u);
    ASSERT_TRUE(scene.LoadText("nodes-2", PlainLevel(3, 3)));
    EXPECT_GT(scene.mechanics->ChildCount(), 0u) << "nodes come back on first use";
}

TEST_F(PuzzleLoadTest, FreshLevelWritesNoCellRecordsAndKeepsItsSettings) {
    const std::string text = PlainLevel(4, 4, 25, 0,
                                        R"("targets":[{"type":"Nuts","amount":3}],
                                           "Mechanics":{"HoneyToken":{"Values":{"allowEmpty":0}}})");
    ASSERT_TRUE(scene.LoadText("write-1", text));
    // The document is built from the running board and not handed back as it was loaded: it lists
    // 4 x 4 = 16 tokens although the settings passed in name none.
    const auto written = scene.core->GetNewPuzzleJson();
    EXPECT_EQ(written->width, 4);
    EXPECT_EQ(written->height, 4);
    EXPECT_EQ(written->maxSteps, 25);
    // A cell in its default state gets no record, so an untouched board writes an empty list.
    EXPECT_TRUE(written->cells.empty());
    EXPECT_EQ(written->tokens.size(), 16u);
    ASSERT_EQ(written->targets.size(), 1u);
    EXPECT_EQ(written->targets[0].type, PuzzleTargetType::Nuts);
    EXPECT_EQ(written->targets[0].amount, 3);
    ASSERT_TRUE(written->Mechanics.contains("HoneyToken"));
    EXPECT_FALSE(written->HasLegacyCells());
}

TEST_F(PuzzleLoadTest, RebuildDropsTokenRecordsOutsideTheShrunkBoard) {
    std::string tokens = R"("tokens":[)";
    // Nine records along the row y = 0, with x from 0 to 8.
    for (int x = 0; x < 9; ++x) tokens += std::string(x ? "," : "") + "{\"x\":" + std::to_string(x) + ",\"y\":0}";
    tokens += "]";
    ASSERT_TRUE(scene.LoadText("rebuild-1", PlainLevel(9, 9, 20, 0, tokens)));
    // The width goes from 9 to 7, so the records at x = 7 and x = 8 fall outside and 9 - 2 = 7
    // remain. The height stays 9, which gives 7 x 9 = 63 cells.
    scene.board->ChangeWidth(-2);
    scene.core->Rebuild();
    EXPECT_EQ(scene.core->Puzzle()->width, 7);
    // An empty list would pass this loop unnoticed, which is why the number of records is checked
    // as well.
    for (const auto& t : scene.core->Puzzle()->tokens) EXPECT_LT(t.x, 7);
    EXPECT_EQ(scene.core->Puzzle()->tokens.size(), 7u);
    EXPECT_EQ(scene.CellCount(), 63);
}

TEST_F(PuzzleLoadTest, SecondLoadStartsOverButKeepsTokenIds) {
    ASSERT_TRUE(scene.LoadText("again-1", PlainLevel(3, 3)));
    int maxId = 0;
    // The highest id of the first board is the mark that the 2 x 2 = 4 tokens of the second must
    // exceed, even where they reuse parked objects.
    for (const auto& [p, t] : scene.board->Tokens()) maxId = std::max(maxId, t->id);
    // Moves the step counter off 0, so that the 0 after the second load shows a reset.
    scene.core->IncStep();
    ASSERT_TRUE(scene.LoadText("again-2", PlainLevel(2, 2)));
    EXPECT_EQ(scene.core->currentStep, 0);
    EXPECT_EQ(scene.TokenCount(), 4);
    for (const auto& [p, t] : scene.board->Tokens()) EXPECT_GT(t->id, maxId) << "ids are never reused";
}

// ---- bad input ------------------------------------------------------------------------------------------

class BadLevelTest : public BoardSceneTest {
protected:
    // The tests need a puzzle already running, since the rule they check is that a failed load
    // leaves it as it was. A fatal failure here keeps the test body from running. The resource
    // root then points at the scene's folder, so LoadPuzzle finds the files a test puts there.
    void SetUp() override {
        ASSERT_TRUE(scene.LoadText("good-1", PlainLevel(4, 4, 20)));
        _tokens = scene.TokenCount();
        Platform::ResourceStore::SetRoot(scene.temp.Path());
    }
    // The root is a static setting, so it must not go on pointing at the folder of a finished
    // scene.
    void TearDown() override { Platform::ResourceStore::SetRoot({}); }

    // The name and the limit of 20 repeat what SetUp loaded and must change together with it. The
    // token count is compared with the one taken there.
    void ExpectRunningPuzzleUntouched() {
        EXPECT_EQ(scene.core->puzzleName, "good-1");
        EXPECT_EQ(scene.TokenCount(), _tokens);
        EXPECT_EQ(scene.core->maxSteps, 20);
        EXPECT_EQ(scene.core->Part2Json(), nullptr);
    }

    int _tokens = 0;
};

TEST_F(BadLevelTest, MissingLevelIsLoggedAndChangesNothing) {
    // The capture starts before the load, so the message falls within its lifetime.
    Platform::LogCapture log;
    EXPECT_FALSE(Quorvane::Match3::M3FileUtils::LoadPuzzle("missing-1"));
    EXPECT_TRUE(log.Contains("No such puzzle: missing-1"));
    ExpectRunningPuzzleUntouched();
}

TEST_F(BadLevelTest, MalformedLevelIsLoggedAndChangesNothing) {
    // The text breaks off after the second key, so it fails in the parser, before there is a
    // document to build a board from.
    scene.temp.Put("resources/M3Puzzles/broken-1.json", "{\"width\": 4, \"height\": ");
    Platform::LogCapture log;
    EXPECT_FALSE(Quorvane::Match3::M3FileUtils::LoadPuzzle("broken-1"));
    // Either severity will do: the test asks that the failure is reported, not how grave it is
    // rated.
    EXPECT_GT(log.Count(Platform::LogLevel::Error) + log.Count(Platform::LogLevel::Warning), 0);
    ExpectRunningPuzzleUntouched();
    // Text handed straight to the scene takes another way in than a file found by name, and must
    // fail with the same result.
    EXPECT_FALSE(scene.LoadText("broken-2", "not json at all"));
    ExpectRunningPuzzleUntouched();
}

TEST_F(BadLevelTest, UnknownGoalTypeNamesTheArgumentAndChangesNothing) {
    // The JSON is well formed, so parsing gets as far as the goal's type, which is not a known
    // one.
    scene.temp.Put("resources/M3Puzzles/oddgoal-1.json", R"({"targets":[{"type":"Unicorns","amount":1}]})");
    // Text that cannot be parsed gives false, but a value outside its range throws, so a caller
    // has to be ready for both. The try block is there because the message is checked too; a load
    // that returns normally reaches ADD_FAILURE.
    try {
        Quorvane::Match3::M3FileUtils::LoadPuzzle("oddgoal-1");
        ADD_FAILURE() << "an unknown goal type is an argument-out-of-range error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("type"), std::string::npos) << e.what();
    }
    ExpectRunningPuzzleUntouched();
}

// The document parses, but its cell mechanic lacks its level: the failure names the argument, and the board,
// the counters and "current-load.json" are those of the puzzle that ran before.
TEST_F(BadLevelTest, FailureWhileBuildingTheBoardPutsThePreviousPuzzleBack) {
    // Taken before the failing load. A load writes its copy before it clears the old puzzle, so by
    // the time the board fails the file already holds the new level, and the old text has to be
    // written back.
    const std::string before = scene.temp.Get("current-load.json");
    Platform::LogCapture log;
    try {
        scene.LoadText("nolevel-1",
                       PlainLevel(3, 3, 9, 0, R"("cells":[{"x":1,"y":1,"args":{"mechArgs":{"TileCell":{}}}}])"));
        ADD_FAILURE() << "a cell mechanic without its level is an argument-out-of-range error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("TileCell.level"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains("nolevel-1"));
    ExpectRunningPuzzleUntouched();
    EXPECT_EQ(scene.temp.Get("current-load.json"), before);
    // Letting the board run on shows more than the count right after the failure: 4 x 4 = 16
    // tokens must still be there once it has come to rest.
    scene.Settle();
    EXPECT_EQ(scene.TokenCount(), 16) << "the restored board is whole and playable";
}

TEST_F(BadLevelTest, NoDocumentIsLoggedAndChangesNothing) {
    Platform::LogCapture log;
    // Passes null straight to the core, past any file lookup. The call returns normally, logs the
    // name it was given and leaves before it touches the puzzle.
    scene.core->LoadPuzzle("none-1", nullptr);
    EXPECT_TRUE(log.Contains("none-1"));
    ExpectRunningPuzzleUntouched();
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

// A board written back right after loading equals its document: same keys, order and values.
TEST(LevelRoundTripTest, LoadThenWriteGivesTheSameDocument) {
    // Builds the records of one row, one digit for each column: "312" with y = 0 gives colours 3,
    // 1 and 2 at x = 0, 1 and 2. Subtracting '0' turns a digit into its value, so the string may
    // hold digits only.
    const auto tokenRow = [](int y, const char* colours) {
        std::string out;
        for (int x = 0; colours[x]; ++x) {
            const int colour = colours[x] - '0';
            out += std::string(out.empty() ? "" : ",") + "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                   ",\"name\":\"SimpleToken\",\"color\":" + std::to_string(colour) + ",\"args\":null}";
        }
        return out;
    };
    const std::string hidden =
        R"({"x":1,"y":1,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}})";
    struct Case {
        const char* name;
        std::string text;
    };
    // The texts spell out keys a level could do without, such as "args":null, because the writer
    // puts them out and the comparison covers the whole text. In the third case the tokens cover
    // three of the four cells. The fourth, at 1, 1, is hidden, since a reachable cell without a
    // token would be filled on loading and add a record.
    const Case cases[] = {
        {"plain tokens, goals, settings and a time limit",
         PlainLevel(3, 2, 14, 45,
                    R"("colors":4,"targets":[{"type":"CollectTokens","amount":12,"tokenColor":"Blue","argsList":[]},)"
                    R"({"type":"Nuts","amount":3,"tokenColor":"All","argsList":[]}],)"
                    R"("tokens":[)" +
                        tokenRow(0, "312") + "," + tokenRow(1, "243") +
                        R"(],"Mechanics":{"DogTreatToken":{"Values":{"tFreq":10,"maxOnField":3}},)"
                        R"("HoneyToken":{"Values":{"allowEmpty":0}}})")},
        {"cell and token mechanics",
         PlainLevel(2, 1, 30, 0,
                    R"("tokens":[{"x":0,"y":0,"name":"SimpleToken","color":3,"args":{"mechanics":[],)"
                    R"("mechArgs":{},"mechTokenArgs":{},"flags":{},"ints":{"IceLevel":1}}},)"
                    R"({"x":1,"y":0,"name":"SimpleToken","color":2,"args":null}],)"
                    R"("cells":[{"x":1,"y":0,"args":{"mechanics":[],"mechArgs":{"TileCell":{"level":2}},)"
                    R"("mechTokenArgs":{},"flags":{},"ints":{}}}])")},
        {"a hidden cell and an empty piece",
         PlainLevel(2, 2, 30, 0,
                    R"("tokens":[)" + tokenRow(0, "35") +
                        R"(,{"x":0,"y":1,"name":"EmptyToken","color":0,"args":null}],"cells":[)" + hidden + "]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case keeps settings and mechanics of one level out of the
        // next one's text.
        BoardScene scene;
        // Has to be set before the load: the texts can match only if the board takes the colours
        // given in the records.
        scene.core->loadColors = true;
        const auto original = Quorvane::Match3::NewPuzzleJson::FromText(c.text);
        ASSERT_TRUE(original);
        ASSERT_TRUE(scene.LoadText("round-1", c.text));
        // Both sides go through ToText, so spacing in the source text does not matter, while keys,
        // their order and their values do.
        EXPECT_EQ(scene.core->GetNewPuzzleJson()->ToText(), original->ToText());
    }
}

}  // namespace
}  // namespace CoreTest
