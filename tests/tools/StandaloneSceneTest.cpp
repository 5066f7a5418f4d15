// The standalone level scene: the launcher's wiring and settings, opening levels, and bot play in both modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/line/LineControl.h"
#include "engine/control/smart/SmartM3Control.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/Screens.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ResourceStore.h"
#include "tests/engine/core/Doubles.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/LevelFolderOverlay.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/M3Launcher.h"
#include "tools/standalone/LevelPlayer.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools {
namespace {

// A small board the bot wins in a few moves: many moves, one easy goal.
const char* const kEasyLevel =
    R"({"width":6,"height":6,"maxRainbowValue":5,"colors":4,"maxSteps":40,"maxTime":0,)"
    R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}],"tokens":[],"cells":[]})";

// Gives null when the text doesn't parse; otherwise the parsed document is moved out of the
// optional into shared ownership.
std::shared_ptr<Quorvane::Match3::NewPuzzleJson> Document(const char* text) {
    auto d = Quorvane::Match3::NewPuzzleJson::FromText(text);
    return d ? std::make_shared<Quorvane::Match3::NewPuzzleJson>(std::move(*d)) : nullptr;
}

// Gives each test its own data folder, engine and fixed random seed. The scene is left to the
// test, because its options must be chosen before it is constructed.
class StandaloneSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings files and the current-load copy are looked for under this path, so it has to
        // point at the temporary folder before any scene exists.
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
        Platform::Random::Seed(7);
    }
    void TearDown() override {
        // The scene was built on a reference to the engine, so it goes first. Both are gone before
        // the data path is cleared.
        scene.reset();
        engine.reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    StandaloneScene& Build(BoardMode mode = BoardMode::Classic, bool startNow = true) {
        StandaloneSceneOptions options;
        options.mode = mode;
        options.startNow = startNow;
        // The new scene is constructed before the old one is released, so a test that builds twice
        // on one engine resets the scene in between. The returned reference holds only until the
        // scene is replaced or reset.
        scene = std::make_unique<StandaloneScene>(*engine, options);
        return *scene;
    }
    // Bot moves until `count` have settled (or the level ended).
    std::vector<MoveReport> PlayMoves(int count, float maxSeconds = 120.0f) {
        std::vector<MoveReport> moves;
        LevelPlayer player(*scene);
        player.onMove = [&](const MoveReport& m) { moves.push_back(m); };
        // The run ends on the first of three things: enough moves, a finished level or maxSeconds
        // of running. The result can therefore hold fewer than `count` moves, which is why callers
        // check its size before they rely on it.
        engine->RunUntil(
            [&] { return static_cast<int>(moves.size()) >= count || player.Outcome() != LevelOutcome::Playing; },
            maxSeconds);
        return moves;
    }

    PlatformTest::TempFolder temp;
    // Created with the fixture, so it exists before SetUp runs. Being declared before the scene,
    // it is also destroyed after it.
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<StandaloneScene> scene;
};

TEST_F(StandaloneSceneTest, LauncherWiresEveryServiceIntoTheCore) {
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.launcher->IsStarted());
    M3Core* core = s.core;
    ASSERT_NE(s.hud, nullptr);
    EXPECT_EQ(core->UIController(), s.hud);
    EXPECT_EQ(core->AudioHandler(), s.hud);
    EXPECT_NE(core->UITargets(), nullptr);
    EXPECT_TRUE(core->UITargets() == s.launcher->GoalsPanel());
    EXPECT_NE(core->Scanner(), nullptr);
    EXPECT_NE(core->LocalizationProvider(), nullptr);
    EXPECT_EQ(core->SoundController(), s.sound);
    EXPECT_NE(core->StandaloneSettings, nullptr);
    // The scene holds its control under another type, so it is cast to the interface the core uses
    // before the two pointers are compared.
    EXPECT_EQ(core->Control(), dynamic_cast<Quorvane::Match3::Control::IControl*>(s.control));
    // A null cast proves that classic mode did not get the smart control.
    EXPECT_EQ(dynamic_cast<Quorvane::Match3::Control::SmartM3Control*>(s.control), nullptr);
}

TEST_F(StandaloneSceneTest, OpensAShippedLevelAndCopiesItToTheCurrentLoad) {
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.OpenResource("set-71"));
    EXPECT_EQ(s.core->puzzleName, "set-71");
    EXPECT_EQ(s.board->Width(), 9);
    EXPECT_EQ(s.board->Height(), 9);
    // The tokens are counted only after the board has come to rest: 9 columns by 9 rows with one
    // token in each cell makes 81.
    EXPECT_TRUE(s.Settle());
    EXPECT_EQ(static_cast<int>(s.board->Tokens().size()), 81);
    EXPECT_TRUE(Platform::FileSystem::Exists(temp / "current-load.json"));
    // The touch area covers the board, so a press anywhere on it reaches the control.
    EXPECT_FLOAT_EQ(s.touchItem->Shape().size.x, 9.0f * s.board->cellSide);
    EXPECT_FLOAT_EQ(s.touchItem->Shape().size.y, 9.0f * s.board->cellSide);
}

TEST_F(StandaloneSceneTest, APaletteReportingItselfBuiltOpensTheNamedPuzzle) {
    StandaloneScene& s = Build();
    // The board must start out empty, or the cells found later would not prove that the event
    // opened anything.
    EXPECT_FALSE(s.board->HasCells());
    // The event carries no puzzle name, so the name has to be in the core before it is raised.
    s.core->puzzleName = "set-71";
    Quorvane::Match3::M3EditorUI::ToolbarTiles::ToolbarCreatedEvent.Raise();
    EXPECT_TRUE(s.board->HasCells());
    EXPECT_EQ(s.board->Width(), 9);
}

TEST_F(StandaloneSceneTest, AMissingLevelLeavesTheBoardAsItWas) {
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.OpenResource("set-71"));
    // The capture has to be in place before the failing call, or the message would be missed.
    Platform::LogCapture log;
    EXPECT_FALSE(s.OpenResource("no-such-9"));
    EXPECT_TRUE(log.Contains("No such puzzle: no-such-9"));
    // Still the 9 columns of set-71: the failed open neither cleared nor resized the board.
    EXPECT_EQ(s.board->Width(), 9);
}

TEST_F(StandaloneSceneTest, ClassicBotPlaysMovesThatPopAndCount) {
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.OpenResource("set-71"));
    const auto moves = PlayMoves(3);
    ASSERT_EQ(moves.size(), 3u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Move numbers start at 1 and each move uses up one step, so the report at index 2 must
        // have number 3 and movesUsed 3.
        EXPECT_EQ(moves[i].number, static_cast<int>(i) + 1);
        EXPECT_GE(moves[i].popped, 3) << moves[i].move;
        EXPECT_EQ(moves[i].movesUsed, static_cast<int>(i) + 1);
        EXPECT_EQ(moves[i].moveLimit, 30);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The progress that follows the colour is left open.
        EXPECT_EQ(moves[i].goals.rfind("CollectTokens:Red ", 0), 0u) << moves[i].goals;
    }
}

TEST_F(StandaloneSceneTest, SmartBotPlaysOnTheSmartControl) {
    StandaloneScene& s = Build(BoardMode::Smart);
    ASSERT_NE(dynamic_cast<Quorvane::Match3::Control::SmartM3Control*>(s.control), nullptr);
    EXPECT_EQ(s.core->Control()->FolderName(), "M3SmartPuzzles");
    s.OpenDocument("smart-1", Document(kEasyLevel));
    const auto moves = PlayMoves(3);
    // Asks for one move, not three, because the goal of 6 blue tokens can be met early: two moves
    // that pop 3 blue each already end the level, and PlayMoves stops there.
    ASSERT_GE(moves.size(), 1u);
    for (const auto& m : moves) EXPECT_GE(m.popped, 3) << m.move;
}

TEST_F(StandaloneSceneTest, LineBotDrawsTheLinesItsHintFinds) {
    StandaloneScene& s = Build(BoardMode::Line);
    ASSERT_NE(dynamic_cast<Quorvane::Match3::Control::LineControl*>(s.control), nullptr);
    EXPECT_EQ(s.core->Control()->FolderName(), "M3LinePuzzles");
    // A goal no three lines can meet, so that the bot plays on.
    s.OpenDocument("line-1", Document(R"({"width":6,"height":6,"maxRainbowValue":5,"colors":4,"maxSteps":40,)"
                                      R"("maxTime":0,"targets":[{"type":"CollectTokens","amount":200,)"
                                      R"("tokenColor":"Blue","argsList":[]}],"tokens":[],"cells":[]})"));
    const auto moves = PlayMoves(3);
    ASSERT_EQ(moves.size(), 3u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_GE(moves[i].popped, 3) << moves[i].move;
        // A drawn line costs one step however many tokens it pops.
        EXPECT_EQ(moves[i].movesUsed, static_cast<int>(i) + 1);
    }
}

TEST_F(StandaloneSceneTest, SmartScenesEditLandscapeBoards) {
    struct Case {
        BoardMode mode;
        int maxW;
        int maxH;
    };
    // The classic screen allows boards taller than wide, 9 by 11, while the smart one allows 12 by
    // 9.
    for (const Case& c : {Case{BoardMode::Classic, 9, 11}, Case{BoardMode::Smart, 12, 9}}) {
        // Without this the scene of the previous case would still be alive on the same engine
        // while the next one is constructed.
        scene.reset();
        StandaloneScene& s = Build(c.mode);
        ASSERT_NE(s.board->screen, nullptr);
        EXPECT_EQ(s.board->screen->MaxW(), c.maxW) << LevelFolderOf(c.mode);
        EXPECT_EQ(s.board->screen->MaxH(), c.maxH) << LevelFolderOf(c.mode);
    }
}

TEST_F(StandaloneSceneTest, BotWinsAnEasyLevelAndTheSameSeedReplaysIt) {
    // Plays the level once and returns a text log with one line for each move and a last line for
    // the outcome. Two runs are then compared as plain lists of strings.
    auto play = [&] {
        // A fresh engine each time: its fixed-step phase is part of the replay.
        engine.reset();
        engine = std::make_unique<Platform::Engine>();
        // Replaces the seed from SetUp, and does so before the scene and level are made, so that
        // whatever they draw comes from the same point of the sequence in both runs.
        Platform::Random::Seed(11);
        StandaloneScene& s = Build();
        s.OpenDocument("easy-1", Document(kEasyLevel));
        std::vector<std::string> log;
        {
            // The player works on the scene, so the inner block ends its life before the scene is
            // reset.
            LevelPlayer player(s);
            player.onMove = [&](const MoveReport& m) {
                log.push_back(m.move + " " + std::to_string(m.popped) + " " + m.goals);
            };
            const LevelOutcome outcome = player.PlayToEnd();
            // The simulated time is part of the log, as in "win 12.500000", so a replay with the
            // same moves but a different length would also fail.
            log.push_back(std::string(OutcomeName(outcome)) + " " + std::to_string(player.SimulatedSeconds()));
            EXPECT_TRUE(s.core->PuzzleValues()->IsComplete);
        }
        // Released here because the next call begins by destroying the engine this scene was built
        // on.
        scene.reset();
        return log;
    };
    const auto first = play();
    EXPECT_EQ(first.back().rfind("win ", 0), 0u) << first.back();
    EXPECT_EQ(play(), first);
}

TEST_F(StandaloneSceneTest, TwoPartLevelWinsOnlyAfterItsSecondPart) {
    // The shared tail of both documents. It also closes the brace that each of them opens.
    const std::string goal = R"("targets":[{"type":"CollectTokens","amount":4,"tokenColor":"Blue","argsList":[]}]})";
    // The second part is found by its name, the first part's name with "-1" added. The boards
    // differ in size, 6 by 6 and 7 by 5, so the width tells which part is loaded.
    LevelFolderOverlay overlay({{"duo-1", R"({"width":6,"height":6,"colors":4,"maxSteps":20,)" + goal},
                                {"duo-1-1", R"({"width":7,"height":5,"colors":4,"maxSteps":15,)" + goal}});
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.OpenResource("duo-1"));
    // 20 moves from the first part and 15 from the second.
    EXPECT_EQ(s.core->maxSteps, 35) << "the move budget covers both parts";
    // Both parts ask for blue tokens, so their goals of 4 and 4 become a single target of 8.
    ASSERT_EQ(s.core->targets.size(), 1u);
    EXPECT_EQ(s.core->targets[0]->amount, 8) << "the goals of both parts are merged by kind";

    LevelPlayer player(s);
    std::vector<std::string> parts;
    // Stays at -1 if no part is ever loaded, which makes the greater-than-zero check below fail.
    int stepsAtPart2 = -1;
    player.onPartLoaded = [&](const std::string& name) {
        parts.push_back(name);
        // Read at the moment of loading, so it shows whether the count was reset for the new part.
        stepsAtPart2 = s.core->currentStep;
    };
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::Won);
    // Only the second part is reported, since the first was already open when the player was made.
    EXPECT_EQ(parts, std::vector<std::string>{"duo-1-1"});
    EXPECT_EQ(s.board->Width(), 7);
    EXPECT_GT(stepsAtPart2, 0);
    EXPECT_GE(s.core->currentStep, stepsAtPart2) << "the move count carries over into the second part";
}

TEST_F(StandaloneSceneTest, LevelEndsOutOfMovesWhenTheGoalIsOutOfReach) {
    StandaloneScene& s = Build();
    // Two moves on a board of 36 tokens cannot bring in 500 blue ones, so the move limit has to
    // end the level.
    s.OpenDocument("hard-1", Document(R"({"width":6,"height":6,"colors":4,"maxSteps":2,)"
                                      R"("targets":[{"type":"CollectTokens","amount":500,"tokenColor":"Blue"}]})"));
    LevelPlayer player(s);
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::OutOfMoves);
    EXPECT_EQ(s.core->currentStep, 2);
    EXPECT_EQ(player.BotMoves(), 2);
}

TEST_F(StandaloneSceneTest, TimeRunsOutOnATimedLevel) {
    StandaloneScene& s = Build();
    // The move limit of 500 and the goal of 900 are both far beyond what fits in three seconds,
    // which leaves the clock as the one thing that can end the level.
    s.OpenDocument("timed-9", Document(R"({"width":6,"height":6,"colors":4,"maxSteps":500,"maxTime":3,)"
                                       R"("targets":[{"type":"CollectTokens","amount":900,"tokenColor":"Blue"}]})"));
    LevelPlayer player(s);
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::OutOfTime);
    EXPECT_GT(s.core->currentTime, 3.0f);
    // The player's time may run past the level's three seconds, so this is a loose upper bound and
    // not an exact figure.
    EXPECT_LT(player.SimulatedSeconds(), 60.0f);
}

TEST_F(StandaloneSceneTest, ABoardWithoutAnyMoveLeavesTheBotStuck) {
    StandaloneScene& s = Build();
    // No row or column is longer than two, so three tokens can never line up and there is no move
    // to find.
    s.OpenDocument("tiny-1", Document(R"({"width":2,"height":2,"colors":2,"maxSteps":5,)"
                                      R"("targets":[{"type":"CollectTokens","amount":5,"tokenColor":"Blue"}]})"));
    LevelPlayerOptions options;
    // Shortens the wait after which the player gives up on a bot that has nothing to play.
    options.stuckSeconds = 1.0f;
    LevelPlayer player(s, options);
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::Stuck);
    EXPECT_EQ(player.BotMoves(), 0);
    EXPECT_EQ(player.Problem(), "the bot found no move to play");
}

TEST_F(StandaloneSceneTest, ALevelThatOutlastsTheBoundIsAHang) {
    StandaloneScene& s = Build();
    ASSERT_TRUE(s.OpenResource("set-71"));
    LevelPlayerOptions options;
    // Too short for set-71 to be finished, so the player's own bound must stop the run.
    options.maxSeconds = 2.0f;
    LevelPlayer player(s, options);
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::Hang);
    EXPECT_NE(player.Problem().find("did not end within 2 simulated seconds"), std::string::npos);
    // The extra tenth of a second leaves room for the frame that crosses the bound.
    EXPECT_LE(player.SimulatedSeconds(), 2.1f);
}

TEST_F(StandaloneSceneTest, ABoardFlickeringBetweenQuietAndBusyTripsTheSettleBound) {
    StandaloneScene& s = Build();
    s.OpenDocument("flicker-1", Document(kEasyLevel));
    // Lets the opening movement finish first, so that from here on the flicker alone keeps the
    // board from staying quiet.
    ASSERT_TRUE(s.Settle());
    // Busy for three frames, quiet for three: never the six quiet frames in a row a move waits for.
    Quorvane::Match3::AbstractToken* token = s.board->Tokens().begin()->second;
    int frame = 0;
    engine->AddPhaseHook(Platform::Engine::Phase::Update, "flicker", [&](float) {
        // Frames 0 to 2 set the mark, 3 to 5 clear it and frame 6 sets it again. Marking and
        // clearing use the same label, so each clear takes away the mark set here.
        if (frame++ % 6 < 3)
            s.board->MarkAsMoving(token, "flicker");
        else
            s.board->ClearMovingMark(token, "flicker");
    });
    LevelPlayerOptions options;
    options.settleSeconds = 5.0f;
    // Kept far above settleSeconds so that the settle bound is reached first. Both end in a Hang,
    // and only the problem text and the time tell them apart.
    options.maxSeconds = 60.0f;
    LevelPlayer player(s, options);
    EXPECT_EQ(player.PlayToEnd(), LevelOutcome::Hang);
    // The hook refers to locals of this test, so it must be gone before they are.
    engine->RemovePhaseHook("flicker");
    // The run may have stopped in one of the busy frames, which would leave the token marked as
    // moving.
    s.board->ClearMovingMark(token, "flicker");
    EXPECT_EQ(player.Problem(), "the board did not settle within 5 simulated seconds");
    EXPECT_LT(player.SimulatedSeconds(), 6.0f);
    // The bot waits for a settled board before it plays, so no move was made at all.
    EXPECT_EQ(player.BotMoves(), 0);
}

TEST_F(StandaloneSceneTest, WithoutTheHudTheCoreTalksToTheGivenDisplayAndSound) {
    CoreTest::RecordingDisplay display;
    CoreTest::RecordingAudio audio;
    StandaloneSceneOptions options;
    options.hud = false;
    // With the HUD off, the core has to be wired to exactly these two objects; the pointer checks
    // below confirm it.
    options.display = &display;
    options.audio = &audio;
    scene = std::make_unique<StandaloneScene>(*engine, options);
    EXPECT_EQ(scene->hud, nullptr);
    EXPECT_EQ(scene->core->UIController(), &display);
    EXPECT_EQ(scene->core->AudioHandler(), &audio);
    ASSERT_TRUE(scene->OpenResource("set-71"));
    EXPECT_GE(display.Count("OnLoad"), 1);
    ASSERT_EQ(PlayMoves(1).size(), 1u);
    EXPECT_GE(display.lastSteps, 1) << "the move counter reached the given display";
    // The same limit of 30 that the classic bot test sees for this level.
    EXPECT_EQ(display.lastMaxSteps, 30);
}

TEST_F(StandaloneSceneTest, WithoutTheHudOrADisplayTheBoardStillPlays) {
    StandaloneSceneOptions options;
    options.hud = false;
    scene = std::make_unique<StandaloneScene>(*engine, options);
    // The core gets some controller even when neither a HUD nor a display was asked for.
    EXPECT_NE(scene->core->UIController(), nullptr);
    ASSERT_TRUE(scene->OpenResource("set-71"));
    EXPECT_EQ(PlayMoves(2).size(), 2u);
}

// ---- developer settings ----

struct SettingsCase {
    // Names the case in the generated test name and in failure output.
    const char* name;
    const char* file;  // none: no settings file
    // From here on the fields hold expected results; the two above are the input.
    std::string puzzleName;
    std::string puzzlesPath;
    bool loadColors;
    int maxStepsDefault;
    // Expected return value of LoadStandaloneSettings. It is false both for a missing file and for
    // one that does not parse.
    bool fileRead;
};
// GoogleTest finds this overload by the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class StandaloneSettingsTest : public StandaloneSceneTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(StandaloneSettingsTest, LauncherStoresTheRecordAndCopiesItsFlags) {
    const SettingsCase& c = GetParam();
    // Written before the scene is built, so the file is there whenever the launcher looks for it.
    if (c.file) temp.Put(StandaloneSettings::FileName, c.file);
    Platform::LogCapture log;
    StandaloneScene& s = Build();
    EXPECT_EQ(s.launcher->LoadStandaloneSettings(), c.fileRead);
    const auto& settings = s.launcher->Settings();
    ASSERT_NE(settings, nullptr);
    // Compares the pointers, not the contents: a change to the record is seen by both sides.
    EXPECT_EQ(s.core->StandaloneSettings, settings) << "the core holds the launcher's record";
    EXPECT_EQ(settings->PuzzleName, c.puzzleName);
    EXPECT_EQ(s.core->puzzleName, c.puzzleName);
    EXPECT_EQ(settings->PuzzlesPersistentDataPath, c.puzzlesPath);
    EXPECT_EQ(s.core->StandaloneSettings->GetPuzzlesPersistentDataPath(), c.puzzlesPath);
    EXPECT_EQ(s.core->loadColors, c.loadColors);
    EXPECT_EQ(settings->MaxStepsDefault, c.maxStepsDefault);
    EXPECT_EQ(s.core->StandaloneSettings->GetMaxStepsDefault(), c.maxStepsDefault);
    // None of the cases sets HideEditorHelpers, so the editor tuner is expected in every one.
    EXPECT_NE(dynamic_cast<Quorvane::Match3::EditorCustomUITuner*>(s.core->CustomUITuner.get()), nullptr)
        << "editor helpers stay unless the settings hide them";
}

// Missing and malformed files both fall back to the built-in record, with set-63 as the puzzle. An
// empty object counts as read, so its puzzle name and path are empty, yet the step default is
// still 30. The full case gives each checked field a value that differs from those defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, StandaloneSettingsTest,
    ::testing::Values(SettingsCase{"Missing", nullptr, "set-63", "c:/Dropbox/M3", false, 30, false},
                      SettingsCase{"Empty", "{}", "", "", false, 30, true},
                      SettingsCase{"Malformed", "{\"PuzzleName\":", "set-63", "c:/Dropbox/M3", false, 30, false},
                      SettingsCase{"Full",
                                   R"({"PuzzleName":"set-71","PuzzlesPersistentDataPath":"/levels",)"
                                   R"("LoadColors":true,"ShowLocks":true,"MaxStepsDefault":12})",
                                   "set-71", "/levels", true, 12, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandaloneSceneTest, OnItsFirstFrameTheLauncherOpensTheSettingsPuzzleWithEveryServiceInPlace) {
    temp.Put(StandaloneSettings::FileName, R"({"PuzzleName":"set-71","HideEditorHelpers":true})");
    // With startNow off the launcher does nothing until the engine runs a frame, which leaves time
    // to subscribe to the load event.
    StandaloneScene& s = Build(BoardMode::Classic, /*startNow=*/false);
    EXPECT_FALSE(s.launcher->IsStarted());
    bool servicesInPlace = false;
    M3Core::PuzzleLoadedEvent.Subscribe([&] {
        // Sampled inside the load event, so a service wired only after the puzzle was opened would
        // leave the flag false, even if it were present by the end of the frame.
        servicesInPlace = s.core->UITargets() && s.core->Scanner() && s.core->SoundController() &&
                          s.core->UIController() && s.core->LocalizationProvider();
    });
    // A single frame has to cover the whole start: reading the settings, wiring the services and
    // opening the puzzle.
    engine->AdvanceFrames(1);
    EXPECT_TRUE(s.launcher->IsStarted());
    EXPECT_EQ(s.core->puzzleName, "set-71");
    EXPECT_TRUE(s.board->HasCells());
    EXPECT_TRUE(servicesInPlace);
    EXPECT_EQ(dynamic_cast<Quorvane::Match3::EditorCustomUITuner*>(s.core->CustomUITuner.get()), nullptr)
        << "hidden editor helpers install no editor tuner";
}

}  // namespace
}  // namespace Mirelock::Tools
