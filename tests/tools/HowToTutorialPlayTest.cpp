// The how-to tutorials of the shipped tutorial levels, played step by step with touches on the board's touch area.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/TutorialController.h"
#include "engine/goals_ui/TutorialFigures.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/MaskRect.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "tests/platform/TempFolder.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock::Tools {
namespace {

using Platform::GridPoint;
using Quorvane::Match3::Tutorials::FingerController;
using Quorvane::Match3::Tutorials::InstructorController;

class HowToTutorialPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::Seed(7);
        scene = std::make_unique<StandaloneScene>(*engine);
    }
    void TearDown() override {
        scene.reset();
        engine.reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    M3Core& Core() const { return *scene->core; }
    void Open(const std::string& name) {
        ASSERT_TRUE(scene->OpenResource(name));
        scene->Settle();
        engine->RunFrame(1.0f / 60.0f);  // destroyed figures go at the end of a frame
    }

    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> live;
        for (T* each : engine->ActiveScene().template FindObjectsOfType<T>())
            if (!each->Object().IsPendingDestroy()) live.push_back(each);
        return live;
    }
    std::size_t Masks() const {
        std::size_t n = 0;
        for (Platform::MaskRect* mask : Live<Platform::MaskRect>())
            if (mask->Object().Parent() && mask->Object().Parent()->Name().starts_with("InstructorMask")) ++n;
        return n;
    }
    std::string Said() const {
        const auto instructors = Live<InstructorController>();
        return instructors.size() == 1 && instructors[0]->TextMesh ? instructors[0]->TextMesh->Text() : "?";
    }
    std::vector<GridPoint> Allowed() const { return {Core().AllowedPoints.begin(), Core().AllowedPoints.end()}; }

    void PointAt(GridPoint p) {
        const Platform::Vec3 world = scene->board->GetPosition(p);
        engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        engine->RunFrame(1.0f / 60.0f);
    }
    void Drag(GridPoint from, GridPoint to) {
        PointAt(from);
        scene->touchItem->OnPress.Raise();
        PointAt(to);
        PointAt(to);
        scene->touchItem->OnRelease.Raise();
        scene->Settle();
    }
    void Tap(GridPoint at) {
        PointAt(at);
        scene->touchItem->OnPress.Raise();
        engine->RunFrame(1.0f / 60.0f);
        scene->touchItem->OnRelease.Raise();
        engine->RunFrame(1.0f / 60.0f);
    }

    PlatformTest::TempFolder temp;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<StandaloneScene> scene;
};

TEST_F(HowToTutorialPlayTest, TheMatchLessonOpensOnlyItsPairThenLiftsEveryLimitThenEnds) {
    Open("puzzle-1");
    ASSERT_EQ(Live<InstructorController>().size(), 1u);
    EXPECT_EQ(Live<FingerController>().size(), 1u);
    EXPECT_EQ(Masks(), 1u);
    EXPECT_EQ(Said(), "Соедини три объекта одного цвета, чтобы сократить их");
    EXPECT_FALSE(Core().allowChecks);
    EXPECT_EQ(Allowed(), (std::vector<GridPoint>{{4, 3}, {3, 3}}));
    Live<InstructorController>()[0]->SetText("no_such_text");
    EXPECT_EQ(Said(), "") << "a text the provider lacks leaves the bubble empty";
    Live<InstructorController>()[0]->SetText("learn_match3_1");

    // A cell outside the pair is refused: nothing moves, no move is counted.
    Drag({0, 0}, {1, 0});
    EXPECT_EQ(Core().currentStep, 0);
    EXPECT_EQ(Said(), "Соедини три объекта одного цвета, чтобы сократить их");

    // The pair the other way round counts as well.
    Drag({3, 3}, {4, 3});
    EXPECT_EQ(Core().currentStep, 1);
    EXPECT_EQ(Said(), "Продолжай сокращать, чтобы собрать все золото!");
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Core().allowChecks) << "hints return with the text step";
    EXPECT_TRUE(Allowed().empty());

    // Any next move ends the lesson.
    const auto move = Core().Scanner()->ScanFor2();
    ASSERT_TRUE(move.has_value());
    Drag(move->one, move->GetKeyPoint());
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Allowed().empty());
}

// The shipped lesson levels: each lesson's swap matches on the board as stored, and a bomb lesson finds its bomb.
TEST_F(HowToTutorialPlayTest, EveryShippedLessonsSwapMatchesOnItsStoredBoard) {
    struct Lesson {
        const char* level;
        GridPoint from, to;
        std::optional<GridPoint> bomb;
    };
    const Lesson lessons[] = {
        {"puzzle-1", {4, 3}, {3, 3}, std::nullopt},  {"puzzle-2", {4, 3}, {3, 3}, GridPoint{3, 1}},
        {"puzzle-3", {4, 5}, {4, 4}, std::nullopt},  {"puzzle-4", {4, 4}, {4, 3}, GridPoint{4, 1}},
        {"puzzle-87", {3, 7}, {3, 6}, std::nullopt},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.level);
        Open(lesson.level);
        ASSERT_EQ(Allowed(), (std::vector<GridPoint>{lesson.from, lesson.to}));
        Drag(lesson.from, lesson.to);
        EXPECT_EQ(Core().currentStep, 1);
        EXPECT_NE(Allowed().size(), 2u) << "the lesson went past its first step";
        if (lesson.bomb) {
            const auto* token = scene->board->GetToken(*lesson.bomb);
            EXPECT_TRUE(token && token->IsNormalBomb());
        }
    }
}

TEST_F(HowToTutorialPlayTest, TheFingerSwipesInCyclesOf3AndAHalfSecondsAndATapLoopGivesWayAtOnce) {
    Open("puzzle-1");
    ASSERT_EQ(Live<FingerController>().size(), 1u);
    FingerController& finger = *Live<FingerController>()[0];
    auto* picture = finger.Object().GetComponentInChildren<Platform::SpriteView>();
    ASSERT_NE(picture, nullptr);
    const auto at = [&](GridPoint p) {
        const Platform::Vec3 w = scene->board->GetPosition(p);
        return Platform::Vec2{w.x, w.y};
    };
    const auto where = [&] {
        const Platform::Vec3 l = finger.Node().LocalPosition();
        return Platform::Vec2{l.x, l.y};
    };
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->RunFrame(1.0f / 60.0f);
    };
    finger.Move({4, 3}, {3, 3});  // again from its start
    EXPECT_EQ(where(), at({4, 3}));
    run(2.0f);  // the wait and the move
    EXPECT_NEAR(where().x, at({3, 3}).x, 1.0f);
    run(0.55f);  // faded out and back at the start
    EXPECT_NEAR(picture->Alpha(), 0.0f, 0.05f);
    EXPECT_EQ(where(), at({4, 3}));
    run(1.0f);  // faded in again: the cycle ends at 3.5 s and the next begins
    EXPECT_NEAR(picture->Alpha(), 1.0f, 0.05f);
    EXPECT_EQ(where(), at({4, 3}));

    finger.OnePoint({3, 1});
    EXPECT_NEAR(where().y, at({3, 1}).y - 35.0f, 0.01f);
    run(0.25f);
    EXPECT_NEAR(where().y, at({3, 1}).y, 1.0f);
    finger.Move({4, 3}, {3, 3});
    EXPECT_EQ(where(), at({4, 3})) << "the tap loop was killed, not completed";
    run(0.4f);
    EXPECT_EQ(where(), at({4, 3}));
}

TEST_F(HowToTutorialPlayTest, TheBombLessonOpensTheBombAndThreeNeighboursAndADoubleTapEndsIt) {
    Platform::LogCapture log;
    Open("puzzle-2");
    Drag({4, 3}, {3, 3});
    const GridPoint bomb{3, 1};
    ASSERT_NE(scene->board->GetToken(bomb), nullptr);
    ASSERT_TRUE(scene->board->GetToken(bomb)->IsNormalBomb()) << "the level leaves its bomb where the lesson points";
    EXPECT_EQ(Said(), "Бонус можно взорвать двойным касанием, либо столкнуть в сторону");
    EXPECT_EQ(Live<FingerController>().size(), 1u) << "a new finger taps the bomb";
    EXPECT_TRUE(Core().allowChecks);
    EXPECT_EQ(Allowed(), (std::vector<GridPoint>{bomb, bomb + GridPoint::N, bomb + GridPoint::W, bomb + GridPoint::E}));
    EXPECT_FALSE(Core().IsAllowedPoint(bomb + GridPoint::S));

    Tap(bomb);
    Tap(bomb);
    scene->Settle();
    EXPECT_EQ(Core().currentStep, 2);
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Allowed().empty());
    EXPECT_TRUE(Core().allowChecks);
    scene->Settle();
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find("Tween killed"), std::string::npos) << "a figure went with its tweens running";
}

TEST_F(HowToTutorialPlayTest, TheEggLessonEndsAtTheNextTouchAnywhere) {
    Open("puzzle-87");
    Drag({3, 7}, {3, 6});
    EXPECT_EQ(Said(), "Эй, так вот же они! Помоги мне вернуть их!");
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Allowed().empty());
    Tap({0, 0});
    EXPECT_TRUE(Live<InstructorController>().empty());
}

TEST_F(HowToTutorialPlayTest, WhileTheFirstStepRunsAMetGoalDoesNotEndTheLevel) {
    Open("puzzle-1");
    Core().PuzzleValues()->IncTarget(Quorvane::Match3::PuzzleTargetType::CollectTokens,
                                     Quorvane::Match3::TokenColor::Red, 15);
    Core().UpdateTargetsView();
    scene->Settle();
    EXPECT_FALSE(Core().PuzzleValues()->IsComplete);
}

TEST_F(HowToTutorialPlayTest, ReloadingStartsAgainWithOneOfEachFigureAndAnotherLevelLeavesNone) {
    Open("puzzle-1");
    Drag({4, 3}, {3, 3});
    Open("puzzle-1");
    EXPECT_EQ(Live<InstructorController>().size(), 1u);
    EXPECT_EQ(Live<FingerController>().size(), 1u);
    EXPECT_EQ(Masks(), 1u);
    EXPECT_EQ(Said(), "Соедини три объекта одного цвета, чтобы сократить их") << "from its first step";
    Platform::SceneObject* root = engine->Find("HowToTutorials");
    ASSERT_NE(root, nullptr);
    std::size_t scripts = 0;
    for (const auto& child : root->Children())
        if (!child->IsPendingDestroy()) ++scripts;
    EXPECT_EQ(scripts, 1u);

    Open("level-01");
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Allowed().empty());
}

TEST_F(HowToTutorialPlayTest, ALessonLeftHalfWayLeavesTheNextLevelItsHintsAndItsWin) {
    Open("puzzle-1");
    ASSERT_FALSE(Core().allowChecks);
    Open("level-01");
    EXPECT_TRUE(Core().allowChecks);
    Open("puzzle-3");
    EXPECT_FALSE(Core().allowChecks) << "the next lesson switches them off again";
}

TEST_F(HowToTutorialPlayTest, ATutorialLevelPlaysItsStoredBoardAndOtherLevelsFollowTheSettings) {
    Open("puzzle-1");
    EXPECT_TRUE(Core().loadColors);
    // The lesson's swap brings a third red into the column.
    EXPECT_EQ(scene->board->GetToken({4, 3})->Color(), Quorvane::Match3::TokenColor::Red);
    EXPECT_EQ(scene->board->GetToken({3, 4})->Color(), Quorvane::Match3::TokenColor::Red);
    EXPECT_EQ(scene->board->GetToken({3, 5})->Color(), Quorvane::Match3::TokenColor::Red);
    Open("level-01");
    EXPECT_FALSE(Core().loadColors);
}

TEST_F(HowToTutorialPlayTest, AScriptTheTableNamesButNobodyMadeIsSkipped) {
    auto& scripts = Quorvane::Match3::Tutorials::TutorialController::Scripts();
    const auto kept = *scripts.get("LearnHowToMatch3");
    scripts.erase("LearnHowToMatch3");
    Open("puzzle-1");
    scripts.insert_or_assign("LearnHowToMatch3", kept);
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Allowed().empty());
    EXPECT_TRUE(Core().allowChecks);
}

}  // namespace
}  // namespace Mirelock::Tools
