// Board sound throttle, piggy bank, time limit, screen presets, the built-in texts and the look tuners.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/EditorDiagnostics.h"
#include "engine/core/LocalizationProvider.h"
#include "engine/core/PiggyBankController.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/Screens.h"
#include "platform/draw/TextLabel.h"
#include "platform/time/Clock.h"

namespace CoreTest {
namespace {

using Platform::Duration;
using Platform::UtcClock;

// The throttle is tested against a fake UTC clock, so the time between two requests is exactly
// what a test advances and does not depend on how fast the test runs.
class SoundThrottleTest : public BoardSceneTest {
protected:
    void SetUp() override { UtcClock::SetFixed(Platform::DateTime::FromTicks(Duration::TicksPerDay * 1000)); }
    // The fake clock is shared by the whole process, so it is removed again before other tests
    // read the time.
    void TearDown() override { UtcClock::ClearFake(); }

    // The integers lend two distinct addresses that serve as clip identities. They hold no clip
    // data, so such a pointer may be compared but not read through.
    const Platform::SoundClip* Clip(int n) const { return reinterpret_cast<const Platform::SoundClip*>(&_clips[n]); }
    int _clips[2] = {};
};

TEST_F(SoundThrottleTest, AClipStartsAtMostOncePer80Milliseconds) {
    auto* sound = scene.sound;
    sound->Play(Clip(0), 1.0f);
    sound->Play(Clip(1), 1.0f);
    // One millisecond short of the limit, so the repeat of the first clip is dropped.
    UtcClock::Advance(Duration::FromMilliseconds(79));
    sound->Play(Clip(0), 1.0f);
    ASSERT_EQ(scene.audio.shots.size(), 2u) << "two different clips both play, a repeat within 80 ms does not";
    // The requested volume is scaled by 0.6: 1.0 arrives as 0.6, and in the next test 0.5 arrives
    // as 0.3.
    EXPECT_FLOAT_EQ(scene.audio.shots[0].volume, 0.6f);
    EXPECT_FLOAT_EQ(scene.audio.shots[0].extra, 0.0f);
    EXPECT_EQ(scene.audio.shots[1].clip, Clip(1));
}

TEST_F(SoundThrottleTest, ARequestEvery50MillisecondsPlaysEverySecondTime) {
    // Requests come at 0, 50, 100, 150, 200 and 250 ms, and those at 0, 100 and 200 play. A
    // dropped request must not restart the wait, or just the first would be heard.
    for (int i = 0; i < 6; ++i) {
        scene.sound->Play(Clip(0), 0.5f);
        UtcClock::Advance(Duration::FromMilliseconds(50));
    }
    ASSERT_EQ(scene.audio.shots.size(), 3u);
    EXPECT_FLOAT_EQ(scene.audio.shots[0].volume, 0.3f);
}

TEST_F(SoundThrottleTest, ExactlyEightyMillisecondsLaterIsAllowed) {
    scene.sound->Play(Clip(0), 1.0f);
    // A tick is 100 ns, so 80 ms are 800,000 ticks. The second request comes one tick too early
    // and is dropped; the third, one tick later, plays.
    UtcClock::Advance(Duration::FromTicks(799'999));
    scene.sound->Play(Clip(0), 1.0f);
    UtcClock::Advance(Duration::FromTicks(1));
    scene.sound->Play(Clip(0), 1.0f);
    EXPECT_EQ(scene.audio.shots.size(), 2u);
}

class PiggyBankTest : public BoardSceneTest {
protected:
    // The controller is also handed to the core, so that the core and the test work on the same
    // piggy bank.
    void SetUp() override {
        auto* obj = scene.engine->CreateObject("Piggy");
        piggy = obj->AddComponent<Quorvane::Match3::PiggyBankController>();
        scene.core->PiggyBankController = piggy;
    }
    Quorvane::Match3::PiggyBankController* piggy = nullptr;
};

TEST_F(PiggyBankTest, FinalizeTurnsTensIntoHintsAndKeepsTheRest) {
    piggy->SetValue(23);
    piggy->FinalizePiggy();
    // 23 splits into 23 / 10 = 2 hints, reported to the display, and a rest of 23 % 10 = 3 that
    // stays in the bank.
    EXPECT_EQ(piggy->Value(), 3);
    ASSERT_FALSE(scene.display.calls.empty());
    EXPECT_EQ(scene.display.calls.back(), "FinalizePiggy 2");
}

TEST_F(PiggyBankTest, ShowOnlyWhenHiddenAndIncrementCallsBack) {
    piggy->Clear();
    EXPECT_FALSE(piggy->IsVisible());
    EXPECT_EQ(piggy->Value(), 0);
    piggy->Show();
    EXPECT_EQ(scene.display.Count("PiggyBankShow"), 1);
    // The test switches the object on itself, so that the second Show meets a bank that is already
    // visible and sends the display no further request.
    piggy->Object().SetActive(true);
    piggy->Show();
    EXPECT_EQ(scene.display.Count("PiggyBankShow"), 1) << "a visible piggy bank is not shown again";
    bool done = false;
    // No frame runs between the call and the check, so the callback has to come before Increment
    // returns in this scene.
    piggy->Increment({}, 5, [&] { done = true; });
    EXPECT_TRUE(done);
}

class TimeLimitTest : public BoardSceneTest {};

TEST_F(TimeLimitTest, ClockStartsAtTheFirstSwapAndNotAfterTheWin) {
    ASSERT_TRUE(scene.LoadResource("timed-1"));
    auto* core = scene.core;
    ASSERT_EQ(core->maxTime, 60);
    // Time passes before the first swap on purpose: the level is loaded and has a limit, yet the
    // clock must stay at zero.
    scene.Advance(0.5f);
    EXPECT_FALSE(core->isTimeRunning);
    EXPECT_FLOAT_EQ(core->currentTime, 0.0f);

    // Starting the clock depends on the swap event alone, so no tokens are passed.
    M3Core::OnSwapComplete(nullptr, nullptr);
    EXPECT_TRUE(core->isTimeRunning);
    scene.Advance(0.5f);
    // Half a second was simulated; the lower bound of 0.4 leaves room for the frame in which
    // counting begins.
    EXPECT_GT(core->currentTime, 0.4f);

    // Completing the puzzle stops the clock and also blocks the restart that a late swap would
    // otherwise cause.
    core->MarkPuzzleComplete();
    EXPECT_FALSE(core->isTimeRunning);
    M3Core::OnSwapComplete(nullptr, nullptr);
    EXPECT_FALSE(core->isTimeRunning) << "a swap after the win does not start the clock";
}

TEST_F(TimeLimitTest, WithoutATimedLevelSwapsLeaveTheClockAlone) {
    ASSERT_TRUE(scene.LoadResource("set-71"));
    M3Core::OnSwapComplete(nullptr, nullptr);
    EXPECT_FALSE(scene.core->isTimeRunning);
}

TEST(ScreenPresetTest, LargestBoardPerOrientation) {
    Quorvane::Match3::M3Portrait portrait;
    Quorvane::Match3::M3Landscape landscape;
    EXPECT_EQ(portrait.MaxW(), 9);
    EXPECT_EQ(portrait.MaxH(), 11);
    EXPECT_EQ(landscape.MaxW(), 12);
    EXPECT_EQ(landscape.MaxH(), 9);
}

TEST_F(TimeLimitTest, WidthGrowthStopsAtTheScreenLimit) {
    struct Case {
        const char* name;
        std::shared_ptr<Quorvane::Match3::IScreen> screen;
        int width;
    };
    const Case cases[] = {
        {"portrait", std::make_shared<Quorvane::Match3::M3Portrait>(), 9},
        {"landscape", std::make_shared<Quorvane::Match3::M3Landscape>(), 12},
    };
    for (const auto& c : cases) {
        // The level is loaded anew for each case, because the width grown in the case before would
        // otherwise be the starting point.
        ASSERT_TRUE(scene.LoadText("wide-1", PlainLevel(5, 5)));
        scene.board->screen = c.screen;
        // The argument is added to the width: 5 + 10 = 15, which is then cut to the 9 columns of
        // the portrait screen or the 12 of the landscape one.
        scene.board->ChangeWidth(10);
        EXPECT_EQ(scene.board->Width(), c.width) << c.name;
    }
}

TEST(LocalizationTest, BuiltInTableHasItsFifteenTexts) {
    Quorvane::Match3::MockLocalizationProvider texts;
    EXPECT_EQ(texts.strings.size(), 15u);
    EXPECT_EQ(texts.Get("no_moves_reshuffle"), "Нет хода.\nПеремешиваем!");
    EXPECT_EQ(texts.Get("Learn/learn_eggs_2"), "Эй, так вот же они! Помоги мне вернуть их!");
    // A missing key gives an empty optional rather than an empty text, so a caller can tell the
    // two apart.
    EXPECT_EQ(texts.Get("Learn/learn_glove"), std::nullopt) << "a tutorial key the table lacks";
    // A table sorted by key would begin with a "Learn/" entry, since capitals sort before small
    // letters; this one keeps its entries in the order they were written.
    EXPECT_EQ(texts.strings.begin()->first, "no_moves_reshuffle") << "table order kept";
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

class DiagnosticsTest : public BoardSceneTest {};

TEST_F(DiagnosticsTest, PlasmaCounterFollowsEnabledEffects) {
    using Quorvane::Match3::VisiblePlasmaCountHandler;
    // The counter is static and may already hold effects from elsewhere, so the test compares
    // differences from this base.
    const int base = VisiblePlasmaCountHandler::visiblePlasmaCounter;
    auto* a = scene.engine->CreateObject("PlasmaA");
    auto* b = scene.engine->CreateObject("PlasmaB");
    a->AddComponent<VisiblePlasmaCountHandler>();
    b->AddComponent<VisiblePlasmaCountHandler>();
    EXPECT_EQ(VisiblePlasmaCountHandler::visiblePlasmaCounter - base, 2);
    // Switching the object off is enough to lower the count; the component does not have to be
    // destroyed.
    b->SetActive(false);
    EXPECT_EQ(VisiblePlasmaCountHandler::visiblePlasmaCounter - base, 1);
    // The second effect is switched off too, so that the static counter is not left raised for
    // later tests.
    a->SetActive(false);
}

TEST_F(DiagnosticsTest, MonitorShowsWhetherTheTokenIsStillInTheModel) {
    ASSERT_TRUE(scene.LoadText("mon-1", PlainLevel(2, 1)));
    AbstractToken* token = scene.board->GetToken({0, 0});
    auto* monitor = token->Object().AddComponent<Quorvane::Match3::TokenDebugMonitor>();
    // The monitor refreshes its flag as frames run, so a frame has to pass after it is added and
    // again after the removal.
    scene.Advance(0.02f);
    EXPECT_TRUE(monitor->isInModel);
    EXPECT_EQ(monitor->Token(), token);
    // This takes the token out of the board's model and leaves its object alive, the state the
    // monitor is there to reveal.
    scene.board->RemoveTokenFromModelByPoint({0, 0});
    scene.Advance(0.02f);
    EXPECT_FALSE(monitor->isInModel) << "removed from the model while still on screen";
    token->Object().SetActive(false);
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

class LookTunerTest : public BoardSceneTest {
protected:
    // An object with the named children, as a decoration part made from a template.
    Platform::SceneObject* Part(std::initializer_list<const char*> children) {
        // The children are created under the part by name, because the tuners look them up by
        // name.
        auto* part = scene.engine->CreateObject("Part");
        for (const char* name : children) scene.engine->CreateObject(name, part);
        return part;
    }
};

TEST_F(LookTunerTest, GameLookHidesTheCentreOfEditorMarksOnly) {
    auto* node = Quorvane::Match3::CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // Both templates build nothing, so the "Center" child comes from Part alone and the one
    // difference between the cases is which template is passed.
    node->ProductiveMark = Platform::ObjectTemplate("ProductiveMark", [](Platform::SceneObject&) {});
    const Platform::ObjectTemplate other("Other", [](Platform::SceneObject&) {});
    Quorvane::Match3::NonEditorCustomUITuner game;
    Quorvane::Match3::EditorCustomUITuner editor;

    auto* marked = Part({"Center"});
    game.UpdateTokenPartView(node->ProductiveMark, marked);
    // ActiveSelf reads the child's own switch, so the check does not depend on whether its parent
    // is active.
    EXPECT_FALSE(marked->FindChild("Center")->ActiveSelf());

    auto* plain = Part({"Center"});
    game.UpdateTokenPartView(other, plain);
    EXPECT_TRUE(plain->FindChild("Center")->ActiveSelf()) << "other templates keep their look";

    auto* inEditor = Part({"Center"});
    editor.UpdateTokenPartView(node->ProductiveMark, inEditor);
    EXPECT_TRUE(inEditor->FindChild("Center")->ActiveSelf());
}

TEST_F(LookTunerTest, EditorLookNumbersTheTeleportMarks) {
    ASSERT_TRUE(scene.LoadText("tele-1", PlainLevel(2, 1)));
    auto* cell = scene.board->GetCell({0, 0});
    auto* mark = Part({"Text"});
    auto* label = mark->FindChild("Text")->AddComponent<Platform::TextLabel>();
    // The mark is placed in the cell under the key by which the tuner finds it, so no teleport has
    // to be loaded.
    cell->parts.insert_or_assign("teleportExitMark", mark);

    Quorvane::Match3::NonEditorCustomUITuner().UpdateTeleportUI(cell, 4);
    // The game's look writes no number, so the label keeps its empty text until the editor's look
    // is applied.
    EXPECT_EQ(label->Text(), "");
    Quorvane::Match3::EditorCustomUITuner().UpdateTeleportUI(cell, 4);
    EXPECT_EQ(label->Text(), "4");
    Quorvane::Match3::EditorCustomUITuner().UpdateTeleportUI(cell, 7);
    EXPECT_EQ(label->Text(), "7") << "the number follows the teleport";
    // The mark was put in by the test, so the test takes it out of the cell again.
    cell->parts.erase("teleportExitMark");
}

}  // namespace
}  // namespace CoreTest
