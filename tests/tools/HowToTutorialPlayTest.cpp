// The how-to tutorials and help dialogs of the shipped tutorial levels, played step by step with touches on the board's
// touch area and on the help overlay.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/HelpDialogs.h"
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
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Tutorials::FingerController;
using Quorvane::Match3::Tutorials::HelpDialogOverlay;
using Quorvane::Match3::Tutorials::InstructorController;

// Plays tutorial levels through a StandaloneScene and checks what the player would see and may
// touch. The fixture holds the engine, the scene and a temporary data folder; a test opens a
// level, reads the live figures, the bubble text and the allowed points, then sends a swap or a
// tap and reads them again. Board touches move the injected mouse to a cell and raise the touch
// item's press and release events by hand, while the help overlay gets injected mouse buttons.
// Between these steps the tests let the game run on, with frames of 1/60 s or with Settle.
class HowToTutorialPlayTest : public ::testing::Test {
protected:
    // The data path and the seed are set before the scene is made, so its set-up already works
    // with the temporary folder and a repeatable random sequence.
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::Seed(7);
        scene = std::make_unique<StandaloneScene>(*engine);
    }
    // The scene was built on the engine and so goes first. The data path is cleared last, while
    // the temporary folder, a member of the fixture, still exists.
    void TearDown() override {
        scene.reset();
        engine.reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    M3Core& Core() const { return *scene->core; }
    // Opens a shipped level and lets it come to rest; a test may call it again to change levels in
    // the same scene. A failed ASSERT in a helper leaves the helper and not the test that called
    // it.
    void Open(const std::string& name) {
        ASSERT_TRUE(scene->OpenResource(name));
        scene->Settle();
        engine->RunFrame(1.0f / 60.0f);  // destroyed figures go at the end of a frame
    }

    // Finds the components of one type in the active scene and leaves out objects already marked
    // for destruction. Without that check a figure dismissed during the current frame would still
    // be counted.
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> live;
        for (T* each : engine->ActiveScene().template FindObjectsOfType<T>())
            if (!each->Object().IsPendingDestroy()) live.push_back(each);
        return live;
    }
    // Goes by the name of the parent object, because MaskRect is a general drawing type that other
    // parts of the scene may use too. A mask without a parent is not counted.
    std::size_t Masks() const {
        std::size_t n = 0;
        for (Platform::MaskRect* mask : Live<Platform::MaskRect>())
            if (mask->Object().Parent() && mask->Object().Parent()->Name().starts_with("InstructorMask")) ++n;
        return n;
    }
    // Gives the text when exactly one instructor is live. None, several, or one without a text
    // mesh give a question mark, which keeps those cases apart from a bubble that is there but
    // empty.
    std::string Said() const {
        const auto instructors = Live<InstructorController>();
        return instructors.size() == 1 && instructors[0]->TextMesh ? instructors[0]->TextMesh->Text() : "?";
    }
    // Keeps the order in which the core holds the points. The tests compare whole vectors, so a
    // lesson's pair must come as start and then target.
    std::vector<GridPoint> Allowed() const { return {Core().AllowedPoints.begin(), Core().AllowedPoints.end()}; }

    // Goes from the cell to world and then to screen coordinates through the main camera. The
    // frame lets the new pointer position be taken in before the caller raises a press or release.
    void PointAt(GridPoint p) {
        const Platform::Vec3 world = scene->board->GetPosition(p);
        engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        engine->RunFrame(1.0f / 60.0f);
    }
    // Presses at one cell, releases at the other and waits for the board to settle. Moving to the
    // target twice gives the board two frames with the touch there before the release.
    void Drag(GridPoint from, GridPoint to) {
        PointAt(from);
        scene->touchItem->OnPress.Raise();
        PointAt(to);
        PointAt(to);
        scene->touchItem->OnRelease.Raise();
        scene->Settle();
    }
    // The open help overlay, or none.
    HelpDialogOverlay* Overlay() const {
        const auto overlays = Live<HelpDialogOverlay>();
        return overlays.size() == 1 ? overlays[0] : nullptr;
    }
    // An empty string covers the cases in which the player reads nothing: no overlay, no text
    // mesh, or a mesh hidden by itself or by a parent. It does not tell whether the overlay is
    // open; Overlay() answers that.
    std::string Bubble() const {
        HelpDialogOverlay* overlay = Overlay();
        if (!overlay || !overlay->TextMesh() || !overlay->TextMesh()->Object().ActiveInHierarchy()) return "";
        return overlay->TextMesh()->Text();
    }
    // Lists the type names of the tokens directly under the demo root, in child order. Children
    // about to be destroyed and children without a token are passed over, and without an overlay
    // the list is empty.
    std::vector<std::string> Demo() const {
        std::vector<std::string> kinds;
        if (HelpDialogOverlay* overlay = Overlay())
            for (const auto& child : overlay->DemoRoot().Children())
                if (auto* token = child->IsPendingDestroy() ? nullptr : child->GetComponent<AbstractToken>())
                    kinds.push_back(std::string(token->TypeName()));
        return kinds;
    }
    // A click of the mouse on the overlay's touch item, where it lies on the screen.
    void TapOverlay() {
        HelpDialogOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->UIItem(), nullptr);
        // The position goes through the touch item's camera, not through the main camera that
        // PointAt uses for the board.
        const Platform::Vec3 at = overlay->UIItem()->Node().Position();
        engine->GetInput().InjectMouseMove(overlay->UIItem()->Camera().WorldToScreen(at));
        engine->RunFrame(1.0f / 60.0f);
        // Move, press and release get a frame each, so the input is read in each of these states
        // in turn.
        engine->GetInput().InjectMouseButton(0, true);
        engine->RunFrame(1.0f / 60.0f);
        engine->GetInput().InjectMouseButton(0, false);
        engine->RunFrame(1.0f / 60.0f);
    }
    // Turns seconds into whole frames, rounded to the nearest: 2.9 s gives 174. The added half
    // keeps a product just below a whole number from losing a frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->RunFrame(1.0f / 60.0f);
    }
    // Presses and releases on one cell without settling. The presses of two taps in a row lie
    // three frames, or 0.05 s, apart, which is what lets them act as a double tap.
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

// Walks through both steps of the lesson: the guided swap with finger, mask and hints off, then
// the text step that the next move ends.
TEST_F(HowToTutorialPlayTest, TheMatchLessonOpensOnlyItsPairThenLiftsEveryLimitThenEnds) {
    Open("puzzle-1");
    ASSERT_EQ(Live<InstructorController>().size(), 1u);
    EXPECT_EQ(Live<FingerController>().size(), 1u);
    EXPECT_EQ(Masks(), 1u);
    EXPECT_EQ(Said(), "Соедини три объекта одного цвета, чтобы сократить их");
    EXPECT_FALSE(Core().allowChecks);
    EXPECT_EQ(Allowed(), (std::vector<GridPoint>{{4, 3}, {3, 3}}));
    // An unknown key is tried on the live instructor and the real one is set again right after,
    // since the checks below compare the text once more.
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
    // The scanner supplies both cells of the swap, so the test needs no fixed cells for a board
    // that has changed since the first match.
    Drag(move->one, move->GetKeyPoint());
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Allowed().empty());
}

// The shipped lesson levels: each lesson's swap matches on the board as stored, and a bomb lesson finds its bomb.
TEST_F(HowToTutorialPlayTest, EveryShippedLessonsSwapMatchesOnItsStoredBoard) {
    // The bomb is set for the lessons whose match has to leave one at a known cell; for the others
    // that check is skipped.
    struct Lesson {
        const char* level;
        GridPoint from, to;
        std::optional<GridPoint> bomb;
    };
    const Lesson lessons[] = {
        {"puzzle-1", {4, 3}, {3, 3}, std::nullopt},  {"puzzle-2", {4, 3}, {3, 3}, GridPoint{3, 1}},
        {"puzzle-3", {4, 5}, {4, 4}, std::nullopt},  {"puzzle-4", {4, 4}, {4, 3}, GridPoint{4, 1}},
        {"puzzle-87", {3, 7}, {3, 6}, std::nullopt}, {"puzzle-5", {2, 5}, {2, 4}, std::nullopt},
        {"puzzle-10", {7, 5}, {6, 5}, std::nullopt}, {"puzzle-16", {3, 10}, {3, 9}, std::nullopt},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.level);
        Open(lesson.level);
        // A wrong pair ends the test here, because a swap of cells that are not allowed would be
        // refused and the checks after it would tell nothing.
        ASSERT_EQ(Allowed(), (std::vector<GridPoint>{lesson.from, lesson.to}));
        Drag(lesson.from, lesson.to);
        EXPECT_EQ(Core().currentStep, 1);
        // The first step allows two points. What follows allows another number, four in the bomb
        // lesson or none once a lesson has ended, so a count of two means that the lesson is
        // stuck.
        EXPECT_NE(Allowed().size(), 2u) << "the lesson went past its first step";
        if (lesson.bomb) {
            const auto* token = scene->board->GetToken(*lesson.bomb);
            EXPECT_TRUE(token && token->IsNormalBomb());
        }
    }
}

// Reads the finger's place and alpha at chosen moments of its swipe, then checks how a new command
// replaces the loop that is running.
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
    // The local position is compared directly with the board's cell positions, so these checks
    // hold as long as the finger's parent shares the board's coordinates.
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
    // At 2.55 s the picture is near alpha 0 while the finger already stands at its start, so the
    // jump back is not seen.
    run(0.55f);  // faded out and back at the start
    EXPECT_NEAR(picture->Alpha(), 0.0f, 0.05f);
    EXPECT_EQ(where(), at({4, 3}));
    // This reaches 3.55 s, just past the end of the cycle. The second cycle is still in its wait,
    // so the finger is at the start with full alpha.
    run(1.0f);  // faded in again: the cycle ends at 3.5 s and the next begins
    EXPECT_NEAR(picture->Alpha(), 1.0f, 0.05f);
    EXPECT_EQ(where(), at({4, 3}));

    // The tap loop begins 35 units lower in y than its cell and reaches the cell after a quarter
    // of a second.
    finger.OnePoint({3, 1});
    EXPECT_NEAR(where().y, at({3, 1}).y - 35.0f, 0.01f);
    run(0.25f);
    EXPECT_NEAR(where().y, at({3, 1}).y, 1.0f);
    finger.Move({4, 3}, {3, 3});
    EXPECT_EQ(where(), at({4, 3})) << "the tap loop was killed, not completed";
    // After 24 more frames a tap tween that had survived would have pulled the finger off the
    // start cell.
    run(0.4f);
    EXPECT_EQ(where(), at({4, 3}));
}

TEST_F(HowToTutorialPlayTest, TheBombLessonOpensTheBombAndThreeNeighboursAndADoubleTapEndsIt) {
    // Capturing begins before the level opens, so the check at the end reads the log of the whole
    // lesson.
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
    // S is the neighbour that this step leaves closed, so the exact list above is backed by a
    // refusal.
    EXPECT_FALSE(Core().IsAllowedPoint(bomb + GridPoint::S));

    // Nothing settles between the two taps. Together they count as one move, which takes the step
    // count from 1 to 2.
    Tap(bomb);
    Tap(bomb);
    scene->Settle();
    EXPECT_EQ(Core().currentStep, 2);
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Allowed().empty());
    EXPECT_TRUE(Core().allowChecks);
    // Lets whatever the end of the lesson set going run out, so a tween killed late still reaches
    // the log that is read next.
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
    // The text step waits for a touch and not for a move: this tap swaps nothing and still ends
    // the lesson.
    Tap({0, 0});
    EXPECT_TRUE(Live<InstructorController>().empty());
}

TEST_F(HowToTutorialPlayTest, WhileTheFirstStepRunsAMetGoalDoesNotEndTheLevel) {
    Open("puzzle-1");
    // The goal is raised by hand while the first step still waits for its swap. The view update
    // and the settling then give the level the chance to end, which it must not take.
    Core().PuzzleValues()->IncTarget(Quorvane::Match3::PuzzleTargetType::CollectTokens,
                                     Quorvane::Match3::TokenColor::Red, 15);
    Core().UpdateTargetsView();
    scene->Settle();
    EXPECT_FALSE(Core().PuzzleValues()->IsComplete);
}

TEST_F(HowToTutorialPlayTest, ReloadingStartsAgainWithOneOfEachFigureAndAnotherLevelLeavesNone) {
    Open("puzzle-1");
    // The swap takes the lesson to its text step, where finger and mask are gone. Their return
    // after the reload therefore shows a fresh start and not leftovers.
    Drag({4, 3}, {3, 3});
    Open("puzzle-1");
    EXPECT_EQ(Live<InstructorController>().size(), 1u);
    EXPECT_EQ(Live<FingerController>().size(), 1u);
    EXPECT_EQ(Masks(), 1u);
    EXPECT_EQ(Said(), "Соедини три объекта одного цвета, чтобы сократить их") << "from its first step";
    Platform::SceneObject* root = engine->Find("HowToTutorials");
    ASSERT_NE(root, nullptr);
    // Counts the children of the tutorial root that are not about to go. A second one would mean
    // that the first lesson had survived the reload.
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
    // The lesson is left before the step that would switch the checks on again, so opening another
    // level has to do it.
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
    // With the red of {4, 3} moved to {3, 3}, column 3 holds red in rows 3, 4 and 5.
    EXPECT_EQ(scene->board->GetToken({3, 4})->Color(), Quorvane::Match3::TokenColor::Red);
    EXPECT_EQ(scene->board->GetToken({3, 5})->Color(), Quorvane::Match3::TokenColor::Red);
    Open("level-01");
    EXPECT_FALSE(Core().loadColors);
}

TEST_F(HowToTutorialPlayTest, AScriptTheTableNamesButNobodyMadeIsSkipped) {
    auto& scripts = Quorvane::Match3::Tutorials::TutorialController::Scripts();
    // Scripts() hands out the shared table itself, so the entry is copied before it is erased and
    // put back as soon as the level has loaded. Otherwise the match lesson would be missing for
    // tests that run later.
    const auto kept = *scripts.get("LearnHowToMatch3");
    scripts.erase("LearnHowToMatch3");
    Open("puzzle-1");
    scripts.insert_or_assign("LearnHowToMatch3", kept);
    EXPECT_TRUE(Live<InstructorController>().empty());
    EXPECT_TRUE(Allowed().empty());
    EXPECT_TRUE(Core().allowChecks);
}

TEST_F(HowToTutorialPlayTest, TheSnowLessonsMatchKnocksSnowOffItsNeighboursThenItsTextStepEndsAtTheNextMove) {
    Open("puzzle-5");
    EXPECT_EQ(Said(), "Чтобы убрать снег, сокращай объекты рядом с ним");
    EXPECT_EQ(Allowed(), (std::vector<GridPoint>{{2, 5}, {2, 4}}));
    EXPECT_FALSE(Core().allowChecks);
    // The match lands on row 4, above the snow bank of rows 2 and 3.
    int snowBefore = 0;
    // Adds up the snow of four tokens in row 3, so the test does not fix which of them loses a
    // layer.
    for (int x = 1; x <= 4; ++x) snowBefore += (*scene->board->GetToken({x, 3}))["Snow"];
    // Dragged against the order of the allowed pair, which the lesson accepts as well.
    Drag({2, 4}, {2, 5});
    EXPECT_EQ(Core().currentStep, 1);
    int snowAfter = 0;
    for (int x = 1; x <= 4; ++x) snowAfter += (*scene->board->GetToken({x, 3}))["Snow"];
    EXPECT_LT(snowAfter, snowBefore) << "a pop beside snow takes a layer";
    // An empty cell or another token passes; the check fails while a SnowToken still stands there.
    const auto* heap = scene->board->GetToken({0, 3});
    EXPECT_FALSE(heap && heap->Type().name == "SnowToken") << "the heap under the match lets its creature out";
    EXPECT_EQ(Said(), "Помоги чернушкам выбраться из снежного завала!");
    ASSERT_EQ(Live<InstructorController>().size(), 1u);
    ASSERT_TRUE(Live<InstructorController>()[0]->Sprite);
    EXPECT_EQ(Live<InstructorController>()[0]->Sprite->SpriteName(), "InstructorWorried");
    EXPECT_TRUE(Live<FingerController>().empty());
    EXPECT_EQ(Masks(), 0u);
    EXPECT_TRUE(Core().allowChecks);
    EXPECT_TRUE(Allowed().empty());

    const auto move = Core().Scanner()->ScanFor2();
    ASSERT_TRUE(move.has_value());
    Drag(move->one, move->GetKeyPoint());
    EXPECT_TRUE(Live<InstructorController>().empty());
}

// The one-step lessons: the swap breaks the chains or the silver tiles it matches on, and ends the lesson.
TEST_F(HowToTutorialPlayTest, TheChainsAndSilverTilesLessonsEndWithTheirSwapAndHitWhatTheyTeach) {
    struct Lesson {
        const char* level;
        const char* said;
        GridPoint from, to;
        std::vector<GridPoint> taught;  // chained tokens or silver tile cells on the lesson's match
        bool onCells;
    };
    const Lesson lessons[] = {
        {"puzzle-10", "Сокращайте объекты, чтобы разрушить цепочки", {7, 5}, {6, 5}, {{4, 5}, {5, 5}}, false},
        {"puzzle-16", "Светлые клетки содержат два золота", {3, 10}, {3, 9}, {{1, 9}, {2, 9}, {3, 9}}, true},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.level);
        Open(lesson.level);
        EXPECT_EQ(Said(), lesson.said);
        EXPECT_EQ(Masks(), 1u);
        EXPECT_FALSE(Core().allowChecks);
        // Reads the board anew at each call, so it serves before and after the swap. The lesson
        // decides whether the level comes from the cell's TileCell or from the token's Fixator.
        const auto level = [&](GridPoint p) {
            return lesson.onCells ? (*scene->board->GetCell(p))["TileCell"] : (*scene->board->GetToken(p))["Fixator"];
        };
        // On the stored boards a taught tile cell has level 2 and a chained token level 1.
        for (GridPoint p : lesson.taught) EXPECT_EQ(level(p), lesson.onCells ? 2 : 1) << p.ToString();
        const int goalBefore = Core().PuzzleValues()->GetValue(Quorvane::Match3::PuzzleTargetType::Tiles,
                                                               Quorvane::Match3::TokenColor::All);
        Drag(lesson.from, lesson.to);
        EXPECT_EQ(Core().currentStep, 1);
        // Read again after settling, when a token has to stand on each chained point: a chain must
        // be down to 0, a tile cell to 1 or less.
        for (GridPoint p : lesson.taught) EXPECT_LT(level(p), lesson.onCells ? 2 : 1) << p.ToString();
        // Three silver cells lie in the match and lose a layer each, so the value rises by at
        // least 3. Further matches after the refill may add more.
        if (lesson.onCells)
            EXPECT_GE(Core().PuzzleValues()->GetValue(Quorvane::Match3::PuzzleTargetType::Tiles,
                                                      Quorvane::Match3::TokenColor::All),
                      goalBefore + 3)
                << "one tile layer each";
        EXPECT_TRUE(Live<InstructorController>().empty());
        EXPECT_TRUE(Live<FingerController>().empty());
        EXPECT_EQ(Masks(), 0u);
        EXPECT_TRUE(Allowed().empty());
        EXPECT_TRUE(Core().allowChecks) << "the single step turns the checks back on";
    }
}

// The help levels open their dialog on load; clicks on the overlay walk it through its texts and demos to the end,
// and the board plays on untouched by it.
TEST_F(HowToTutorialPlayTest, TheCompassAndDogPathHelpLevelsWalkThroughTheirDialogsOnClicks) {
    Open("puzzle-4189");
    EXPECT_EQ(Bubble(), "Компас указывает направление. Сократи его вместе с объектами рядом");
    EXPECT_TRUE(Allowed().empty()) << "a help dialog never limits the board";
    EXPECT_TRUE(Core().allowChecks);
    TapOverlay();
    EXPECT_EQ(Bubble(), "") << "the bubble hides during the demo";
    EXPECT_EQ(Demo(), (std::vector<std::string>{"SimpleToken", "SimpleToken", "SimpleToken", "CompassToken"}));
    TapOverlay();  // skips the demo: the queue is empty, so the dialog closes
    EXPECT_EQ(Overlay(), nullptr);

    Open("puzzle-2638");
    EXPECT_EQ(Bubble(), "Пёсик идёт по тропинке к косточке. Убирай вкусняшки на его пути!");
    TapOverlay();
    EXPECT_EQ(Bubble(), "");
    // The wait has to outlast the first demo but not the second as well, or the clicks below would
    // be one demo out of step.
    Run(2.9f);  // the first path demo ends by itself and the second begins
    ASSERT_NE(Overlay(), nullptr);
    TapOverlay();  // the third
    ASSERT_NE(Overlay(), nullptr);
    // The third demo is the last in the queue, so skipping it closes the dialog, as in the compass
    // level.
    TapOverlay();
    EXPECT_EQ(Overlay(), nullptr);
    std::size_t pathCells = 0;
    for (const auto& [p, cell] : scene->board->Cells())
        if (cell && (*cell)["PathCell"] > 0) ++pathCells;
    EXPECT_EQ(pathCells, 10u) << "the level's path is on the board";
    const auto* dog = scene->board->GetToken({1, 1});
    const auto* bone = scene->board->GetToken({6, 5});
    EXPECT_TRUE(dog && dog->Type().name == "DogToken") << "the dog waits at the path's start";
    EXPECT_TRUE(bone && bone->Type().name == "DogBoneToken") << "the bone lies at its end";
}

}  // namespace
}  // namespace Mirelock::Tools
