// The new player's intro boss battle driven by injected touches from a fresh data folder: the scenario made before
// the level loads, the cloud wall and the set-up, the boss's lines tapped away, the focused first move, the waits
// for game turns 1 and 3, and the end on a committed map-0 save in the menu. Also the early pop and a battle left
// half way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BattleTouchFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/meta/map/VeskCloudWall.h"
#include "game/shell/VeskText.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/story/IntroBossScenario.h"
#include "game/story/StoryComponents.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#ifdef MIRELOCK_TEST_PICTURES
#include "platform/sdl/Screenshot.h"
#endif

namespace StoryTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Battlefield::PlayerNextTurnDispatcher;
using Mirelock::UI::FocusWindow;
using Mirelock::UI::MessageWindow;
using Mirelock::UI::Map::VeskCloudWall;
using Mirelock::VeskStory::IntroBossScenario;
using Platform::GridPoint;
using Platform::Vec3;

class IntroBossTest : public BattleTouchTestBase {
protected:
    void SetUp() override {
        BattleTouchTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Mirelock::Player::VeskUIEntryPoint::RegisterScene();
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            backgroundLoads.push_back(scene);
        };
    }

    // A new player: the first save access makes the intro-boss save; the menu would then load the battle.
    void StartAsNewPlayer() {
        ASSERT_FALSE(Platform::FileSystem::Exists(SavePath()));
        auto save = Persistence::Save();
        ASSERT_EQ(save->location->mapIndex, -1);
        setUpToken = Mirelock::Battlefield::VeskKnightsWaveHandler::SetUpEvent.Subscribe(
            [this] { scenarioAtSetUp = Engine().FindObjectOfType<IntroBossScenario>() != nullptr; });
        Engine().Scenes().LoadScene(BattleTest::BattleScene::kSceneName);
        Engine().AdvanceFrames(1);
        battle = BattleTest::BattleScene::Current();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(Engine().RunUntil([this] { return battle->IsBuilt(); }, 5.0f));
        scenario = Engine().FindObjectOfType<IntroBossScenario>();
        ASSERT_NE(scenario, nullptr);
    }
    void TearDown() override {
        Mirelock::Battlefield::VeskKnightsWaveHandler::SetUpEvent.Unsubscribe(setUpToken);
        BattleTouchTestBase::TearDown();
    }
    static std::string SavePath() { return Platform::FileSystem::PersistentFile(Persistence::SaveFile); }
    std::shared_ptr<Mirelock::Json::VeskSaveJson> SaveOnDisk() {
        auto text = Platform::FileSystem::ReadAllText(SavePath());
        return text ? Persistence::ReadSaveText(*text, "save") : nullptr;
    }

    // The story's open cloud with this text, none when there is none.
    MessageWindow* Cloud(const std::string& text) {
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<MessageWindow>())
            if (w->Object().Name().rfind("StoryCloud", 0) == 0 && !w->isClosedAlready && w->MessageText() == text)
                return w;
        return nullptr;
    }
    bool AnyCloud() {
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<MessageWindow>(true))
            if (w->Object().Name().rfind("StoryCloud", 0) == 0) return true;
        return false;
    }
    // Runs until the cloud with the text shows, then taps it away; true once it is gone (its routine over).
    bool TapCloudAway(const std::string& text, float maxSeconds = 5.0f) {
        if (!Engine().RunUntil([&] { return Cloud(text) != nullptr; }, maxSeconds)) return false;
        Engine().Advance(1.0f);  // read, once the cloud has opened
        Tap(Vec3(200, 600, 0));
        return Engine().RunUntil([&] { return !AnyCloud(); }, 1.0f);
    }
    VeskCloudWall* Wall() const {
        Platform::SceneObject* wall = scenario->bgInst.Get();
        return wall ? wall->GetComponent<VeskCloudWall>() : nullptr;
    }
    FocusWindow* OpenFocus() { return Engine().FindObjectOfType<FocusWindow>(); }
    // With MIRELOCK_STORY_PICTURES set to a folder, the screen as a PNG there (to look at by eye).
    void Picture([[maybe_unused]] const std::string& name) {
#ifdef MIRELOCK_TEST_PICTURES
        if (const char* dir = std::getenv("MIRELOCK_STORY_PICTURES"))
            Platform::SaveScreenshot(Engine(), std::string(dir) + "/" + name + ".png", 720, 1280);
#endif
    }
    // One move the board offers, made by touch once the board takes it; false when none was taken.
    bool PlayOneMove() {
        if (!battle->RunUntilReady(30.0f) || battle->Result() != BattleTest::BattleScene::Outcome::Playing)
            return false;
        const auto move = battle->FindMove();
        if (!move) return false;
        const int before = battle->core->currentStep;
        Swipe(move->first, move->second);
        return battle->core->currentStep > before;
    }

    // Moves by touch until the game-turn count reaches n; false when a move was not taken.
    bool PlayUntilGameTurn(int n) {
        for (int moves = 0; PlayerNextTurnDispatcher::turnNumber < n; ++moves) {
            if (moves == 12 || !PlayOneMove()) return false;
            Engine().RunUntil([this, n] { return battle->CanMove() || PlayerNextTurnDispatcher::turnNumber >= n; },
                              30.0f);
        }
        return true;
    }
    // The end: the menu on a committed save of map 0, level 1, with the rogue alone.
    void ExpectTheMenuOnAFreshMapZeroSave() {
        ASSERT_TRUE(Engine().RunUntil([this] { return Engine().Scenes().ActiveSceneName() == "VeskUI"; }, 2.5f));
        Engine().Advance(0.5f);  // the hand-over's loading view shows a moment before its load
        EXPECT_EQ(Engine().FindObjectOfType<IntroBossScenario>(), nullptr);
        auto saved = SaveOnDisk();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->location->mapIndex, 0);
        EXPECT_EQ(saved->location->level(), 1);
        EXPECT_EQ(saved->knightsMap.size(), 1u);
        EXPECT_TRUE(saved->knightsMap.contains("Rogue"));
        EXPECT_EQ(Persistence::Save()->location->mapIndex, 0);
        EXPECT_EQ(backgroundLoads, std::vector<std::string>{"VeskStory"}) << "the menu hands over to the rogue's intro";
    }

    IntroBossScenario* scenario = nullptr;
    bool scenarioAtSetUp = false;
    Platform::EventToken setUpToken = 0;
    std::vector<std::string> backgroundLoads;
};

TEST_F(IntroBossTest, ANewPlayerPlaysTheIntroBossAndEndsInTheMenuOnACommittedMapZeroSave) {
    Platform::LogCapture log;
    PlayerNextTurnDispatcher::turnNumber = 7;  // as a battle earlier in this run left it
    StartAsNewPlayer();
    ASSERT_TRUE(scenarioAtSetUp) << "the scenario object is made before the level sets up";
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, 0) << "the count starts over with the battle";

    // Hidden back button, the cloud wall made and shut.
    ASSERT_NE(battle->backButton, nullptr);
    ASSERT_NE(battle->backButton->uiItem.Get(), nullptr);
    EXPECT_FALSE(battle->backButton->uiItem->Object().ActiveSelf());
    VeskCloudWall* wall = Wall();
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->right->Node().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(wall->left->Node().LocalPosition().x, 0.0f);
    EXPECT_TRUE(wall->invisibleBg->ActiveSelf());

    // After 1 s: the set-up and the boss's first line, the boss out of the knights' root.
    Engine().Advance(1.1f);
    const auto& knights = battle->waves->knights;
    ASSERT_EQ(knights.size(), 3u);
    const GridPoint knightCells[] = {{1, 0}, {0, 1}, {3, 2}};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(knights[i]->point, knightCells[i]) << "knight " << i + 1;
    struct SpellCell {
        const char* name;
        GridPoint at;
    };
    for (const SpellCell& spell : {SpellCell{"BombSpell", {2, 1}}, SpellCell{"PoisonBubbleTrinket", {4, 1}},
                                   SpellCell{"ShieldBubbleTrinket", {5, 2}}}) {
        Quorvane::Match3::AbstractToken* token = battle->board->GetToken(spell.at);
        ASSERT_NE(token, nullptr) << spell.name;
        EXPECT_EQ(token->Object().Name().rfind(spell.name, 0), 0u) << token->Object().Name();
    }
    auto* lord = Engine().FindObjectOfType<Mirelock::Battlefield::Board::Knight::VeskKnightLordSize>();
    ASSERT_NE(lord, nullptr);
    EXPECT_EQ(lord->Object().Parent(), nullptr);
    ASSERT_NE(Cloud(IntroBossScenario::kBossLine1), nullptr);
    Engine().Advance(2.0f);
    EXPECT_NE(Cloud(IntroBossScenario::kBossLine1), nullptr) << "the line waits for the player's tap";
    Picture("intro-boss-line-1");
    EXPECT_FLOAT_EQ(wall->right->Node().LocalPosition().x, 0.0f);

    // The tap opens the wall; 2 s later the boss is back; 1 s later the first move is in focus.
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine1));
    const auto early = battle->FindMove();
    ASSERT_TRUE(early.has_value());
    const int stepsShut = battle->core->currentStep;
    Swipe(early->first, early->second);
    EXPECT_EQ(battle->core->currentStep, stepsShut) << "the wall takes the touches until it has opened";
    Engine().Advance(1.5f);
    EXPECT_GT(wall->right->Node().LocalPosition().x, 1000.0f);
    EXPECT_LT(wall->left->Node().LocalPosition().x, -1000.0f);
    EXPECT_FALSE(wall->invisibleBg->ActiveSelf());
    EXPECT_EQ(OpenFocus(), nullptr);
    Engine().Advance(0.5f);
    ASSERT_NE(lord->Object().Parent(), nullptr);
    EXPECT_EQ(lord->Object().Parent()->Name(), "KnightsRoot");
    Engine().Advance(1.0f);
    FocusWindow* focus = OpenFocus();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->Holes().size(), 1u);
    auto* label = focus->cloudText->GetComponentInChildren<Platform::TextLabel>(true);
    EXPECT_EQ(label->Text(), *Mirelock::App::Utils::VeskTextTab::Story()["match_tokens"]);
    EXPECT_FALSE(scenario->isPopped) << "nothing popped on the shut board";
    Engine().Advance(2.0f);
    EXPECT_NE(OpenFocus(), nullptr) << "the focus waits for the first pop";
    Picture("intro-boss-focus");
    {
        // As drawn: the shade over everything but one lit area, which holds the four cells and not their neighbours.
        const Platform::DrawList list = Platform::CollectDrawList(Engine());
        const int shade = list.IndexOfSprite("FocusShade");
        ASSERT_GE(shade, 0);
        EXPECT_EQ(list.items[static_cast<std::size_t>(shade)].mask, Platform::MaskInteraction::VisibleOutsideMask);
        EXPECT_GT(shade, list.IndexOfSprite("NewTokenRed")) << "in front of the board";
        ASSERT_EQ(list.maskAreas.size(), 1u);
        const Platform::Rect& lit = list.maskAreas[0];
        const auto inside = [&lit](Vec3 p) {
            return p.x > lit.x && p.x < lit.x + lit.width && p.y > lit.y && p.y < lit.y + lit.height;
        };
        for (int x = 3; x <= 6; ++x) EXPECT_TRUE(inside(CellWorld({x, 3}))) << x;
        for (GridPoint out : {GridPoint(2, 3), GridPoint(7, 3), GridPoint(4, 4), GridPoint(4, 2)})
            EXPECT_FALSE(inside(CellWorld(out))) << out.x << "," << out.y;
        EXPECT_FALSE(inside(focus->cloudText->Node().Position())) << "the text leaves the cells in sight";
    }

    // The focused move by touch: (6, 3) West completes the pinned run.
    const int stepsBefore = battle->core->currentStep;
    Swipe({6, 3}, {5, 3});
    EXPECT_EQ(battle->core->currentStep, stepsBefore + 1) << "the swipe made the move";
    ASSERT_TRUE(Engine().RunUntil([this] { return scenario->isPopped; }, 2.0f));
    ASSERT_TRUE(Engine().RunUntil([this] { return OpenFocus() == nullptr; }, 2.0f)) << "the focus closes on the pop";

    // Game turns 1 and 2 pass without a word; turn 3 brings the boss's second line.
    std::vector<std::pair<int, bool>> turnsStarted;  // the count at each game turn's start, and the line shown then
    Platform::ScopedSubscription<> onTurn(PlayerNextTurnDispatcher::GameTurnStartEvent, [&] {
        turnsStarted.emplace_back(PlayerNextTurnDispatcher::turnNumber,
                                  Cloud(IntroBossScenario::kBossLine2) != nullptr);
    });
    ASSERT_TRUE(PlayUntilGameTurn(3)) << "at turn " << PlayerNextTurnDispatcher::turnNumber;
    EXPECT_EQ(turnsStarted, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}}));
    ASSERT_TRUE(Engine().RunUntil([this] { return Cloud(IntroBossScenario::kBossLine2) != nullptr; }, 0.5f));
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, 3);
    EXPECT_EQ(battle->Result(), BattleTest::BattleScene::Outcome::Playing);
    ASSERT_EQ(battle->waves->enemies.size(), 1u) << "the boss is still standing";
    EXPECT_EQ(battle->waves->enemies[0]->Object().Name().rfind("IntroBoss", 0), 0u);
    EXPECT_GT(battle->waves->enemies[0]->HP(), 0);

    // The line tapped away, the wall shuts; the save stays map -1 until the end.
    Picture("intro-boss-line-2");
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine2));
    Engine().Advance(1.6f);
    EXPECT_FLOAT_EQ(wall->right->Node().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(wall->left->Node().LocalPosition().x, 0.0f);
    EXPECT_TRUE(wall->invisibleBg->ActiveSelf());
    EXPECT_EQ(SaveOnDisk()->location->mapIndex, -1);
    EXPECT_EQ(Engine().Scenes().ActiveSceneName(), "VeskMain");

    // 3.5 s after the close: a committed map-0 level-1 save with one hero, and the menu.
    ExpectTheMenuOnAFreshMapZeroSave();
    for (const auto& e : log.Entries())
        if (e.level >= Platform::LogLevel::Warning) ADD_FAILURE() << e.text;
}

TEST_F(IntroBossTest, APopBeforeTheFocusAlreadySatisfiesItsWait) {
    StartAsNewPlayer();
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine1, 2.0f));
    Engine().Advance(1.6f);  // the wall is open, the focus is 1.5 s away
    ASSERT_TRUE(PlayOneMove());
    ASSERT_TRUE(Engine().RunUntil([this] { return scenario->isPopped; }, 2.0f));
    ASSERT_EQ(OpenFocus(), nullptr);
    // The focus opens on its time and closes at once, with no touch.
    ASSERT_TRUE(Engine().RunUntil([this] { return OpenFocus() != nullptr; }, 3.0f));
    EXPECT_TRUE(Engine().RunUntil([this] { return OpenFocus() == nullptr; }, 1.0f));
    EXPECT_TRUE(scenario->isPopped) << "never cleared";
}

TEST_F(IntroBossTest, LeavingTheBattleHalfWayKeepsTheMapMinusOneSaveAndLogsTheSkip) {
    StartAsNewPlayer();
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine1, 2.0f));
    ASSERT_TRUE(Engine().RunUntil([this] { return OpenFocus() != nullptr; }, 5.0f));
    Platform::LogCapture log;
    Engine().Scenes().LoadScene("VeskUI");  // the game is left during the lesson
    Engine().AdvanceFrames(3);
    EXPECT_TRUE(log.Contains("story: IntroBossScenario skipped: the battle was left before the end"));
    EXPECT_EQ(SaveOnDisk()->location->mapIndex, -1);
    EXPECT_EQ(Persistence::Save()->location->mapIndex, -1);
}

// A board with no token at the hinted cell: the lesson is skipped with a line, and the battle still takes the
// player to map 0 after game turn 3.
TEST_F(IntroBossTest, WithoutItsFocusTheLessonIsSkippedAndTheBattleStillEnds) {
    auto puzzle = Platform::ParseJson(*Platform::ResourceStore::LoadText("M3Puzzles/intro-boss"));
    ASSERT_TRUE(puzzle.has_value());
    auto& cells = (*puzzle)["cells"];
    cells.insert(
        cells.begin(),
        *Platform::ParseJson(
            R"({"x": 6, "y": 3, "args": {"mechanics": [], "mechArgs": {"HollowCell": {"level": 1}}, "mechTokenArgs": {},)"
            R"( "flags": {"hidden": true}, "ints": {}}})"));
    overlay.Put("M3Puzzles/intro-boss-holed", Platform::DumpCompact(*puzzle));
    overlay.Put("NewLevels/map--1/level-1",
                R"({"puzzleName": "intro-boss-holed", "waves": [{"enemyNames": ["IntroBoss"]}]})");
    StartAsNewPlayer();
    ASSERT_EQ(battle->board->GetToken({6, 3}), nullptr);
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine1, 2.0f));
    Platform::LogCapture log;
    ASSERT_TRUE(Engine().RunUntil(
        [&log] { return log.Contains("story: IntroBossScenario skipped: no focus on the first move"); }, 5.0f));
    EXPECT_TRUE(log.Contains("no token at (6, 3)"));
    EXPECT_EQ(OpenFocus(), nullptr);
    ASSERT_TRUE(PlayUntilGameTurn(3));
    ASSERT_TRUE(TapCloudAway(IntroBossScenario::kBossLine2));
    Engine().Advance(3.5f);
    ExpectTheMenuOnAFreshMapZeroSave();
}

// The set-up on another battle: a spell the card node lacks or a cell off the board is named in the log and left
// out, and with fewer than three knights those there are still move.
TEST_F(IntroBossTest, TheSetUpPlacesWhatThereIsAndNamesWhatIsMissing) {
    battle = &LoadLevelRecord(R"({"puzzleName": "battle-2", "waves": [{"enemyNames": ["Slime"]}]})");
    ASSERT_TRUE(battle->RunUntilReady(20.0f));
    struct Case {
        const char* name;
        GridPoint at;
        const char* logged;  // none: the spell is made
    };
    for (const Case& c : {Case{"PoisonBubbleTrinket", {4, 1}, nullptr},
                          Case{"NoSuchSpell", {2, 1}, "story: no place for the spell NoSuchSpell at (2, 1)"},
                          Case{"BombSpell", {9, 9}, "story: no place for the spell BombSpell at (9, 9)"}}) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Quorvane::Match3::AbstractToken* before = battle->board->GetToken({2, 1});
        Quorvane::Match3::AbstractToken* made = IntroBossScenario::PutOnBoard(c.name, c.at);
        if (!c.logged) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(battle->board->GetToken(c.at), made);
            EXPECT_EQ(made->Object().Name().rfind(c.name, 0), 0u);
        } else {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_EQ(battle->board->GetToken({2, 1}), before) << "the board keeps its token";
        }
    }

    auto& knights = battle->waves->knights;
    ASSERT_EQ(knights.size(), 3u);
    knights.resize(1);
    Platform::LogCapture log;
    EXPECT_FALSE(IntroBossScenario::SetUp());
    EXPECT_TRUE(log.Contains("the intro boss set-up found 1 of 3 knights"));
    EXPECT_EQ(knights[0]->point, GridPoint(1, 0));
    EXPECT_EQ(battle->board->GetToken({5, 2})->Object().Name().rfind("ShieldBubbleTrinket", 0), 0u);
}

}  // namespace
}  // namespace StoryTest
