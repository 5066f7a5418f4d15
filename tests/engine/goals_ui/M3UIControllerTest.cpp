#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/PickaxeController.h"
#include "engine/core/PiggyBankController.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/HelpDialogs.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "engine/goals_ui/WrappedItems.h"
#include "platform/app/AppHost.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/TouchItem.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/engine/core/BoardScene.h"
#include "tools/editor/EditorSelectionHandler.h"

namespace {

using Quorvane::Match3::PiggyBankController;
using Quorvane::Match3::UI::ButtonItemController;
using Quorvane::Match3::UI::GloveView;
using Quorvane::Match3::UI::M3UIController;
using Quorvane::Match3::UI::MessageViewLite;
using Quorvane::Match3::UI::PopView;
using Quorvane::Match3::UI::TargetSimpleWrappedItems;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController;

// The board scene with the real HUD as the core's display, sound output and goals panel.
class M3UIControllerTest : public ::testing::Test {
protected:
    // The order matters: preferences and volume are reset before the HUD exists, since a new HUD
    // takes its volume from the store, and the goals list is attached before the core receives the
    // panel.
    void SetUp() override {
        Platform::PrefsStore::Reload();
        Platform::AudioListener::SetVolume(1.0f);
        source = scene.coreObject->AddComponent<Platform::SoundSource>();
        scene.sound->Source = source;
        hud = Quorvane::Match3::UI::CreateM3UI();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(hud, nullptr);
        goals.itemsController = Platform::Ref<ValueItemIconsController>(hud->GoalsList());
        scene.core->SetUIController(hud);
        scene.core->SetAudioHandler(hud);
        scene.core->SetUITargets(&goals);
        hud->StartM3UI();
    }

    // The core must let go of the goals panel and the HUD now. The goals member is destroyed
    // before the scene, so the core would otherwise be left with a pointer to a dead object.
    void TearDown() override {
        scene.core->SetUIController(&scene.display);
        scene.core->SetAudioHandler(&scene.audio);
        scene.core->SetUITargets(nullptr);
        // The event is static and its handlers capture locals of the test, so none may survive
        // into the next one.
        M3UIController::WinEvent.Clear();
        Platform::AudioListener::SetVolume(1.0f);
        Platform::PrefsStore::Reload();
    }

    // A board four wide and three high; a time of 0 means no limit. If the load fails, the
    // assertion leaves only this helper and the calling test carries on.
    void Load(int maxSteps = 20, int maxTime = 0) {
        ASSERT_TRUE(scene.LoadText("forest-12", CoreTest::PlainLevel(4, 3, maxSteps, maxTime)));
    }

    // The floating texts on screen, sorted: every shown label outside the HUD's own tree.
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> out;
        for (auto* label : scene.engine->ActiveScene().FindObjectsOfType<Platform::TextLabel>(false))
            if (!label->Object().IsChildOf(hud->Object()) && !label->Text().empty()) out.push_back(label->Text());
        // The order in which the scene returns labels is not part of any expectation, so the texts
        // are sorted and expected lists must be sorted too.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string CounterText(const Quorvane::Match3::UI::ResponsiveSimpleWrappedItem& counter) {
        auto* icon = counter.IconOf(const_cast<Quorvane::Match3::UI::ResponsiveSetting*>(&counter.setting));
        return icon ? icon->Value() : "<no icon>";
    }

    std::string TimeLine() const { return hud->timeText ? hud->timeText->Text() : "<no time line>"; }
    std::string Caption() const { return hud->levelText ? hud->levelText->Text() : "<no caption>"; }
    bool NextShown() const { return hud->nextButton && hud->nextButton->Object().ActiveSelf(); }

    // The cast is to a reference, so running on another backend throws instead of giving a null
    // pointer.
    Platform::RecordingAudioOutput& Sounds() {
        return dynamic_cast<Platform::HeadlessBackend&>(scene.engine->Backend()).Sounds();
    }

    // The name of the icon a HUD button shows.
    static std::string IconOf(ButtonItemController* button) {
        // A button's icon is an instance placed under Bg/Center, so it is known by the template it
        // was made from.
        Platform::SceneObject* center = button ? button->Object().FindChild("Bg/Center") : nullptr;
        return center && center->ChildCount() > 0 ? center->Child(0)->TemplateName() : "<no icon>";
    }

    // Declared first so that it is destroyed last, after the goals panel that works on it.
    CoreTest::BoardScene scene;
    Platform::SoundSource* source = nullptr;
    M3UIController* hud = nullptr;
    TargetSimpleWrappedItems goals;
};

TEST_F(M3UIControllerTest, TimeLineShowsMinutesAndSecondsOfWhatRemains) {
    Load();
    struct Case {
        int maxTime;
        float currentTime;
        const char* line;
    };
    // Rounding comes before the split into minutes and seconds: 60 - 0.0004 = 59.9996 becomes
    // 60.000 and shows 01:00, where cutting off the fraction would show 00:59. In the third case
    // 3661 s is one hour, one minute and one second, and only the last two appear. Exactly zero is
    // still written.
    const Case cases[] = {
        {0, 0.0f, ""},
        {100, 24.6f, "Время: 01:15"},   // 75.4 s left
        {3700, 39.0f, "Время: 01:01"},  // 3661 s: the hours drop out
        {60, 0.0004f, "Время: 01:00"},  // rounded to the millisecond first
        {10, 10.0f, "Время: 00:00"},
    };
    for (const Case& c : cases) {
        scene.core->maxTime = c.maxTime;
        scene.core->currentTime = c.currentTime;
        hud->UpdateTimeView();
        EXPECT_EQ(TimeLine(), c.line) << c.maxTime << " - " << c.currentTime;
    }
    // A known text is written first, so that the next update, with 100 - 100.5 = -0.5 s left, can
    // be seen to leave it alone.
    scene.core->maxTime = 100;
    scene.core->currentTime = 24.6f;
    hud->UpdateTimeView();
    scene.core->currentTime = 100.5f;
    hud->UpdateTimeView();
    EXPECT_EQ(TimeLine(), "Время: 01:15") << "once the time is over the last text stays";
}

TEST_F(M3UIControllerTest, CountersShowValueSlashLimitAndAreTheFlightTargets) {
    Load();
    hud->SetSteps(3, 20);
    EXPECT_EQ(CounterText(hud->_responsiveMovesItem), "3/20");
    hud->SetSteps(7, INT_MAX);  // a battle's move limit
    EXPECT_EQ(CounterText(hud->_responsiveMovesItem), "7/2147483647");
    hud->SetRainbowValue(2, 5);
    EXPECT_EQ(CounterText(hud->_responsiveRainbowItem), "2/5");

    // From here on the values come from the core's fields instead of arguments, and the matching
    // update call has to be made to show them.
    scene.core->currentRainbowValue = 4;
    scene.core->maxRainbowValue = 9;
    hud->UpdateColorBonusText();
    EXPECT_EQ(CounterText(hud->_responsiveRainbowItem), "4/9");
    scene.core->colors = 6;
    hud->UpdateColorsText();
    EXPECT_EQ(CounterText(hud->_responsiveColorsItem), "6");
    EXPECT_EQ(CounterText(hud->_responsiveWidthItem), "4") << "refreshed by the level load";
    EXPECT_EQ(CounterText(hud->_responsiveHeightItem), "3");

    // Flying pieces head for the counter's Sprite node. Both nodes have the same name, so the
    // pointers are compared to prove that they belong to different counters.
    Platform::SceneNode* steps = hud->GetStepsTarget();
    Platform::SceneNode* rainbow = hud->GetRainbowUIItem();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(steps->Object().Name(), "Sprite");
    EXPECT_EQ(rainbow->Object().Name(), "Sprite");
    EXPECT_NE(steps, rainbow);
    EXPECT_EQ(hud->_responsiveMovesItem.Key(), "Moves");
    EXPECT_EQ(hud->_responsiveRainbowItem.Key(), "RainbowToken");
}

TEST_F(M3UIControllerTest, CaptionMarksWhichPartOfATwoPartLevelIsPlayed) {
    Load();
    struct Case {
        const char* puzzleName;
        bool secondPartLoaded;
        const char* caption;
    };
    // A loaded second part marks the plain name as part 1, while a name with the extra -1 is part
    // 2 whether or not anything else is loaded. The 12 in forest-12 is a level number and gives no
    // mark by itself.
    const Case cases[] = {
        {"forest-12", true, "forest-12(часть 1)"},
        {"forest-12-1", false, "forest-12-1(часть 2)"},
        {"forest-12-1", true, "forest-12-1(часть 2)"},
        {"forest-12", false, "forest-12"},
        {"forest", false, "forest"},
    };
    for (const Case& c : cases) {
        scene.core->puzzleName = c.puzzleName;
        // An empty puzzle is enough, because the caption depends on a second part being there and
        // not on its content.
        scene.core->SetPart2Json(c.secondPartLoaded ? std::make_shared<Quorvane::Match3::NewPuzzleJson>() : nullptr);
        hud->SetLevelText(scene.core->puzzleName);
        EXPECT_EQ(Caption(), c.caption) << c.puzzleName << " second part loaded: " << c.secondPartLoaded;
    }
}

TEST_F(M3UIControllerTest, LevelLoadHidesTheNextButtonAndSetsTheCaption) {
    // Shown by hand first, so that finding it hidden afterwards proves the load did it.
    hud->nextButton->Object().SetActive(true);
    Load();
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(Caption(), "forest-12");
    EXPECT_EQ(TimeLine(), "") << "no time limit";
}

TEST_F(M3UIControllerTest, ToggleSoundStoresTheVolumeAndSwapsTheIcon) {
    ButtonItemController* sound = hud->SoundButton();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(IconOf(sound), "SoundOnIcon");

    // The first switch goes through the button's click and the second calls the HUD directly, so
    // both ways are covered and the sound ends up on again.
    sound->HandleClick();
    EXPECT_EQ(Platform::AudioListener::Volume(), 0.0f);
    // The default of -1 tells a stored 0 apart from a setting that was never written.
    EXPECT_EQ(Platform::PrefsStore::GetInt("M3_VOLUME", -1), 0);
    EXPECT_EQ(IconOf(sound), "SoundOffIcon");

    hud->ToggleSound(sound);
    EXPECT_EQ(Platform::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Platform::PrefsStore::GetInt("M3_VOLUME", -1), 1);
    EXPECT_EQ(IconOf(sound), "SoundOnIcon");
}

TEST_F(M3UIControllerTest, StoredSilenceMutesTheNextHud) {
    // Stored before the second HUD is made. SetUp left the volume at 1, so the silence can only
    // come from the store.
    Platform::PrefsStore::SetInt("M3_VOLUME", 0);
    M3UIController* second = Quorvane::Match3::UI::CreateM3UI();
    ASSERT_NE(second, nullptr);
    second->StartM3UI();
    EXPECT_EQ(Platform::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(IconOf(second->SoundButton()), "SoundOffIcon");
}

TEST_F(M3UIControllerTest, HudButtonBarsHoldTheirButtons) {
    ASSERT_TRUE(hud->undoButtons && hud->bottomButtons && hud->westButtons);
    EXPECT_EQ(hud->undoButtons->Count(), 2);
    EXPECT_EQ(hud->bottomButtons->Count(), 2);
    EXPECT_EQ(hud->westButtons->Count(), 1);
    EXPECT_EQ(IconOf(hud->undo.Get()), "ArrowLeftIcon");
    EXPECT_EQ(IconOf(hud->redo.Get()), "ArrowRightIcon");
    EXPECT_EQ(IconOf(hud->ExitButton()), "ExitIcon");
    EXPECT_EQ(IconOf(hud->RestartButton()), "RestartIcon");

    // Starting again must not build the bars twice.
    hud->StartM3UI();
    EXPECT_EQ(hud->bottomButtons->Count(), 2) << "a second start adds nothing";

    hud->ExitButton()->HandleClick();
    EXPECT_TRUE(Platform::AppHost::QuitRequested());
    // The request is kept outside the scene and would still be set for later tests.
    Platform::AppHost::ClearQuitRequest();
}

// The classic control's finale: the piggy bank shows, counts the moves left and then reaches OnWin.
TEST_F(M3UIControllerTest, WinThroughThePiggyBankShowsVictoryAndTheNextButton) {
    Load();
    auto* piggy = scene.coreObject->CreateChild("Piggy")->AddComponent<PiggyBankController>();
    // Hidden and holding 7 beforehand, so that Show is seen both to bring it up and to set the
    // count back to 0.
    piggy->Object().SetActive(false);
    piggy->SetValue(7);
    int wins = 0;
    M3UIController::WinEvent.Subscribe([&] { ++wins; });
    // Drops the sounds recorded so far, so that exactly one win clip can be expected.
    Sounds().ClearRecord();

    piggy->Show();
    EXPECT_TRUE(piggy->Object().ActiveSelf());
    EXPECT_EQ(piggy->Value(), 0);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(NextShown());

    bool counted = false;
    // The win is not announced by counting alone. The final callback calls FinalizePiggy, and that
    // leads to the win event, the floating text, the sound and the next button.
    piggy->Increment(Platform::Vec3(0, 0, 0), 5, [&] {
        counted = true;
        piggy->FinalizePiggy();
    });
    EXPECT_TRUE(counted) << "no count animation: the final callback runs at once";
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"Victory!"});
    const auto played = Sounds().PlayedClip("OnWin");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.6f) << "the sound controller scales the win clip by 0.6";

    hud->nextButton->SimulateClick();
    EXPECT_FALSE(NextShown()) << "touching it loads the next level and hides it";
}

TEST_F(M3UIControllerTest, OutOfMovesOrTimeIsAnnouncedOnceWhenTheBoardSettles) {
    struct Case {
        int maxTime;
        const char* text;
    };
    // In the second case the moves are used up as well, 2 of 2, and still the time text is
    // expected, so running out of time takes precedence.
    const Case cases[] = {{0, "Закончились ходы :("}, {30, "Закончилось время :("}};
    for (const Case& c : cases) {
        // Each case loads the level again, which also makes the announcement possible once more.
        Load(2, c.maxTime);
        ASSERT_TRUE(scene.Settle());
        ASSERT_TRUE(FloatingTexts().empty());
        scene.core->currentStep = 2;
        // One second past the limit of 30.
        if (c.maxTime > 0) scene.core->currentTime = 31.0f;
        scene.Advance(0.1f);
        EXPECT_EQ(FloatingTexts(), std::vector<std::string>{c.text});
        scene.Advance(0.5f);
        EXPECT_EQ(FloatingTexts().size(), 1u) << "once until more moves are granted";
        // The next case begins by requiring an empty screen, so the text needs time to disappear.
        scene.Advance(3.0f);  // the floating text is gone
    }
}

TEST_F(M3UIControllerTest, GameEndingPiecesAnnounceTheEnd) {
    hud->OnButterflyGone();
    hud->OnBombsBlow();
    // The expected texts are in sorted order, which is the reverse of the calls above.
    EXPECT_EQ(FloatingTexts(),
              (std::vector<std::string>{"Все взорвалось, конец игры...", "Шарик улетел, конец игры..."}));
}

TEST_F(M3UIControllerTest, HiddenFloatingTextsStaySilent) {
    scene.core->hideFloadingText = true;
    // Called directly, without playing a level to its end, so only the HUD's own handling of the
    // flag is tested.
    hud->OnWin();
    hud->OnOutOfMoves();
    EXPECT_TRUE(FloatingTexts().empty());
    EXPECT_TRUE(NextShown()) << "the win still offers the next level";
}

// In the editor the glove button first shows its help; the glove opens when the help closes, however it ends.
TEST_F(M3UIControllerTest, InTheEditorTheGloveButtonShowsItsHelpFirst) {
    Load();
    // Closed overlays stay in the scene until they are really destroyed. Leaving out those already
    // marked lets the test see a close at once, without running a frame.
    const auto overlays = [&] {
        std::vector<Quorvane::Match3::Tutorials::HelpDialogOverlay*> live;
        for (auto* o : scene.engine->ActiveScene().FindObjectsOfType<Quorvane::Match3::Tutorials::HelpDialogOverlay>())
            if (!o->Object().IsPendingDestroy()) live.push_back(o);
        return live;
    };
    hud->gloveButton->SimulateClick();
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "outside the editor the glove opens at once";
    EXPECT_TRUE(overlays().empty());
    hud->CloseGloveView();
    // Closing takes effect with a frame, so one is run before the state is checked.
    scene.Advance(0.02f);
    ASSERT_FALSE(hud->IsGloveViewOpen());

    M3Core::SetEditor(true);
    // Captures everything from the click to the close, so that an error logged on the way fails
    // the test even if the glove opens as expected.
    Platform::LogCapture log;
    hud->gloveButton->SimulateClick();
    EXPECT_FALSE(hud->IsGloveViewOpen());
    ASSERT_EQ(overlays().size(), 1u);
    overlays()[0]->OnClick();  // to the demo
    overlays()[0]->OnClick();  // tapped away
    EXPECT_TRUE(overlays().empty());
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "the help's close opens the glove, without the help again";
    EXPECT_TRUE(overlays().empty());
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, Platform::LogLevel::Error) << entry.text;
    // The editor flag is global; left on, it would make the glove show its help in later tests.
    M3Core::SetEditor(false);
}

TEST_F(M3UIControllerTest, BoosterViewsOpenAloneAndARequestForTheOtherOnlyCloses) {
    Load();
    // An open view is marked in two ways, by its shining object and by its button moved to z =
    // -20, and closing has to undo both.
    hud->OpenPopView();
    EXPECT_TRUE(hud->IsPopViewOpen());
    EXPECT_TRUE(hud->pickaxeShining->ActiveSelf());
    EXPECT_EQ(hud->pickaxeButton->Node().LocalPosition().z, -20.0f);

    // True skips the editor's help. The pickaxe is open, so this request is spent on closing it
    // and the glove needs a second one.
    hud->OpenGloveView(true);
    scene.Advance(0.02f);
    EXPECT_FALSE(hud->IsPopViewOpen());
    EXPECT_FALSE(hud->IsGloveViewOpen()) << "asking for the glove while the pickaxe is open only closes it";
    EXPECT_FALSE(hud->pickaxeShining->ActiveSelf());
    EXPECT_EQ(hud->pickaxeButton->Node().LocalPosition().z, 0.0f);

    hud->OpenGloveView(true);
    EXPECT_TRUE(hud->IsGloveViewOpen());
    EXPECT_TRUE(hud->gloveShining->ActiveSelf());
    EXPECT_EQ(hud->gloveButton->Node().LocalPosition().z, -20.0f);
    // Repeating the request must leave the open glove as it is, unlike the pickaxe button below,
    // whose second touch closes its view.
    hud->OpenGloveView(true);
    scene.Advance(0.02f);
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "only the classic control ends the glove from its button";

    hud->OpenPopView();
    scene.Advance(0.02f);
    EXPECT_FALSE(hud->IsGloveViewOpen());
    EXPECT_FALSE(hud->IsPopViewOpen()) << "asking for the pickaxe while the glove is open opens nothing";
    EXPECT_FALSE(hud->gloveShining->ActiveSelf());

    hud->pickaxeButton->SimulateClick();
    EXPECT_TRUE(hud->IsPopViewOpen()) << "the pickaxe button opens its view";
    hud->pickaxeButton->SimulateClick();
    scene.Advance(0.02f);
    EXPECT_FALSE(hud->IsPopViewOpen()) << "and a second touch closes it";
}

TEST_F(M3UIControllerTest, InTheEditorTheGloveHelpComesFirstAndItsCloseOpensTheView) {
    Load();
    auto openTexts = [this] {
        std::vector<Quorvane::Match3::Tutorials::HelpDialogOverlay*> open;
        for (auto* view :
             scene.engine->ActiveScene().FindObjectsOfType<Quorvane::Match3::Tutorials::HelpDialogOverlay>())
            if (!view->Object().IsPendingDestroy()) open.push_back(view);
        return open;
    };
    M3Core::SetEditor(true);
    hud->OpenGloveView(false);
    EXPECT_FALSE(hud->IsGloveViewOpen()) << "the help first";
    // The same overlay shows first the text and then the demo, so this pointer stays good for both
    // clicks. After the second the help is closed and the pointer is not used again.
    auto help = openTexts();
    ASSERT_EQ(help.size(), 1u);
    ASSERT_NE(help[0]->TextMesh(), nullptr);
    EXPECT_EQ(help[0]->TextMesh()->Text(), Platform::Localizer::Get("Learn/learn_glove").value_or(std::string()))
        << "the glove's text, blank where the table lacks it";
    help[0]->OnClick();  // the text gives way to the demo
    EXPECT_FALSE(hud->IsGloveViewOpen()) << "not during the demo";
    help[0]->OnClick();  // a tap skips the demo, the last step
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "closing the help opens the glove";
    EXPECT_TRUE(hud->gloveShining->ActiveSelf());
    // A full second gives a wrongly repeated help time to appear.
    scene.Advance(1.0f);
    EXPECT_TRUE(openTexts().empty()) << "the help is not shown twice";
    hud->CloseGloveView();
    scene.Advance(0.02f);

    hud->OpenGloveView(true);
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "with the help skipped the glove opens at once";
    hud->CloseGloveView();
    scene.Advance(0.02f);
    M3Core::SetEditor(false);
    // Help is asked for here, but the editor flag is off, so the glove still opens at once.
    hud->OpenGloveView(false);
    EXPECT_TRUE(hud->IsGloveViewOpen()) << "a device shows no help";
    EXPECT_TRUE(openTexts().empty());
}

TEST_F(M3UIControllerTest, PickaxeStrikesTheCellThenCallsBackAfterItsSwing) {
    Load();
    hud->OpenPopView();
    int calls = 0;
    hud->PopByPickaxe({2, 1}, [&] { ++calls; });
    scene.Advance(0.02f);
    EXPECT_FALSE(hud->IsPopViewOpen()) << "the view closes as the strike starts";
    auto* tool = scene.engine->FindObjectOfType<Quorvane::Match3::Control::PickaxeController>();
    ASSERT_NE(tool, nullptr);
    // The tool's x and y come from the board's map for that cell, while its z is fixed at -5.
    const Platform::Vec2 cell = scene.core->map()[{2, 1}];
    EXPECT_FLOAT_EQ(tool->Node().Position().x, cell.x);
    EXPECT_FLOAT_EQ(tool->Node().Position().y, cell.y);
    EXPECT_FLOAT_EQ(tool->Node().Position().z, -5.0f);
    // The callback belongs to the end of the swing: 0.62 s after the call it has not come, and by
    // 0.82 s it has come once. A change to the swing's length must stay between these two or move
    // them.
    scene.Advance(0.6f);
    EXPECT_EQ(calls, 0);
    scene.Advance(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(M3UIControllerTest, SoundOutputSetsVolumeThenShiftsPitch) {
    Platform::SoundClip clip = Platform::SoundLibrary::Get("Swap");
    // The last argument is a shift and not a pitch: 1 + 0.05 = 1.05.
    hud->PlayOneShot(&clip, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.05f);
    ASSERT_EQ(Sounds().PlayedClip("Swap").size(), 1u);

    hud->ChangePitch(0.00005f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.05f) << "changes below 0.0001 are ignored";
    // Shifts add to the current pitch: 1.05 - 0.05 - 0.05 = 0.95. A caller that wants the normal
    // pitch back has to reset it.
    hud->ChangePitch(-0.05f);
    hud->ChangePitch(-0.05f);
    EXPECT_FLOAT_EQ(source->Pitch(), 0.95f);
    hud->ResetPitch();
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
}

TEST_F(M3UIControllerTest, AnimationFreeOperationsCallBackAtOnce) {
    int calls = 0;
    // Both the piggy bank and the callback are missing. The HUD must skip an empty callback
    // instead of calling it.
    hud->PiggyIncrement(nullptr, Platform::Vec3(0, 0, 0), 3, {});
    hud->PiggyIncrement(nullptr, Platform::Vec3(0, 0, 0), 3, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    hud->AnimateGloveSwap(nullptr, nullptr, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(M3UIControllerTest, AutoCounterCountsUpAndShowsTheCount) {
    hud->IncAutoCounter();
    hud->IncAutoCounter();
    EXPECT_EQ(hud->_autoCounter, 2);
    EXPECT_EQ(hud->autoCounter->Text(), "2");
}

TEST_F(M3UIControllerTest, GoalListFollowsTheCoresGoals) {
    Load();
    auto goal = Quorvane::Match3::PuzzleTargetInst::NewByType(Quorvane::Match3::PuzzleTargetType::Nuts, 4);
    // The core and the test share one goal object, and its address is the key for finding its icon
    // in the list.
    scene.core->targets.push_back(goal);
    hud->SetTargetText(scene.core->targets);
    ASSERT_NE(goals.IconOf(goal.get()), nullptr);
    EXPECT_EQ(goals.IconOf(goal.get())->Value(), "0/4");
    hud->Clear();
    EXPECT_EQ(goals.IconOf(goal.get()), nullptr);
    EXPECT_EQ(hud->GoalsList()->Count(), 0);
}

TEST_F(M3UIControllerTest, EditorChangesShowTheSaveButtonOnlyWhileTheHudIsEnabled) {
    ASSERT_TRUE(hud->saveButton);
    EXPECT_FALSE(hud->saveButton->ActiveSelf());
    M3Core::MarkEditorDirty();
    EXPECT_TRUE(hud->saveButton->ActiveSelf());

    // Hidden again by hand, or the second change would prove nothing. ActiveSelf reads the
    // button's own flag, so the switched-off HUD above it does not affect the result.
    hud->saveButton->SetActive(false);
    hud->Object().SetActive(false);
    M3Core::MarkEditorDirty();
    EXPECT_FALSE(hud->saveButton->ActiveSelf()) << "a disabled HUD no longer listens";
}

TEST_F(M3UIControllerTest, TouchingACounterSelectsItForEditing) {
    Load(20);
    scene.Advance(0.02f);
    auto* icon = hud->_responsiveMovesItem.IconOf(&hud->_responsiveMovesItem.setting);
    ASSERT_NE(icon, nullptr);
    auto* touch = icon->Object().GetComponent<Platform::TouchItem>();
    ASSERT_NE(touch, nullptr);
    // The touch selects the counter, and ChangeUIItem then acts on whatever is selected. Here the
    // limit goes from 20 to 20 + 3 = 23.
    touch->SimulateClick();
    hud->ChangeUIItem(+3);
    EXPECT_EQ(scene.core->maxSteps, 23);
    EXPECT_EQ(CounterText(hud->_responsiveMovesItem), std::to_string(scene.core->currentStep) + "/23");
}

// An edit that counts how often it ran and was taken back.
struct CountingCommand : Quorvane::Match3::M3Command {
    // Not owned: the history may keep the command, so the counter must live as long as it can
    // still be undone or redone.
    int* value;
    explicit CountingCommand(int* v) : value(v) {}
    void Execute() override { ++*value; }
    void Undo() override { --*value; }
};

TEST_F(M3UIControllerTest, UndoAndRedoButtonsDriveTheEditorHistory) {
    auto* editor = scene.coreObject->AddComponent<Mirelock::Tools::EditorSelectionHandler>();
    ASSERT_EQ(scene.core->EditorSelectionHandler(), editor);
    // The HUD was started before the editor handler was added, so the buttons need one explicit
    // refresh. After that the history's changes reach them without help from the test.
    M3UIController::EditorRefreshUndoButtons();
    auto alpha = [](ButtonItemController* button) {  // the icon's
        return button->Object().FindChild("Bg/Center")->Child(0)->GetComponent<Platform::SpriteView>()->Color().a;
    };
    EXPECT_LT(alpha(hud->undo.Get()), 1.0f) << "nothing to undo yet";
    EXPECT_LT(alpha(hud->redo.Get()), 1.0f);

    int edits = 0;
    // Executing runs the edit once, so the counter goes 0, 1, back to 0 with undo and to 1 again
    // with redo. A fully opaque icon marks a button that has something to do.
    editor->CommandManager.ExecuteCmd(std::make_shared<CountingCommand>(&edits));
    EXPECT_EQ(alpha(hud->undo.Get()), 1.0f);
    hud->undo->HandleClick();
    EXPECT_EQ(edits, 0);
    EXPECT_LT(alpha(hud->undo.Get()), 1.0f);
    EXPECT_EQ(alpha(hud->redo.Get()), 1.0f);
    hud->redo->HandleClick();
    EXPECT_EQ(edits, 1);
}

}  // namespace
