/*
 * Plays views and animation bundles through opening and closing by moving an engine's clock by
 * hand, then reads scale, alpha, position and hook counters at chosen moments. Small subclasses
 * count the hooks they receive, and the fixture builds views with touch items already assigned. A
 * typical test builds a view, opens it, clicks or closes, advances past the close duration and
 * checks. The two bundle tests at the end use no view and run the animation parts directly on an
 * engine of their own.
 */
#include <gtest/gtest.h>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace Quorvane::Match3::AnimatedView;

class CountingButton : public SimpleButtonHandler {
    PLATFORM_TYPE(CountingButton, SimpleButtonHandler, "Tests.CountingButton")

public:
    int clicks = 0;
    void HandleClick() override { ++clicks; }
};

// The click overrides count and then pass the call on, because the base cancel handler starts the
// close that the background test waits for. The other three hooks just count.
class CountingView : public AbstractAnimatedView {
    PLATFORM_TYPE(CountingView, AbstractAnimatedView, "Tests.CountingView")

public:
    int cancels = 0, oks = 0, inits = 0, beforeClosed = 0, closed = 0;
    void CancelButtonClick() override {
        ++cancels;
        AbstractAnimatedView::CancelButtonClick();
    }
    void OkButtonClick() override {
        ++oks;
        AbstractAnimatedView::OkButtonClick();
    }
    void InitContent() override { ++inits; }
    void DoJustBeforeClosed() override { ++beforeClosed; }
    void DoWhenClosed() override {
        ++closed;
        ++closedTotal;
    }
    // Static so that it can still be read after the view is destroyed. Nothing resets it between
    // tests, so compare it with a value taken earlier in the same test.
    static inline int closedTotal = 0;
};

class AnimatedViewTest : public ::testing::Test {
protected:
    Platform::TouchItem* Button(const char* name, Platform::SceneObject* parent) {
        return engine.CreateObject(name, parent)->AddComponent<Platform::TouchItem>();
    }

    CountingView* MakeView(bool withOkAndClose) {
        Platform::SceneObject* obj = engine.CreateObject("View");
        auto* view = obj->AddComponent<CountingView>();
        view->BgButton = Button("Bg", obj);
        if (withOkAndClose) {
            view->OkButton = Button("Ok", obj);
            view->CloseButton = Button("Close", obj);
        }
        // IsOpen follows this flag, so a new view counts as closed only once its object is
        // switched off.
        obj->SetActive(false);
        return view;
    }

    // The extra 0.1 s puts the clock clearly past the end, so a pending close has finished when
    // this returns.
    void FinishClose() { engine.Advance(AbstractAnimatedView::kCloseDuration + 0.1f); }

    Platform::Engine engine;
};

TEST_F(AnimatedViewTest, ButtonReactsOncePerClickOnlyWhileEnabled) {
    Platform::SceneObject* obj = engine.CreateObject("Button");
    auto* item = obj->AddComponent<Platform::TouchItem>();
    auto* button = obj->AddComponent<CountingButton>();
    item->SimulateClick();
    EXPECT_EQ(button->clicks, 1);
    // If enabling added a listener while an old one stayed behind, the last click would count
    // several times. The clicks inside the loop land while the button is disabled and add nothing,
    // so the total is 1 + 1 = 2.
    for (int i = 0; i < 3; ++i) {
        button->SetEnabled(false);
        item->SimulateClick();
        button->SetEnabled(true);
    }
    item->SimulateClick();
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(AnimatedViewTest, ReopeningLeavesExactlyOneHandlerOnEachButton) {
    CountingView* view = MakeView(true);
    // One listener left behind per round would make the next background click count four times
    // instead of once.
    for (int i = 0; i < 3; ++i) {
        view->Open();
        view->Close();
        FinishClose();
    }
    view->Open();
    view->BgButton->SimulateClick();
    EXPECT_EQ(view->cancels, 1);
    FinishClose();
    view->Open();
    view->OkButton->SimulateClick();
    EXPECT_EQ(view->oks, 1);
    FinishClose();
    view->Open();
    view->CloseButton->SimulateClick();
    EXPECT_EQ(view->cancels, 2);
    // InitContent runs once per Open: three in the loop and three after it.
    EXPECT_EQ(view->inits, 6);
}

TEST_F(AnimatedViewTest, ViewWithoutOkOrCloseClosesThroughItsBackground) {
    CountingView* view = MakeView(false);
    view->Open();
    EXPECT_TRUE(view->Object().ActiveSelf());
    view->BgButton->SimulateClick();
    FinishClose();
    EXPECT_FALSE(view->Object().ActiveSelf());
    EXPECT_EQ(view->closed, 1);
}

TEST_F(AnimatedViewTest, OpenPopsInFromEightTenths) {
    CountingView* view = MakeView(false);
    view->Open();
    EXPECT_FLOAT_EQ(view->Node().LocalScale().x, 0.8f);
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(view->Node().LocalScale().x, 1.0f);
}

TEST_F(AnimatedViewTest, CloseFadesAndShrinksForFortyFiveHundredthsThenRestoresTheLook) {
    CountingView* view = MakeView(false);
    auto* sprite = engine.CreateObject("Sprite", &view->Object())->AddComponent<Platform::SpriteView>();
    auto* label = engine.CreateObject("Label", &view->Object())->AddComponent<Platform::TextLabel>();
    sprite->SetAlpha(0.5f);
    view->Open();
    // Lets the opening finish, so the scale is back at 1 and the later checks measure the close
    // alone.
    engine.Advance(0.5f);
    view->Close();
    EXPECT_EQ(view->beforeClosed, 1);
    view->BgButton->SimulateClick();  // unwired at once
    EXPECT_EQ(view->cancels, 0);

    engine.Advance(0.3f);
    EXPECT_TRUE(view->Object().ActiveSelf());
    EXPECT_LT(view->Node().LocalScale().x, 1.0f);
    EXPECT_GT(view->Node().LocalScale().x, 0.8f);
    EXPECT_LT(label->Alpha(), 1.0f);
    EXPECT_EQ(view->closed, 0);

    // 0.3 + 0.25 = 0.55 s in all, past the end of the close. Scale and alpha are put back once the
    // object is hidden, so the view does not keep its shrunken, faded look.
    engine.Advance(0.25f);
    EXPECT_FALSE(view->Object().ActiveSelf());
    EXPECT_EQ(view->closed, 1);
    EXPECT_FLOAT_EQ(view->Node().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);  // the close does not keep sprite values
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
}

TEST_F(AnimatedViewTest, DestroyingTheViewDuringItsCloseSkipsTheClosedHook) {
    CountingView* view = MakeView(false);
    view->Open();
    view->Close();
    engine.Advance(0.1f);
    const int before = CountingView::closedTotal;
    // Turns false once the object is gone, where a raw pointer would dangle.
    Platform::Ref<Platform::SceneObject> obj(&view->Object());
    engine.Destroy(&view->Object());
    FinishClose();
    EXPECT_FALSE(obj);
    EXPECT_EQ(CountingView::closedTotal, before);
}

TEST_F(AnimatedViewTest, IsOpenFollowsTheOwnFlagAndStaysTrueUntilTheDestroyingFrameEnds) {
    CountingView* view = MakeView(false);
    Platform::Ref<CountingView> ref(view);
    EXPECT_FALSE(SimpleView::IsOpen(Platform::Ref<CountingView>()));
    EXPECT_FALSE(SimpleView::IsOpen(ref));
    view->Open();
    EXPECT_TRUE(SimpleView::IsOpen(ref));
    view->Close();
    EXPECT_TRUE(SimpleView::IsOpen(ref));  // hidden only when the animation ends
    FinishClose();
    EXPECT_FALSE(SimpleView::IsOpen(ref));
    view->Open();
    // Destroy takes effect at the end of the frame, so the reference still finds an active object
    // until one frame has passed.
    engine.Destroy(&view->Object());
    EXPECT_TRUE(SimpleView::IsOpen(ref));
    engine.AdvanceFrames(1);
    EXPECT_FALSE(SimpleView::IsOpen(ref));
}

TEST_F(AnimatedViewTest, CloseImmediateHidesAtOnceWithoutAnimation) {
    CountingView* view = MakeView(true);
    view->Open();
    view->CloseImmediate();
    EXPECT_FALSE(view->Object().ActiveSelf());
    EXPECT_EQ(view->closed, 1);
    // Activated by hand, because Open would wire the buttons again. With the object active, an
    // uncounted click shows that the listener is gone.
    view->Object().SetActive(true);
    view->OkButton->SimulateClick();
    EXPECT_EQ(view->oks, 0);
}

TEST(AnimationBundleTest, KeptSpriteValuesComeBackAfterTheFade) {
    Platform::Engine engine;
    Platform::SceneObject* root = engine.CreateObject("Root");
    auto* sprite = engine.CreateObject("S", root)->AddComponent<Platform::SpriteView>();
    sprite->SetAlpha(0.4f);
    auto fade = std::make_shared<FadeInAnimationBundle>(root->Node());
    // Without this flag the fade ends at full alpha, as in the view test where 0.5 came back as 1.
    fade->KeepSpriteValues = true;
    bool called = false;
    AnimationBundle::ShowCloseAnimation(
        {fade}, [&] { called = true; }, 0.2f);
    engine.Advance(0.1f);
    EXPECT_LT(sprite->Alpha(), 0.4f);
    engine.Advance(0.2f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.4f);
}

TEST(AnimationBundleTest, RevealingPartsStartHiddenAndEndShown) {
    Platform::Engine engine;
    Platform::SceneObject* root = engine.CreateObject("Root");
    root->Node().SetLocalPosition({5, 5, 0});
    auto* sprite = root->AddComponent<Platform::SpriteView>();
    auto fade = std::make_shared<FadeInAnimationBundle>(root->Node());
    auto scale = std::make_shared<ScaleAnimationBundle>(root->Node());
    auto offset = std::make_shared<YOffsetAnimationBundle>(root->Node());
    offset->vector = {0, -100, 0};
    // The shared pointers have three different types, so the loop goes over base pointers. The
    // flag has to be set before ShowCloseAnimation, which applies the hidden state at once.
    for (auto* b : std::initializer_list<AnimationBundle*>{fade.get(), scale.get(), offset.get()}) b->IsBackward = true;
    AnimationBundle::ShowCloseAnimation({fade, scale, offset}, {}, 0.3f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(root->Node().LocalScale().x, 0.8f);
    // The offset is added to the resting position: 5 + (-100) = -95, and the animation returns to
    // 5.
    EXPECT_FLOAT_EQ(root->Node().LocalPosition().y, -95.0f);
    engine.Advance(0.4f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(root->Node().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(root->Node().LocalPosition().y, 5.0f);
}

}  // namespace
