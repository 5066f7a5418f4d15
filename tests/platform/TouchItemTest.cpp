/*
 * Drives touch items through a real engine: a test injects mouse or touch input, advances frames,
 * and compares the strings that the items' event handlers wrote. Input is queued first and takes
 * effect only when a frame runs, so checks follow a call to Frames, except for direct calls such
 * as SimulateClick. Positions are given in world units and turned into pixels by the main camera,
 * which the fixture sets to one unit per pixel. The tests cover which item is hit, the order of
 * press, release and click, and presses that end early.
 */
#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <string>
#include <vector>

#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

class TouchItemTest : public ::testing::Test {
protected:
    std::vector<std::string> events;
    Engine engine;

    void SetUp() override {
        // One world unit per pixel, world origin at the screen centre.
        ViewCamera::Main().SetOrthographicSize(640);
        // The main camera is reached through a static call and the first test changes its size and
        // position, so both are set again for each test.
        ViewCamera::Main().SetPosition({0, 0, -10});
    }

    // Creates an object with a touch item whose events are appended to the shared list as
    // "name:event", in the order they fire. The position is local, so it is a world position only
    // without a parent or under an untransformed one.
    TouchItem* MakeItem(const std::string& name, Vec3 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* obj = engine.CreateObject(name, parent);
        obj->Node().SetLocalPosition(position);
        TouchItem* item = obj->AddComponent<TouchItem>();
        item->SetSize(size);
        // The name is captured by value because the handler runs long after the reference
        // parameter is gone.
        item->OnPress.Subscribe([this, name] { events.push_back(name + ":press"); });
        item->OnRelease.Subscribe([this, name] { events.push_back(name + ":release"); });
        item->OnClick.Subscribe([this, name] { events.push_back(name + ":click"); });
        item->OnHover.Subscribe([this, name](bool over) { events.push_back(name + (over ? ":over" : ":out")); });
        return item;
    }
    static Vec2 ScreenOf(Vec3 world) { return ViewCamera::Main().WorldToScreen(world); }
    Input& In() { return engine.GetInput(); }
    void Frames(int n) { engine.AdvanceFrames(n); }
    // Press/release events only.
    std::vector<std::string> Taps() const {
        // Moving the pointer can also write hover entries; they are dropped here so that tap tests
        // can compare exact lists.
        std::vector<std::string> out;
        for (auto& e : events)
            if (!e.ends_with(":over") && !e.ends_with(":out")) out.push_back(e);
        return out;
    }
};

TEST_F(TouchItemTest, TapOnTheItemPressesReleasesAndClicksThroughTheCamera) {
    ViewCamera& cam = ViewCamera::Main();
    cam.SetOrthographicSize(1280);  // two world units per pixel
    cam.SetPosition({200, 0, -10});
    MakeItem("button", {300, 100, 0}, {40, 40});

    // The pixel is 50 right of and 50 above the centre (360, 640); at two units per pixel plus the
    // camera's x of 200 that is (300, 100).
    In().TapAt({410, 690});  // world (300, 100)
    // A tap takes two frames, the press in the first and the release with its click in the second.
    Frames(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"button:press"}));
    Frames(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"button:press", "button:release", "button:click"}));

    events.clear();
    // The box reaches from 280 to 320 in x, and (421 - 360) * 2 + 200 is 322.
    In().TapAt({421, 690});  // world x 322: just outside the 40-unit box
    Frames(2);
    EXPECT_TRUE(Taps().empty());
}

TEST_F(TouchItemTest, ReleasingAwayFromThePressedItemGivesNoClick) {
    MakeItem("a", {0, 0, 0}, {50, 50});
    MakeItem("b", {200, 0, 0}, {50, 50});
    In().InjectMouseMove(ScreenOf({0, 0, 0}));
    In().InjectMouseButton(0, true);
    Frames(1);
    // The release belongs to the item that took the press, even with the pointer now over b. The
    // click is lost because the pointer is no longer over a, and b gets nothing because it was
    // never pressed.
    In().InjectMouseMove(ScreenOf({200, 0, 0}));
    In().InjectMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"a:press", "a:release"}));
}

// The three switches that can each keep an item from being touched; every case turns exactly one
// of them off.
struct BlockCase {
    const char* name;
    bool componentEnabled;
    bool shapeEnabled;
    bool objectActive;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchItemBlockTest : public TouchItemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TouchItemBlockTest, ItemThatDoesNotAcceptTouchesIsIgnored) {
    const BlockCase c = GetParam();
    TouchItem* item = MakeItem("item", {0, 0, 0}, {50, 50});
    item->SetEnabled(c.componentEnabled);
    item->Shape().enabled = c.shapeEnabled;
    item->Object().SetActive(c.objectActive);
    In().TapAt(ScreenOf({0, 0, 0}));
    Frames(2);
    EXPECT_TRUE(Taps().empty()) << c.name;
    // A simulated click needs no pointer, yet it must respect the same three switches.
    item->SimulateClick();
    EXPECT_TRUE(Taps().empty()) << c.name;
    EXPECT_EQ(TouchSystem::ItemAt(ScreenOf({0, 0, 0})), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TouchItemBlockTest,
                         ::testing::Values(BlockCase{"component disabled", false, true, true},
                                           BlockCase{"shape disabled", true, false, true},
                                           BlockCase{"object inactive", true, true, false}));

TEST_F(TouchItemTest, NearestItemWinsThenTheLatestCreated) {
    MakeItem("back", {0, 0, 0}, {100, 100});
    // The camera sits at z -10, so an item at -5 is 5 units away and one at 0 is 10 away. This one
    // is shifted by 10 but still spans -40 to 60 and covers the tested point.
    MakeItem("front", {10, 0, -5}, {100, 100});
    MakeItem("sameDepthNewer", {0, 0, -5}, {100, 100});
    // Two items share the nearest depth, and the one created later wins. ItemsAt returns the full
    // order, while a tap reaches only the first.
    EXPECT_EQ(TouchSystem::ItemAt(ScreenOf({0, 0, 0}))->Object().Name(), "sameDepthNewer");
    const auto all = TouchSystem::ItemsAt(ScreenOf({0, 0, 0}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->Object().Name(), "front");
    EXPECT_EQ(all[2]->Object().Name(), "back");

    In().TapAt(ScreenOf({0, 0, 0}));
    Frames(2);
    EXPECT_EQ(Taps(),
              (std::vector<std::string>{"sameDepthNewer:press", "sameDepthNewer:release", "sameDepthNewer:click"}));
}

TEST_F(TouchItemTest, HitBoxFollowsTheNodesRotationScaleAndOffset) {
    SceneObject* parent = engine.CreateObject("Parent");
    parent->Node().SetLocalScale(2);
    TouchItem* item = MakeItem("bar", {0, 0, 0}, {100, 10}, parent);
    item->Object().Node().SetLocalRotationZ(90);
    item->SetOffset({20, 0});  // local units: 40 world units up after scale and rotation
    // The 100 by 10 bar doubles to 200 by 20 and stands upright after the turn, with its centre 40
    // up. It therefore covers y -60 to 140 and x -10 to 10, so 138 and -55 hit while -65 and x 60
    // miss.
    EXPECT_TRUE(item->HitsScreenPoint(ScreenOf({0, 138, 0})));
    EXPECT_TRUE(item->HitsScreenPoint(ScreenOf({0, -55, 0})));
    EXPECT_FALSE(item->HitsScreenPoint(ScreenOf({0, -65, 0})));
    EXPECT_FALSE(item->HitsScreenPoint(ScreenOf({60, 40, 0})));
    // With scale zero there is no way back from world to local units, so even the item's own
    // centre must count as a miss.
    parent->Node().SetLocalScale(0);
    EXPECT_FALSE(item->HitsScreenPoint(ScreenOf({0, 0, 0}))) << "a collapsed item covers nothing";
}

TEST_F(TouchItemTest, HoverFollowsTheMouse) {
    MakeItem("item", {0, 0, 0}, {50, 50});
    In().InjectMouseMove(ScreenOf({0, 0, 0}));
    Frames(1);
    TouchItem* item = engine.Find("item")->GetComponent<TouchItem>();
    EXPECT_TRUE(item->IsHovered());
    In().InjectMouseMove(ScreenOf({300, 0, 0}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"item:over", "item:out"}));
}

TEST_F(TouchItemTest, SimulatedClickPressesReleasesAndClicksAtOnce) {
    TouchItem* item = MakeItem("item", {0, 0, 0}, {50, 50});
    // No frame is advanced, so the three events must fire inside the call itself. The full list is
    // compared, which shows that no hover event is sent either.
    item->SimulateClick();
    EXPECT_EQ(events, (std::vector<std::string>{"item:press", "item:release", "item:click"}));
}

TEST_F(TouchItemTest, ClickSendsTheNamedMessageToTheTarget) {
    struct Receiver : SceneComponent {
        std::vector<TouchItem*> got;
        // The argument must hold exactly a TouchItem pointer, since any_cast throws on any other
        // type. Returning false marks a message this component does not handle.
        bool OnMessage(std::string_view name, const std::any& arg) override {
            if (name != "OnScrollButton") return false;
            got.push_back(std::any_cast<TouchItem*>(arg));
            return true;
        }
    };
    Receiver* receiver = engine.CreateObject("Target")->AddComponent<Receiver>();
    TouchItem* item = MakeItem("item", {0, 0, 0}, {50, 50});
    item->SetMessageTarget(&receiver->Object(), "OnScrollButton");
    In().TapAt(ScreenOf({0, 0, 0}));
    Frames(2);
    item->SimulateClick();
    // One entry comes from the tap and one from the simulated click; both pass the clicked item as
    // the argument.
    EXPECT_EQ(receiver->got, (std::vector<TouchItem*>{item, item}));
}

TEST_F(TouchItemTest, ReleaseAllUnderANodeLetsGoOfItsDescendantsWithoutAClick) {
    TouchItem* background = MakeItem("background", {0, 0, 0}, {600, 600});
    // At z -1 the button lies nearer than its parent, so touch 1 presses the button while touch 2,
    // at x -200, lands on the background.
    TouchItem* button = MakeItem("button", {200, 0, -1}, {50, 50}, &background->Object());
    In().InjectTouchBegin(1, ScreenOf({200, 0, 0}));
    In().InjectTouchBegin(2, ScreenOf({-200, 0, 0}));
    Frames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(background->IsPressed());

    // The release event fires at once, without a frame and without a click. When finger 1 lifts
    // later, the button has no press left and stays silent.
    TouchSystem::ReleaseAllUnder(background->Object());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(background->IsPressed()) << "the node's own item keeps its press";

    In().InjectTouchEnd(1, ScreenOf({200, 0, 0}));
    In().InjectTouchEnd(2, ScreenOf({-200, 0, 0}));
    Frames(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"button:press", "background:press", "button:release",
                                                "background:release", "background:click"}));
}

TEST_F(TouchItemTest, AParentThatRegistersPressesFromChildrenIsPressedWithThem) {
    TouchItem* row = MakeItem("row", {0, 0, 0}, {600, 600});
    // A press on a descendant is passed up to this item too. The page in between has its shape
    // disabled and gets no press, but the press still travels through it to the row.
    row->registerPressFromChildren = true;
    TouchItem* page = MakeItem("page", {0, 0, 0}, {10, 10}, &row->Object());  // no press of its own
    page->Shape().enabled = false;
    TouchItem* button = MakeItem("button", {200, 0, -1}, {50, 50}, &page->Object());
    // A tap on the button: both pressed, both clicked (the finger stays over the button, inside the row).
    In().TapAt(ScreenOf({200, 0, 0}));
    Frames(2);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"button:press", "row:press", "button:release", "button:click",
                                                "row:release", "row:click"}));
    // A slide off the button: the row lets go with a click (still over it), the button without one.
    events.clear();
    In().InjectMouseMove(ScreenOf({200, 0, 0}));
    In().InjectMouseButton(0, true);
    Frames(1);
    // x -100 is off the button, which spans 175 to 225, but inside the row, which spans -300 to
    // 300.
    In().InjectMouseMove(ScreenOf({-100, 0, 0}));
    In().InjectMouseButton(0, false);
    Frames(2);
    EXPECT_EQ(Taps(),
              (std::vector<std::string>{"button:press", "row:press", "button:release", "row:release", "row:click"}));
    // Releasing what lies under the row keeps the row's own press.
    events.clear();
    In().InjectTouchBegin(1, ScreenOf({200, 0, 0}));
    Frames(1);
    TouchSystem::ReleaseAllUnder(row->Object());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(row->IsPressed());
    In().InjectTouchEnd(1, ScreenOf({200, 0, 0}));
    Frames(1);
    EXPECT_EQ(Taps(),
              (std::vector<std::string>{"button:press", "row:press", "button:release", "row:release", "row:click"}));
}

TEST_F(TouchItemTest, ItemDestroyedByItsPressHandlerGetsNothingMore) {
    TouchItem* item = MakeItem("item", {0, 0, 0}, {50, 50});
    // MakeItem subscribed first, so the press is recorded before this handler destroys the item in
    // the middle of its own event. The item pointer is dead from then on, so the checks use only
    // the event list and the pressed items.
    item->OnPress.Subscribe([&] { engine.DestroyNow(&item->Object()); });
    In().TapAt(ScreenOf({0, 0, 0}));
    Frames(3);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"item:press"}));
    EXPECT_TRUE(TouchSystem::PressedItems().empty());
}

TEST_F(TouchItemTest, ItemDisabledWhilePressedForgetsThePress) {
    TouchItem* item = MakeItem("item", {0, 0, 0}, {50, 50});
    In().InjectMouseMove(ScreenOf({0, 0, 0}));
    In().InjectMouseButton(0, true);
    Frames(1);
    item->SetEnabled(false);
    EXPECT_FALSE(item->IsPressed());
    // Enabling the item again before the button goes up shows that the press was dropped for good:
    // neither a release nor a click follows.
    item->SetEnabled(true);
    In().InjectMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"item:press"}));
}

TEST_F(TouchItemTest, InputUpdateEventFiresEveryFrameAfterRouting) {
    MakeItem("item", {0, 0, 0}, {50, 50});
    int updates = 0;
    bool pressedSeen = false;
    // The event is static and the handler refers to local variables, so the subscription has to
    // end with this scope.
    ScopedSubscription<> sub(TouchSystem::InputUpdateEvent, [&] {
        ++updates;
        pressedSeen = pressedSeen || !TouchSystem::PressedItems().empty();
    });
    In().TapAt(ScreenOf({0, 0, 0}));
    // The tap fills two frames and the third has no input, yet the event still fires. The press is
    // seen from inside the handler, so routing must have run before it.
    Frames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(pressedSeen);
}

TEST_F(TouchItemTest, PointerWorldPositionUsesTouchZeroOrTheMouse) {
    In().InjectMouseMove(ScreenOf({30, -20, 0}));
    Frames(1);
    EXPECT_EQ(TouchSystem::PointerWorldPosition(), Vec3(30, -20, 0));
    // The finger id is 4, so the active touch is used whatever its id, and it takes priority over
    // the mouse. The last argument becomes the z of the result.
    In().InjectTouchBegin(4, ScreenOf({-100, 5, 0}));
    Frames(1);
    EXPECT_EQ(TouchSystem::PointerWorldPosition(nullptr, -2), Vec3(-100, 5, -2));
}

TEST_F(TouchItemTest, ItemCanUseItsOwnCamera) {
    ViewCamera ui;
    ui.SetOrthographicSize(320);  // half a unit per pixel
    TouchItem* item = MakeItem("item", {100, 0, 0}, {20, 20});
    item->SetCamera(&ui);
    // Through this camera 200 pixels are 100 units, the item's centre, and 100 pixels are 50
    // units, outside its span of 90 to 110. The main camera would give the opposite answers.
    EXPECT_TRUE(item->HitsScreenPoint({360 + 200, 640}));
    EXPECT_FALSE(item->HitsScreenPoint({360 + 100, 640}));
}

}  // namespace
}  // namespace Platform
