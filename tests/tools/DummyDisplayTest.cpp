// The display that answers everything with nothing: a level plays to its end headless on it, and none of its
// answers calls back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/DummyM3UIController.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/TempFolder.h"
#include "tools/standalone/LevelPlayer.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools {
namespace {

using Quorvane::Match3::UI::DummyM3UIController;

// Plays a small level to its end on a display that shows nothing, then questions that display
// directly. The first test hands one dummy to the scene as both display and audio handler, opens a
// board from text and lets the level player win it. The second calls the dummy without a board and
// counts the callbacks. The first test also points the persistent data path at a temporary folder
// and has to clear it again once the scene is gone.
TEST(DummyDisplayTest, ALevelPlaysToItsEndWithoutAHud) {
    PlatformTest::TempFolder temp;
    Platform::FileSystem::SetPersistentDataPath(temp.Path());
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    // A fixed seed repeats the random draws on each run, so the win below does not depend on luck.
    Platform::Random::Seed(11);
    {
        Platform::Engine engine;
        DummyM3UIController dummy(engine.CreateObject("DisplayRoot"));
        StandaloneSceneOptions options;
        options.hud = false;
        options.display = &dummy;
        options.audio = &dummy;
        // Declared after the engine and the dummy, the scene is destroyed before them, while the
        // objects it was given still exist.
        StandaloneScene scene(engine, options);
        EXPECT_EQ(scene.core->UIController(), &dummy);
        EXPECT_EQ(scene.core->AudioHandler(), &dummy);

        auto document = Quorvane::Match3::NewPuzzleJson::FromText(
            R"({"width":6,"height":6,"maxRainbowValue":5,"colors":4,"maxSteps":40,"maxTime":0,)"
            R"("targets":[{"type":"CollectTokens","amount":6,"tokenColor":"Blue","argsList":[]}],)"
            R"("tokens":[],"cells":[]})");
        ASSERT_TRUE(document.has_value());
        scene.OpenDocument("easy-1", std::make_shared<Quorvane::Match3::NewPuzzleJson>(std::move(*document)));
        // Capturing starts once the level is open, so the error count covers the play and not the
        // loading.
        Platform::LogCapture log;
        LevelPlayer player(scene);
        EXPECT_EQ(player.PlayToEnd(), LevelOutcome::Won) << player.Problem();
        EXPECT_GT(player.BotMoves(), 0);
        EXPECT_TRUE(scene.core->PuzzleValues()->IsComplete);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    }
    Platform::FileSystem::SetPersistentDataPath({});
}

TEST(DummyDisplayTest, EveryAnswerIsEmptyAndNoCallbackRuns) {
    Platform::Engine engine;
    Platform::SceneObject* root = engine.CreateObject("DisplayRoot");
    DummyM3UIController dummy(root);
    int called = 0;
    auto count = [&called] { ++called; };
    dummy.PopByPickaxe({1, 1}, count);
    dummy.PiggyIncrement(nullptr, {}, 3, count);
    dummy.AnimateGloveSwap(nullptr, nullptr, count);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(dummy.IsPopViewOpen());
    EXPECT_FALSE(dummy.IsGloveViewOpen());
    EXPECT_EQ(dummy.GetRainbowUIItem(), nullptr);
    EXPECT_EQ(dummy.GetStepsTarget(), &root->Node()) << "flights to the move counter aim at the root";
    // Without a root object there is no node to aim at.
    EXPECT_EQ(DummyM3UIController().GetStepsTarget(), nullptr);
}

}  // namespace
}  // namespace Mirelock::Tools
