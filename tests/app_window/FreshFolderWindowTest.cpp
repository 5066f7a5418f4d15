// A fresh data folder in a real window (an X display; tests/app_window/run-under-xvfb gives a virtual one): the
// game's start hands over to the intro boss battle, whose story ends it on a map-0 save and the menu; the menu
// hands over to the rogue's introduction, which starts map 0's first battle; after it the menu shows map 0. The
// story's windows and the boards are played by injected touches. The window's own pictures of the first-move focus
// and of the map are kept in MIRELOCK_WINDOW_SHOTS when it names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameEntryApp.h"
#include "app/lib/StoryWindowTapper.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/meta/map/ZonesUIHandler.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/story/BattleStoryScenario.h"
#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/sdl/DesktopBackend.h"
#include "tests/app_window/WindowTestStart.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

using Battlefield::BattleScene;

constexpr float kMaxSeconds = 200.0f;       // the whole run, in the window's real time
constexpr float kFocusSettle = 1.0f;        // the focus overlay's pop-in before its picture
constexpr float kMenuSettle = 1.0f;         // the menu's map page builds before its picture and checks
constexpr float kReadSeconds = 0.5f;        // a story window stands this long before the tap
constexpr int kExtraFrames = 3;             // frames the test adds after each of the window's own
constexpr float kExtraFrameSeconds = 0.1f;  // the longest frame the window loop itself takes

// What the player's finger does, one step per frame: the mouse is the finger in a window.
struct FingerStep {
    enum Kind { Move, Press, Release, Wait } kind;
    Platform::Vec2 pixel{};
};

// Plays the game in the window as a player would and notes what it saw, frame by frame.
class WindowPlayer {
public:
    explicit WindowPlayer(std::string shots) : _shots(std::move(shots)), _tapper(_log, kReadSeconds) {}

    bool AfterFrame(Platform::Engine& engine) {
        float dt = Platform::FrameClock::UnscaledDeltaTime();
        // The game runs faster than the wall clock: more frames of the window's own, each drawn and shown.
        for (int i = 0; i < kExtraFrames && engine.Scenes().ActiveSceneName() == scenes.back(); ++i) {
            engine.RunFrame(kExtraFrameSeconds);
            dt += kExtraFrameSeconds;
        }
        _elapsed += dt;
        if (_elapsed > kMaxSeconds) {
            problem = "the run took over " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
            return false;
        }
        NoteScene(engine.Scenes().ActiveSceneName());
        _sceneTime += dt;
        if (scenes.back() == "VeskUI" && battles == 1 && afterIntroBoss.empty()) afterIntroBoss = SaveText();
        if (!_finger.empty()) {
            Step(engine.GetInput());
            return true;
        }
        const std::string& scene = scenes.back();
        if (scene == BattleScene::kSceneName) return InBattle(engine, dt);
        if (scene == "VeskStory") {
            _tapper.AfterFrame(engine, dt);  // the intro's windows; it starts the next battle itself
            return true;
        }
        if (scene == "VeskUI" && battles == 2) return InMenuAfterTheFirstMapBattle(engine);
        return true;
    }

    std::vector<std::string> scenes{"VeskUI"};
    int battles = 0;
    std::string problem;
    std::string focusShot, mapShot;
    bool focusSeen = false;
    int menuPage = -1;
    int menuZone = -1;
    std::string afterIntroBoss, afterFirstMapBattle;  // the save's location and heroes then

private:
    void NoteScene(const std::string& scene) {
        if (scene == scenes.back()) return;
        scenes.push_back(scene);
        _sceneTime = 0.0f;
        if (scene == BattleScene::kSceneName) ++battles;
        _finger.clear();  // a click meant for the last scene
    }
    static std::string SaveText() {
        auto save = App::Json::Persistence::Save();
        if (!save || !save->location) return "no save";
        std::string heroes;
        for (const auto& [name, id] : save->knightsMap) heroes += (heroes.empty() ? "" : ", ") + name;
        return "map " + std::to_string(save->location->mapIndex) + " level " + std::to_string(save->location->level()) +
               ", heroes " + heroes;
    }
    void Step(Platform::Input& input) {
        const FingerStep step = _finger.front();
        _finger.pop_front();
        if (step.kind == FingerStep::Move) input.InjectMouseMove(step.pixel);
        if (step.kind == FingerStep::Press) input.InjectMouseButton(0, true);
        if (step.kind == FingerStep::Release) input.InjectMouseButton(0, false);
    }
    // A click on the token at the cell, then one on its neighbour: the swap a player makes with a mouse.
    void ClickSwap(const BattleScene& battle, Platform::GridPoint from, Platform::GridPoint to) {
        for (Platform::GridPoint p : {from, to}) {
            const Quorvane::Match3::AbstractToken* token = battle.core->board->GetToken(p);
            if (!token) return;
            const Platform::Vec2 pixel = Platform::ViewCamera::Main().WorldToScreen(token->Node().Position());
            _finger.insert(_finger.end(), {{FingerStep::Move, pixel},
                                           {FingerStep::Press, pixel},
                                           {FingerStep::Release, pixel},
                                           {FingerStep::Wait, {}}});
        }
        for (int i = 0; i < 4; ++i) _finger.push_back({FingerStep::Wait, {}});  // the swap's first frames
    }
    bool InBattle(Platform::Engine& engine, float dt) {
        BattleScene* battle = BattleScene::Current();
        if (!battle || !battle->IsBuilt()) return true;
        const bool ended = battle->Result() != BattleScene::Outcome::Playing;
        // After the end a battle's story may still run (the intro boss's clouds close): its window stays then.
        const bool storyRuns = engine.FindObjectOfType<VeskStory::BattleStoryScenario>() != nullptr;
        if (!(ended && storyRuns) && _tapper.AfterFrame(engine, dt)) return true;
        if (battles == 1 && !focusSeen) {
            // Behind the clouds the player waits for the lesson; the first move is the one it shows.
            if (!engine.FindObjectOfType<UI::FocusWindow>()) return true;
            _focusTime += dt;
            if (_focusTime < kFocusSettle) return true;
            focusSeen = true;
            focusShot = Capture(engine, "intro-boss-first-move.png");
            ClickSwap(*battle, {6, 3}, {5, 3});  // the token at (6, 3) to the West
            return true;
        }
        if (ended || !battle->CanMove()) return true;
        if (const auto move = battle->FindMove()) ClickSwap(*battle, move->first, move->second);
        return true;
    }
    bool InMenuAfterTheFirstMapBattle(Platform::Engine& engine) {
        if (_sceneTime < kMenuSettle) return true;
        if (auto* helper = engine.FindObjectOfType<UI::VeskUIPageHelper>(); helper && helper->pageScrollableArea)
            menuPage = helper->pageScrollableArea->CurrentPage();
        if (auto* zones = engine.FindObjectOfType<UI::Map::ZonesUIHandler>()) menuZone = zones->index;
        afterFirstMapBattle = SaveText();
        mapShot = Capture(engine, "menu-map-after-the-intro.png");
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // the capture is of the next presented frame
        return false;
    }
    std::string Capture(Platform::Engine& engine, const std::string& name) {
        const std::string path = (std::filesystem::path(_shots) / name).string();
        return Platform::RequestWindowCapture(engine.Backend(), path) ? path : std::string();
    }

    std::string _shots;
    std::ostringstream _log;
    StoryWindowTapper _tapper;
    std::deque<FingerStep> _finger;
    float _elapsed = 0.0f, _sceneTime = 0.0f, _focusTime = 0.0f;
};

TEST(FreshFolderWindowTest, TheIntroBossTheRogueAndTheFirstBattleLeadToTheMenuOnMapZero) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run through tests/app_window/run-under-xvfb)";
    PlatformTest::TempFolder data;
    const std::string shots = WindowTest::StartWindowTest(data.Path());
    Platform::AppHost::SetSetting(App::Web::TimerWebSync::HostSetting, "");

    CommandLineOptions options;
    options.dataDir = data.Path();
    options.seed = 3;
    WindowPlayer player(shots);
    std::ostringstream out, err;
    const int code =
        RunGameEntry(options, {&out, &err}, [&player](Platform::Engine& engine) { return player.AfterFrame(engine); });
    ASSERT_EQ(code, 0) << out.str() << err.str();
    ASSERT_NE(out.str().find("window open: "), std::string::npos) << "a window opened\n" << out.str() << err.str();
    EXPECT_TRUE(player.problem.empty()) << player.problem << '\n' << out.str();

    // The entry handed over to the intro boss battle; its story's end, the menu on a map-0 save with the rogue
    // alone; the rogue's introduction; its battle on map 0; and the menu again.
    EXPECT_NE(out.str().find("entry: the intro boss battle is due: loading VeskMain\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(player.scenes,
              (std::vector<std::string>{"VeskUI", "VeskMain", "VeskUI", "VeskStory", "VeskMain", "VeskUI"}))
        << out.str();
    EXPECT_TRUE(player.focusSeen) << "the intro boss's first-move focus";
    EXPECT_EQ(player.afterIntroBoss, "map 0 level 1, heroes Rogue");
    EXPECT_NE(out.str().find("scene: VeskStory, a hero introduction (map 0 level 1)\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(player.afterFirstMapBattle, "map 0 level 2, heroes Rogue");
    EXPECT_EQ(player.menuPage, 2) << "the map page";
    EXPECT_EQ(player.menuZone, 0) << "map 0's zone";
    for (const std::string& shot : {player.focusShot, player.mapShot})
        EXPECT_TRUE(!shot.empty() && Platform::FileSystem::Exists(shot)) << shot;
    App::Json::Persistence::Reset();
    Platform::AppHost::Reset();
    Platform::FileSystem::SetPersistentDataPath({});
}

}  // namespace
}  // namespace Mirelock
