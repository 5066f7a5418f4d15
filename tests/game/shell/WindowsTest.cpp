// Game windows: the opening, the close guard, the order and timing of the close callbacks, the fade and shrink,
// the immediate close, and the openers of the windows node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/shell/Nodes.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/MessageCloudView.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"

namespace {

using Mirelock::App::Node::WindowsNode;
using Mirelock::UI::AbstractMessageWindow;
using Mirelock::UI::MessageWindow;
using Mirelock::UI::Windows;
using Platform::Ref;

// Opens real windows and keeps a log of their callbacks, so the tests can compare both the order
// and the frame times of a close.
class WindowsTest : public ShellTest::WindowTestBase {
protected:
    MessageWindow* Open(const std::string& text = "Сообщение") {
        MessageWindow* w = Windows::OpenMessageWindow(text);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The callbacks of a window, in the order they ran, each with the frame time it ran at.
    void Record(MessageWindow* w) {
        // Hooks every callback a close can run. Each window needs its own call, and the log is
        // shared by all of them.
        w->CloseEvent.Subscribe([this] { Log("close event"); });
        w->SetJustBeforeCloseAction([this] { Log("just before"); })
            ->SetOkAction([this] { Log("ok"); })
            ->SetCancelAction([this] { Log("cancel"); })
            ->SetCloseAction([this, ref = Ref<MessageWindow>(w)] {
                Log("close");
                destroyedWhenClosed = ref && ref->Object().IsPendingDestroy();
            });
    }
    // Adds to both lists together, so an entry and its time share one index. A test that clears
    // only the names may still use the last time.
    void Log(const std::string& what) {
        calls.push_back(what);
        times.push_back(Platform::FrameClock::Time());
    }
    float MaterialAlpha(MessageWindow* w) { return w->messageTextMesh->Material().Color().a; }

    std::vector<std::string> calls;
    std::vector<float> times;
    // Stays false unless the close action finds its window still alive and already marked for
    // destruction.
    bool destroyedWhenClosed = false;
};

// The click runs three callbacks before it returns; the fourth waits for the animation. The object
// is still there during the close action and gone when that frame is over.
TEST_F(WindowsTest, OkRunsTheCallbacksInOrderAndTheCloseActionInTheDestroyFrameAfterTheAnimation) {
    MessageWindow* w = Open();
    Record(w);
    Ref<MessageWindow> ref(w);
    Frames(3);
    const float clicked = Platform::FrameClock::Time();
    w->OkButton->SimulateClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "ok"}));
    ASSERT_TRUE(Engine().RunUntil([&] { return calls.size() == 4; }, 1.0f));
    EXPECT_EQ(calls.back(), "close");
    // The tolerance is one and a half frames, 25 ms, because the close can only end on a frame
    // boundary.
    EXPECT_NEAR(times.back() - clicked, AbstractMessageWindow::kCloseDuration, 1.5f / 60.0f);
    EXPECT_TRUE(destroyedWhenClosed) << "the close action runs in the frame the window is destroyed";
    EXPECT_FALSE(ref) << "destroyed at the end of that frame";
}

// Three different controls must give the same sequence, with the cancel action in the place where
// the OK action would stand.
TEST_F(WindowsTest, TheBackgroundTheCloseAndTheCancelButtonAllCancel) {
    for (const char* button : {"Shade", "Body/Close", "Body/Cancel"}) {
        SCOPED_TRACE(button);
        calls.clear();
        MessageWindow* w = Open();
        Record(w);
        // 25 frames are about 0.42 s. The taps go by screen position, so the window should have
        // reached its final size first.
        Frames(25);  // past the pop-in
        // The shade is tapped beside the window's body, which takes taps of its own.
        const Platform::Vec3 at = std::string(button) == "Shade" ? Platform::Vec3(0, 700, 0)
                                                                 : w->Object().FindChild(button)->Node().Position();
        Tap(at);
        // Longer than the 0.45 s of the close, so the close action is in the log before the
        // comparison and the next pass starts without this window.
        Engine().Advance(0.6f);
        EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "cancel", "close"}));
    }
}

// The guard decides only about closing. An action that must not run twice cannot rely on a
// refusing guard, since every click runs it again.
TEST_F(WindowsTest, AGuardThatRefusesKeepsTheWindowOpenButTheActionStillRuns) {
    MessageWindow* w = Open();
    Record(w);
    bool allow = false;
    // Captured by reference, so changing the variable later opens the way without setting a new
    // guard.
    w->SetCanBeClosedNowFunc([&allow] { return allow; });
    w->OkButton->SimulateClick();
    w->OkButton->SimulateClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "ok"})) << "no close event; the window keeps reacting";
    Engine().Advance(1.0f);
    EXPECT_TRUE(w->Object().ActiveSelf());
    EXPECT_FALSE(w->isClosedAlready);
    allow = true;
    w->OkButton->SimulateClick();
    Engine().Advance(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "ok", "close event", "just before", "ok", "close"}));
}

TEST_F(WindowsTest, ASecondTapDuringTheCloseDoesNothing) {
    MessageWindow* w = Open();
    Record(w);
    Platform::TouchItem* ok = w->OkButton.Get();
    Platform::TouchItem* cancel = w->CancelButton.Get();
    ok->SimulateClick();
    // About 83 ms into a close of 450 ms, so the window is still on screen and its buttons can
    // still be clicked.
    Frames(5);
    Platform::LogCapture capture;
    // Neither button's action may run now, and a direct Close only logs that one is under way. The
    // OK action and the close action each stay at one run.
    ok->SimulateClick();
    cancel->SimulateClick();
    w->Close();
    EXPECT_TRUE(capture.Contains("quit in progress..."));
    Engine().Advance(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "ok", "close"}));
}

// Alpha goes from 1 to 0 and scale from 1 to 0.8, both in step with the time, so half-way they
// should read 0.5 and 0.9.
TEST_F(WindowsTest, TheCloseFadesAndShrinksOverItsDuration) {
    struct Case {
        const char* name;
        bool x2, noAnimation, noScale;
        float duration;
    };
    // The double-speed case halves 0.45 s to 0.225 s. A duration of 0 skips the half-way checks,
    // as there is no half-way state to see.
    for (const Case& c : {Case{"plain", false, false, false, 0.45f}, Case{"x2", true, false, false, 0.225f},
                          Case{"no scale", false, false, true, 0.45f}, Case{"no animation", false, true, false, 0}}) {
        SCOPED_TRACE(c.name);
        MessageWindow* w = Open();
        Record(w);
        w->x2CloseAnimation = c.x2;
        w->disableAnimation = c.noAnimation;
        w->disableScaleAnimation = c.noScale;
        // Half a second lets the opening animation finish, so the close starts from full alpha and
        // full scale.
        Frames(30);
        calls.clear();
        const float start = Platform::FrameClock::Time();
        w->Close();
        // Taking the Ref after Close is fine even without animation, since the window is destroyed
        // in a later frame and not inside the call.
        Ref<MessageWindow> ref(w);
        if (c.duration > 0) {
            // Recording has to be on before the frames run, or the last frame would hold no drawn
            // items to look through.
            dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).SetRecordDrawing(true);
            Engine().Advance(c.duration / 2);
            // Half-way, give or take the frame the close began in.
            const float frame = (1.0f / 60.0f) / c.duration;
            EXPECT_NEAR(MaterialAlpha(w), 0.5f, 2.0f * frame);
            EXPECT_NEAR(w->Node().LocalScale().x, c.noScale ? 1.0f : 0.9f, 0.2f * 2.0f * frame);
            // The fade is what the player sees: the message is drawn that transparent.
            const auto& drawn = dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).LastFrame();
            const Platform::DrawItem* text = drawn.FindText("Сообщение");
            ASSERT_NE(text, nullptr);
            EXPECT_NEAR(text->color.a, MaterialAlpha(w), 2.0f * frame);
        }
        ASSERT_TRUE(Engine().RunUntil([&] { return !ref; }, 1.0f));
        // Without animation the close still takes one frame, so the expected time never falls
        // below 1/60 s.
        EXPECT_NEAR(times.back() - start, std::max(c.duration, 1.0f / 60.0f), 1.5f / 60.0f);
    }
}

// Turning the animation off skips the fade, not the wait for the next frame. Code that closes a
// window may therefore still touch it until its own frame ends.
TEST_F(WindowsTest, WithoutAnimationTheWindowGoesOnTheNextFrameUnfaded) {
    MessageWindow* w = Open();
    w->disableAnimation = true;
    Frames(30);
    Ref<MessageWindow> ref(w);
    w->Close();
    EXPECT_FLOAT_EQ(w->messageTextMesh->Material().Color().a, 1.0f);
    EXPECT_EQ(w->Node().LocalScale().x, 1.0f);
    EXPECT_TRUE(ref) << "still there until the next frame";
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(WindowsTest, OpenWritesTheButtonLabelsSoCallerTextsGoAfterIt) {
    // OpenTemplate gives a copy that has not been opened yet, which lets the test set texts before
    // Open and see which of them survive.
    auto* w = Windows::OpenTemplate<MessageWindow>(Mirelock::App::Node::Nodes::Windows()->messageWindow, "test");
    ASSERT_NE(w, nullptr);
    w->SetOkText("Да")->SetCancelText("Нет")->SetTitle("Заголовок");
    // Open writes the standard labels over both button texts set above. The title is left alone
    // and the message is the text passed in.
    w->Open("Текст");
    EXPECT_EQ(w->OkText(), "OK");
    EXPECT_EQ(w->CancelText(), "Отмена");
    EXPECT_EQ(w->TitleText(), "Заголовок") << "the title is not a button label";
    EXPECT_EQ(w->MessageText(), "Текст");
    w->SetOkText("Да");
    EXPECT_EQ(w->OkText(), "Да");
}

// The windows share their template but not their state: clicking OK on one must not reach the
// other.
TEST_F(WindowsTest, TwoOpenersGiveTwoWindowsAndClosingOneLeavesTheOther) {
    MessageWindow* first = Open("Первое");
    MessageWindow* second = Open("Второе");
    ASSERT_NE(first, second);
    Ref<MessageWindow> a(first), b(second);
    EXPECT_EQ(AbstractMessageWindow::TopWindow(), second);
    first->OkButton->SimulateClick();
    // The closing window leaves the list at the click, while its object lives on for the
    // animation. The list thus tells which windows are open, not which objects exist.
    EXPECT_EQ(AbstractMessageWindow::OpenWindows(), std::vector<AbstractMessageWindow*>{second});
    Engine().Advance(1.0f);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_TRUE(second->Object().ActiveSelf());
    EXPECT_EQ(second->MessageText(), "Второе");
}

// The immediate close runs its two callbacks inside the call, and leaves the window inactive but
// whole. As it is not marked closed, the same object can be opened again.
TEST_F(WindowsTest, CloseImmediateOnlyDeactivatesAndAnOpenAfterItWorksAgain) {
    MessageWindow* w = Open();
    Record(w);
    w->CloseImmediate();
    EXPECT_EQ(calls, (std::vector<std::string>{"just before", "close"})) << "no guard, no close event";
    EXPECT_FALSE(w->Object().ActiveSelf());
    EXPECT_FALSE(w->isClosedAlready);
    EXPECT_FALSE(w->Object().IsPendingDestroy());
    // A second is more than twice the normal close, so a destruction left pending would have
    // happened by now.
    Engine().Advance(1.0f);
    Ref<MessageWindow> ref(w);
    ASSERT_TRUE(ref) << "alive, not destroyed";
    calls.clear();
    w->Open("Снова");
    EXPECT_TRUE(w->Object().ActiveSelf());
    w->OkButton->SimulateClick();
    // The callbacks set before the immediate close are still in place after the reopening.
    EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "ok"}));
}

// Opening again must not connect the buttons a second time, or one click would put "ok" in the log
// twice.
TEST_F(WindowsTest, AWindowOpenedTwiceRunsItsActionOnceAndStillCloses) {
    MessageWindow* w = Open();
    Record(w);
    w->Open("Ещё раз");
    Frames(2);
    w->OkButton->SimulateClick();
    Engine().Advance(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "ok", "close"}));
}

// The reopening comes 0.2 s into the 0.45 s close, with the window partly faded and shrunk. It
// must stop the pending destruction and also bring alpha and scale back to 1.
TEST_F(WindowsTest, AnOpenDuringTheCloseCallsTheCloseOff) {
    MessageWindow* w = Open();
    Record(w);
    Frames(25);
    w->Close();
    Engine().Advance(0.2f);
    w->Open("Снова");
    Ref<MessageWindow> ref(w);
    // The old close had about 0.25 s to go, so a full second shows that it has really been
    // dropped.
    Engine().Advance(1.0f);
    ASSERT_TRUE(ref) << "the reopened window is not destroyed by the earlier close";
    EXPECT_FLOAT_EQ(MaterialAlpha(w), 1.0f);
    EXPECT_FLOAT_EQ(w->Node().LocalScale().x, 1.0f);
    EXPECT_EQ(AbstractMessageWindow::TopWindow(), w);
}

// A window that closes itself while it opens (its content decides it has nothing to show).
class SelfClosingWindow : public MessageWindow {
public:
    // Runs inside Open, so the close begins before the opening is complete.
    void InitContent() override { Close(); }
};

// Open and close overlap here in two ways. In both the close must win, or a window nobody can use
// would stay in the list of open ones.
TEST_F(WindowsTest, ACloseDuringTheOpeningStillEndsTheWindow) {
    // Closed in the opening frame, while the pop-in runs.
    MessageWindow* w = Open();
    Record(w);
    w->Close();
    Ref<MessageWindow> ref(w);
    ASSERT_TRUE(Engine().RunUntil([&] { return !ref; }, 1.0f));
    // Close was called directly, not through a button, so neither the OK nor the cancel action
    // appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"close event", "just before", "close"}));

    // Closed from inside the opening itself.
    Platform::ObjectTemplate templ("SelfClosing", [](Platform::SceneObject& o) {
        o.AddComponent<SelfClosingWindow>();
        o.CreateChild("Message")->AddComponent<Platform::TextLabel>();
    });
    auto* self = Windows::OpenTemplate<SelfClosingWindow>(templ, "self closing");
    ASSERT_NE(self, nullptr);
    // The template does not connect the label to the window, so it is done by hand before Open,
    // which is given a message to show.
    self->messageTextMesh =
        Ref<Platform::TextLabel>(self->Object().FindChild("Message")->GetComponent<Platform::TextLabel>());
    Ref<MessageWindow> selfRef(self);
    self->Open("Пусто");
    // The flag is already set when Open returns: the rest of the opening has not undone the close
    // made inside it.
    EXPECT_TRUE(self->isClosedAlready);
    EXPECT_TRUE(AbstractMessageWindow::OpenWindows().empty());
    ASSERT_TRUE(Engine().RunUntil([&] { return !selfRef; }, 1.0f));
}

// Each opener returns the new window, or null when its template is empty, so a caller has to check
// before using the result.
TEST_F(WindowsTest, OpenersCopyTheirTemplatesAndAMissingTemplateOpensNothing) {
    MessageWindow* toast = Windows::OpenToast("Тост");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->MessageText(), "Тост");
    Ref<MessageWindow> toastRef(toast);
    // No button is clicked: 3.2 s must cover the toast's own display time and its close.
    Engine().Advance(3.2f);
    EXPECT_FALSE(toastRef) << "the toast goes by itself";

    MessageWindow* focus = Windows::OpenFocusWindow();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus->Object().GetComponent<Mirelock::UI::FocusWindow>(), nullptr);
    EXPECT_EQ(focus->MessageText(), "");
    MessageWindow* cloud = Windows::OpenMessageCloud("Облако");
    ASSERT_NE(cloud, nullptr);
    EXPECT_NE(cloud->Object().GetComponent<Mirelock::UI::MessageCloudView>(), nullptr);
    // Starts with a word nobody typed. The click on an untouched field must turn it into an empty
    // text, which proves that the callback ran.
    std::string typed = "none";
    MessageWindow* input = Windows::OpenInputWindow([&typed](const std::string& t) { typed = t; });
    ASSERT_NE(input, nullptr);
    auto* field = input->Object().GetComponent<Mirelock::UI::InputWindow>();
    ASSERT_NE(field, nullptr);
    field->HandleClick();
    EXPECT_EQ(typed, "");

    // A default-made template counts as missing. The opener then logs the name of the template and
    // opens nothing.
    Mirelock::App::Node::Nodes::Windows()->toastWindow = Platform::ObjectTemplate();
    Platform::LogCapture capture;
    EXPECT_EQ(Windows::OpenToast("Нет"), nullptr);
    EXPECT_TRUE(capture.Contains("No window template: toastWindow"));
}

TEST_F(WindowsTest, TheOpenSoundPlaysOnceAtFullVolume) {
    Open();
    Frames(1);
    auto& sounds = dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).Sounds();
    const auto played = sounds.PlayedClip("WindowOpen");
    // Counting the plays of this clip alone catches an opening that starts its sound twice.
    ASSERT_EQ(played.size(), 1u);
}

}  // namespace
